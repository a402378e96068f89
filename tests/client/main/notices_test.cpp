/*
 * Tests the notices that come up over the city: cards for a higher level, post or star, the reveal
 * of new generals, the preview of the next function, the time and weather, and the event icon.
 * Most changes are made on the server and pushed; some are written straight into the client's
 * state. Notices compare new data with what the client last noted, such as game().level,
 * game().post and game().generalList, so several tests set those fields first. Reveals, cards and
 * the guide's narrator take turns, and a tap sends the current one away.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/logic/guide/user_tip_layer.h"
#include "client/main/congratulation_panel.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "engine/animation/armature.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localserver/rules/holdings.h"
#include "tests/support/city_driver.h"

namespace morvex {
namespace {

using localserver::Context;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

struct NoticesTest : testing::Test, testkit::CityDriver {
    std::string rise(const std::string& label) const {
        // Reads both sides of a row from the one open dialog, as in "9>11". The texts are there
        // even when the row is hidden, so shown() is needed to tell whether the player sees it.
        engine::Node& root = find<Dialog>().root;
        return root.find(label).shownText() + ">" + root.find(label + "_new").shownText();
    }
    bool shown(const std::string& label) const { return find<Dialog>().root.find(label).isShown(); }
    /// Leaves a picture of the one open dialog, which a tap on it must close.
    void shootAndDismiss(const std::string& name) {
        wait(0.3);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(findAll<Dialog>().size(), 1u);
        screenshot(name);
        tapAt({520, 440});
        wait(0.6);
        EXPECT_EQ(tryFind<Dialog>(), nullptr);
    }
    static const auto& effects() { return engine::director().audio().recentEffects(); }
};

TEST_F(NoticesTest, LevelUpIsAnnouncedOnceEvenWhenItCameWhileTheCityWasAway) {
    push([](Context& context) { context.role().set_level(9); });
    // The push to 9 has set off no level-up trigger; it gives the card its starting level.
    EXPECT_EQ(game().lastTriggerGuideCond, GuideTrigger::CityOpened);
    morvex::scene().replaceScene(std::make_shared<engine::Scene>());
    push([](Context& context) { context.role().set_level(11); });
    enterCityAgain();
    // One push more after the return: a second card or a second sound would fail the checks below.
    push();

    EXPECT_EQ(rise("Label_level"), "9>11");
    EXPECT_EQ(rise("Label_pysical"), "128>130");
    EXPECT_EQ(rise("Label_general"), "15>15");
    EXPECT_EQ(rise("Label_unseal"), "9>11");
    // A row that shows no change is left out.
    EXPECT_TRUE(shown("Label_pysical") && !shown("Label_general") && shown("Label_unseal"));
    EXPECT_EQ(game().lastTriggerGuideCond, GuideTrigger::LordLevelUp);
    EXPECT_EQ(game().lastTriggerGuideCondValue, "11");
    EXPECT_THAT(effects(), ElementsAre("music/effect/up.ogg"));
    shootAndDismiss("notice_level_up");
}

TEST_F(NoticesTest, PostUpComparesTheNewPostWithTheOneBelow) {
    // Starts from no post at all. Tokens that just meet a row's requirement are enough to reach
    // that post.
    game().post = 0;
    pretend([](Role& role) { role.token = cfg().positions.at(1).require; });
    EXPECT_EQ(rise("Label_post"), "无>伍长");
    game().closeScreens();
    wait(0.6);

    // Jumps over several posts at once. The card compares with the post right below the new one,
    // 屯长, and not with 伍长, which the lord held before.
    pretend([](Role& role) { role.token = cfg().positions.at(5).require; });
    game().refreshCity();
    EXPECT_EQ(rise("Label_post"), "屯长>军侯");
    EXPECT_EQ(rise("Label_award"), "40元宝>50元宝");
    EXPECT_EQ(rise("Label_city"), "2>2");
    EXPECT_EQ(rise("Label_shop"), "3>6");
    EXPECT_TRUE(shown("Label_award") && !shown("Label_city") && shown("Label_shop"));
    shootAndDismiss("notice_post_up");
}

TEST_F(NoticesTest, StarUpShowsGrowthAndGain) {
    General before = game().role->generals.front(), after = before;
    before.attr = {.strength = 20.1,
                   .intellect = 9,
                   .agility = 30,
                   .strengthGrowth = 2,
                   .intellectGrowth = 1.5,
                   .agilityGrowth = 3};
    after.attr = {.strength = 32.6,
                  .intellect = 14,
                  .agility = 47,
                  .strengthGrowth = 2.5,
                  .intellectGrowth = 1.75,
                  .agilityGrowth = 4};
    after.star = 4;
    // The general after the rise comes first and the one before it second. The gains are
    // differences: 32.6 - 20.1 = 12.5 strength, 47 - 30 = 17 agility and 14 - 9 = 5 intellect.
    screens::shown().hud->updateStarUp(after, before);
    // Unlike the rows of the level-up card, the level is written out even though it has not
    // changed.
    EXPECT_EQ(rise("Label_level"), "LV 1>LV 1");
    EXPECT_EQ(rise("Label_strGrow"), "2>2.5");
    EXPECT_EQ(rise("Label_agiGrow"), "3>4");
    EXPECT_EQ(rise("Label_intGrow"), "1.5>1.75");
    EXPECT_THAT(visibleTexts(), IsSupersetOf({"(力量+12.5)", "(敏捷+17)", "(智力+5)"}));
    EXPECT_THAT(effects(), Contains("music/effect/win.ogg"));
    shootAndDismiss("notice_star_up");
}

TEST_F(NoticesTest, EachNewGeneralIsRevealedOnceAndMachinesNever) {
    push([](Context& context) {
        for (const int id : {1014, context.cfg.material.begin()->id, 1010})
            localserver::addUnit(context.cfg, context.lord(), id);
        // Gained at four stars, above his row's two: the stars shown are his own.
        context.role().mutable_generalsdata(context.role().generalsdata_size() - 3)->set_star(4);
    });
    // Three units came but two panels, since the one from the material table is a machine. The
    // last general, 1010, is on top, and only his voice is heard.
    ASSERT_EQ(findAll<CongratulationPanel>().size(), 2u);
    EXPECT_EQ(game().lastTriggerGuideCond, GuideTrigger::GeneralRevealed);
    EXPECT_EQ(game().lastTriggerGuideCondValue, "1010");
    EXPECT_THAT(effects(), ElementsAre("music/sound/1010.ogg"));

    EXPECT_EQ(tryFind<engine::Armature>()->modelName(), "djt_texiao");
    wait(0.5);
    // The name comes between 0.5 and 0.8 seconds into the reveal, after the animation has started.
    EXPECT_FALSE(shows("诸葛亮"));
    wait(0.3);
    EXPECT_TRUE(shows("诸葛亮"));
    EXPECT_EQ(std::ssize(find("Panel_stars").children()), cfg().general.at(1010).star);

    tap("Button_close");
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::GeneralRevealClosed);
    EXPECT_EQ(findAll<CongratulationPanel>().size(), 1u);
    EXPECT_TRUE(shows("甘宁"));
    // Four stars, from the general himself; his row would give two.
    EXPECT_EQ(std::ssize(find("Panel_stars").children()), 4);
    tap("Button_close");
    EXPECT_EQ(tryFind<CongratulationPanel>(), nullptr);
}

TEST_F(NoticesTest, AGeneralWithoutARowIsLeftOutOfTheRevealAndLoggedOnce) {
    // What a newer server may send before the tables know of him.
    General stray = *game().role->getAllGenerals().front();
    stray.id = 99'001;
    stray.cfgGeneralId = 9'999;
    game().role->generals.push_back(stray);
    // The second refresh meets the same stray general again and must neither reveal him nor write
    // the line twice.
    for (int refresh = 0; refresh < 2; ++refresh) {
        screens::shown().hud->refresh();
        wait(0.5);
        EXPECT_EQ(tryFind<CongratulationPanel>(), nullptr);
    }
    const std::string all = log();
    const std::string line = "the general 99001 has no row 9999 and is left out";
    const auto first = all.find(line);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(all.find(line, first + 1), std::string::npos) << "logged once";
    // A general whom the tables know is still revealed.
    push([](Context& context) { localserver::addUnit(context.cfg, context.lord(), 1010); });
    EXPECT_EQ(findAll<CongratulationPanel>().size(), 1u);
    wait(0.8);
    EXPECT_TRUE(shows("诸葛亮"));
}

TEST_F(NoticesTest, OneNoticeAtATimeAsksForATap) {
    // Adds up the three kinds of notice that wait for a tap. While something is due the sum must
    // be exactly 1, and at the end 0.
    const auto asking = [&] {
        return findAll<UserTipLayer>().size() + findAll<CongratulationPanel>().size() + findAll<Dialog>().size();
    };
    const tables::GuideRow& narrator = cfg().guide.at(401);
    const int level = game().role->level;

    // A new general and a level-up come while the guide's narrator talks: both wait for him.
    screens::StartStepGuide(narrator);
    push([](Context& context) {
        localserver::addUnit(context.cfg, context.lord(), 1010);
        context.role().set_level(context.role().level() + 1);
    });
    wait(0.5);
    ASSERT_EQ(findAll<UserTipLayer>().size(), 1u);
    EXPECT_EQ(asking(), 1u);
    // The client's own level stays behind until the card comes up, which shows that the rise is
    // held back and not lost.
    EXPECT_EQ(game().level, level);

    // Then the reveal, and the level-up card only once the reveal has gone.
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    ASSERT_EQ(findAll<CongratulationPanel>().size(), 1u);
    EXPECT_EQ(asking(), 1u);
    screenshot("notice_turn_reveal");
    tap("Button_close");
    wait(0.5);
    ASSERT_EQ(findAll<Dialog>().size(), 1u);
    EXPECT_EQ(asking(), 1u);
    EXPECT_EQ(rise("Label_level"), fmt::format("{}>{}", level, level + 1));

    // A narrator who begins while the card is up talks once it has been tapped away.
    screens::StartStepGuide(narrator);
    wait(0.5);
    EXPECT_EQ(tryFind<UserTipLayer>(), nullptr);
    screenshot("notice_turn_level_up");
    tapAt({520, 440});
    wait(0.6);
    EXPECT_EQ(tryFind<Dialog>(), nullptr);
    ASSERT_EQ(findAll<UserTipLayer>().size(), 1u);
    tapAt(testkit::kEmptyCorner);
    wait(0.5);
    EXPECT_EQ(asking(), 0u);
}

TEST_F(NoticesTest, AGeneralIsRevealedEvenWhenTheRosterHasNotGrown) {
    push([](Context& context) { localserver::addUnit(context.cfg, context.lord(), context.cfg.material.begin()->id); });
    // Notes the present roster as known. The next push takes the machine out and puts a general
    // in, so the number stays the same, and a comparison of sizes alone would miss 孙尚香.
    game().generalList = game().role->generals;
    push([](Context& context) {
        context.role().mutable_generalsdata()->RemoveLast();
        localserver::addUnit(context.cfg, context.lord(), 1037);
    });
    wait(1);
    EXPECT_TRUE(shows("孙尚香"));
    screenshot("notice_new_general");
}

TEST_F(NoticesTest, PreviewNamesTheNextFunctionUntilAllAreOpen) {
    // The levels lie in pairs on both sides of 10, 20, 30 and 40. At 9 the picture is still that
    // of the function which opens at 10, and on reaching 10 it moves on to the next.
    const std::pair<int, std::string> pictures[] = {{9, "tinker"}, {10, "shop"},     {19, "battle_area"},
                                                    {20, "gang"},  {29, "ten_kill"}, {30, "only_gen"},
                                                    {39, "area"}};
    for (const auto& row : pictures) {
        pretend([&](Role& role) { role.level = row.first; });
        EXPECT_EQ(find<engine::Button>("nextFunTipButton").image(), "funstep/fun_" + row.second + ".png");
    }
    pretend([](Role& role) { role.level = 9; });
    tap("nextFunTipButton");
    EXPECT_TRUE(shows("功能开启：主公等级达到10级"));
    shootAndDismiss("notice_preview");
    // Nothing is left to open at level 40, so the button goes away altogether.
    pretend([](Role& role) { role.level = 40; });
    EXPECT_EQ(tryFind("nextFunTipButton"), nullptr);
}

TEST_F(NoticesTest, GameTimeNamesTheHourAndTheWeather) {
    pushSky({.period = 6, .weather = 3});
    EXPECT_TRUE(shows("白天 申时"));
    EXPECT_EQ(find<engine::ImageView>("Image_weather").image(), "weather/day_3.png");
    // Period 6 is still day and 7 is night. The picture's name joins the two values, so night with
    // weather 2 gives night_2, and the day's text must be gone.
    pushSky({.period = 7, .weather = 2});
    EXPECT_TRUE(shows("黑夜 酉时") && !shows("白天"));
    EXPECT_EQ(find<engine::ImageView>("Image_weather").image(), "weather/night_2.png");
}

TEST_F(NoticesTest, EventIconFollowsTheLastOpenEventOfAPush) {
    const auto end = [](int index) {
        return [=](Context& context) { context.role().mutable_adevent(index)->set_status(tables::kEventEnded); };
    };
    const auto reach = [&](int level) {
        // Set ahead of the push so that the client sees no rise in level; a level-up card would
        // otherwise join the event's dialog, and shootAndDismiss allows only one.
        game().level = level;
        push([=](Context& context) { context.role().set_level(level); });
    };
    reach(40);
    // Opened in this order, the bully is event 0 and the general for sale is event 1, the indices
    // that end() takes. The icon stands for the later one.
    push([](Context& context) {
        for (const EventType type : {EventType::kBully, EventType::kGeneralForSale})
            localserver::openEvent(context.lord(), type, 11, context.now);
    });
    EXPECT_EQ(find("triggerEventTipButton").position().y, 340);
    tap("triggerEventTipButton");
    EXPECT_THAT(visibleTexts(), IsSupersetOf({"壮士投主", "正等待明主赏识。", "时间：丑时-辰时"}));
    shootAndDismiss("notice_event");

    reach(41);
    // With the later event ended, the icon falls back to the bully, who is still open; ending him
    // too removes it.
    push(end(1));
    EXPECT_EQ(find("triggerEventTipButton").position().y, 460);
    tap("triggerEventTipButton");
    EXPECT_TRUE(shows("街头恶霸"));
    push(end(0));
    EXPECT_EQ(tryFind("triggerEventTipButton"), nullptr);
}

}  // namespace
}  // namespace morvex
