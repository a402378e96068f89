/*
 * Plays the scripted first battle through a driven client and checks its steps, speeches, skill
 * taps, losses and hand-over. The fixture logs a newcomer in, goes through the story to the battle
 * and keeps only a weak pointer to the guide, so an emptied pointer tells a test that the battle
 * is gone. Tests wait for a value of curStep and then act on units by their index in heroAll,
 * which works only while the battle lives. The speech line breaking is checked apart, without a
 * client.
 */
#include <gmock/gmock.h>

#include "client/base/globals.h"
#include "client/battle/battle_member.h"
#include "client/battle/first/battle_guide.h"
#include "client/battle/first/speech_bubble.h"
#include "client/battle/strip.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/screens.h"
#include "engine/audio/audio.h"
#include "engine/core/utf8.h"
#include "engine/ui/widget.h"
#include "tests/support/new_player.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using engine::director;
using testing::ElementsAre;

class FirstBattle : public testing::Test {
protected:
    FirstBattle() {
        testkit::logInByTaps(driver, "newcomer");
        testkit::enterAndReadStory(driver);
        battle = driver.find<BattleGuide>();
        // The guide has tests of its own.
        game().closeGuideScheduler();
    }

    void waitForStep(int step) {
        driver.waitUntil(
            fmt::format("step {}", step), [&] { return battle->curStep == step; }, 120);
    }
    // The weak pointer empties when the guide is destroyed, which marks the end of the battle.
    // Label_text2 must then be on screen, so a battle that merely vanished does not pass.
    void waitForHandOver(double seconds) {
        driver.waitUntil(
            "the hand-over", [&] { return !battle; }, seconds);
        EXPECT_TRUE(driver.tryFind("Label_text2"));
    }
    BattleMember& unit(int index) { return *battle->heroAll.at(index); }
    // Each unit is passed as its own killer. The indexes must exist in heroAll, since at() throws
    // on a missing one.
    void kill(const std::vector<int>& indexes) {
        for (const int index : indexes) unit(index).onDead(unit(index));
    }
    // Counts characters, not bytes, and skips the line breaks, because those come from the layout
    // and not from the speech.
    size_t typed() const {
        return std::ranges::count_if(engine::utf8::decode(driver.find("Label_speech").shownText()),
                                     [](char32_t c) { return c != U'\n'; });
    }
    /// Every standing unit's name that shows lies inside the window, clear of the speech, of every bar, of other
    /// names and of the other units' faces.
    void expectNamesReadable() {
        const engine::Rect window{{0, 0}, engine::kDesignSize};
        std::vector<engine::Rect> names, bars;
        for (const auto& [index, member] : battle->heroAll) {
            if (member->isDead || !member->isVisible()) continue;
            // The bar is collected before the name is looked at, so a unit with a hidden name
            // still keeps other names off its bar.
            bars.push_back(member->hpStrip->worldBounds());
            if (!member->nameLabel->isVisible()) continue;
            const engine::Rect name = member->nameLabel->worldBounds();
            names.push_back(name);
            for (const auto& [otherIndex, other] : battle->heroAll) {
                if (other == member || other->isDead || !other->isVisible() || other->isBuilding) continue;
                // The head and face: the upper two fifths of a figure, below its hat's plume.
                engine::Rect face = other->armature->worldBounds();
                // The origin is the lower edge, so it moves up first, while the height is still
                // the full one. A figure 100 high at 0 gives a face from 60 to 100.
                face.origin.y += face.size.height * 3 / 5;
                face.size.height = face.size.height * 2 / 5;
                EXPECT_FALSE(face.intersects(name)) << member->name << " on " << other->name;
            }
        }
        // A second pass, because a name may clash with the bar of a unit that comes later in the
        // map. Comparing with j < i tests each pair of names once.
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::Rect& name = names[i];
            EXPECT_TRUE(window.contains(name.origin) &&
                        window.contains(name.origin + Vec2{name.size.width, name.size.height}));
            for (const engine::Rect& cover : battle->talkCover()) EXPECT_FALSE(cover.intersects(name));
            for (const engine::Rect& bar : bars) EXPECT_FALSE(bar.intersects(name));
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(names[j].intersects(name));
        }
    }

    // Declared before the weak pointer, so it is ready when the constructor looks for the guide
    // and is destroyed after the pointer.
    testkit::GameDriver driver;
    engine::Weak<BattleGuide> battle;
};

TEST_F(FirstBattle, PlaysEveryStepWithoutATap) {
    // A start value other than 0 lets the check at the end tell an untouched count from a reset
    // one.
    game().battleDeadCount = 7;
    EXPECT_FALSE(screens::shown().battleMain);
    // Maps a step to the length of its speech, line breaks not counted.
    const std::map<int, size_t> speeches{{1, 19}, {3, 24}, {4, 14}, {7, 21}, {9, 9}, {12, 9}, {14, 18}};
    for (int step = 1; step <= 15; ++step) {
        SCOPED_TRACE(step);
        waitForStep(step);
        if (step <= 11) {
            EXPECT_EQ(unit(14).isVisible(), step == 11);
        }
        if (const auto speech = speeches.find(step); speech != speeches.end()) {
            const double start = director().scheduler().now();
            // One character appears every 0.125 s and half a second is spare: 9 characters are
            // looked at after 1.625 s.
            driver.wait(0.125 * speech->second + 0.5);
            EXPECT_EQ(typed(), speech->second);
            if (step == 1 || step == 3 || step == 4 || step == 14) {
                expectNamesReadable();
                driver.screenshot(fmt::format("first_battle_{}", step));
            }
            waitForStep(step + 1);
            // The next step comes one character's time and one second after the last character.
            // For 19 characters that is 0.125 * 20 + 1 = 3.5 s.
            EXPECT_NEAR(director().scheduler().now() - start, 0.125 * (speech->second + 1) + 1, 0.04);
        } else if (step == 11 || step == 15) {
            driver.wait(3.05);
            EXPECT_TRUE(driver.shows("00:03"));
            driver.screenshot(fmt::format("first_battle_{}", step));
        }
    }
    waitForHandOver(60);
    EXPECT_EQ(game().battleDeadCount, 7);
    EXPECT_EQ(director().audio().music(), "");
    EXPECT_FALSE(game().lastTriggerGuideCond);
    // The battle runs on the client alone, so the server must have seen nothing but the log-in and
    // heartbeats.
    for (const auto& request : driver.server().requests())
        EXPECT_THAT(request.type(), testing::AnyOf("Login", "Heartbeat"));
}

