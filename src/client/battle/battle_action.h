// What floats up over a unit: status texts and numbers. Its health bars move with the numbers.
#pragma once

#include "client/battle/battle_types.h"

namespace engine {
class Node;
}

namespace morvex {

/// A counter, a reflection, a splash and being rooted have no picture, but still take their turn.
enum class StatusText {
    Miss = 6,
    Counter = 7,
    Reflection = 8,
    Splash = 9,
    Critical = 10,
    LifeSteal = 13,
    Absorbed = 15,
    Rooted = 107,
    ImmuneToAttacks = 200,
    ImmuneToSkills = 201,
};

namespace BattleAction {

/// Shows the unit's queued texts, one every half second. A fight has one such run: a call for another unit takes it
/// over, and the first unit's texts wait for its next call.
void onRunTxt(BattleMember& unit);
/// Queues a text, and runs the queue.
void showStatus(BattleMember& unit, StatusText text);

/// Moves the unit's health bars by a whole amount, and floats it.
void onPointChange(BattleMember& unit, double amount, bool isCrit = false);
void onPowerGain(BattleMember& unit, double amount);
/// Moves the bars without a number.
void updateBars(BattleMember& unit, double amount);
/// Changes the maximum of the bars.
void lifeChange(BattleMember& unit, double delta);

enum class Digits { Healed, Hurt, Critical, Power };

/// A sign and the whole part of a number, in pictures. For 0 it is the sign alone.
std::unique_ptr<engine::Node> getNumPanel(double number, Digits digits);

}  // namespace BattleAction
}  // namespace morvex
