/*
 * Gives skill ids the small functions that make them differ from the common course. BattleSkill
 * looks its row up through specialSkill at its stages, from the dash and the opening to the hits
 * and touches, and calls what is set there. The functions share the skill's target list, so its
 * order and any units added before the hits matter to what follows. Rows come from ownRules, with
 * commonStrike filled in afterwards for the listed ids; an id in neither gets a default row.
 */
#include "client/battle/special_skills.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/effects.h"
#include "client/battle/shoves.h"
#include "client/battle/targets.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace battleUtils;
namespace act = engine::act;

/// A buff of the skill's own, for the row's time.
void afflict(BattleSkill& skill, BattleMember& unit, Buff::Id buff, double value = 0) {
    // No roll is made here: a caller that lets the unit resist tests debuffsLand first.
    BattleBuff::create(buff, skill.caster, unit,
                       {.value = value, .time = skill.skillCfg->time, .config = skill.skillCfg});
}

// Before the hits

void summonBesideTarget(BattleSkill& skill) {
    if (skill.target.empty()) return;
    BattleMember& caster = skill.caster;
    // The summons appear 16 cells past the first target, on the side away from the caster's own
    // edge.
    const double forwards = gridsToPixels(caster.side == SIDE_ATTACK ? 16 : -16);
    const Vec2 place = skill.target.front()->position() + Vec2{forwards, 0};
    for (const MemberRecord& summon : caster.summoningMember)
        caster.battle.addSummonMember(caster, summon, place, skill.skillCfg->time);
}

void summonEscort(BattleSkill& skill) {
    BattleMember& caster = skill.caster;
    for (const MemberRecord& summon : caster.summoningMember) {
        // The addresses are compared, so the loop must take the records by reference: the first
        // summon gets 32 in y, any further one -32.
        const Vec2 offset{80, &summon == &caster.summoningMember.front() ? 32.0 : -32.0};
        caster.battle.addSummonMember(caster, summon, caster.position() + offset, skill.skillCfg->time);
    }
}

void chargeNextAttack(BattleSkill& skill) {
    // Set rather than added, so casting again replaces the bonus.
    skill.caster.atkGrowth = skill.numbers().buffValue2 * skill.powerBonus();
}

void addExtraTargets(BattleSkill& skill, Units others, const BattleMember* except) {
    const double drawn = uniform();
    // A single draw settles the count: 0.04 gives 3, 0.12 gives 2, 0.4 gives 1 and 0.8 none.
    const size_t count = drawn <= 0.05 ? 3 : drawn <= 0.2 ? 2 : drawn <= 0.5 ? 1 : 0;
    std::erase(others, except);
    // Without the minimum, resize would pad a short list with null units.
    others.resize(std::min(count, others.size()));
    skill.target.insert(skill.target.end(), others.begin(), others.end());
}

void spreadToEnemies(BattleSkill& skill) {
    addExtraTargets(skill, skill.caster.getAliveEnemy(), skill.target.empty() ? nullptr : skill.target.front());
}

void spreadToFriends(BattleSkill& skill) {
    addExtraTargets(skill, skill.caster.getAliveFriend(), &skill.caster);
}

// Strikes

void strikeWith(BattleSkill& skill, const Hit& hit, double value) {
    skill.hitEffect(hit.unit);
    hit.unit.onDamage(skill.caster, hit.kind, value);
}

void commonStrike(BattleSkill& skill, const Hit& hit) {
    strikeWith(skill, hit, hit.value);
}

void strikeAndStunBriefly(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    if (hit.debuffsLand) BattleBuff::create(Buff::DIZZY, skill.caster, hit.unit, {.time = 1});
}

void pullAndStrike(BattleSkill& skill, const Hit& hit) {
    shoves::pull(hit.unit, skill.caster, 4);
    commonStrike(skill, hit);
}

void strikeAndCharmTheWeak(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    // The health is read after the strike: a unit that the blow takes from 0.55 to 0.45 can be
    // charmed.
    if (hit.unit.healthShare() < 0.5 && hit.debuffsLand) afflict(skill, hit.unit, Buff::CHARM);
}

void execute(BattleSkill& skill, const Hit& hit) {
    // Below 0.3 the damage is all the health that the unit has left; at exactly 0.3 it is the
    // usual value.
    strikeWith(skill, hit, hit.unit.healthShare() < 0.3 ? hit.unit.attr.curHp : hit.value);
}

