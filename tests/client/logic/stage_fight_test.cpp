/*
 * Plays campaign stage fights through the taps and drags a player would make, against a local
 * server whose replies can be scripted, and compares the client's role with the one that server
 * stores. The long test keeps one lord through a won stage, a lost stage and a sweep, so its later
 * numbers are measured against copies of the role taken on the way. The shorter ones feed the
 * fight refused and unreadable replies, and run the first stage once for each founding general.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/camp_pre.h"
#include "client/screens.h"
#include "localserver/rules/holdings.h"
#include "proto/battle_result.pb.h"
#include "proto/camp.pb.h"
#include "tests/support/campaign_driver.h"

namespace morvex {
namespace {

constexpr int kFirstStage = 100101;

struct StageFightTest : testing::Test, testkit::CampaignDriver {
    // Returns once Button_battle is there, so that setOut() can follow at once.
    void openStage(int campId) {
        screens::openCampStage(campId);
        waitForWidget("Button_battle");
    }
    const protocol::RoleData& stored() { return server().lord("lord").role(); }
    // Walks the server's items and generals and looks each one up on the client; campaign records
    // are compared by number alone.
    void expectBothSidesAgree() {
        const Role& role = *game().role;
        EXPECT_THAT((std::array<std::int64_t, 5>{role.level, role.exp, role.physical, role.copper, role.gold}),
                    testing::ElementsAre(stored().level(), stored().exp(), stored().physical(), stored().copper(),
                                         stored().gold()));
        for (const auto& item : stored().bagdata().items()) EXPECT_EQ(bag::getItemCount(item.cfgid()), item.amount());
        for (const auto& unit : stored().generalsdata())
            EXPECT_EQ(role.findGeneralById(unit.id())->level, unit.level());
        EXPECT_EQ(std::ssize(role.campData), stored().campdata_size());
    }
};

TEST_F(StageFightTest, FromTheCityThroughAVictoryADefeatAndASweep) {
    foundLord("lord", 1018);
    // A copy, because the live role changes with the fight and the rewards are measured against
    // this one.
    const Role start = *game().role;
    const tables::CampRow& stage = cfg().camp.at(kFirstStage);
    const int silver = cfg().getCampPay(stage).silver;
    for (int swipe = 0; swipe < 2; ++swipe) drag({1000, 330}, {200, 330}, 0.6);
    wait(1.5);
    tap("Panel_building_11");
    waitForWidget("Button_100101");

    tap("Button_100101");
    setOut();
    fightUntil("the third round", [this] { return server().requestsOf<protocol::BattleRequest>().size() == 3; });
    wait(5);
    screenshot("camp_fight");
    fightToTheEnd();
    wait(1.6);
    screenshot("camp_victory");
    EXPECT_FALSE(shows("主公等级"));
    dismissResult();
    // The level-up follows the card, and leaves out the generals' cap, which stays at 15.
    wait(0.5);
    screenshot("camp_level_up");
    EXPECT_TRUE(shows("主公等级") && shows("体力上限"));
    EXPECT_FALSE(shows("武将等级上限"));
    EXPECT_EQ(game().lastTriggerGuideCondValue, "100101");
    EXPECT_FALSE(findScreen<CampPre>() || screens::shown().battleMain);
    // An ASSERT, since the next line dereferences the record.
    ASSERT_NE(game().role->findCampRecord(kFirstStage), nullptr);
    EXPECT_EQ(game().role->findCampRecord(kFirstStage)->star, 3);
    EXPECT_EQ(game().role->copper, start.copper + silver);
    EXPECT_GT(game().role->level, 1);
    EXPECT_GT(game().role->generals.front().level, 1);
    expectBothSidesAgree();

    // Against this army the saved team has no chance.
    constexpr int kHardStage = 100601;
    // The lord gets exactly the level that opens the hard stage, and a record for each main-line
    // stage with a lower id. The first stage is skipped because the victory above has already
    // recorded it.
    server().edit("lord", [](localserver::Context& context) {
        context.role().set_level(cfg().camp.at(kHardStage).openLevel);
        for (const tables::CampRow& row : cfg().camp) {
            if (row.id == kFirstStage || row.id >= kHardStage || !row.isMainLine()) continue;
            context.role().add_campdata()->set_id(row.id);
        }
    });
    server().pushNow();
    wait(0.5);
    dismissNotices();
    tap("Button_close");
    tap("Panel_building_11");
    waitForWidget("Button_100601");
    // Taken after the edit and the push, so it holds the raised level. Both the defeat and the
    // sweep are measured against it.
    const Role beforeDefeat = *game().role;
    tap("Button_100601");
    setOut();
    fightToTheEnd();
    dismissResult();
    EXPECT_TRUE(findScreen<CampPre>() && !screens::shown().battleMain);
    EXPECT_EQ(game().role->findCampRecord(kHardStage), nullptr);
    EXPECT_EQ(game().role->exp, beforeDefeat.exp);
    expectBothSidesAgree();

    tap("Button_close");
    // Five taps, for pages 6 down to 2, lead back to page 1, where the first stage is.
    for (int page = 6; page > 1; --page) tap("Button_previous");
    tap("Button_100101");
    tap("Button_sweep");
    // The question about missing sweep tickets is confirmed if it comes up; otherwise the sweep is
    // already running.
    if (shows("扫荡券不足")) tapText("确定");
    waitForText("第1轮：");
    // Measured from before the defeat, so this also requires the lost fight to have cost no
    // stamina: the one stage.energy that is gone is the sweep's.
    EXPECT_EQ(game().role->physical, beforeDefeat.physical - stage.energy);
    EXPECT_EQ(game().role->exp, beforeDefeat.exp + stage.energy);
    EXPECT_EQ(game().role->copper, beforeDefeat.copper + silver);
    expectBothSidesAgree();
}

// A round whose start does not decode is a refused one: the fight before it could not be left otherwise.
TEST_F(StageFightTest, ARefusedStartKeepsThePickerAndAnUnreadableRoundClosesTheFight) {
    foundLord("lord", 1004);
    openStage(kFirstStage);
    // Successive Battle requests take these in order: the first start is refused, the empty script
    // lets the second one through, and the next round gets twelve bytes that do not decode.
    server().script("Battle", {.errorCode = "PHYSICAL_NOT_ENOUGH"});
    server().script("Battle", {});
    server().script("Battle", {.body = std::string(12, '\xff')});
    setOut();
    waitForText("体力不足");
    wait(1.1);
    tap("Button_start");
    fightUntil("the refusal", [this] { return shows("服务器端异常"); });
    EXPECT_FALSE(screens::shown().battleMain);
    wait(1.1);
    // With the fight closed, the formation picker must open again.
    tap("Button_battle");
    EXPECT_EQ(game().viewName, "UIFormation");
}

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in.
struct FirstStageTest : StageFightTest, testing::WithParamInterface<int> {};

TEST_P(FirstStageTest, ANewLordsTeamWinsEvenWithoutSuperSkills) {
    foundLord("lord", GetParam());
    openStage(kFirstStage);
    setOut();
    // Waits for the campaign record itself, with its own limit of 280, and does nothing in the
    // fight meanwhile.
    waitUntil(
        "the victory", [] { return game().role->findCampRecord(kFirstStage) != nullptr; }, 280);
}

INSTANTIATE_TEST_SUITE_P(FoundingGenerals, FirstStageTest, testing::Values(1004, 1011, 1018));

}  // namespace
}  // namespace morvex
