// What fights are made of: skills, buffs, halos, monsters and the measures of models.
// Distances are in grid cells and times in seconds, unless a field says otherwise.
#pragma once

#include "tables/row.h"

namespace tables {

/// Whom a skill may choose.
enum class SkillTarget { kEnemies = 1, kFriends = 2, kCaster = 3, kEveryone = 4 };

/// How many of the candidates it strikes: the chosen one, those in a rectangle around it, or all.
enum class RangeType { kOne = 1, kArea = 2, kAll = 3 };

/// The key by which one candidate is chosen.
enum class TargetOrder {
    kDistance = 1,
    kHealth = 2,
    kIntellect = 3,
    kStrength = 4,
    kAgility = 5,
    kRandom = 6,
    kCaster = 7,
};

/// What delivers a skill's hits: the events of the caster's movement, the frames of an effect, or a projectile.
enum class PlayWay { kMovement = 1, kEffect = 2, kProjectile = 3 };

enum class DamageType { kNone = 0, kArmor = 1, kMagic = 2, kHoly = 3 };

/// `kByLevel` is var1 x skill level + var2. `kByAttribute` is var1 x attribute var4 + var2 x skill level + var3.
enum class BuffFormula { kNone = 0, kByLevel = 1, kByAttribute = 2 };

/// `kByLevel` is var1 x skill level + var2. With `kByLevelGap` that sum is the highest level of unit against which the
/// chance is 1, and each level above it takes var3 off.
enum class ChanceFormula { kByLevel = 1, kByLevelGap = 2 };

/// What delivers a model's basic attack.
enum class AttackModel { kMelee = 0, kProjectile = 1, kEffect = 2 };

/// In pixels, for a unit that faces right. Written "x,y".
struct Offset {
    double x = 0;
    double y = 0;
};

struct BattleRow : Row {
    using Row::Row;

protected:
    Offset readOffset(std::string_view field, Offset fallback = {}) const {
        const std::vector<int> parts = readInts(field);
        return parts.size() == 2 ? Offset{static_cast<double>(parts[0]), static_cast<double>(parts[1])} : fallback;
    }

    template <class Enum>
    Enum readEnumOr(std::string_view field, Enum fallback) const {
        return static_cast<Enum>(readInt(field, static_cast<int>(fallback)));
    }
};

/// The file's rows also hold "motion" and "events", from which the pack builder makes the movement "skill<id>".
struct SkillRow : BattleRow {
    using BattleRow::BattleRow;
    std::string name = readText("name");
    std::string description = readText("description", "");  // with colour markup
    int icon = readInt("icon", 0);                          // "icon/skill/<icon>.png"
    bool isActive = readFlag("isActive", true);             // false for a passive skill
    std::vector<int> summons = readIds("summons");          // the monsters that the server sends as `derivative`

    SkillTarget target = readEnumOr("target", SkillTarget::kEnemies);
    RangeType rangeType = readEnumOr("rangeType", RangeType::kOne);
    TargetOrder sortTargetBy = readEnumOr("sortTargetBy", TargetOrder::kDistance);
    int sortDirection = readInt("sortDirection", 0);    // 1: the farthest, unharmed or highest first
    double magRange = readNumber("magRange", 0);        // how far from the caster the aim may lie
    double range = readNumber("range", 0);              // the area's width
    double rangeHeight = readNumber("rangeHeight", 0);  // the area's height

    PlayWay playWay = readEnumOr("playWay", PlayWay::kMovement);
    int skillEffects = readInt("skillEffects", 0);         // the animation of its effect or projectile
    Offset effectPosition = readOffset("effectPosition");  // from the aim, or for a projectile from the caster
    std::vector<int> blowPoint = readInts("blowPoint");    // the effect's frames that strike
    int blowEffect = readInt("blowEffect", 0);             // the animation on a struck unit; 0 for none
    int jitterCount = readInt("jitterCount", 0);           // above 0: a strike shakes the screen

    double time = readNumber("time", 0);          // how long its buffs, halos, summons, zone and knock-up last
    int count = readInt("count", 0);              // the uses after which its buffs end; 0 for no limit
    double hurtTime = readNumber("hurtTime", 0);  // between the ticks of its buffs and halos

    /// With `paramId` 1 its value is paramVar1 x attribute paramVar4 + paramVar2 x skill level + paramVar3.
    int paramId = readInt("paramId", 0);
    double paramVar1 = readNumber("paramVar1", 0);
    double paramVar2 = readNumber("paramVar2", 0);
    double paramVar3 = readNumber("paramVar3", 0);
    int paramVar4 = readInt("paramVar4", 0);
    DamageType paramVar5 = readEnumOr("paramVar5", DamageType::kNone);

