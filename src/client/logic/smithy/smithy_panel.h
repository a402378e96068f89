// The smithy: a window of four tabs, unsealing, crafting, the kit bags and kit composition, one built at a time.
#pragma once

#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"

namespace morvex {

/// What the smithy asks of each of its tabs.
class SmithyTab : public engine::Widget {};

class SmithyPanel : public Screen {
public:
    enum class Tab { Unseal = 1, Compose = 2, KitBags = 3, KitCompose = 4 };

    /// The tab on show, read by other screens; empty while no smithy is open.
    static engine::Weak<SmithyTab> childPanel;

    SmithyPanel();

    void close() override;
    void selectTab(Tab tab);
    Tab current() const { return tabs_.current().value_or(Tab::Unseal); }

private:
    engine::Widget& root_;
    engine::Node& host_;
    TabPairs<Tab> tabs_;
};

}  // namespace morvex
