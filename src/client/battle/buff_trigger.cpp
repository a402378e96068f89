/*
 * Applies the buffs that a unit holds at set moments: before it acts, around damage, and at a
 * buff's period. The gates look for buffs in a fixed order, count a use of the first one found and
 * clear a flag on the unit. Damage passes through `triggerBeforeDamage` for its final amount,
 * while `triggerAfterDamage` spreads shares to linked units.
 */
#include "client/battle/buff_trigger.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/buff_rules.h"

namespace morvex::BuffTrigger {
namespace {

using namespace Buff;

/// Shares shrink to nothing long before this. Only links in a ring that does not lose anything get here.
constexpr int kLongestLinkChain = 64;

/// Whether the unit holds one of the buffs. Only the first that it holds is used.
bool use(BattleMember& unit, std::initializer_list<Id> chain) {
    // The order of the list decides which buff pays: a unit both dizzy and asleep spends a use of
    // `DIZZY`, and `SLEEP` keeps its own.
    for (const Id id : chain) {
        if (BattleBuff* buff = unit.findBuff(id)) {
            buff->addCount();
            return true;
        }
    }
    return false;
}

}  // namespace

void triggerBeforePlay(BattleMember& unit) {
    if (use(unit, {FROZEN, PETROCHEMICAL, DEFORMATION})) unit.canPlay = false;
}

void triggerBeforeAction(BattleMember& unit) {
    if (use(unit, {DIZZY, SLEEP, CHARM, FROZEN, PETROCHEMICAL, DEFORMATION})) unit.canAction = false;
}

void triggerBeforeAttack(BattleMember& unit) {
    // `MUZZLE` is looked up without being used, since its uses are counted by its periods. An
    // attack that goes ahead counts one use of `PHY_ATT_UP` instead.
    if (use(unit, {CHARM, DEFORMATION, EXILE}) || unit.findBuff(MUZZLE)) {
        unit.canAttck = false;
    } else {
        use(unit, {PHY_ATT_UP});
    }
}

void triggerBeforeMagic(BattleMember& unit) {
    if (use(unit, {CHARM, SILENCE, DEFORMATION, CURSE, SARCASM})) unit.canMagic = false;
}

void triggerBeforeMove(BattleMember& unit) {
    if (use(unit, {FREEZE}) || unit.findBuff(MUZZLE)) unit.canMove = false;
}

void triggerBeforeSelectAttackTarget(BattleMember& unit) {
    unit.canBeAttack = !use(unit, {EXILE});
}

void triggerBeforeAddBuff(BattleMember& unit) {
    if (use(unit, {IMMUNE}) || unit.qcValueMax > 0) unit.canAddDeBuf = false;
}

double triggerBeforeDamage(BattleMember& victim, double damage) {
    BattleBuff* deepened = victim.findBuff(DAMAGE_DEGREE_UP);
    if (!deepened) return damage;
    // Rounded down to whole damage: 101 with a value of 0.25 gives 126.25, so 126.
    damage = std::floor(damage * (1 + deepened->value));
    deepened->addCount();
    return damage;
}

void triggerAfterDamage(BattleMember& victim, DamageType kind, double damage) {
    Battle& battle = victim.battle;
    // The depth lives in the battle because a share dealt below can lead back here for the next
    // unit. Every step in must be matched by the decrement at the end.
    if (battle.linkDepth >= kLongestLinkChain) return;
    ++battle.linkDepth;
    for (const auto& [index, unit] : battle.heroAll) {
        const BattleBuff* link = unit->findBuff(CASTER_DAMAGE_LINK);
        // The link sits on the unit that receives the share, and its caster is the one whose
        // damage is passed on. Casters are compared by address.
        if (!link || &link->caster != &victim) continue;
        // With links of 0.5, 50 damage passes on as 25, 12, 6, 3 and 1; the next share rounds down
        // to 0 and ends the chain.
        if (const double share = std::floor(damage * link->value); share > 0) unit->onBuffDamage(victim, kind, share);
    }
    --battle.linkDepth;
}

void triggerTimeSchedule(BattleBuff& buff) {
    // Buffs without a periodic step return before the count, so a period costs them no use.
    if (!buff.rule.onPeriod) return;
    buff.rule.onPeriod(buff);
    buff.addCount();
}

}  // namespace morvex::BuffTrigger