    /// The first buff, or from 1000 a halo, and its value.
    int buffId = readInt("buffId", 0);
    BuffFormula buffPid = readEnumOr("buffPid", BuffFormula::kNone);
    double buffVar1 = readNumber("buffVar1", 0);
    double buffVar2 = readNumber("buffVar2", 0);
    double buffVar3 = readNumber("buffVar3", 0);
    int buffVar4 = readInt("buffVar4", 0);

    /// The second.
    int buffId2 = readInt("buffId2", 0);
    BuffFormula buffPid2 = readEnumOr("buffPid2", BuffFormula::kNone);
    double buffVar21 = readNumber("buffVar21", 0);
    double buffVar22 = readNumber("buffVar22", 0);
    double buffVar23 = readNumber("buffVar23", 0);
    int buffVar24 = readInt("buffVar24", 0);

    /// The chance to hit a unit; certain unless the row says otherwise.
    ChanceFormula hitRatePid = readEnumOr("hitRatePid", ChanceFormula::kByLevel);
    double hitVar1 = readNumber("hitVar1", 0);
    double hitVar2 = readNumber("hitVar2", 1);
    double hitVar3 = readNumber("hitVar3", 0);

    /// The chance that its debuffs land on a unit that it has hit; likewise.
    ChanceFormula buffRatePid = readEnumOr("buffRatePid", ChanceFormula::kByLevel);
    double buffRateVar1 = readNumber("buffRateVar1", 0);
    double buffRatear2 = readNumber("buffRatear2", 1);
    double buffRateVar3 = readNumber("buffRateVar3", 0);
};

struct BuffRow : Row {
    using Row::Row;
    std::string name = readText("name");
    int location = readInt("location", 0);  // above 0: its icon stands at the unit's height, else at its feet
};

struct HaloRow : BattleRow {
    using BattleRow::BattleRow;
    std::string name = readText("name");
    int rangeType = readInt("rangeType", 0);  // above 0: its members are whoever is within `range` at each update
    double range = readNumber("range", 0);    // from the caster in all four directions
    int effect = readInt("effect", 0);        // above 0: the caster shows the animation named after the skill
    Offset startOffset = readOffset("startOffset");   // of that animation
    bool needMirror = readFlag("needMirror", false);  // whether it turns with the caster
};

/// The measures and the basic attack of a model.
struct HeightRow : BattleRow {
    using BattleRow::BattleRow;
    double height = readNumber("height");  // where the health bar stands, in the model's own pixels
    AttackModel attModel = readEnumOr("attModel", AttackModel::kMelee);
    int effect = readInt("effect", 0);                      // the animation of the projectile or attack effect
    Offset coordinate = readOffset("coordinate", {0, 80});  // where a projectile starts
    std::vector<int> blowPoint = readInts("blowPoint");     // the attack effect's frames that strike
    int blowEffect = readInt("blowEffect", 0);              // the animation on a struck unit; 0 for none
    std::string atteffect = readText("atteffect", "");      // the attack's sound, "music/effect/<atteffect>.ogg"
    std::string deadeffect = readText("deadeffect", "");    // the death's sound
};

/// A member of a computer-run army, or a summoned unit. Its level comes from the army or the summoner.
struct MonsterRow : Row {
    using Row::Row;
    std::string name = readText("name");
    int figure = readInt("figure");                        // the model and the head picture
    int type = readInt("type");                            // a `GeneralType`
    int quality = readInt("quality", 1);                   // the frame of its head, 1 to 5
    int sort = readInt("sort", 0);                         // lower stands further in front
    int att_distance = readInt("att_distance");            // the reach of its basic attack
    double atkSpeed = readNumber("atkSpeed", 2);           // between two actions
    std::string cast = readText("cast", "0");              // the action order
    std::array<int, 4> skills = readNumbered<4>("skill");  // the first is the super skill; 0 for none
    std::string itemChest = readText("itemChest", "");     // its drop groups, joined by ";"

    /// Hit points, both attacks and both defences at level 1, and what each further level adds.
    double hp = readNumber("hp", 0);
    double hpGrow = readNumber("hpGrow", 0);
    double att = readNumber("att", 0);
    double attGrow = readNumber("attGrow", 0);
    double armor = readNumber("armor", 0);
    double armorGrow = readNumber("armorGrow", 0);
};

}  // namespace tables
