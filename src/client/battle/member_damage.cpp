// Every change of a unit's hit points. A blow may set off others within the same call, so each step looks afresh.
#include "client/battle/battle_member.h"
#include "client/battle/buff_trigger.h"
#include "client/battle/pick_ups.h"
#include "client/battle/strip.h"
#include "client/battle/targets.h"

namespace morvex {
namespace {

using namespace battleUtils;

constexpr double kPowerPerCritical = 40;
/// On top of that; the player has to pick it up.
constexpr double kCriticalOrb = 20;
/// Passives watch the hit points in steps of 5 %.
constexpr double kHealthSteps = 20;

}  // namespace

// A full blow, in fixed order: critical reward, counter, loss of hit points, gains for the
// attacker, then death or reflection. Since the counter comes before the loss, a unit can still
// strike back at the blow that kills it.
void BattleMember::onDamage(BattleMember& attacker, DamageType kind, double value, std::optional<double> critFactor) {
    if (isDead) return;
    // These are settled before the counter below, which can change both units or even kill one of
    // them.
    const bool isCrit = calculateIsCrit(attacker, *this, kind);
    const double stolenShare = calculateBloodDegree(attacker, *this, kind);
    const bool reflects = calculateIsShock(*this);
    const bool counters = calculateIsReAttack(*this);

    if (isCrit) rewardCritical(attacker);
    if (counters) {
        txtList.push_back(StatusText::Counter);
        const double attack = kind == BattleConfig::DAMAGE_WITH_ARMOR ? attr.phyAtk : attr.magAtk;
        // With uniform() between 0 and 1, the counter has 0.7 to 1.2 times the attack value that
        // matches the kind of blow.
        strikeBack(attacker, kind, attack * (0.7 + 0.5 * uniform()));
        // The counter may push the attacker to retaliate, and that can kill this unit before the
        // first blow has even landed.
        if (isDead) return;
    }
    BattleAction::onRunTxt(*this);

    const double damage = damageFrom(attacker, kind, value, isCrit, critFactor);
    if (damage <= 0) return;
    // Taken before the loss, to cap the life stolen. With 30 points on the bar, a blow of 100 and
    // a share of 0.5, the attacker gets 30, not 50.
    const double hpBefore = hpStrip->getHP();
    loseHp(damage, isCrit);
    if (attacker.curAction > kBasicAttack) attacker.drain(damage);
    if (attacker.master) attacker.master->drain(damage);
    gainPowerFrom(damage);
    if (stolenShare > 0) attacker.stealLife(std::min(std::floor(damage * stolenShare), hpBefore));
    attacker.canSpurting = true;
    BuffTrigger::triggerAfterDamage(*this, kind, damage);

    // A dying unit reflects nothing. If a trigger has killed it already, fall() turns this second
    // death away.
    if (isOutOfHp()) {
        onDead(attacker);
    } else if (reflects) {
        BattleAction::showStatus(*this, StatusText::Reflection);
        strikeBack(attacker, kind, std::floor(damage * attr.reacrDegree));
    }
}

// A blow struck in return. It is neither critical nor countered nor reflected, which keeps two
// units from answering each other without end.
void BattleMember::onReDamage(BattleMember& attacker, DamageType kind, double value) {
    if (isDead) return;
    const double damage = damageFrom(attacker, kind, value);
    if (damage <= 0) return;
    loseHp(damage);
    gainPowerFrom(damage);
    BuffTrigger::triggerAfterDamage(*this, kind, damage);
    if (isOutOfHp()) onDead(attacker);
}

// Damage from a buff, with no roll for a critical, a counter or a reflection. The caster and its
// master may drain from it, but the victim gains no power.
void BattleMember::onBuffDamage(BattleMember& caster, DamageType kind, double value) {
    if (isDead) return;
    const double damage = damageFrom(caster, kind, value);
    if (damage <= 0) return;
    loseHp(damage);
    caster.drain(damage);
    if (caster.master) caster.master->drain(damage);
    BuffTrigger::triggerAfterDamage(*this, kind, damage);
    if (isOutOfHp()) onDead(caster);
}

// The treatment attribute counts in thousandths: with 250, an amount of 100 heals 125. Nothing
// reaches a dead unit.
void BattleMember::onBuffTreatment(const BattleMember& caster, double amount) {
    const double cure = std::floor(amount * (1 + caster.attr.treatment / 1000));
    if (!isDead && cure > 0) gainHp(cure);
}

// The triggers get the finished damage and have the last word on it, so a result of zero or less
// means that the blow does nothing.
double BattleMember::damageFrom(const BattleMember& attacker, DamageType kind, double value, bool isCrit,
                                std::optional<double> critFactor) {
    return BuffTrigger::triggerBeforeDamage(*this, calculateDamage(attacker, *this, value, kind, isCrit, critFactor));
}

void BattleMember::loseHp(double damage, bool isCrit) {
    // The step the unit stood on before the loss, so it must be read before curHp changes. A share
    // of 0.47 gives floor(9.4) = 9 and a bound of 0.45: falling to 0.46 does nothing, falling to
    // 0.44 sets off retaliate().
    const double hpTriggerPrecent = std::floor(healthShare() * kHealthSteps) * 0.05;
    attr.curHp = std::max(0.0, attr.curHp - damage);
    // The attribute loses the exact damage, the display whole points: of 12.7, it is given 12.
    BattleAction::onPointChange(*this, -std::floor(damage), isCrit);
    updateFrenzy();
    if (healthShare() < hpTriggerPrecent) retaliate();
}

void BattleMember::gainHp(double amount) {
    attr.curHp = std::min(attr.curHp + amount, attr.hp);
    BattleAction::onPointChange(*this, amount);
    // Healing has to pass through here as well, to take back the attack that frenzy gave for the
    // lost steps.
    updateFrenzy();
}

/// The bar decides, not the attribute: it loses only whole points.
bool BattleMember::isOutOfHp() const {
    return hpStrip->getHP() <= 0;
}

// A unit with operation set gets 40 at once and an orb of 20 to collect; others get the whole 60
// directly.
void BattleMember::rewardCritical(BattleMember& attacker) {
    attacker.updatePower(kPowerPerCritical);
    if (attacker.operation) {
        PowerBall::drop(*this, attacker, kCriticalOrb);
    } else {
        attacker.updatePower(kCriticalOrb);
    }
    txtList.push_back(StatusText::Critical);
}

// The flinch comes before the damage, because anBeAttacked does nothing for a unit that is already
// dead.
void BattleMember::strikeBack(BattleMember& attacker, DamageType kind, double value) {
    attacker.anBeAttacked();
    attacker.onReDamage(*this, kind, value);
}

void BattleMember::stealLife(double amount) {
    // The counter to its own blow may have killed it.
    if (isDead) return;
    gainHp(amount);
    BattleAction::showStatus(*this, StatusText::LifeSteal);
}

void BattleMember::drain(double damage) {
    if (const auto numbers = passive(Passive::kDrain)) onBuffTreatment(*this, std::floor(numbers->skillValue * damage));
}

// Losing a quarter of the full hit points earns a fifth of kPowerReady, so losing all of them does
// not quite make a super skill.
void BattleMember::gainPowerFrom(double damage) {
    updatePower(damage / attr.hp * kPowerReady * 0.8);
}

// Adds only the change since the last call. At a share of 0.62, floor(12.4) = 12 leaves 8 steps
// lost; if violentCount was 5, the attack rises by three times skillValue. After healing the
// difference is negative and the attack falls again.
void BattleMember::updateFrenzy() {
    const auto numbers = passive(Passive::kFrenzy);
    if (!numbers) return;
    const double steps = kHealthSteps - std::floor(healthShare() * kHealthSteps);
    attr.phyAtk += (steps - std::exchange(violentCount, steps)) * numbers->skillValue;
}

// Set off by loseHp when a step is crossed. It deals full blows, which can be countered and so
// lead back into loseHp of this unit.
void BattleMember::retaliate() {
    const auto numbers = passive(Passive::kRetaliation);
    if (!numbers) return;
    clearAllDeBuff();
    for (BattleMember* target : calculateSkillTargets(*numbers->skillCfg, *this)) {
        // The list was drawn up before the first blow, and what that blow set off may have killed
        // a later target.
        if (target->isDead) continue;
        target->anBeAttacked();
        target->onDamage(*this, numbers->damageType, numbers->skillValue);
    }
}

}  // namespace morvex