TEST(SpeechLines, EndAfterAPhraseAndNeverLeaveACharacterAlone) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"众将士，随我攻关！", "众将士，\n随我攻关！"},
        {"吕布，还不快出来！", "吕布，\n还不快出来！"},
        {"吕布助纣为虐，天理难容！还不下马受降！", "吕布助纣为虐，\n天理难容！\n还不下马受降！"},
        {"无名鼠辈听着！想要与我交手，先攻破这座虎牢关吧！", "无名鼠辈听着！\n想要与我交手，\n先攻破这座\n虎牢关吧！"},
        {"一二三四五六七八九", "一二三四五\n六七八九"},
    };
    // With at most 7 characters to a line, nine without punctuation split 5 and 4 instead of 7 and
    // 2. A punctuation mark counts towards its line.
    for (const auto& [words, lines] : cases) EXPECT_EQ(SpeechBubble::phrased(words, 7), lines) << words;
}

TEST_F(FirstBattle, ATapHurriesASpeechAndAHeadCastsAndAnswersTheGuide) {
    driver.step(5);
    driver.tapAt({300, 300});
    waitForStep(1);
    // The tap made before step 1 must not hurry the speech: after 0.3 s, 0.3 / 0.125 = 2.4, so two
    // characters stand.
    driver.wait(0.3);
    EXPECT_EQ(typed(), 2);
    driver.tapAt({300, 300});
    driver.wait(0.125);
    EXPECT_EQ(typed(), 19);

    waitForStep(11);
    EXPECT_THAT((std::array{anchors().First_Battle_General_Head1.get(), anchors().First_Battle_General_Head2.get(),
                            anchors().First_Battle_General_Head3.get()}),
                ElementsAre(unit(11).head, unit(12).head, unit(13).head));
    EXPECT_FALSE(unit(14).head || unit(22).head);
    driver.tap(*unit(13).head);
    // A tap outside the user guide must leave the finish condition unset. The same tap with the
    // global flag on sets it, and the flag is cleared at once so that later taps count as ordinary
    // ones.
    EXPECT_FALSE(game().lastFinishGuideCond);
    globals().globalInUserGuide = true;
    driver.tap(*unit(13).head);
    globals().globalInUserGuide = false;
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::SuperSkillUsed);
    EXPECT_EQ(unit(13).attr.curMp, 380);

    unit(13).updatePower(700);
    driver.waitUntil(
        "the trigger", [] { return game().lastTriggerGuideCond == GuideTrigger::FirstBattleHead3Ready; }, 2);
    driver.tap(*unit(13).head);
    EXPECT_LT(unit(13).attr.curMp, 400);
    EXPECT_EQ(unit(13).scale().x, 0.7);

    kill({21});
    EXPECT_THAT(battle->powerTable, testing::IsEmpty());
    EXPECT_GT(unit(23).attr.curHp, 0);
}

/// Who has fallen in the first fight, by the units' indexes.
class FirstBattleLosses : public FirstBattle, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(FirstBattleLosses, StillReachTheHandOver) {
    waitForStep(11);
    kill(GetParam());
    waitForHandOver(180);
    EXPECT_EQ(game().battleDeadCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fallen, FirstBattleLosses,
    testing::ValuesIn(std::vector<std::vector<int>>{
        {11, 12, 13, 14, 15}, {11, 12, 13}, {11, 12, 13, 21, 22, 23}, {12, 13, 14, 15, 21, 22, 23}}));

TEST_F(FirstBattle, WinningTheSecondFightHandsOverASecondLater) {
    waitForStep(11);
    // Clearing 21 to 23 leads on to step 15. unit() looks the index up anew on each call, so the
    // second kill hits whoever holds these indexes by then.
    kill({21, 22, 23});
    waitForStep(15);
    EXPECT_NEAR(unit(13).position().x, 350, 5);
    kill({21, 22, 23});
    driver.wait(0.5);
    kill({11, 12, 13});
    // 0.5 + 0.45 = 0.95 s after the win the battle must still stand, and it must be gone by about
    // 1.05 s. The deaths of 11 to 13 in between may not shift that.
    driver.wait(0.45);
    EXPECT_TRUE(battle);
    waitForHandOver(0.1);
}

TEST_F(FirstBattle, ALostConnectionStartsTheRoadAfresh) {
    waitForStep(11);
    // An impossible length makes the client connect anew at once.
    driver.server().sendRaw("\x7f\xff\xff\xff");
    driver.waitForWidget("Label_text1");
    EXPECT_FALSE(battle);
    EXPECT_EQ(director().audio().music(), "");
}

}  // namespace
}  // namespace morvex
