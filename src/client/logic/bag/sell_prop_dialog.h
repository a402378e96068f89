// The dialog that sells some or all of one bag entry for silver.
#pragma once

#include "client/model/records.h"
#include "client/widgets/dialog.h"
#include "engine/core/scheduler.h"

namespace tables {
struct ItemRow;
}

namespace morvex {

/// The reply goes to whoever opened it: the dialog is gone by then.
class SellPropDialog : public Dialog {
public:
    /// The entry must have a row of its kind.
    SellPropDialog(const Item& item, const tables::ItemRow& row);

private:
    void showCount();
    void change(int step);
    void hold(engine::Widget& button, int step, double seconds);
    void sell();

    Item item_;
    const tables::ItemRow& row_;
    std::int64_t count_ = 1;
    engine::Timer repeat_;
};

}  // namespace morvex