void empowerOrSilence(BattleSkill& skill, const Hit& hit) {
    // An ally only gains power and leaves here, before the damage and the silence.
    if (hit.unit.side == skill.caster.side)
        return hit.unit.onBuffPowerUp(skill.numbers().buffValue1 * skill.powerBonus(), true);
    commonStrike(skill, hit);
    if (hit.debuffsLand) afflict(skill, hit.unit, Buff::SILENCE);
}

void cutAttackAndStrike(BattleSkill& skill, const Hit& hit) {
    if (hit.unit.curAction == kBasicAttack) {
        hit.unit.curAction.reset();
        hit.unit.anIdle();
    }
    commonStrike(skill, hit);
}

void knockBack(BattleSkill&, const Hit& hit) {
    shoves::knockBack(hit.unit, 10);
}

void bowlOver(BattleSkill& skill, const Hit& hit) {
    cutAttackAndStrike(skill, hit);
    knockBack(skill, hit);
}

void runThrough(BattleSkill& skill, const Hit& hit) {
    cutAttackAndStrike(skill, hit);
    // The same 10 cells as in knockBack, so the caster heads for where the unit would have been
    // thrown.
    const Vec2 beyond{shoves::behind(hit.unit, hit.unit.side, 10), hit.unit.position().y};
    skill.caster.switchCurAction(act::moveTo(shoves::kSeconds, beyond));
}

/// The unit stands in its own neighbourhood, so it is struck twice.
void strikeNeighbourhood(BattleSkill& skill, const Hit& hit) {
    // The neighbours share the first unit's debuff roll and damage, with no hit roll of their own.
    for (BattleMember* unit : calculateTargetSkillTargets(*skill.skillCfg, hit.unit, tables::SkillTarget::kFriends))
        commonStrike(skill, {*unit, hit.debuffsLand, hit.value, hit.kind});
    commonStrike(skill, hit);
}

void punishWounds(BattleSkill& skill, const Hit& hit) {
    // Full health gives the plain value and lost health adds to it: 100 against a unit at 0.25
    // becomes 175.
    strikeWith(skill, hit, hit.value * (2 - hit.unit.healthShare()));
    if (hit.debuffsLand) afflict(skill, hit.unit, Buff::DIZZY);
}

void toss(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    // The flight and the dizziness both take the row's time, so they last equally long; this
    // debuff asks for no roll.
    shoves::knockUp(hit.unit, skill.skillCfg->time);
    afflict(skill, hit.unit, Buff::DIZZY);
}

void cleave(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    const auto passive = skill.caster.passive(Passive::kCleave);
    if (!passive) return;
    const auto near = calculateScopeTarget(hit.unit, Pick::Attackable, Scope::all(skill.skillCfg->range));
    for (BattleMember* unit : near.friends) {
        BattleAction::showStatus(*unit, StatusText::Splash);
        skill.hitEffect(*unit, false, skill.skillCfg->blowEffect);
        // A passive value of 0.3 on a hit of 155 splashes 46, rounded down from 46.5.
        unit->onReDamage(skill.caster, hit.kind, std::floor(passive->buffValue1 * hit.value));
    }
}

void strikeAndHasten(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    // The strike runs for each unit hit, so the caster is given the haste once per unit.
    afflict(skill, skill.caster, Buff::ATTACK_SPEED_UP, skill.numbers().buffValue1 * skill.powerBonus());
}

void strikeWithSouls(BattleSkill& skill, const Hit& hit) {
    // shihunValue is added after the power bonus, which therefore does not enlarge it.
    strikeWith(skill, hit, hit.value + skill.caster.shihunValue);
}

void raiseBothAttacks(BattleSkill& skill, const Hit& hit) {
    afflict(skill, hit.unit, Buff::PHY_ATT_UP, hit.value);
    afflict(skill, hit.unit, Buff::MAG_ATT_UP, hit.value);
}

void strikeAndFeed(BattleSkill& skill, const Hit& hit) {
    commonStrike(skill, hit);
    // The share grows with the level: with 0.02 and 0.1 in the row, level 5 gives 0.2, and a hit
    // of 333 heals 66.
    const double share = skill.skillCfg->buffVar1 * skill.skillLevel + skill.skillCfg->buffVar2;
    skill.caster.onBuffTreatment(skill.caster, std::floor(share * hit.value));
}

