/*
 * Drives the profile window and the settings and gift-code windows reached from it, and checks the
 * outcomes against the local server's role data. A tap becomes a request, the server decides, and
 * the client's role and the widgets must end up agreeing with what the server keeps. Two static
 * rules of the profile are also called directly, without a running game.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/logic/role/role_info_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "localserver/rules/holdings.h"
#include "proto/role_info.pb.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

struct RoleInfoTest : testing::Test, testkit::CityDriver {
    const protocol::RoleData& served() { return server().lord(kLord).role(); }
    // The mark is the button's first child, so the button must have a child and the order of its
    // children matters.
    bool markOn(const std::string& button) { return find(button).children().front()->isVisible(); }
    void expectSwitchesAsServed() {
        EXPECT_EQ(game().role->isMusicOpen, served().ismusicopen());
        EXPECT_EQ(game().role->isSoundOpen, served().issoundopen());
        EXPECT_EQ(markOn("Button_music"), served().ismusicopen());
        EXPECT_EQ(markOn("Button_sound"), served().issoundopen());
    }
};

TEST(RoleInfoRules, TheGeneralsCapAndTheExperienceLine) {
    // The cap is the lord's level with a floor of 15, hence 8 gives 15 and 40 gives 40. At level
    // 75 the experience passed in no longer shows.
    EXPECT_EQ(RoleInfoLayer::generalLevelCap(8), 15);
    EXPECT_EQ(RoleInfoLayer::generalLevelCap(40), 40);
    EXPECT_EQ(RoleInfoLayer::expText(75, 10), "已满级");
}

TEST_F(RoleInfoTest, TheExperienceLineCountsTowardTheNextLevelsNeedAndTheCapIsFifteenOrTheLevel) {
    const int need11 = cfg().exp.at(11).playerExp, need75 = cfg().exp.at(75).playerExp;
    // A lord of level 10 counts toward row 11 of the table; these two checks ensure that reading
    // row 10 or the generals' column would give a different number.
    ASSERT_NE(need11, cfg().exp.at(10).playerExp);
    ASSERT_NE(need11, cfg().exp.at(11).generalExp);
    // A quarter of need11 and half of need75 must be whole numbers, or the integer division below
    // would miss exactly 25 and 50 percent.
    ASSERT_TRUE(need11 % 4 == 0 && need75 % 2 == 0);
    struct Case {
        int level, exp;
        std::string cap, line;
        double percent;
    };
    for (const Case& row : {Case{10, need11 / 4, "15", fmt::format("{}/{}", need11 / 4, need11), 25},
                            Case{74, need75 / 2, "74", fmt::format("{}/{}", need75 / 2, need75), 50},
                            Case{75, 123, "75", "已满级", 100}}) {
        SCOPED_TRACE(row.level);
        game().level = row.level;  // announced already, so that no notice stands over the HUD
        push([&](localserver::Context& context) {
            context.role().set_level(row.level);
            context.role().set_exp(row.exp);
        });
        tap("Btn_head");
        EXPECT_EQ(find<engine::Label>("Label_level_max").text(), row.cap);
        EXPECT_EQ(find<engine::Label>("Label_exp").text(), row.line);
        EXPECT_DOUBLE_EQ(find<engine::LoadingBar>("ProgressBar_15").percent(), row.percent);
        tap("Button_close");
    }
}

TEST_F(RoleInfoTest, ThePortraitChangesOnTheProfileAndTheHud) {
    tap("Btn_head");
    EXPECT_EQ(game().viewName, "RoleInfoLayer");
    EXPECT_TRUE(shows(kLord) && shows(game().shortPassport) && shows("15"));
    screenshot("role_info");
    tap("Button_29");
    screenshot("role_change_figure");
    tap("Figure_1047");
    wait(0.6);
    EXPECT_EQ(tryFind("Figure_1047"), nullptr);
    waitUntil("the new portrait", [] { return game().role->figure == 1047; });
    EXPECT_EQ(served().figure(), 1047);
    // One scan of the buttons can find both pictures, because the HUD's button remains beneath the
    // open profile.
    const auto shown = [this](const std::string& picture) {
        return std::ranges::any_of(findAll<engine::Button>(),
                                   [&](const engine::Button* button) { return button->image() == picture; });
    };
    EXPECT_TRUE(shown("figure/headround/1047.png"));  // the HUD's
    EXPECT_TRUE(shown("figure/head/1047.png"));       // the profile's
}

TEST_F(RoleInfoTest, TheSwitchMarksFollowTheServerEvenWhenATapIsRefusedOrDoubled) {
    tap("Btn_head");
    tap("Button_set");
    wait(0.3);
    expectSwitchesAsServed();
    screenshot("role_settings");
    const bool music = served().ismusicopen();
    tap("Button_music");
    // Read before any wait, so the mark has to flip on the tap itself; the server's value is
    // looked at half a second later.
    EXPECT_EQ(markOn("Button_music"), !music);
    wait(0.5);
    EXPECT_EQ(served().ismusicopen(), !music);
    expectSwitchesAsServed();

    // Two taps with no wait between them: which setting wins is left open, and only the agreement
    // of client, mark and server is required.
    tap("Button_sound");
    tap("Button_sound");
    wait(0.6);
    expectSwitchesAsServed();

    // The scripted refusal meets the music tap below, after which the mark has to stand at the
    // server's unchanged value.
    server().script("RoleChangeSound", {.errorCode = "REQUEST_PARAM_INVALID"});
    tap("Button_music");
    waitForText("请求参数错误");
    expectSwitchesAsServed();
}

TEST_F(RoleInfoTest, GiftCodesAreSentAsTypedAndTheServerDecides) {
    tap("Btn_head");
    tap("Button_set");
    tap("Button_rechange");
    wait(0.3);
    // Three windows stand one over the other: only the front one offers its close button.
    EXPECT_EQ(closeButtonsShown(), 1u);
    screenshot("role_gift_code");
    tap("Button_rechange");
    EXPECT_TRUE(shows("请输入激活码"));
    wait(1.1);
    const int gold = game().role->gold;
    for (const auto& [code, answer] : std::vector<std::pair<std::string, std::string>>{
             {"morvex888", "无效的激活码"}, {"MORVEX888", "激活码使用成功"}, {"MORVEX888", "仅限领取一次"}}) {
        type("cdkey", code);
        tap("Button_rechange");
        waitForText(answer);
        wait(1.1);
    }
    // Of the three tries only the second pays, so gold rises by 188 once: letter case counts, and
    // a repeat is refused.
    EXPECT_EQ(game().role->gold, gold + 188);
    EXPECT_EQ(game().role->gold, served().gold());

    // The code is marked as spent for the whole world, not for this lord, which brings a different
    // message from the repeat above.
    server().edit(kLord, [](localserver::Context& context) {
        context.world().mutable_services()->add_spentcodes("JUNXIANG-A1");
    });
    type("cdkey", "JUNXIANG-A1");
    tap("Button_rechange");
    waitForText("该激活码已被使用");
}

}  // namespace
}  // namespace morvex
