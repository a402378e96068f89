/*
 * Turns shoves given in grid cells into pixel movements that replace the unit's current action,
 * with left and right settled by the unit's side.
 */
#include "client/battle/shoves.h"

#include "client/battle/battle_member.h"
#include "engine/scene/action.h"

namespace morvex::shoves {
namespace {

using namespace BattleConfig;
namespace act = engine::act;

constexpr double kKnockUpGrids = 5;

/// The sign of x towards the edge that the side comes from.
double homewards(Side side) {
    return side == SIDE_ATTACK ? -1 : 1;
}

}  // namespace

double behind(const BattleMember& unit, Side side, double cells) {
    return battleUtils::getFendPositionX(unit.position().x + homewards(side) * gridsToPixels(cells), side);
}

void knockBack(BattleMember& unit, double cells) {
    unit.switchCurAction(act::moveTo(kSeconds, {behind(unit, unit.side, cells), unit.position().y}));
}

void pull(BattleMember& unit, const BattleMember& caster, double cells) {
    const double sign = homewards(unit.side);
    // A defender at x 500 and a caster at x 300 are 200 apart, so a distance of 100 pixels brings
    // the unit to 400; one that is nearer, or past the caster, stays put.
    if (sign * (unit.position().x - caster.position().x) <= gridsToPixels(cells)) return;
    unit.switchCurAction(act::moveTo(kSeconds, caster.position() + Vec2{sign * gridsToPixels(cells), 0}));
}

void knockUp(BattleMember& unit, double seconds) {
    unit.switchCurAction(act::jumpBy(seconds, {}, gridsToPixels(kKnockUpGrids), 1));
}

}  // namespace morvex::shoves
