/*
 * Turns a skill row, or a scope in grid cells, into a list of units. chooseTargets() gathers
 * candidates by side, picks one reference unit by the row's order, and then takes that unit alone
 * or the candidates in an area around it; a row for all skips the reference. The area searches end
 * in unitsInside(), which tests a unit's position and not its outline.
 */
#include "client/battle/targets.h"

#include "client/battle/battle_member.h"
#include "engine/director.h"

namespace morvex::battleUtils {
namespace {

using tables::RangeType;
using tables::SkillRow;
using tables::SkillTarget;
using tables::TargetOrder;

double sortKey(const BattleMember& unit, TargetOrder order, const BattleMember& chooser) {
    switch (order) {
        case TargetOrder::kHealth:
            // Only tells the unharmed from the wounded.
            return std::floor(unit.healthShare());
        case TargetOrder::kIntellect: return unit.attr.intellect;
        case TargetOrder::kStrength: return unit.attr.strength;
        case TargetOrder::kAgility: return unit.attr.agility;
        default: return std::abs(unit.position().x - chooser.position().x);
    }
}

void sortBy(Units& units, TargetOrder order, bool highestFirst, const BattleMember& chooser) {
    // Negating the key reverses the order yet keeps ties as they were, which reversing the sorted
    // list would not.
    const double sign = highestFirst ? -1 : 1;
    std::ranges::stable_sort(units, {},
                             [&](const BattleMember* unit) { return sign * sortKey(*unit, order, chooser); });
}

/// Leaves the candidates in the row's order.
BattleMember* chooseReference(const SkillRow& row, BattleMember& chooser, Units& candidates) {
    const TargetOrder order = row.sortTargetBy;
    // The caster serves as reference even when it is not among the candidates, so an area can be
    // centred on it while enemies are gathered.
    if (order == TargetOrder::kCaster) return &chooser;
    if (candidates.size() == 1) return candidates.front();
    // Draws from the director's generator, so asking twice for the same row can name two different
    // units. The draw starts at 1, hence the step back to an index.
    if (order == TargetOrder::kRandom) return candidates[engine::director().random().between(1, candidates.size()) - 1];
    // Relies on the numeric order of TargetOrder: a value outside this span gives no reference,
    // and chooseTargets() then finds nothing.
    if (order < TargetOrder::kDistance || order > TargetOrder::kAgility) return nullptr;
    sortBy(candidates, order, row.sortDirection == 1, chooser);
    return candidates.front();
}

Rect rectOf(const BattleMember& centre, const Scope& scope) {
    // A negative reach counts as none, so the rectangle cannot turn inside out.
    const auto pixels = [](double cells) { return gridsToPixels(std::max(0.0, cells)); };
    const bool headsRight = centre.side == BattleConfig::SIDE_ATTACK;
    // The origin is the lower left corner, so the side decides which reach lies left of the
    // centre. With 3 cells ahead and 1 behind, the rectangle starts 1 cell to the left for the
    // attackers and 3 for the other side, and is 4 cells wide for both.
    Rect rect{centre.position() - Vec2{pixels(headsRight ? scope.behind : scope.ahead), pixels(scope.below)},
              {pixels(scope.ahead) + pixels(scope.behind), pixels(scope.above) + pixels(scope.below)}};
    if (scope.fullWidth) {
        rect.origin.x = 0;
        rect.size.width = engine::kDesignSize.width;
    }
    if (scope.fullHeight) {
        rect.origin.y = 0;
        rect.size.height = engine::kDesignSize.height;
    }
    return rect;
}

}  // namespace

Rect areaAround(Vec2 centre, double width, double height) {
    const engine::Size size{gridsToPixels(width), gridsToPixels(height)};
    return {centre - size.center(), size};
}

Units unitsInside(Units units, const Rect& area) {
    std::erase_if(units, [&](const BattleMember* unit) { return !area.contains(unit->position()); });
    return units;
}

bool isWithinReach(const BattleMember& unit, Vec2 point, double reach) {
    return areaAround(unit.position(), 2 * reach, 2 * reach).contains(point);
}

void sortNearestFirst(Units& units, const BattleMember& from) {
    sortBy(units, TargetOrder::kDistance, false, from);
}

void sortFarthestFirst(Units& units, const BattleMember& from) {
    sortBy(units, TargetOrder::kDistance, true, from);
}

Units candidatesOf(const BattleMember& unit, SkillTarget kind) {
    if (kind == SkillTarget::kEnemies) return unit.getAliveEnemy();
    if (kind == SkillTarget::kFriends) return unit.getAliveFriend();
    if (kind == SkillTarget::kEveryone) return unit.getAllAlive();
    return {};
}

std::optional<TargetChoice> chooseTargets(const SkillRow& row, BattleMember& unit) {
    if (row.target == SkillTarget::kCaster) return TargetChoice{{&unit}, unit.position()};
    Units candidates = candidatesOf(unit, row.target);
    if (candidates.empty()) return {};

    if (row.rangeType == RangeType::kAll) {
        sortNearestFirst(candidates, unit);
        // Aims halfway between the nearest and the farthest unit: at x 200 for units at 100 and
        // 300.
        return TargetChoice{candidates, (candidates.front()->position() + candidates.back()->position()) * 0.5};
    }
    BattleMember* reference = chooseReference(row, unit, candidates);
    if (!reference) return {};
    if (row.rangeType == RangeType::kOne) return TargetChoice{{reference}, reference->position()};
    if (row.rangeType != RangeType::kArea) return {};
    const Rect area = areaAround(reference->position(), row.range, row.rangeHeight);
    return TargetChoice{unitsInside(candidates, area), reference->position(), area};
}

UnitsBySide calculateScopeTarget(const BattleMember& centre, Pick pickFlag, const Scope& scope) {
    UnitsBySide found;
    const Units candidates = scope.includeDead ? centre.getAll(pickFlag) : centre.getAllAlive(pickFlag);
    for (BattleMember* unit : unitsInside(candidates, rectOf(centre, scope))) {
        if (unit != &centre) (unit->side == centre.side ? found.friends : found.enemies).push_back(unit);
    }
    return found;
}

Units calculateSkillTargets(const SkillRow& row, BattleMember& unit) {
    if (row.target != SkillTarget::kCaster && row.rangeType == RangeType::kAll) return candidatesOf(unit, row.target);
    return chooseTargets(row, unit).value_or(TargetChoice{}).units;
}

Units calculateTargetSkillTargets(const SkillRow& row, const BattleMember& unit, SkillTarget kind) {
    return unitsInside(candidatesOf(unit, kind), areaAround(unit.position(), row.range, row.rangeHeight));
}

Units calculateRangeAreaTarget(const BattleMember& unit, SkillTarget kind, double offset, double halfSize) {
    // An offset of 3 with a half size of 1 covers 2 to 4 cells in front, and 1 cell above and
    // below.
    const Vec2 centre = unit.position() + unit.ahead({gridsToPixels(offset), 0});
    return unitsInside(candidatesOf(unit, kind), areaAround(centre, 2 * halfSize, 2 * halfSize));
}

}  // namespace morvex::battleUtils
