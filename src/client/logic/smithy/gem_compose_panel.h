// The smithy's kit composition tab: two kits of one level make one of the next, half the time, or more with blessing.
#pragma once

#include "client/logic/smithy/header_column.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/net/reply.h"
#include "engine/ui/label.h"
#include "tables/ids.h"

namespace protocol {
class BuyItemResponse;
class GemComposeResponse;
}  // namespace protocol

namespace morvex {

class GemComposePanel : public SmithyTab {
public:
    static constexpr int kBlessing = tables::kBlessingStone;

    /// Silver that making a kit of that level costs.
    static int costOf(int productLevel);
    /// Pairs of (material, product) for material level `level`, as the list rows show them.
    static std::vector<std::pair<int, int>> rowsOf(int level);

    GemComposePanel();

    /// Shows the composition of that product with the blessing slot empty.
    void update(int productId);
    int cfgID() const { return cfgID_; }
    int cfgBlessID() const { return cfgBlessID_; }

private:
    void fillList(int level, engine::ScrollView& list);
    void drawBlessingSlot();
    /// Draws the slot again when the lord's count of blessing items has changed since it was drawn, with the item
    /// kept in the composition while he still holds one.
    void followBag();
    void addBlessing();
    void compose();
    /// The last roll's outcome stays beside the button until the next roll or another product, so that a failure
    /// is not missed.
    void showOutcome(bool succeeded);
    void onCompose(const Reply<protocol::GemComposeResponse>& reply);
    void onBuyItem(const Reply<protocol::BuyItemResponse>& reply);

    engine::Widget& root_;
    HeaderColumn& headers_;
    engine::Weak<engine::Label> outcome_;
    int cfgID_ = 0;
    int cfgBlessID_ = 0;
    /// The count of blessing items that the slot shows.
    std::int64_t shownBlessings_ = 0;
};

}  // namespace morvex
