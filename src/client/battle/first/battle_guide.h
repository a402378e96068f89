// The scripted first battle: a plot of fifteen steps round two real fights, which teaches the super skill.
#pragma once

#include "client/battle/battle.h"

namespace engine {
class Armature;
}

namespace morvex {

class SpeechBubble;

/// The models that have a part in the plot.
namespace Model {
inline constexpr int kGuanYu = 1035;
inline constexpr int kZhangFei = 1049;
inline constexpr int kLiuBei = 1050;
inline constexpr int kLuBu = 1021;
}  // namespace Model

/// It sends nothing and scores nothing. Its `runningTime` counts up and never runs out. Whoever falls, it ends by
/// handing over to the log-in scene's second story text.
class BattleGuide : public Battle {
public:
    /// The attackers are three generals and then two siege machines; the defenders are buildings.
    BattleGuide(BattleConfig::Type type, std::vector<MemberRecord> attackers, std::vector<MemberRecord> defenders,
                int fightNumber);

    /// Starts the next step.
    void playPlot();
    /// A unit has fallen, which may have decided the fight.
    void onDeath();
    void checkBattleEnd() override;
    void endBattle(bool givenUp = false) override;
    std::vector<engine::Rect> talkCover() const override;

    /// 1 or 2.
    int rounId;
    /// The step that was started last; 0 before the first.
    int curStep = 0;

private:
    // The fights (battle_guide.cpp)

    void initData() override;
    void initUnit() override;
    void createTimeLabel() override;
    void startBattle() override;
    void tickUp();
    void offerOrCast(BattleMember& unit);
    void endAnimation() override;
    void regroup();
    void startSecondBattle();
    void onLeave();

    // The plot (battle_plot.cpp)

    void createBossFigure();
    void dismissBossFigure();
    /// The speech of a unit that has fallen is left out.
    void speak(int model, const char* words);
    void showSkill(int model, const char* movement);
    void playStageEffect(const char* movement, Vec2 position, std::function<void()> then);
    BattleMember* findLiving(int model) const;

    int ticks_ = 0;
    engine::Weak<SpeechBubble> talkDialog;
    /// The boss as he stands before the pass until he withdraws. He is no unit then.
    engine::Weak<engine::Armature> bossFigure_;
};

}  // namespace morvex
