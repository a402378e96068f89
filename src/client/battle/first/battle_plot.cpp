// The first battle's story: who says and does what, step by step.
#include "client/battle/battle_member.h"
#include "client/battle/first/battle_guide.h"
#include "client/battle/first/speech_bubble.h"

namespace morvex {
namespace {

using namespace Model;
using engine::Armature;

constexpr Vec2 kBossPosition{850, 336};
constexpr int kBubbleOrder = 10000;
constexpr double kPauseAfterVanishing = 1;

}  // namespace

// The steps form a chain: the next call comes from the bubble's `onDone`, the boss's movement
// listener, a unit's `callFunc` or the end of a stage effect. After the first fight it comes from
// `regroup`. Step 15 starts the last fight, and no step follows it.
void BattleGuide::playPlot() {
    if (talkDialog) talkDialog->removeFromParent();
    // Counted up before the step runs, because a skipped speech or skill calls this method again
    // from within. If `kLiuBei` falls in the first fight, step 12 goes straight on to 13.
    switch (++curStep) {
        case 1: return speak(kLiuBei, "吕布助纣为虐，天理难容！还不下马受降！");
        case 2: return bossFigure_->play("win");
        case 3: return speak(kLuBu, "无名鼠辈听着！想要与我交手，先攻破这座虎牢关吧！");
        case 4: return speak(kZhangFei, "三姓家奴休狂，吃俺张飞一矛！");
        case 5: return showSkill(kZhangFei, "skill1009");
        case 6: return bossFigure_->play("hurt");
        case 7: return speak(kLuBu, "好一个莽张飞！本侯暂且回关，有胆便来攻城！");
        case 8: return dismissBossFigure();
        case 9: return speak(kLiuBei, "众将士，随我攻关！");
        case 10: return showSkill(kLiuBei, "skill1007");
        // Leaving SCENE_TALK keeps skills used in the fight from advancing the plot in `callFunc`.
        case 11: curPhase = BattleConfig::SCENE_WALK; return startBattle();
        case 12: return speak(kLiuBei, "吕布，还不快出来！");
        case 13: return startSecondBattle();
        case 14: return speak(kLuBu, "你们中我计了！伏兵早已在此，受死吧！");
        case 15: return startBattle();
    }
}

void BattleGuide::createBossFigure() {
    // The holder takes position and scale, so that `setScaleX` on the armature only has to mirror
    // it.
    Node& holder = addChild(std::make_unique<Node>(), BattleMember::orderAt(kBossPosition.y));
    holder.setPosition(kBossPosition);
    holder.setScale(BattleConfig::MODEL_SCALE_COEF);
    bossFigure_ = holder.add<Armature>(std::to_string(kLuBu));
    bossFigure_->setScaleX(kFacingLeft);
    bossFigure_->play("idle");
    bossFigure_->setMovementListener([this](Armature::MovementEvent event, const std::string&) {
        // One Complete is one step, so `win` and `hurt` must each report it once.
        if (event != Armature::MovementEvent::Complete) return;
        bossFigure_->play("idle");
        playPlot();
    });
}

void BattleGuide::dismissBossFigure() {
    playStageEffect("xiaoshi", kBossPosition, [this] {
        bossFigure_->parent()->removeFromParent();
        scheduleOnce(kPauseAfterVanishing, [this] { playPlot(); });
    });
}

// A living unit speaks from where it stands; failing that, the boss's spot is used while his
// figure is there. So `kLuBu` speaks from {850, 336} in steps 3 and 7, and as a unit in step 14.
void BattleGuide::speak(int model, const char* words) {
    SpeechBubble::Speaker speaker{model, kBossPosition, true};
    if (const BattleMember* unit = findLiving(model)) {
        speaker = {model, unit->position(), !unit->facesRight()};
    } else if (!bossFigure_) {
        return playPlot();
    }
    talkDialog = addChild(std::make_unique<SpeechBubble>(speaker, words, [this] { playPlot(); }), kBubbleOrder);
}

// The movement's name must begin with `skill`, or `callFunc` would not start the next step.
void BattleGuide::showSkill(int model, const char* movement) {
    BattleMember* unit = findLiving(model);
    unit ? unit->armature->play(movement) : playPlot();
}

void BattleGuide::playStageEffect(const char* movement, Vec2 position, std::function<void()> then) {
    auto& effect = addChild(std::make_unique<Armature>("djt_texiao"), kAboveField);
    effect.setPosition(position);
    effect.play(movement);
    effect.setMovementListener([&effect, then](Armature::MovementEvent, const std::string&) {
        effect.removeFromParent();
        then();
    });
}

BattleMember* BattleGuide::findLiving(int model) const {
    for (const auto& [index, unit] : heroAll) {
        if (unit->curIcon == model && !unit->isDead) return unit;
    }
    return nullptr;
}

std::vector<engine::Rect> BattleGuide::talkCover() const {
    return talkDialog ? talkDialog->cover() : std::vector<engine::Rect>{};
}

}  // namespace morvex