void stealPower(BattleSkill& skill, const Hit& hit) {
    skill.caster.updatePower(hit.unit.stealPower(hit.value));
}

// After the strike

void deepenDamage(BattleSkill& skill, const Hit& hit) {
    // Takes its value from the skill's numbers, because the hit that afterStrike gets carries no
    // damage.
    if (hit.debuffsLand) afflict(skill, hit.unit, Buff::DAMAGE_DEGREE_UP, skill.numbers().buffValue1);
}

double oneToFourSeconds() {
    const double drawn = uniform();
    // One draw picks the length, a quarter of the range for each: 0.1 gives 4 seconds and 0.6
    // gives 2.
    return drawn < 0.25 ? 4 : drawn <= 0.5 ? 3 : drawn <= 0.75 ? 2 : 1;
}

// The caster's moves. The first target is the farthest by now.

void moveThereAndBack(BattleMember& caster, double seconds, Vec2 offset) {
    // The return is the offset negated, not a remembered place, and the whole takes twice the
    // seconds.
    caster.switchCurAction(act::sequence({act::moveBy(seconds, offset), act::moveBy(seconds, -offset)}));
}

/// The side whose units face as this one does.
Side sideByFacing(const BattleMember& unit) {
    return unit.facesRight() ? SIDE_ATTACK : SIDE_DEFEND;
}

/// Sixteen cells the way that a side heads, or up to the field's end.
Vec2 dashOffset(const BattleMember& caster, Side heading) {
    return {getFendByPositionX(caster, gridsToPixels(heading == SIDE_ATTACK ? 16 : -16), heading), 0};
}

Vec2 behindBackOf(const BattleMember& unit) {
    // The back goes by facing, not by side: for a unit that faces right it lies 8 cells to the
    // left.
    return {shoves::behind(unit, sideByFacing(unit), 8), unit.position().y};
}

void lungeAtTarget(BattleSkill& skill) {
    if (skill.target.empty()) return;
    moveThereAndBack(skill.caster, 0.1, skill.target.front()->position() - skill.caster.position());
}

void slipBehindTarget(BattleSkill& skill) {
    if (skill.target.empty()) return;
    skill.caster.switchCurAction(act::moveTo(shoves::kSeconds, behindBackOf(*skill.target.front())));
}

void leapBehindTargetAndTurn(BattleSkill& skill) {
    if (skill.target.empty()) return;
    BattleMember& caster = skill.caster;
    // turnRound waits for the move to end. The 1.0 matters, as 1 / 3 in integers is 0.
    caster.switchCurAction(act::sequence(
        {act::moveTo(1.0 / 3, behindBackOf(*skill.target.front())), act::call([&caster] { caster.turnRound(); })}));
}

void dashAhead(BattleSkill& skill) {
    skill.caster.switchCurAction(act::moveBy(shoves::kSeconds, dashOffset(skill.caster, sideByFacing(skill.caster))));
}

void dashAheadAndBack(BattleSkill& skill) {
    moveThereAndBack(skill.caster, shoves::kSeconds, dashOffset(skill.caster, sideByFacing(skill.caster)));
}

void dashLeftAndBack(BattleSkill& skill) {
    // SIDE_DEFEND heads left, whichever way the caster faces.
    moveThereAndBack(skill.caster, shoves::kSeconds, dashOffset(skill.caster, SIDE_DEFEND));
}

// Openings and launches

void hitAtOnce(BattleSkill& skill) {
    skill.actionEffectNormal();
}

void openZone(BattleSkill& skill) {
    effects::playRectEffect(skill);
    hitAtOnce(skill);
}

void openOnNearest(BattleSkill& skill) {
    sortNearestFirst(skill.target, skill.caster);
    effects::startEffect(skill);
}

void slowAndOpenOnTarget(BattleSkill& skill) {
    if (skill.target.empty()) return;
    BattleMember& first = *skill.target.front();
    // This roll is apart from the one in landOn, so the slow can land where later debuffs fail; a
    // speed of 150 gives a value of 30.
    if (skill.rollDebuffs(first)) afflict(skill, first, Buff::SLOW_DOWN, 0.2 * first.attr.moveSpeed);
    effects::startTargetEffect(skill);
}

