// The named numbers of fights.
#pragma once

namespace morvex::BattleConfig {

/// Decides which result message a fight sends and which rewards its card shows. There is no kind 5.
enum Kind : int {
    RECRUIT = 1,
    UNIQUE = 2,
    SOLUTION = 3,
    CAMP = 4,
    SINGEL_COUNTRY = 6,
    GANG_COUNTRY = 7,
    GANG_ROB = 8,
    ARENA_RANK = 9,
    ARENA_TEN = 10,
    ARENA_CHALLENGE = 11,
    EVENT_BULLY = 12,
    EVENT_GUARD = 13,
    EVENT_BOSS = 14,
};

/// Against another lord nobody is steered. Against monsters the player casts his own units' super skills.
enum Type { BATTLE_TYPE_PVP = 1, BATTLE_TYPE_PVE = 2 };

/// The attackers are the player's, and come from the left.
enum Side { SIDE_ATTACK = 1, SIDE_DEFEND = 2 };

enum BuffKind { BE_BUFF = 1, DE_BUFF = 2 };

enum Aim { TARGET_ENEMY = 1, TARGET_FRIEND = 2 };

enum Phase { SCENE_TALK = 1, SCENE_WALK = 2, SCENE_FIGHT = 3, SCENE_FINISH = 4 };

enum Direction { DIRECT_HORIZONTAL = 1, DIRECT_VERTICAL = 2 };

enum FigureSize { FIGURE_SIZE_SMALL = 1, FIGURE_SIZE_NORMAL = 2, FIGURE_SIZE_BIG = 3 };

/// The scale of a unit's node. What hangs on a unit is scaled by the inverse to keep its size.
inline constexpr double MODEL_SCALE_COEF = 0.5;

/// One grid cell, in pixels.
inline constexpr double MAP_GRID_WIDTH = 16;
inline constexpr double MAP_GRID_HEIGHT = 16;

/// No knock-back, charge or jump takes a unit beyond these. Walking may.
inline constexpr double SCENE_WIDTH_MIN = 96;
inline constexpr double SCENE_WIDTH_MAX = 1184;

/// The tag of the ward's animation on a model.
inline constexpr int EFFECT_INDEX_QICAI = 20012;

constexpr Side opposite(Side side) {
    return side == SIDE_ATTACK ? SIDE_DEFEND : SIDE_ATTACK;
}

}  // namespace morvex::BattleConfig
