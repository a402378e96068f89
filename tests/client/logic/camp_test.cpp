/*
 * Plays the campaign screens against a local server: the chapter list, the stage page, the sweep
 * results and the step to the formation picker. Tests log in with an account, rewrite its stored
 * role on the server, push the change and then read what the screens offer or refuse. A stage's
 * record, with its stars and the fights left today, decides which buttons appear. One sweep runs
 * by the server's own rules, and another is answered with a scripted reply to control the items
 * and merchants.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/camp_list.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/screens.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/veteran.h"
#include "proto/camp.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kElite = 100111;

// The account is empty until enterAs runs, and edit uses it to find the lord, so each test has to
// log in first.
struct CampTest : testing::Test, testkit::GameDriver {
    void enterAs(const std::string& who) { logInAs(account = who); }
    // The change is made on the server and then pushed. The short wait lets the client take it in
    // before the next tap.
    void edit(const std::function<void(Context&)>& change) {
        server().edit(account, change);
        server().pushNow();
        wait(0.3);
    }
    void openList(std::optional<int> chapter = {}) {
        screens::openCampList(chapter);
        waitForReply();
    }
    // The wait at the end gives the tip time to go, so the next check does not match a message
    // left over from this one.
    void expectTip(const std::string& button, const std::string& text) {
        tap(button);
        waitForText(text, 1);
        wait(1.1);
    }
    std::string textOf(const std::string& label) const { return find<engine::Label>(label).text(); }
    // The map id is the stage id without its last two digits, so 100111 belongs to map 1001. A new
    // record is added on each call without looking for an old one, so adding the same stage twice
    // would leave two.
    static void addRecord(Context& context, int campId, int star, int leftCount) {
        protocol::CampData& record = *context.role().add_campdata();
        record.set_id(campId);
        record.set_mapid(campId / 100);
        record.set_star(star);
        record.set_leftcount(leftCount);
    }

    std::string account;
};

TEST_F(CampTest, StagesOpenByPrerequisiteLevelAndStamina) {
    enterAs("novice");
    openList();
    EXPECT_FALSE(tryFind("Button_next") || tryFind("Button_previous"));
    EXPECT_EQ(anchors().Btn_Fourth_Camp.get(), &find("Button_100104"));
    screenshot("camp_list_new");
    expectTip("Button_100102", "关卡尚未开启");

    const int energy = cfg().camp.at(100101).energy;
    // One point below the stage's cost has to be refused. The next edit sets exactly the cost,
    // which has to be enough.
    edit([&](Context& context) { context.role().set_physical(energy - 1); });
    tap("Button_100101");
    EXPECT_EQ(game().lastFinishGuideCondValue, "100101");
    // Without a record for the stage, the page has no count to show and offers neither a sweep nor
    // a reset.
    EXPECT_FALSE(tryFind("Label_count") || tryFind("Button_sweep") || tryFind("Button_reset"));
    screenshot("camp_pre_new");
    expectTip("Button_battle", "体力不足");
    edit([&](Context& context) {
        context.role().set_physical(energy);
        // The saved line-up is unreadable on purpose. The picker must open without one, and start
        // then asks for generals to be chosen.
        context.role().set_defaultformation("[{broken");
        for (int stage = 100101; stage <= 100109; ++stage) addRecord(context, stage, 2, 10);
        addRecord(context, 109901, 3, 10);
    });
    tap("Button_battle");
    tap("Button_start");
    EXPECT_TRUE(shows("请选择武将上阵"));
    tapText("确定");
    wait(0.6);
    // The three closes take the picker, the stage page and the list in turn, back to the main
    // view.
    for (int screen = 0; screen < 3; ++screen) tap("Button_close");
    EXPECT_EQ(game().viewName, "HUDLayer");
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::CampListClosed);

    // With the first chapter's nine stages recorded, opening without a chapter leads to the
    // second, whose first stage is still held back by the lord's level.
    openList();
    expectTip("Button_100201", fmt::format("关卡{}级开启", cfg().camp.at(100201).openLevel));
    tap("Button_previous");
    game().send(protocol::InitCampRequest());
    waitForReply();
    tap("Button_100101");
    // The records give two stars, and that is not enough for a sweep. The elite stage in the sweep
    // test has three and offers it.
    EXPECT_EQ(tryFind("Button_sweep"), nullptr);
}

TEST_F(CampTest, TheArrowsLeadThroughEveryChaptersPage) {
    enterAs(localserver::kVeteran);
    openList(1);
    for (const int mapId : cfg().getMapList()) {
        // The list is returned as a pointer and dereferenced here, so every map in the map list
        // needs stages in the table.
        const auto& stages = *cfg().getCampList(mapId);
        EXPECT_TRUE(shows(stages.front()->mapName));
        if (mapId % 3 == 0) screenshot(fmt::format("camp_map_{}", mapId));
        tap(fmt::format("Button_{}", stages.front()->id));
        EXPECT_EQ(textOf("Label_title"), stages.front()->battleName);
        tap("Button_close");
        if (mapId != cfg().getMapList().back()) tap("Button_next");
    }
    EXPECT_EQ(tryFind("Button_next"), nullptr);
}

TEST_F(CampTest, SweepsBuyMissingTicketsUseUpTheCountAndAResetRenewsIt) {
    enterAs("sweeper");
    edit([](Context& context) {
        addRecord(context, cfg().camp.at(kElite).requireBattle, 1, 10);
        addRecord(context, kElite, 3, 3);
        context.role().set_vip(4);
        localserver::grant(context.cfg, context.lord(), {tables::kSweepTicket, 1});
    });
    // A copy and not a reference, because the live role changes during the sweep and is compared
    // with these values afterwards.
    const Role before = *game().role;
    screens::openCampStage(kElite);
    waitForWidget("Button_battle");
    screenshot("camp_pre");
    tapText("扫荡三次");
    // Three rounds need three tickets and the lord holds one, so two are bought for 2 gold, the
    // amount checked below.
    EXPECT_TRUE(shows("扫荡券不足，是否花费2元宝购买2张扫荡券"));
    tapText("确定");
    waitForText("第1轮：");
    EXPECT_EQ(tryFind<CampPre>(), nullptr);
    // The close button stays hidden while the rounds are still being shown.
    EXPECT_FALSE(find<SaodangPanel>().find("Button_close").isVisible());
    wait(1.6);
    tapAt({20, 360});  // the lord has risen in level
    wait(0.6);
    screenshot("saodang_end");
    EXPECT_EQ(game().role->gold, before.gold - 2);
    EXPECT_EQ(game().role->copper, before.copper + 3 * cfg().getCampPay(cfg().camp.at(kElite)).silver);
    EXPECT_GE(bag::getItemCount(10010), 6);
    tap("Button_close");

    // Out of fights and of stamina at once: the count is what he hears of.
    edit([](Context& context) { context.role().set_physical(0); });
    tap(fmt::format("Button_{}", kElite));
    expectTip("Button_battle", "挑战次数不足");
    edit([&](Context& context) {
        localserver::grant(context.cfg, context.lord(), {tables::kSweepTicket, 1});
        context.role().set_physical(before.physical);
    });
    // The sweep used up the old ticket and the two bought ones, so a count of 1 shows that the new
    // grant has arrived. With ticket and stamina back, the fight count is all that stops the
    // sweep.
    waitUntil("the ticket", [] { return bag::getItemCount(tables::kSweepTicket) == 1; });
    expectTip("Button_sweep", "本关今日挑战次数不足");
    tap("Button_reset");
    waitUntil("the count is 3", [&] { return textOf("Label_count") == "3"; });
    EXPECT_EQ(tryFind("Button_reset"), nullptr);
    tap("Button_battle");
    EXPECT_NE(tryFind<UIFormation>(), nullptr);
}

TEST_F(CampTest, SweepPagesSumUpTheirItemsAndMerchantsWaitBeneath) {
    enterAs(localserver::kVeteran);
    protocol::SaoDangResponse sweep;
    // The reply carries the lord's full data, so it is filled from the current snapshot to leave
    // the client's role as it was.
    server().edit(account, [&](Context& context) { *sweep.mutable_roledata() = context.snapshot(); });
    sweep.set_shop2open(true);
    sweep.set_shop3open(true);
    protocol::SaoDangData& round = *sweep.add_saodanglist();
    // The two entries of 10023 have to merge into one icon with ×3. Id 1 gets no icon. Of the
    // other ids, 10001 is the fifth and is drawn, while 10002 is the sixth and is not.
    for (const auto& [cfgId, amount] :
         {std::pair{10023, 1}, {1, 500}, {20111, 1}, {10023, 2}, {30000, 1}, {11001, 1}, {10001, 1}, {10002, 1}}) {
        auto& item = *round.add_itemlist();
        item.set_cfgid(cfgId);
        item.set_amount(amount);
    }
    server().scriptReply(sweep);
    openList(1);
    tap("Button_100101");
    tap("Button_sweep");
    waitForText("第1轮：");
    wait(0.6);
    drag({640, 560}, {640, 20}, 0.2);
    wait(1.5);
    screenshot("saodang");
    EXPECT_TRUE(shows("×3") && shows("×1") && tryFind("Icon_10001"));
    EXPECT_FALSE(tryFind("Icon_10002") || tryFind("Icon_1"));
    tap("Icon_20111");
    EXPECT_TRUE(shows("环首刀"));
    tapAt({20, 20});
    wait(0.6);
    tap("Button_close");
    screenshot("chance_shops");
    EXPECT_TRUE(shows("偶遇行脚商人") && shows("偶遇神秘商店"));
    tapText("确定");
    wait(0.6);
    // Both merchant messages begin with this text, so one check shows that a single confirmation
    // closed them together.
    EXPECT_FALSE(shows("偶遇"));
}

}  // namespace
}  // namespace morvex
