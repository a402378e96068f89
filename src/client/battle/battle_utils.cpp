/*
 * Holds the arithmetic of a fight: chances, damage, the numbers of a skill's row and the limits of
 * the field. Ratings become chances as a share of a larger whole, so they gain less the higher
 * they grow. `School` gathers the attributes for armour or magic damage, which lets one formula
 * serve both; damage without a school skips defence, rated criticals and life steal. Most
 * functions only read the units, but `calculateDamage` also uses up the victim's ward, raises its
 * power and may show a status on it.
 */
#include "client/battle/battle_utils.h"

#include "client/base/cfg.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_member.h"
#include "client/battle/targets.h"
#include "engine/director.h"

namespace morvex::battleUtils {
namespace {

using namespace BattleConfig;

constexpr double kHighestChance = 0.75;
constexpr double kPowerPerWardedHit = 60;

/// By code, from 1. Codes 4 to 6 are the growths, which a fight does not read.
constexpr std::array<double Attributes::*, 37> kAttributeCodes = {
    &Attributes::strength,
    &Attributes::intellect,
    &Attributes::agility,
    nullptr,
    nullptr,
    nullptr,
    &Attributes::curHp,
    &Attributes::phyAtk,
    &Attributes::magAtk,
    &Attributes::moveSpeed,
    &Attributes::atkSpeed,
    &Attributes::realAtk,
    &Attributes::phyDef,
    &Attributes::magDef,
    &Attributes::igAttDef,
    &Attributes::igMagDef,
    &Attributes::phyCrit,
    &Attributes::magCrit,
    &Attributes::dod,
    &Attributes::atkBack,
    &Attributes::reacRate,
    &Attributes::reacrDegree,
    &Attributes::phyBlood,
    &Attributes::magBlood,
    &Attributes::autoHp,
    &Attributes::autoMp,
    &Attributes::battleMP,
    &Attributes::magDoubleRate,
    &Attributes::reviveRate,
    &Attributes::reviveDegree,
    &Attributes::bombRate,
    &Attributes::bombDegree,
    &Attributes::replyRate,
    &Attributes::replyDegree,
    &Attributes::splitRate,
    &Attributes::splitDegree,
    &Attributes::treatment,
};

/// The attributes that bear on one type of damage.
struct School {
    double Attributes::*defence;
    double Attributes::*ignoredDefence;
    double Attributes::*critical;
    double Attributes::*lifeSteal;
    // Lies in `BattleMember`, not in `Attributes`, and is a flat amount taken off each hit of this
    // type.
    double BattleMember::*shield;
};

constexpr School kPhysical{&Attributes::phyDef, &Attributes::igAttDef, &Attributes::phyCrit, &Attributes::phyBlood,
                           &BattleMember::sunkPhyDamage};
constexpr School kMagical{&Attributes::magDef, &Attributes::igMagDef, &Attributes::magCrit, &Attributes::magBlood,
                          &BattleMember::sunkMagDamage};

/// None for holy damage.
const School* schoolOf(DamageType type) {
    return type == DAMAGE_WITH_ARMOR ? &kPhysical : type == DAMAGE_WITH_MAGIC ? &kMagical : nullptr;
}

/// What a rating comes to against its whole. Debuffs can push that to 0, which leaves nothing.
double shareOf(double rating, double whole) {
    return whole > 0 ? rating / whole : 0;
}

/// A negative defence lowers the damage too, though by less.
double defenceDivisor(double defence) {
    // A defence of 100 divides by 1.3, and one of -100 by about 1.23. Both branches give 1 at 0,
    // and the negative one stays below 2.
    return defence > 0 ? 1 + 0.003 * defence : 2 - 1 / (1 - 0.003 * defence);
}

// Takes an equal share off each hit until `qcCount` runs out. `qcValueMax` stays unchanged until
// then, as the share is computed from it, and its 0 marks the ward as gone. A hit smaller than the
// share still uses up one count and earns the victim power; a value of 0 or less does neither.
double afterWard(BattleMember& victim, double value) {
    if (value <= 0 || victim.qcValueMax <= 0) return value;
    value = std::max(0.0, value - victim.qcValueMax / kWardHits);
    victim.updatePower(kPowerPerWardedHit);
    if (--victim.qcCount <= 0) {
        victim.qcValueMax = 0;
        victim.armature->removeChildByTag(EFFECT_INDEX_QICAI);
    }
    return value;
}

// `var2` changes its role: it is the constant by level, but the factor of the level by attribute.
// With 2, 5 and 7 at level 3, the first gives 2 * 3 + 5 = 11, the second, for an attribute of 100,
// 200 + 15 + 7 = 222.
double buffValue(const BattleMember& unit, int level, tables::BuffFormula formula, double var1, double var2,
                 double var3, int code) {
    if (formula == tables::BuffFormula::kByLevel) return var1 * level + var2;
    if (formula == tables::BuffFormula::kByAttribute) return var1 * getAttributeValue(unit, code) + var2 * level + var3;
    return 0;
}

// In the second formula `base` is a level, not a chance: up to it success is certain, and each
// level above costs `perLevelAbove`. With 30 and 0.05, a unit of level 34 gives 0.8, and from
// level 50 on nothing is left.
double chanceOf(tables::ChanceFormula formula, double base, double perLevelAbove, int unitLevel) {
    if (formula == tables::ChanceFormula::kByLevel) return base;
    return base >= unitLevel ? 1 : std::max(0.0, 1 - (unitLevel - base) * perLevelAbove);
}

}  // namespace

double uniform() {
    return engine::director().random().uniform();
}

bool roll(double chance) {
    return uniform() <= chance;
}

bool calculateIsAttackSuccess(const BattleMember& attacker, const BattleMember& victim) {
    // The roll is for the dodge, hence the negation. A `dod` of 100 against an attacker of level
    // 50 evades with 100 / 350, about 29 percent.
    return !roll(std::min(shareOf(victim.attr.dod, victim.attr.dod + 200 + attacker.level), 1.0));
}

bool calculateIsCrit(const BattleMember& attacker, const BattleMember& victim, DamageType type) {
    // Stands before the school is looked up, so the fourth attack is critical for holy damage too.
    if (attacker.passiveSkill.contains(Passive::kEveryFourthCritical) && attacker.atkCount % 4 == 0) return true;
    const School* school = schoolOf(type);
    if (!school) return false;
    const double rating = attacker.attr.*school->critical;
    // The victim's full defence counts here, without what the attacker ignores. A rating of 1000
    // against a defence of 100 gives 1000 / 3150, about 32 percent.
    return roll(std::min(shareOf(rating, rating * 1.05 + 2000 + victim.attr.*school->defence), kHighestChance));
}

bool calculateIsReAttack(const BattleMember& victim) {
    return roll(std::min(shareOf(victim.attr.atkBack, victim.attr.atkBack * 1.05 + 1000), kHighestChance));
}

bool calculateIsShock(const BattleMember& victim) {
    // Already a chance, unlike the ratings above, so it is rolled as it stands.
    return roll(victim.attr.reacRate);
}

bool calculateIsSputter(const BattleMember& attacker) {
    return roll(attacker.attr.splitRate);
}

// Returns a share and rolls nothing. A higher level of the victim lowers it: a rating of 100 gives
// 100 / 350 at level 50.
double calculateBloodDegree(const BattleMember& attacker, const BattleMember& victim, DamageType type) {
    const School* school = schoolOf(type);
    if (!school) return 0;
    const double rating = attacker.attr.*school->lifeSteal;
    return shareOf(rating, rating + 200 + victim.level);
}

double calculateDamage(const BattleMember& attacker, BattleMember& victim, double value, DamageType type, bool isCrit,
                       std::optional<double> critFactor) {
    // Without a given factor a critical hit multiplies by 1.7 to 2.5. A given one replaces the
    // whole multiplier, so 2 means double, and it is ignored when the hit is not critical.
    if (isCrit) value *= critFactor ? *critFactor : 1 + std::lerp(0.7, 1.5, uniform());

    const School* school = schoolOf(type);
    if (school) {
        const double defence = victim.attr.*school->defence - attacker.attr.*school->ignoredDefence;
        // `realAtk` is added after the division, so defence does not lessen it: 300 against a
        // defence of 100, with a `realAtk` of 15, gives 245.
        value = std::trunc(value / defenceDivisor(defence) + attacker.attr.realAtk);
        value = value - victim.sunkDamage - victim.*school->shield;
    } else {
        value += attacker.attr.realAtk;
    }

    // The ward comes before the halos, which therefore scale only what it lets through: 100 less a
    // share of 40, under a halo of 0.5, makes 90. Holy damage meets both as well.
    value = afterWard(victim, value);
    for (const BattleHalo* halo : victim.haloList) {
        if (halo->id == Halo::DAMAGE_HALO) value = std::floor(value * (1 + halo->value));
    }
    if (school && (victim.sunkDamage > 0 || victim.*school->shield > 0))
        BattleAction::showStatus(victim, StatusText::Absorbed);
    return value;
}

double getPowerBonus(double powerPaid) {
    // Compared for equality, so the payment must be exactly one of the two constants; any other
    // amount earns no bonus.
    return powerPaid == kPowerFull ? 1.5 : powerPaid == kPowerStrong ? 1.25 : 1;
}

double getAttributeValue(const BattleMember& unit, int code) {
    // Codes count from 1. One outside the table, or without a field, yields 0, which leaves a
    // formula with its other terms.
    const auto field = code >= 1 && code <= std::ssize(kAttributeCodes) ? kAttributeCodes[code - 1] : nullptr;
    return field ? unit.attr.*field : 0;
}

SkillNumbers calculatePassiveSkillNumerical(const BattleMember& unit, int skillId, int skillLevel) {
    const tables::SkillRow& row = cfg().skill.at(skillId);
    SkillNumbers numbers{.skillCfg = &row, .count = row.count, .time = row.time, .hurtTime = row.hurtTime};
    // With any other `paramId`, the value and the damage type keep their defaults. For an
    // attribute of 200, factors of 1.5 and 20, a constant of 50 and level 4, the value is 300 + 80
    // + 50 = 430.
    if (row.paramId == 1) {
        numbers.skillValue =
            row.paramVar1 * getAttributeValue(unit, row.paramVar4) + row.paramVar2 * skillLevel + row.paramVar3;
        numbers.damageType = row.paramVar5;
    }
    numbers.buffValue1 =
        buffValue(unit, skillLevel, row.buffPid, row.buffVar1, row.buffVar2, row.buffVar3, row.buffVar4);
    numbers.buffValue2 =
        buffValue(unit, skillLevel, row.buffPid2, row.buffVar21, row.buffVar22, row.buffVar23, row.buffVar24);
    return numbers;
}

double hitChance(const tables::SkillRow& row, int skillLevel, int unitLevel) {
    return chanceOf(row.hitRatePid, row.hitVar1 * skillLevel + row.hitVar2, row.hitVar3, unitLevel);
}

double debuffChance(const tables::SkillRow& row, int skillLevel, int unitLevel) {
    return chanceOf(row.buffRatePid, row.buffRateVar1 * skillLevel + row.buffRatear2, row.buffRateVar3, unitLevel);
}

// A trial run: the targets found are discarded, and the cast chooses its own in
// `BattleSkill::aimSkill`. Ids of 0 or less are turned away before the table is asked.
bool calculateCanMagic(BattleMember& unit, int skillId) {
    if (skillId <= 0) return false;
    const tables::SkillRow& row = cfg().skill.at(skillId);
    const auto choice = chooseTargets(row, unit);
    return choice && isWithinReach(unit, choice->aim, row.magRange);
}

double getFendPositionX(double x, Side side) {
    return side == SIDE_ATTACK ? std::max(x, SCENE_WIDTH_MIN) : std::min(x, SCENE_WIDTH_MAX);
}

// Limits an offset, not a position, and at the opposite edge from `getFendPositionX`: for
// `SIDE_ATTACK`, with 50 left to the right edge, a `dx` of 80 becomes 50.
double getFendByPositionX(const BattleMember& unit, double dx, Side side) {
    const double x = unit.position().x;
    return side == SIDE_ATTACK ? std::min(dx, SCENE_WIDTH_MAX - x) : std::max(dx, SCENE_WIDTH_MIN - x);
}

std::optional<int> wholeSeconds(double seconds) {
    // Rounding to tenths first absorbs the drift of adding up ticks of 0.1: 2.9999 counts as 3,
    // while 3.1 yields nothing.
    const auto [whole, tenths] = std::div(static_cast<int>(std::lround(seconds * 10)), 10);
    return tenths == 0 ? std::optional(whole) : std::nullopt;
}

}  // namespace morvex::battleUtils
