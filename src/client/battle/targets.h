// Finding units: by area, and by the orders in which skills choose. Rectangles include their edges.
#pragma once

#include <optional>

#include "client/battle/battle_types.h"

namespace morvex {

/// A rectangle around a unit, in grid cells. Ahead is where its side is heading, however it faces.
struct Scope {
    double above = 0;
    double below = 0;
    double ahead = 0;
    double behind = 0;
    bool fullWidth = false;
    bool fullHeight = false;
    bool includeDead = false;

    static Scope all(double reach) { return {reach, reach, reach, reach}; }
    static Scope wholeField() { return {.fullWidth = true, .fullHeight = true}; }
};

struct UnitsBySide {
    Units friends;
    Units enemies;
};

/// Whom a skill strikes, and where it aims.
struct TargetChoice {
    Units units;
    Vec2 aim;
    /// Only an area skill has one.
    std::optional<Rect> area;
};

namespace battleUtils {

/// Its width and height are in grid cells.
Rect areaAround(Vec2 centre, double width, double height);
Units unitsInside(Units units, const Rect& area);
/// Whether a point lies in the square that reaches so many cells from the unit.
bool isWithinReach(const BattleMember& unit, Vec2 point, double reach);

/// By the distance along x alone. Ties keep their order.
void sortNearestFirst(Units& units, const BattleMember& from);
void sortFarthestFirst(Units& units, const BattleMember& from);

/// The living units of a kind, as the unit sees them.
Units candidatesOf(const BattleMember& unit, tables::SkillTarget kind);
/// The choice of a skill's row from where the unit stands, whatever its reach; nothing without a candidate.
std::optional<TargetChoice> chooseTargets(const tables::SkillRow& row, BattleMember& unit);

/// The units around the centre, which is never among them.
UnitsBySide calculateScopeTarget(const BattleMember& centre, Pick pickFlag, const Scope& scope);
/// The units of `chooseTargets`, except that a row for all candidates leaves them in their line-up order.
Units calculateSkillTargets(const tables::SkillRow& row, BattleMember& unit);
/// The units of a kind in the row's area, centred on the unit.
Units calculateTargetSkillTargets(const tables::SkillRow& row, const BattleMember& unit, tables::SkillTarget kind);
/// The units of a kind in a square so many cells in front of the unit, as it faces.
Units calculateRangeAreaTarget(const BattleMember& unit, tables::SkillTarget kind, double offset, double halfSize);

}  // namespace battleUtils
}  // namespace morvex
