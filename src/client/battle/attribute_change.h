// A change of one attribute that a buff or a halo makes, and takes back when it ends.
#pragma once

#include "client/model/attributes.h"

namespace morvex {

struct AttributeChange {
    enum How { Plus, Minus, TimesOnePlus, TimesOneMinus, OverOnePlus };

    void apply(Attributes& attr, double value) const { change(attr, value, false); }
    void undo(Attributes& attr, double value) const { change(attr, value, true); }

    /// Without one, nothing changes.
    double Attributes::*field = nullptr;
    How how = Plus;

private:
    void change(Attributes& attr, double value, bool backwards) const;
};

}  // namespace morvex