/// The rules of the skills that have any besides the common strike.
std::map<int, SpecialSkill> ownRules() {
    // The named fields must keep the order in which SpecialSkill declares them, and the map keeps
    // only one of two rows with the same id.
    return {
        {1022, {.dash = lungeAtTarget}},
        {1027, {.opening = effects::startTargetEffect}},
        {1033, {.afterStrike = deepenDamage, .opening = openZone}},
        {1035, {.beforeHits = summonBesideTarget, .strike = strikeAndStunBriefly, .opening = openOnNearest}},
        {1039, {.dash = slipBehindTarget}},
        {1040, {.opening = hitAtOnce}},
        {1043, {.strike = pullAndStrike}},
        {1048, {.pullTo = 14, .knockBack = 6}},
        {1049, {.strike = strikeAndCharmTheWeak}},
        {1051, {.strike = execute}},
        {1053, {.strike = empowerOrSilence}},
        {1056, {.launch = effects::startPiercingShot}},
        {1062, {.touch = commonStrike}},
        {1063, {.strike = bowlOver, .launch = effects::startWideShot, .touch = runThrough}},
        {1067, {.beforeHits = chargeNextAttack, .showsOnEveryTarget = true}},
        {1068, {.strike = strikeNeighbourhood, .opening = slowAndOpenOnTarget}},
        {1069, {.touch = commonStrike}},
        {1075, {.strike = punishWounds}},
        {1080, {.touch = commonStrike}},
        {1083, {.touch = commonStrike}},
        {1084, {.showsOnEveryTarget = true}},
        {1087, {.knockBack = 10}},
        {1089, {.dash = dashAhead}},
        {1091, {.dash = dashAheadAndBack}},
        {1095, {.afterStrike = knockBack}},
        {1096, {.showsOnEveryTarget = true}},
        {1098, {.strike = toss}},
        {1108, {.showsOnEveryTarget = true}},
        {1116, {.debuffDuration = oneToFourSeconds}},
        {1117, {.dash = dashLeftAndBack}},
        {1119, {.beforeHits = summonEscort}},
        {1125, {.showsOnEveryTarget = true, .touch = stealPower}},
        {1127, {.showsOnEveryTarget = true}},
        {1140, {.dash = leapBehindTargetAndTurn}},
        {1143, {.dash = leapBehindTargetAndTurn}},
        {1155, {.strike = cleave}},
        {1163, {.showsOnEveryTarget = true}},
        {1171, {.strike = strikeAndHasten, .dash = leapBehindTargetAndTurn}},
        {1172, {.opening = effects::startTargetEffect}},
        {1173, {.showsOnEveryTarget = true}},
        {1180, {.strike = strikeWithSouls, .opening = effects::piecewiseEffect}},
        {1190, {.strike = raiseBothAttacks}},
        {1195, {.strike = strikeAndFeed}},
        {1220, {.beforeHits = spreadToEnemies}},
        {1221, {.beforeHits = spreadToFriends}},
    };
}

// An id here must have no strike of its own above, since specialSkill would overwrite it: 1063
// would lose bowlOver.
constexpr int kCommonStrikers[] = {
    1000, 1003, 1004, 1007, 1008, 1009, 1011, 1020, 1022, 1024, 1027, 1032, 1036, 1039, 1044, 1047,
    1048, 1056, 1060, 1064, 1069, 1071, 1072, 1080, 1084, 1087, 1088, 1091, 1092, 1093, 1096, 1097,
    1099, 1108, 1111, 1116, 1117, 1127, 1140, 1143, 1144, 1147, 1156, 1157, 1159, 1161, 1163, 1167,
    1168, 1172, 1173, 1175, 1176, 1177, 1179, 1183, 1188, 1189, 1192, 1220, 1223, 1231, 1232,
};

}  // namespace

const SpecialSkill& specialSkill(int skillId) {
    static const SpecialSkill plain;
    // Built on the first call and kept for the program's run, so callers can hold on to the
    // references returned.
    static const auto skills = [] {
        auto rules = ownRules();
        // The index makes a row where there is none and otherwise changes only the strike: 1022
        // keeps its dash.
        for (const int id : kCommonStrikers) rules[id].strike = commonStrike;
        return rules;
    }();
    const auto found = skills.find(skillId);
    return found == skills.end() ? plain : found->second;
}

}  // namespace morvex
