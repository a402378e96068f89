#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/tips/tips.h"
#include "client/main/congratulation_panel.h"
#include "client/main/notice_dialogs.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/views.h"
#include "localserver/rules/veteran.h"
#include "proto/camp.pb.h"
#include "tests/support/campaign_driver.h"
#include "tests/support/new_player.h"

namespace morvex {
namespace {

struct LeakTest : testing::Test, testkit::CampaignDriver {
    /// Live nodes, timers and reply handlers.
    std::array<size_t, 3> census() {
        wait(2);
        return {size_t(engine::Node::liveCount()), engine::director().scheduler().armedCount(),
                dispatcher().handlerCount()};
    }

    /// The first round may leave what is made once in a run.
    void expectNoGrowth(int rounds, const std::function<void()>& round) {
        round();
        const auto before = census();
        for (int i = 0; i < rounds; ++i) round();
        EXPECT_EQ(census(), before);
    }

    void enterCity() {
        logInAs(localserver::kVeteran);
        server().setTimedPushes(false);
    }
    void openFirstStage() {
        tap("Panel_building_11");
        waitForReply();
        while (!tryFind("Button_100101")) tap("Button_previous");
        tap("Button_100101");
    }
    void refill() {
        server().edit(localserver::kVeteran, [](localserver::Context& context) {
            context.role().set_physical(100);
            context.role().set_exp(0);
            for (auto& record : *context.role().mutable_campdata()) record.set_leftcount(3);
        });
    }
};

TEST_F(LeakTest, ScreensOfTheCityLeaveNothingBehind) {
    enterCity();
    expectNoGrowth(8, [this] {
        refill();
        for (const char* button : {"Btn_more_copper", "Btn_more_strength"}) {
            tap(button);
            tap("Button_close");
        }
        for (const int item : {10001, 20111, 30000}) {
            Tips::createItem(item);
            tapAt({20, 360});
        }
        const General general = game().role->generals.front();
        notices::showLevelUp(9, 10);
        notices::showPostUp(2);
        notices::showStarUp(general, general);
        show<CongratulationPanel>(CongratulationPanel::Kind::NewGeneral, general);
        dismissNotices();
        openFirstStage();
        tap("Button_sweep");
        waitForText("第1轮：");
        tap("Button_close");
        dismissNotices();
        tap("Button_100101");
        tap("Button_battle");
        for (int screen = 0; screen < 3; ++screen) tap("Button_close");
        morvex::scene().enterMainScene();
        waitUntil("the city", [] { return game().hud.get() != nullptr; });
    });
}

TEST_F(LeakTest, LogInScreensLeaveNothingBehind) {
    testkit::logInByTaps(*this, "pupil");
    expectNoGrowth(5, [this] {
        LoginView& login = *morvex::scene().loginScene;
        login.gotoFirstPlotScene();
        tapAt({640, 360});
        tapAt({640, 360});
        wait(3);
        login.gotoSecondPlotScene();
        tapAt({640, 360});
        tapAt({640, 360});
        wait(1);
        login.gotoLogin();
        wait(1);
        type("InputBox_account", "pupil");
        tapText("登录");
        waitForWidget("Button_4");
        tap("Panel_choose");
    });
}

TEST_F(LeakTest, TwentyFightsInARowLeaveNothingBehind) {
    enterCity();
    expectNoGrowth(7, [this] {
        refill();
        openFirstStage();
        setOut();
        waitForWidget("Button_pause");
        wait(0.5);
        tap("Button_pause");
        tap("Button_resume");
        fightToTheEnd();
        dismissResult();
        tap("Button_close");
    });
    EXPECT_GE(server().requestsOf<protocol::BattleRequest>().size(), 3u + 20u);
}

}  // namespace
}  // namespace morvex
