/*
 * Changes one attribute and reverses the change exactly, provided that undo gets the same value as
 * apply.
 */
#include "client/battle/attribute_change.h"

#include <algorithm>

namespace morvex {
namespace {

/// A factor of 0 could not be taken back.
constexpr double kSmallestFactor = 0.01;

}  // namespace

void AttributeChange::change(Attributes& attr, double value, bool backwards) const {
    if (!field) return;
    double& attribute = attr.*field;
    if (how == Plus || how == Minus) {
        attribute += (how == Minus) == backwards ? value : -value;
        return;
    }
    const double factor = std::max(how == TimesOneMinus ? 1 - value : 1 + value, kSmallestFactor);
    // OverOnePlus with 0.25 turns 100 into 100 / 1.25 = 80, and undo multiplies back to 100.
    attribute = (how == OverOnePlus) == backwards ? attribute * factor : attribute / factor;
}

}  // namespace morvex
