// What a general's skills ask: the level at which each slot opens, and the books that raise it.
#pragma once

namespace rules {

constexpr int kSkillSlots = 4;

/// The general level at which a skill slot (1 to 4) opens.
constexpr int skillSlotLevel(int slot) {
    return (slot - 1) * 15;
}

/// The books that raise a skill slot (1 to 4) from a base level, and the highest base level that a general of that
/// level may give it.
struct SkillStep {
    int book = 0;
    int books = 0;
    int cap = 0;
};
SkillStep skillStepOf(int slot, int baseLevel, int generalLevel);

}  // namespace rules
