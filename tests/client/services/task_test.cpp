/*
 * Checks the tasks on two levels: the localserver's rules called directly on a World, and the
 * client's task panel in a driven game with its server. The panel tests push a change into the
 * lord's role before they open the panel, and wait for the reply after a tap before they compare
 * amounts. Where something is paid, expectSameLord then sets the client's copy of the lord against
 * the server's.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/task/task_panel.h"
#include "client/main/exchange_dialog.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/tasks.h"
#include "proto/task.pb.h"
#include "tests/support/city_driver.h"
#include "tests/support/tables.h"

namespace morvex {
namespace {

using localserver::Context;
using testkit::CityDriver;

TEST(TaskRules, TheDailyTicketsAreTenPerVipLevelAndOneAndTheDailyTotalsCountOnlyWhatTheDayAdded) {
    const tables::Config& cfg = testkit::packTables();
    localserver::World world;
    constexpr int kDailyWelfare = 2001, kDailyStars = 2004, kDailyRecruit = 2011;
    // The level differs from the VIP level, so that tickets that followed it would be off.
    for (const auto& [vip, tickets] : std::vector<std::pair<int, int>>{{0, 10}, {3, 40}, {15, 160}}) {
        SCOPED_TRACE(vip);
        // All lords of this test live in one world, so each gets a name of its own.
        const std::string name = fmt::format("vip{}", vip);
        localserver::Lord& lord = localserver::addLord(cfg, world, name, name, 1018, 0);
        lord.mutable_role()->set_level(30);
        lord.mutable_role()->set_vip(vip);
        localserver::startTaskDay(cfg, lord);
        // Both amounts are read just before the claim, so whatever a new lord starts with drops
        // out of the comparison.
        const int silver = lord.role().copper();
        const int held = localserver::amountOf(lord, tables::kSweepTicket);
        localserver::claimTask(cfg, lord, kDailyWelfare);
        EXPECT_EQ(lord.role().copper(), silver + 5000);
        // Ten tickets for each VIP level and ten more: VIP 3 gives 10 * (3 + 1) = 40. Following
        // level 30 instead would give 310.
        EXPECT_EQ(localserver::amountOf(lord, tables::kSweepTicket), held + tickets);
        // A second claim on the same day has to throw instead of paying again.
        EXPECT_THROW(localserver::claimTask(cfg, lord, kDailyWelfare), localserver::Refusal);
    }

    localserver::Lord& lord = localserver::addLord(cfg, world, "stars", "stars", 1018, 0);
    lord.mutable_role()->set_level(30);
    // Writes the stage straight into the role without a battle, so the progress below can only
    // come from comparing the role with what it held when the day began.
    const auto addStage = [&](int id, int stars) {
        protocol::CampData& record = *lord.mutable_role()->add_campdata();
        record.set_id(id);
        record.set_star(stars);
    };
    addStage(100101, 3);
    addStage(100102, 3);
    // This call draws the line between old stars and the day's own, so it has to stay after the
    // first two stages and before the next two.
    localserver::startTaskDay(cfg, lord);
    const auto progress = [&](int taskId) {
        const protocol::TaskData task = localserver::taskOf(cfg, lord, cfg.task.at(taskId));
        // Gives "2/3 1", for example: the progress, then a status that is 1 below the target, 2
        // once the reward can be claimed and kTaskClaimed afterwards.
        return fmt::format("{} {}", task.progress(), task.status());
    };
    // Six stars and one general from before the day: none of them counts.
    EXPECT_EQ(progress(kDailyStars), "0/3 1");
    EXPECT_EQ(progress(kDailyRecruit), "0/1 1");
    addStage(100103, 2);
    EXPECT_EQ(progress(kDailyStars), "2/3 1");
    EXPECT_THROW(localserver::claimTask(cfg, lord, kDailyStars), localserver::Refusal);
    addStage(100104, 1);
    // 2 + 1 stars from two stages reach the target together; the 6 older ones would have made it
    // 9.
    EXPECT_EQ(progress(kDailyStars), "3/3 2");
    EXPECT_EQ(progress(kDailyRecruit), "0/1 1") << "stages are not generals";
    const int silver = lord.role().copper();
    const int experience = lord.role().exp();
    localserver::claimTask(cfg, lord, kDailyStars);
    EXPECT_EQ(lord.role().copper(), silver + 8000);
    EXPECT_EQ(lord.role().exp(), experience + 10);
    EXPECT_EQ(progress(kDailyStars), fmt::format("3/3 {}", localserver::kTaskClaimed));
}

// The helpers build on each other: openTasks opens the panel, daily switches its tab, and reveal
// needs the list that is then shown.
struct TaskTest : testing::Test, CityDriver {
    void clearStage(Context& context, int campId) {
        protocol::CampData& record = *context.role().add_campdata();
        record.set_id(campId);
        // The integer division drops the stage's last two digits: 100101 lies on map 1001.
        record.set_mapid(campId / 100);
        record.set_star(3);
    }
    void openTasks() {
        screens::shown().map->rotationPage(1);
        tap("Panel_building_7");
        waitForReply();
    }
    void daily() {
        tap("Button_equipMake_unselect");
        waitForReply();
    }
    /// Scrolls the list until the row of the widget lies within it.
    void reveal(const std::string& name) {
        auto& list = find<engine::ScrollView>();
        // The row's y counts from the bottom of the inner container, so it is taken from the
        // container's height to get a distance from the top.
        const double rowTop = list.innerSize().height - find(name).parent()->position().y - 145;
        // The percentage is a share of the way the list can scroll, which is the inner height less
        // the visible one. With 1000 inside, 400 visible and a rowTop of 300 it is 100 * 300 / 600
        // = 50. The clamp keeps the first and last rows within the list's ends.
        list.scrollToPercentVertical(
            std::clamp(100 * rowTop / (list.innerSize().height - list.contentSize().height), 0.0, 100.0));
        step();
    }
    // Call this only after the reply has come, because until then the server may be ahead of the
    // client.
    void expectSameLord() {
        const auto& served = server().lord(kLord).role();
        EXPECT_EQ(game().role->copper, served.copper());
        EXPECT_EQ(game().role->gold, served.gold());
        EXPECT_EQ(game().role->exp, served.exp());
        EXPECT_EQ(bag::getItemCount(tables::kSweepTicket),
                  localserver::amountOf(server().lord(kLord), tables::kSweepTicket));
    }
};

TEST_F(TaskTest, ClaimingAMainLineRewardPaysTheLordAndLeadsToTheNextStage) {
    push([&](Context& context) { clearStage(context, 100101); });
    openTasks();
    EXPECT_EQ(game().viewName, "TaskPanel");
    // The one cleared stage completes the first task at 1/1, while the next one still stands at
    // 0/1.
    EXPECT_TRUE(shows("涿郡起兵") && shows("1/1") && shows("大兴山") && shows("0/1"));
    EXPECT_TRUE(hasRedMark("Button_equipMake_unselect"));  // the daily sweep tickets wait
    screenshot("task_main");

    const int copper = game().role->copper;
    tap(*anchors().Btn_task_reward1);
    waitForReply();
    EXPECT_EQ(game().role->copper, copper + 2000);
    expectSameLord();
    EXPECT_FALSE(shows("涿郡起兵"));
    EXPECT_EQ(game().lastFinishGuideCondValue, "1001");

    tap(*anchors().Btn_task_goTo1);
    waitForReply();
    wait(0.6);
    EXPECT_NE(tryFind<CampPre>(), nullptr);
    // The stage's screen does not replace the task panel, which has to be there still.
    EXPECT_NE(tryFind<TaskPanel>(), nullptr);
}

TEST_F(TaskTest, EveryKindOfDailyTaskLeadsWhereItIsDone) {
    struct Case {
        int taskId;
        const char* opens;  // a screen's class, or a tip
        bool taskPanelStays;
    };
    const Case cases[] = {
        {2002, "ExchangeDialog", true}, {2003, "ExchangeDialog", true},
        {2004, "CampList", true},       {2005, "CampList", true},
        {2006, "ArenaPanel", false},    {2007, "ArenaPanel", false},
        {2008, "GeneralPanel", true},   {2009, "未加入帮派", true},
        {2010, "未加入帮派", true},     {2011, "GeneralRecruitPanel", false},
        {2012, "20级开放", false},      {2013, "VipPanel", false},
        {2014, "VipPanel", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.taskId);
        openTasks();
        daily();
        const std::string button = fmt::format("Button_goTo{}", row.taskId);
        // A row further down is out of reach for a tap until the list has been scrolled to it.
        reveal(button);
        tap(button);
        waitForReply();
        const auto isIt = [&](const engine::Node* node) { return node->className() == row.opens; };
        // The expected value is either a class or a text, so one match among the scene's children
        // or the shown texts is enough.
        EXPECT_TRUE(std::ranges::any_of(scene().children(), isIt) || shows(row.opens));
        EXPECT_EQ(tryFind<TaskPanel>() != nullptr, row.taskPanelStays);
        // Tasks 2009 and 2010 expect the same tip, so one left over could pass for the next;
        // closing the screens and waiting keeps the cases apart.
        game().closeScreens();
        wait(1.2);
    }
}

TEST_F(TaskTest, TheServerCountsWhatTheLordDoesAndAClosingDialogReloadsTheList) {
    push([](Context& context) { context.role().set_gold(100); });
    openTasks();
    daily();
    EXPECT_TRUE(shows("X10"));  // the sweep tickets of a lord without VIP
    screenshot("task_daily");
    tap("Button_reward2001");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(tables::kSweepTicket), 10);
    expectSameLord();
    // The button goes with the claim, so the panel offers no second one.
    EXPECT_EQ(tryFind("Button_reward2001"), nullptr);

    tap("Button_goTo2002");
    tapText("换取");
    waitForReply();
    wait(1.1);
    tap("Button_close");
    waitForReply();
    // Only the dialog's closing lies between the exchange and this check, so the button shows that
    // the panel asked for its list again.
    EXPECT_NE(tryFind("Button_reward2002"), nullptr);
    tap("Button_reward2002");
    waitForReply();
    expectSameLord();
    EXPECT_TRUE(shows("点击任意处继续"));  // the experience made him a level higher
    // The notice of the new level has to be tapped away before the panel's own close button is
    // used.
    tapAt(testkit::kEmptyCorner);
    wait(0.5);

    tap("Button_close");
    openTasks();
    EXPECT_EQ(dispatcher().handlerCount(), [&] {
        tap("Button_close");
        openTasks();
        return dispatcher().handlerCount();
    }());
}

TEST_F(TaskTest, TheDailySweepTicketsGrowWithTheVipLevel) {
    // Set before the panel opens, because the list already shows the amount: 10 * (15 + 1) = 160.
    push([](Context& context) { context.role().set_vip(15); });
    openTasks();
    daily();
    EXPECT_TRUE(shows("X160"));
    tap("Button_reward2001");
    waitForReply();
    EXPECT_EQ(bag::getItemCount(tables::kSweepTicket), 160);
    expectSameLord();
}

}  // namespace
}  // namespace morvex
