// What all skills share when they land. What sets one apart stands in its row of "special_skills.cpp".
#include "client/battle/battle.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/effects.h"
#include "client/battle/shoves.h"
#include "client/battle/special_skills.h"
#include "client/battle/targets.h"

namespace morvex {
namespace {

using namespace battleUtils;

/// In a skill's row, ids below this are buffs and ids above it halos.
constexpr int kBuffIdLimit = 1000;
constexpr int kShakesPerHit = 2;

}  // namespace

void BattleSkill::actionEffectNormal(Displacement displacement) {
    // Runs before the target list is copied below, so units that it adds to the targets are struck
    // too.
    if (const auto prepare = specialSkill(actionId).beforeHits) prepare(*this);
    Units struck;
    // Walks a copy, so a change to the targets during a hit does not disturb the loop.
    for (BattleMember* unit : Units(target)) {
        if (!reaches(*unit, true)) continue;
        landOn(*unit, displacement);
        struck.push_back(unit);
    }
    // Halos are raised once for all the units that were hit, and the call is made even when that
    // list is empty.
    raiseHalos(struck);
}

void BattleSkill::landOn(BattleMember& unit, Displacement displacement) {
    const SpecialSkill& special = specialSkill(actionId);
    rollBleeding(unit);
    // One roll per unit decides for the strike's own debuffs and for the row's buffs alike.
    const Hit hit{unit, rollDebuffs(unit)};
    displace(unit, displacement);
    // The strike needs a paramId above 0, while afterStrike runs regardless and gets the hit
    // without its damage filled in.
    if (skillCfg->paramId > 0 && special.strike) special.strike(*this, withDamage(hit));
    if (special.afterStrike) special.afterStrike(*this, hit);
    attachBuffs(hit, false);
}

// Unlike landOn, a touch neither rolls for bleeding nor displaces, and the unit cannot evade it,
// though the hit roll can still fail.
void BattleSkill::actionTouchEffectNormal(BattleMember& unit) {
    if (!reaches(unit, false)) return;
    const Hit hit{unit, rollDebuffs(unit)};
    if (const auto touch = specialSkill(actionId).touch; touch && skillCfg->paramId > 0) touch(*this, withDamage(hit));
    attachBuffs(hit, true);
}

/// Shows on the unit why not.
bool BattleSkill::reaches(BattleMember& unit, bool mayEvade) const {
    if (unit.isDead) return false;
    if (unit.findBuff(Buff::IMMUNE_MAG)) {
        BattleAction::showStatus(unit, StatusText::ImmuneToSkills);
        return false;
    }
    // Evasion is asked for only once the hit roll has succeeded, and both failures show the same
    // Miss.
    const bool hits = roll(hitChance(*skillCfg, skillLevel, unit.level)) && !(mayEvade && evades(unit));
    if (!hits) BattleAction::showStatus(unit, StatusText::Miss);
    return hits;
}

bool BattleSkill::rollDebuffs(const BattleMember& unit) const {
    return roll(debuffChance(*skillCfg, skillLevel, unit.level));
}

void BattleSkill::displace(BattleMember& unit, Displacement displacement) {
    const SpecialSkill& special = specialSkill(actionId);
    if (displacement == Displacement::KnockUp) shoves::knockUp(unit, skillCfg->time);
    if (displacement == Displacement::Pull && special.pullTo) shoves::pull(unit, caster, *special.pullTo);
    if (displacement == Displacement::KnockBack && special.knockBack) shoves::knockBack(unit, *special.knockBack);
}

// The hit comes by value, so the caller's own copy stays without damage.
Hit BattleSkill::withDamage(Hit hit) const {
    const SkillNumbers now = numbers();
    hit.value = now.skillValue * powerBonus();
    hit.kind = now.damageType;
    return hit;
}

/// With `halosToo`, a halo's id is attached as a buff like any other: projectiles make no halos.
void BattleSkill::attachBuffs(const Hit& hit, bool halosToo) {
    // A BE_BUFF lands without regard to the debuff roll; any other kind needs that roll to have
    // succeeded. An id of 1005 is turned down when halosToo is false, as raiseHalos handles it.
    const auto lands = [&](int buffId) {
        if (buffId <= 0 || (buffId >= kBuffIdLimit && !halosToo)) return false;
        return Buff::kindOf(buffId) == BattleConfig::BE_BUFF || hit.debuffsLand;
    };
    // Shared by both buffs; the value is set just before each is created.
    BuffTerms terms{.time = skillCfg->time, .count = skillCfg->count, .period = skillCfg->hurtTime, .config = skillCfg};

    if (lands(skillCfg->buffId)) {
        // The duration is drawn afresh for each unit hit, and only for a DE_BUFF.
        const auto drawDuration = specialSkill(actionId).debuffDuration;
        if (drawDuration && Buff::kindOf(skillCfg->buffId) == BattleConfig::DE_BUFF) terms.time = drawDuration();
        terms.value = numbers().buffValue1 * powerBonus();
        BattleBuff::create(skillCfg->buffId, caster, hit.unit, terms);
    }
    if (lands(skillCfg->buffId2)) {
        terms.value = numbers().buffValue2 * powerBonus();
        BattleBuff::create(skillCfg->buffId2, caster, hit.unit, terms);
    }
}

void BattleSkill::raiseHalos(const Units& members) {
    const auto raise = [&](int haloId, double value) {
        BattleHalo::create(haloId, actionId, caster, members, value * powerBonus(), skillCfg->time, skillCfg->hurtTime);
    };
    if (skillCfg->buffId > kBuffIdLimit) raise(skillCfg->buffId, numbers().buffValue1);
    if (skillCfg->buffId2 > kBuffIdLimit) raise(skillCfg->buffId2, numbers().buffValue2);
}

void BattleSkill::outActionEffectPlay() {
    const SpecialSkill& special = specialSkill(actionId);
    (special.opening ? special.opening : effects::startEffect)(*this);
    if (!special.showsOnEveryTarget) return;
    // The first target is skipped here, and an empty list makes no passes.
    for (size_t i = 1; i < target.size(); ++i) effects::startScenePluralEffect(*this, *target[i]);
}

void BattleSkill::outTouchEffectPlay() {
    const auto launch = specialSkill(actionId).launch;
    (launch ? launch : effects::startTouchEffect)(*this);
}

void BattleSkill::startDisplacement() {
    // Dashes that need a target take the front of the list, so they aim at the farthest one.
    sortFarthestFirst(target, caster);
    if (const auto dash = specialSkill(actionId).dash) dash(*this);
}

void BattleSkill::hitEffect(BattleMember& unit, bool shake, int blowEffect) {
    if (shake) caster.battle.shockScreen(kShakesPerHit);
    unit.anBeAttacked();
    if (blowEffect > 0) effects::anHurtEffect(*this, unit, blowEffect);
}

void BattleSkill::hitEffect(BattleMember& unit) {
    // jitterCount only switches the shaking on: a row with 5 shakes as much as a row with 1, since
    // kShakesPerHit sets the amount.
    hitEffect(unit, skillCfg->jitterCount > 0, skillCfg->blowEffect);
}

}  // namespace morvex
