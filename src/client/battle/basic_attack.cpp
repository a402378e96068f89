// The landing of a basic attack, and the stances and passives that change it.
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/targets.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace battleUtils;

constexpr double kBleedChance = 0.3;
constexpr double kStunChance = 0.25;
constexpr double kSplashReach = 10;

// The search is made from the victim, not from the caster, so the `friends` it returns are the
// victim's.
Units neighboursOf(const BattleMember& victim, const Scope& scope) {
    return calculateScopeTarget(victim, Pick::Attackable, scope).friends;
}

}  // namespace

// Decides in a fixed order: a lost target, immunity, a miss, then a stance, and only then the
// attack state. The demon stance comes before the peerless one when both are held. A miss returns
// early, so it uses up neither atkGrowth nor a waiting burst.
void BattleSkill::calculateAttackDamage() {
    if (!referenceTtarget || referenceTtarget->isDead || caster.battle.isEnd) return;
    BattleMember& victim = *referenceTtarget;
    if (victim.findBuff(Buff::IMMUNE_PHY)) return BattleAction::showStatus(victim, StatusText::ImmuneToAttacks);
    // The evasion roll is made only for a blow that has passed the hit test.
    if (!calculateIsAttackSuccess(caster, victim) || evades(victim))
        return BattleAction::showStatus(victim, StatusText::Miss);

    if (const BattleBuff* demon = caster.findBuff(Buff::MODEL_ZHAN_MO))
        return strikeInStance(victim, *demon, demon->value);
    if (const BattleBuff* peerless = caster.findBuff(Buff::MODEL_WU_SHUANG))
        return strikeInStance(victim, *peerless, 1);
    switch (caster.atkState) {
        case AttackState::Normal: return strikePlainly(victim);
        case AttackState::Pierce: return strikePiercing(victim);
        case AttackState::Burst: return strikeInBurst();
    }
}

bool BattleSkill::evades(const BattleMember& victim) {
    const auto evasion = victim.passive(Passive::kEvasion);
    return evasion && roll(evasion->buffValue1);
}

void BattleSkill::strikeInStance(BattleMember& victim, const BattleBuff& stance, double splashShare) {
    // Read first: the blow may end the stance. Its sides are the other way round from those of a skill's area.
    const double vertical = stance.config ? stance.config->range / 2 : 0;
    // A stance with a range of 200 and a rangeHeight of 100 reaches 100 up and down and 50 to each
    // side; one without a configuration reaches 0.
    const double horizontal = stance.config ? stance.config->rangeHeight / 2 : 0;
    // After this blow `stance` must not be read again. `splashShare` is a copy and stays good.
    strike(victim, DAMAGE_WITH_ARMOR, caster.attr.phyAtk);
    for (BattleMember* unit : neighboursOf(victim, {vertical, vertical, horizontal, horizontal}))
        splash(*unit, caster.attr.phyAtk * splashShare);
}

void BattleSkill::strikePlainly(BattleMember& victim) {
    hitEffect(victim, false, caster.heightInfo->blowEffect);
    const double plain = caster.attr.phyAtk + caster.atkGrowth + caster.shihunValue;
    // The passives are worked out before onDamage runs, so their debuffs are on the victim when
    // the blow lands. An attack of 100 with a growth of 20, a shihunValue of 0 and a bonus of 30
    // lands as one blow of 150.
    victim.onDamage(caster, DAMAGE_WITH_ARMOR, plain + applyAttackPassives(victim));
    // The growth counts for one plain blow only.
    caster.atkGrowth = 0;

    if (!calculateIsSputter(caster) || !caster.canSpurting) return;
    for (BattleMember* unit : neighboursOf(victim, Scope::all(kSplashReach))) {
        BattleAction::showStatus(*unit, StatusText::Splash);
        // The splash is a share of the bare attack, without growth or bonuses: 100 with a
        // splitDegree of 0.3 gives 30.
        splash(*unit, caster.attr.phyAtk * caster.attr.splitDegree);
    }
}

/// Puts their debuffs on the victim, and returns what they add to the blow.
double BattleSkill::applyAttackPassives(BattleMember& victim) {
    // The heavy blow and the magic breaker work every time, the stun by chance. Their bonuses add
    // up, and the heavy blow and the stun can both make the victim dizzy in one blow. Bleeding
    // adds nothing here.
    double bonus = 0;
    if (const auto heavy = caster.passive(Passive::kHeavyBlow)) {
        bonus += heavy->buffValue1;
        BattleBuff::create(Buff::DIZZY, caster, victim, {.time = heavy->time});
    }
    rollBleeding(victim);
    if (const auto stun = caster.passive(Passive::kStunChance); stun && roll(kStunChance)) {
        bonus += stun->skillValue;
        BattleBuff::create(Buff::DIZZY, caster, victim, {.time = stun->time});
    }
    if (const auto breaker = caster.passive(Passive::kMagicBreaker)) {
        bonus += breaker->skillValue;
        BattleBuff::create(Buff::MAGIC_PENETRATION, caster, victim, {.time = breaker->time});
    }
    return bonus;
}

void BattleSkill::rollBleeding(BattleMember& victim) {
    const auto bleed = caster.passive(Passive::kBleedChance);
    if (!bleed || !roll(kBleedChance)) return;
    // These values are given by position, so their order must follow that of the buff's fields.
    BattleBuff::create(Buff::BLEEDING, caster, victim, {bleed->buffValue1, bleed->time, bleed->count, bleed->hurtTime});
}

// The victim takes the full attack, and its neighbours over the whole field take the miYanValue
// share of it. The attack state is left as it is, unlike after a burst.
void BattleSkill::strikePiercing(BattleMember& victim) {
    strike(victim, DAMAGE_WITH_ARMOR, caster.attr.phyAtk);
    for (BattleMember* unit : neighboursOf(victim, Scope::wholeField()))
        splash(*unit, caster.attr.phyAtk * caster.miYanValue);
}

// Strikes the targets that the passive's own skill configuration picks, which need not include the
// unit that was attacked.
void BattleSkill::strikeInBurst() {
    if (const auto burst = caster.passive(Passive::kBurst)) {
        for (BattleMember* unit : calculateSkillTargets(*burst->skillCfg, caster)) {
            // The list is made before the first strike, so a unit in it may have died from an
            // earlier one.
            if (!unit->isDead) strike(*unit, burst->damageType, burst->skillValue);
        }
    }
    // Reset even when the passive is missing, so the next attack is a plain one again.
    caster.atkState = AttackState::Normal;
}

void BattleSkill::strike(BattleMember& victim, DamageType kind, double value) {
    hitEffect(victim, false, caster.heightInfo->blowEffect);
    victim.onDamage(caster, kind, value);
}

// Lands through onReDamage where strike uses onDamage, and always counts armour.
void BattleSkill::splash(BattleMember& victim, double value) {
    hitEffect(victim, false, caster.heightInfo->blowEffect);
    victim.onReDamage(caster, DAMAGE_WITH_ARMOR, value);
}

}  // namespace morvex
