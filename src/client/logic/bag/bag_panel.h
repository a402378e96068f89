// The lord's props in four tabs, with a pane for the chosen one: sell it, open a gift pack, feed pills, see its
// recipe or the ways to get it.
#pragma once

#include <array>
#include <deque>
#include <optional>

#include "client/model/records.h"
#include "client/net/reply.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "engine/ui/scroll_view.h"

namespace protocol {
class EquipMakeResponse;
class ItemUseRequest;
class ItemUseResponse;
class SellEquipResponse;
class SellGemResponse;
class SellPropResponse;
}  // namespace protocol

namespace tables {
struct PropRow;
}

namespace morvex {

class PropUsePanel;
class RecipeView;

class BagPanel : public Screen {
public:
    enum Tab { kAll = 1, kConsumables = 2, kScrolls = 3, kSouls = 4 };

    BagPanel();

    /// Rebuilds the lists from the lord; the chosen entry stays chosen while the lord still has it.
    void refreshItem();
    Tab tab() const { return tabs_.current().value_or(kAll); }
    /// The current tab's entries as the grid shows them.
    const std::vector<Item>& shownItems() const { return lists_[tab() - 1]; }

    /// The tab that holds a prop of that kind beside the first.
    static Tab tabOf(const tables::PropRow& prop);

    /// Sends the pill dialog's "ItemUse". Gift packs and pills share the message, and the server answers in the order
    /// asked, so the bag keeps who asked and hands each reply to the one whose request it answers.
    void sendPills(const protocol::ItemUseRequest& request, PropUsePanel& pills);

private:
    void initItem();
    void selectTab(Tab tab);
    void createRight();
    void drawVisibleRows();
    void drawRow(int row);
    void createLeft();
    const Item* selectedItem() const;
    void createUsePropDialog(const Item& item, const tables::PropRow& prop);
    void openCompose(const tables::PropRow& prop);
    void openWay(const tables::PropRow& prop);
    void leaveThrough(const engine::Weak<Dialog>& dialog);

    void send(const protocol::ItemUseRequest& request, engine::Weak<PropUsePanel> pills);
    void onItemUse(const Reply<protocol::ItemUseResponse>& reply);
    void onGiftUseCallback(const Reply<protocol::ItemUseResponse>& reply);
    template <class Body>
    void onNetCallback(const Reply<Body>& reply);
    void onMakeCallback(const Reply<protocol::EquipMakeResponse>& reply);

    engine::Widget& root_;
    TabPairs<Tab> tabs_;
    std::array<std::vector<Item>, 4> lists_;
    /// The instance id of the chosen entry; 0 for none.
    std::int64_t selectedId_ = 0;
    engine::Weak<engine::Node> pane_;
    engine::Weak<engine::ScrollView> grid_;
    std::vector<bool> rowsDrawn_;
    /// The compose or the ways dialog, and the tree in the first.
    engine::Weak<Dialog> dialog_;
    engine::Weak<RecipeView> tree_;
    engine::Weak<engine::Widget> treeWays_;
    /// Who asked each "ItemUse" not yet answered, oldest first: a gift pack (no dialog) or the pill dialog.
    struct ItemUse {
        bool isGift = true;
        engine::Weak<PropUsePanel> pills;
    };
    std::deque<ItemUse> itemUses_;
    bool itemUseHandler_ = false;
};

}  // namespace morvex
