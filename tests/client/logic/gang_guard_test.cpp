/*
 * Plays a guild member's side of guard duty through the panel: posting a general, earning silver
 * by time, recalling him and garrisoning a city the guild holds. SetUp() founds the guild through
 * a mate, joins the lord to it and gives it the city before the tests open the panel. The tests
 * move the duty's start back in the server's data instead of waiting, then compare what the panel
 * shows with what the server stores.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/general_figure.h"
#include "client/screens.h"
#include "engine/ui/label.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/veteran.h"
#include "localserver/world/society.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kCommandery = 200202;

struct GangGuardTest : testing::Test, testkit::GameDriver {
    // The mate comes first, because the lord's edit reads the guild's id from him. The closing
    // push and wait bring membership and city to the client.
    void SetUp() override {
        server().edit("mate", [](Context& context) {
            auto& mate = localserver::addLord(context.cfg, context.world(), "mate", "mate", 1004, context.now);
            // The guard is named by the unit's own id, here the first unit addLord gave him.
            mate.set_guardid(mate.role().generalsdata(0).id());
            localserver::foundGuild(context.world(), mate, "青龙会", "", context.now);
        });
        logInAs("lord");
        server().edit("lord", [](Context& context) {
            const int guildId = localserver::findLord(context.view(), "mate")->role().gangid();
            localserver::Guild& guild = localserver::guildOf(context.world(), guildId);
            localserver::joinGuild(context.world(), guild, context.lord(), context.now);
            localserver::holdOf(context.world(), kCommandery).set_ownerid(guildId);
        });
        server().pushNow();
        wait(0.5);
    }
    // Reads the server's record, not the client's copy. Tests take the silver into an int before a
    // recall, so the later comparison has the old amount.
    const protocol::RoleData& stored() { return server().lord("lord").role(); }
    // The edit serves as a read: the lambda fills the local level before edit returns. The lord
    // has to be in a guild, as the result of findGuild is dereferenced.
    int barracksLevel() {
        int level = 0;
        server().edit("lord", [&](Context& context) {
            const localserver::Guild* guild = localserver::findGuild(context.view(), context.role().gangid());
            level = localserver::levelOf(*guild, localserver::kBarracks);
        });
        return level;
    }
};

TEST_F(GangGuardTest, TheGuardEarnsWhatTheHallSaysOfTheBarracks) {
    struct Case {
        int barracks;
        int minutes;
    };
    // (level + 1) x 200 for each 30 minutes on duty, by the minute; the general's own level has no part in it.
    const Case cases[] = {{0, 30}, {1, 30}, {3, 45}, {1, 120}, {12, 29}, {2, 0}};
    screens::openGangGuardPanel();
    waitForWidget("Button_join");
    tap("Button_join");
    const General& general = game().role->generals.front();
    tap(fmt::format("Button_general_{}", general.id));
    waitForWidget("Button_recall");
    for (const Case& row : cases) {
        // Puts both numbers into one trace: barracks 3 and 45 minutes read 3045.
        SCOPED_TRACE(row.barracks * 1000 + row.minutes);
        server().edit("lord", [&](Context& context) {
            localserver::Guild& guild = localserver::guildOf(context.world(), context.role().gangid());
            // The stored levels count from 0 while building numbers count from 1, hence the minus
            // one.
            guild.set_levels(localserver::kBarracks - 1, row.barracks);
            context.lord().mutable_war()->set_guardsince(context.now - row.minutes * localserver::kMinute);
        });
        // This edit is not pushed, so the test leaves the tab and returns to have the pay shown
        // afresh. Waiting for the mate makes sure the other tab has opened first.
        tap("Image_members_off");
        waitForText("mate");
        tap("Image_mine_off");
        // Multiplying before dividing keeps the minutes: 13 x 200 x 29 / 30 gives 2513, whereas 29
        // / 30 taken first would give 0.
        const std::string pay = std::to_string((row.barracks + 1) * 200 * row.minutes / 30);
        waitUntil("the pay", [&] {
            // The label may be missing while the tab is being filled, so it is looked up without
            // failing and tried again.
            const auto* silver = tryFind<engine::Label>("Label_silver");
            return silver && silver->text() == pay;
        });
    }
    // A guard of the first level under barracks of the first, recalled after 30 minutes.
    server().edit("lord", [&](Context& context) {
        localserver::guildOf(context.world(), context.role().gangid()).set_levels(localserver::kBarracks - 1, 1);
        context.lord().mutable_war()->set_guardsince(context.now - 30 * localserver::kMinute);
    });
    const int silverBefore = stored().copper();
    tap("Button_recall");
    waitForText("获得银两400");
    EXPECT_EQ(stored().copper(), silverBefore + 400);
}

TEST_F(GangGuardTest, PostsAGuardRecallsHimWithHisSilverAndGarrisonsTheGuildsCity) {
    screens::openGangGuardPanel();
    waitForWidget("Button_join");
    EXPECT_TRUE(shows("帮派驻守的武将可以根据驻守的时间获得银两"));
    waitForText("太原郡");
    EXPECT_TRUE(shows("【并州】"));
    screenshot("war_barracks_empty");

    tap("Button_join");
    EXPECT_EQ(closeButtonsShown(), 1u);
    screenshot("war_barracks_picker");
    const General& general = game().role->generals.front();
    tap(fmt::format("Button_general_{}", general.id));
    waitForWidget("Button_recall");
    // Posting the general has closed the picker and left the panel's own close button.
    EXPECT_EQ(closeButtonsShown(), 1u);
    EXPECT_TRUE(shows("0分钟"));
    EXPECT_EQ(server().lord("lord").guardid(), general.id);

    // Two hours on duty.
    server().edit("lord", [](Context& context) {
        context.lord().mutable_war()->set_guardsince(context.now - 120 * localserver::kMinute);
    });
    tap("Image_members_off");
    waitForText("mate");
    EXPECT_TRUE(shows("lord"));
    screenshot("war_barracks_members");
    tap("Image_mine_off");
    waitForText("2小时0分钟");
    waitForText("太原郡");
    screenshot("war_barracks_guard");
    // Uses the guild's actual barracks level; at level 0 two hours would bring 1 x 200 x 120 / 30
    // = 800.
    const int earned = (barracksLevel() + 1) * 200 * 120 / 30;
    const int silverBefore = stored().copper();
    tap("Button_recall");
    waitForText(fmt::format("获得银两{}", earned));
    EXPECT_EQ(stored().copper(), silverBefore + earned);
    // A guard id of 0 means that nobody is posted.
    EXPECT_EQ(server().lord("lord").guardid(), 0);
    wait(1.2);
    waitForWidget("Button_join");
    // Brings the stored role to the client, so that both amounts of silver can be compared.
    server().pushNow();
    wait(0.5);
    EXPECT_EQ(game().role->copper, stored().copper());

    tap(fmt::format("Button_garrison_{}", kCommandery));
    waitForWidget("ScrollView_generals");
    const UIFormation& picker = find<UIFormation>();
    for (engine::Node* node : find("ScrollView_generals").children()) {
        auto& card = dynamic_cast<GeneralFigure&>(*node);
        // The team is read again for each card, so tapping stops once two have joined; cards that
        // are shut are passed over.
        if (picker.getFormation().size() < 2 && card.isTouchEnabled()) tap(card);
    }
    for (auto* start : findAll<engine::Widget>("Button_start")) {
        // More than one widget may bear this name, so the one inside the picker is chosen. The
        // loop ends at the tap, before the list of widgets can go stale.
        if (start->isInside(picker)) {
            tap(*start);
            break;
        }
    }
    waitForText("驻守成功");
    EXPECT_THAT(game().role->gangPublicDefenders, testing::ElementsAreArray(stored().gangpublicdefenders()));
    // The city stands twice because the list has one entry for each of the two defenders.
    EXPECT_THAT(game().role->gangPublicDefenderCity, testing::ElementsAre(kCommandery, kCommandery));
    wait(1.5);
    screenshot("war_barracks_garrison");
    tap("Image_members_off");
    waitForText("mate");
}

}  // namespace
}  // namespace morvex
