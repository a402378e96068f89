/*
 * Looks up what a buff does by its id: an attribute change, steps for its start, end and periods,
 * and how it shows. The small functions are those steps. They reach target and caster through the
 * buff and keep no state of their own, so whatever must outlast a step sits in the buff or the
 * unit. Where an effect is to pass, the end step undoes the start step, and the two have to be
 * changed together.
 */
#include "client/battle/buff_rules.h"

#include "client/battle/battle_member.h"
#include "client/widgets/color.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace Buff;
using enum AttributeChange::How;

// Added at the start and taken off at the end, so other changes to `range` in between survive.
constexpr double kDemonReach = 20;

// A step is a plain function pointer and cannot capture anything, so the damage type is fixed as a
// template argument and each type gets a function of its own.
template <DamageType kKind>
void hurt(BattleBuff& buff) {
    buff.target.onBuffDamage(buff.caster, kKind, buff.value);
}

void heal(BattleBuff& buff) {
    buff.target.onBuffTreatment(buff.caster, buff.value);
}

void empower(BattleBuff& buff) {
    buff.target.onBuffPowerUp(buff.value);
}

// Wraps a step meant for periods so that it can serve as a start step. `triggerTimeSchedule`
// counts a use after `onPeriod`, but nothing here does so for `onStart`, hence the explicit
// `addCount`.
template <BuffRule::Step kStep>
void asOneUse(BattleBuff& buff) {
    kStep(buff);
    buff.addCount();
}

// Lets a member function without arguments stand in the table as a step; the buff's value and
// caster play no part.
template <void (BattleMember::*kOperation)()>
void onTarget(BattleBuff& buff) {
    (buff.target.*kOperation)();
}

// Adds to what the unit already has, so several shields of one kind share a single pool.
template <double BattleMember::*kShield>
void raiseShield(BattleBuff& buff) {
    buff.target.*kShield += buff.value;
}

// The pool may have shrunk since the start. With 30 left of a shield of 100, taking off 100 gives
// 0 and not -70, which would eat into the next shield.
template <double BattleMember::*kShield>
void lowerShield(BattleBuff& buff) {
    buff.target.*kShield = std::max(0.0, buff.target.*kShield - buff.value);
}

// Ties both steps to the same pool, so a row cannot raise one and lower another.
template <double BattleMember::*kShield>
BuffRule shield(BuffIcon icon) {
    return {.onStart = raiseShield<kShield>, .onEnd = lowerShield<kShield>, .icon = icon};
}

/// Stone shows over the war demon's red.
void tint(BattleMember& unit) {
    // The colour is worked out afresh from the buffs that are held, with no earlier colour saved,
    // so stone and demon may overlap in either order.
    const engine::Color living = unit.findBuff(MODEL_ZHAN_MO) ? color::red : color::white;
    unit.armature->setColor(unit.findBuff(PETROCHEMICAL) ? color::gray : living);
}

void holdStill(BattleBuff& buff) {
    buff.target.armature->pauseMovement();
    tint(buff.target);
}

void letGo(BattleBuff& buff) {
    buff.target.armature->resumeMovement();
    tint(buff.target);
}

// The side changes before `turnRound`, and `release` keeps the same order. `master` points at the
// caster without owning it.
void dominate(BattleBuff& buff) {
    buff.target.side = buff.caster.side;
    buff.target.turnRound();
    buff.target.master = &buff.caster;
}

// Goes back to `homeSide`, not to the opposite of the caster's side, so the result does not depend
// on who cast the buff.
void release(BattleBuff& buff) {
    buff.target.side = buff.target.homeSide;
    buff.target.turnRound();
    buff.target.master = nullptr;
}

// The second half of `DEFEND_DOWN`: a rule holds one attribute change, which that row spends on
// `phyDef`. The end step adds the same value back, so `value` must not change while the buff
// lasts.
void lowerMagicDefence(BattleBuff& buff) {
    buff.target.attr.magDef -= buff.value;
}

void restoreMagicDefence(BattleBuff& buff) {
    buff.target.attr.magDef += buff.value;
}

/// What it gave is taken back as it was: dividing would not restore a speed that `SLOW_DOWN` has changed meanwhile.
void quicken(BattleBuff& buff) {
    // At speed 100 and value 0.5 the gain is 50. If a slow then takes 30, the end leaves 120 - 50
    // = 70, and the slow's own end brings back 100. Dividing 120 by 1.5 would leave 80.
    buff.gain = buff.target.attr.moveSpeed * buff.value;
    buff.target.attr.moveSpeed += buff.gain;
}

void slowAgain(BattleBuff& buff) {
    buff.target.attr.moveSpeed -= buff.gain;
}

void becomePeerless(BattleBuff& buff) {
    // The row's change raises `hp` by the same value, so the health that is missing stays the
    // same: 400 of 1000 with a value of 300 becomes 700 of 1300.
    buff.target.attr.curHp += buff.value;
    BattleAction::lifeChange(buff.target, buff.value);
}

void ceasePeerless(BattleBuff& buff) {
    Attributes& attr = buff.target.attr;
    // Cuts just what lies above `hp`: at 1000, a unit with 1200 drops to 1000, while one with 700
    // keeps it.
    attr.curHp = std::min(attr.hp, attr.curHp);
    BattleAction::lifeChange(buff.target, -buff.value);
}

void becomeDemon(BattleBuff& buff) {
    buff.target.range += kDemonReach;
    tint(buff.target);
}

void ceaseDemon(BattleBuff& buff) {
    buff.target.range -= kDemonReach;
    tint(buff.target);
}

