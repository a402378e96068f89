// What each buff does to its target.
#pragma once

#include "client/battle/attribute_change.h"
#include "client/battle/battle_buff.h"

namespace morvex {

enum class BuffIcon { Animation, FacingAnimation, Picture, InPlaceOfModel, None };

struct BuffRule {
    using Step = void (*)(BattleBuff&);

    /// By the buff's value, for as long as it lasts.
    AttributeChange change;
    /// Whether it breaks off what the target is doing.
    bool interrupts = false;
    Step onStart = nullptr;
    Step onEnd = nullptr;
    /// Each time counts as a use.
    Step onPeriod = nullptr;
    BuffIcon icon = BuffIcon::Animation;
};

/// An unknown id does nothing.
const BuffRule& buffRule(int id);

}  // namespace morvex
