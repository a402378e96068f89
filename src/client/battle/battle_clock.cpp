// The start of a fight and its tick.
#include "client/battle/battle.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_member.h"
#include "client/battle/skill_effect.h"
#include "client/game.h"
#include "client/text/formats.h"
#include "engine/director.h"
#include "engine/ui/label.h"

namespace morvex {
namespace {

using namespace BattleConfig;

// Links a passive skill to the halo it starts. The aim is seen from the skill's owner, so
// TARGET_ENEMY means the side facing that unit, whichever side it is on.
struct PassiveHalo {
    int skillId;
    Halo::Id halo;
    Aim over;
};

constexpr PassiveHalo kPassiveHalos[] = {
    {1010, Halo::PHY_DEFEND, TARGET_FRIEND},  {1034, Halo::MAG_CRIT, TARGET_FRIEND},
    {1046, Halo::PHY_ATTACK, TARGET_FRIEND},  {1066, Halo::PHY_DEFEND, TARGET_ENEMY},
    {1070, Halo::MAG_ATTACK, TARGET_FRIEND},  {1110, Halo::MAG_DEFEND, TARGET_ENEMY},
    {1145, Halo::PHY_BLOOD, TARGET_FRIEND},   {1170, Halo::PHY_CRIT, TARGET_FRIEND},
    {1174, Halo::AUTO_MP, TARGET_FRIEND},     {1182, Halo::PHY_ATTACK, TARGET_ENEMY},
    {1198, Halo::DAMAGE_HALO, TARGET_FRIEND},
};

void startPassives(BattleMember& unit) {
    for (const auto& [skillId, halo, over] : kPassiveHalos) {
        const auto numbers = unit.passive(skillId);
        if (!numbers) continue;
        // Taken once, at the start of the fight phase, so only units alive at that moment are
        // handed to the halo.
        const Units members = over == TARGET_FRIEND ? unit.getAliveFriend() : unit.getAliveEnemy();
        BattleHalo::create(halo, skillId, unit, members, numbers->buffValue1);
    }
    if (const auto pierce = unit.passive(Passive::kPierce)) {
        unit.atkState = AttackState::Pierce;
        unit.miYanValue = pierce->buffValue1;
    }
}

}  // namespace

void Battle::startBattle() {
    checkBattleEnd();
    // A fight that is already decided skips the walk-in and gets no clock.
    if (isEnd) return endBattle();
    scheduleOnce(enterTime, [this] {
        // It may have been given up during the walk-in.
        if (isEnd) return;
        startUnits();
        timeScheduler = engine::director().scheduler().every(*this, kBattleTick, [this] { tick(); });
    });
}

void Battle::startUnits() {
    curPhase = SCENE_FIGHT;
    for (const auto& [index, unit] : heroAll) {
        // Runs for the fallen too, while passives start only for the living.
        unit->runTimeLine();
        if (!unit->isDead) startPassives(*unit);
    }
}

void Battle::tick() {
    if (_pause) return;
    runningTime -= kBattleTick;
    // Time running out counts as giving up, and returns before any unit acts in this tick.
    if (runningTime <= 0) return surrender();
    // The label is rewritten only on ticks for which wholeSeconds yields a value.
    if (const auto seconds = battleUtils::wholeSeconds(runningTime)) timeText->setText(utils::getLenQueTime(*seconds));

    updateHalosAndAreas();
    // Units may enter heroAll during this loop, as inserting into a std::map leaves its iterators
    // valid; erasing the current entry would not.
    for (const auto& [index, unit] : heroAll) {
        if (unit->isDead) continue;
        unit->checkRound();
        offerSuperSkill(*unit);
    }
}

// The copied shared pointers keep a halo alive through its call, but one removed earlier in the
// same pass is still updated once more.
void Battle::updateHalosAndAreas() {
    // Over copies, since entries leave their lists as they run out.
    for (const auto& halo : std::vector(haloList)) halo->updateTarget(kBattleTick);
    for (const auto& effect : EffectList(effectList)) effect->updateTarget(kBattleTick);
}

void Battle::offerSuperSkill(BattleMember& unit) {
    if (unit.operation) unit.showSkillReady(unit.canSuperSkill);
    // A unit that is not steered casts as soon as it can. A steered one waits for the player
    // unless autoBattle is on.
    if (unit.canSuperSkill && (!unit.operation || game().autoBattle)) unit.onSkill();
}

}  // namespace morvex