/// An empty rule is a buff that only gates and formulas look for.
std::map<int, BuffRule> allRules() {
    using A = Attributes;
    using Unit = BattleMember;
    // Parts that a row leaves out keep the defaults of `BuffRule`. Even an empty rule therefore
    // has the `Animation` icon, and a buff without one must say `None`. Of two rows with the same
    // id the map keeps the first and drops the other silently.
    return {
        {DIZZY, {.interrupts = true}},
        {SILENCE, {.interrupts = true}},
        {SLEEP, {.interrupts = true, .icon = BuffIcon::FacingAnimation}},
        {CHARM, {.interrupts = true, .onStart = onTarget<&Unit::anChaos>, .onEnd = onTarget<&Unit::unChaos>}},
        {FROZEN, {.interrupts = true, .onStart = holdStill, .onEnd = letGo, .icon = BuffIcon::Picture}},
        {PETROCHEMICAL, {.interrupts = true, .onStart = holdStill, .onEnd = letGo}},
        {DEFORMATION, {.icon = BuffIcon::InPlaceOfModel}},
        {FREEZE, {.interrupts = true, .icon = BuffIcon::FacingAnimation}},
        {DOMINANT, {.onStart = dominate, .onEnd = release}},
        {SARCASM, {}},
        {ARMOR_PENETRATION, {.change = {&A::phyDef, Minus}}},
        {MAGIC_PENETRATION, {.change = {&A::magDef, Minus}}},
        {SLOW_DOWN, {.change = {&A::moveSpeed, Minus}}},
        {BLEEDING, {.onPeriod = hurt<DAMAGE_WITH_ARMOR>}},
        {POISONING, {.onPeriod = hurt<DAMAGE_WITH_MAGIC>}},
        {CALCINATION, {.onPeriod = hurt<DAMAGE_HOLY>}},
        {CURSE, {.onPeriod = hurt<DAMAGE_WITH_MAGIC>}},
        {WEAK, {.change = {&A::phyAtk, Minus}}},
        {EXILE, {.change = {&A::magDef, Minus}}},
        {CURE_DEGREE_DOWN, {.change = {&A::treatment, Minus}}},
        {CASTER_DAMAGE_LINK, {}},
        {MAG_ATT_DOWN, {.change = {&A::magAtk, Minus}}},
        {PHY_CRIT_DOWN, {.change = {&A::phyCrit, Minus}}},
        {MAG_CRIT_DOWN, {.change = {&A::magCrit, Minus}}},
        {PHY_BLOOD_DOWN, {.change = {&A::phyBlood, Minus}}},
        {MAG_BLOOD_DOWN, {.change = {&A::magBlood, Minus}}},
        // `atkSpeed` is the time between actions, so it takes a negative value to slow a unit.
        {ATK_SPEED_DOWN, {.change = {&A::atkSpeed, TimesOneMinus}}},
        {MUZZLE, {.onPeriod = hurt<DAMAGE_WITH_MAGIC>}},
        {DEFEND_DOWN, {.change = {&A::phyDef, Minus}, .onStart = lowerMagicDefence, .onEnd = restoreMagicDefence}},
        {DAMAGE_DEGREE_UP, {.icon = BuffIcon::None}},

        {IMMUNE_PHY, {}},
        {IMMUNE_MAG, {}},
        {PHY_ATT_UP, {.change = {&A::phyAtk, Plus}}},
        {MAG_ATT_UP, {.change = {&A::magAtk, Plus}}},
        {PHY_CRIT_UP, {.change = {&A::phyCrit, Plus}}},
        {PHY_BLOOD_UP, {.change = {&A::phyBlood, Plus}}},
        {ARMOR_UP, {.change = {&A::phyDef, Plus}}},
        {MAGIC_UP, {.change = {&A::magDef, Plus}}},
        {DOD_UP, {.change = {&A::dod, Plus}}},
        {MOVE_SPEED_UP, {.onStart = quicken, .onEnd = slowAgain}},
        {ATTACK_SPEED_UP, {.change = {&A::atkSpeed, OverOnePlus}}},
        {SHIELD, shield<&Unit::sunkDamage>(BuffIcon::Animation)},
        {SHIELD_PHY, shield<&Unit::sunkPhyDamage>(BuffIcon::Picture)},
        {SHIELD_MAG, shield<&Unit::sunkMagDamage>(BuffIcon::Picture)},
        {DEATH_CURE, {}},
        {ADD_HP, {.onPeriod = heal}},
        {ADD_POWER, {.onPeriod = empower}},
        {HP_CURE, {.onStart = asOneUse<heal>}},
        {POWER_CURE, {.onStart = asOneUse<empower>}},
        {IMMUNE, {}},
        {PURIFICATION, {.onStart = onTarget<&Unit::clearAllDeBuff>}},
        {DEPORTATION, {.onStart = onTarget<&Unit::clearAllBeBuff>}},
        {CURE_DEGREE_UP, {.change = {&A::treatment, Plus}}},
        {MAG_CRIT_UP, {.change = {&A::magCrit, Plus}}},
        {MAG_BLOOD_UP, {.change = {&A::magBlood, Plus}}},
        {MODEL_WU_SHUANG, {.change = {&A::hp, Plus}, .onStart = becomePeerless, .onEnd = ceasePeerless}},
        {MODEL_ZHAN_MO, {.onStart = becomeDemon, .onEnd = ceaseDemon}},
    };
}

}  // namespace

// The table is built on the first call and never changes afterwards, so the returned reference
// stays valid until the program ends. Unknown ids share one default rule.
const BuffRule& buffRule(int id) {
    static const BuffRule inert;
    static const auto rules = allRules();
    const auto found = rules.find(id);
    return found == rules.end() ? inert : found->second;
}

}  // namespace morvex
