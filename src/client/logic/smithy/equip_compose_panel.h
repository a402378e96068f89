// The smithy's crafting tab: the craftable pieces of each part, a piece's recipe, and the recipes of its materials
// down a breadcrumb of four levels.
#pragma once

#include "client/logic/smithy/header_column.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/net/reply.h"
#include "client/widgets/dialog.h"

namespace protocol {
class EquipMakeResponse;
}

namespace morvex {

class EquipComposePanel : public SmithyTab {
public:
    static constexpr int kDepths = 4;

    /// What making the item costs in silver: a piece by its level, a prop by its price.
    static int costOf(int itemId);
    /// The craftable pieces of an equipment part, by id.
    static std::vector<int> piecesOf(int part);

    explicit EquipComposePanel(SmithyPanel& smithy);

    /// Shows the recipe of an item that has one.
    void update(int id);
    /// Puts the item at that depth of the breadcrumb, 1 to 4, and shows its recipe.
    void updateTop(int depth, int id);
    /// The ways to get a material that has no recipe.
    void openWay(int id);
    int cfgID() const { return cfgID_; }
    int topId() const { return topId_; }

private:
    void fillList(int part, engine::ScrollView& list);
    void showMaterial(engine::Node& box, int itemId, int needed);
    void onEquipMake(const Reply<protocol::EquipMakeResponse>& reply);

    SmithyPanel& parent_;
    engine::Widget& root_;
    HeaderColumn& headers_;
    engine::Node& recipe_;
    int cfgID_ = 0;
    int topId_ = 1;
    bool isTop_ = false;
    std::array<int, kDepths> path_{};
    engine::Weak<Dialog> dialog;
};

}  // namespace morvex
