#include "rules/generals.h"

#include <algorithm>

namespace rules {

SkillStep skillStepOf(int slot, int baseLevel, int generalLevel) {
    constexpr int kLesserBook = 10021;
    constexpr int kGreaterBook = 10022;
    constexpr struct {
        int book, perLevel, capBelow;
    } kSlots[] = {{kLesserBook, 1, 0}, {kLesserBook, 2, 0}, {kGreaterBook, 2, 15}, {kGreaterBook, 5, 30}};
    const auto& row = kSlots[std::clamp(slot, 1, kSkillSlots) - 1];
    return {row.book, baseLevel * row.perLevel, generalLevel - row.capBelow};
}

}  // namespace rules
