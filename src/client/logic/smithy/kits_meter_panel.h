// The smithy's kit-bag tab: four bags of six slots, their set bonuses, and the kits that fit the bag in view.
#pragma once

#include "client/logic/smithy/smithy_panel.h"
#include "client/net/reply.h"
#include "engine/ui/page_view.h"
#include "rules/smithy.h"

namespace protocol {
class KitsUnuseResponse;
class KitsUseResponse;
}  // namespace protocol

namespace morvex {

class KitsMeterPanel : public SmithyTab {
public:
    static constexpr int kBags = rules::kKitBags;

    /// A bonus's words: an attribute's name, or "技能一等级" for 1000 and on, then "+" and the value; empty for none.
    static std::string bonusText(int property, double value);
    /// The set level of a bag: the lowest level of its kits once all six slots are filled, else 0.
    static int setLevelOf(int bag);

    KitsMeterPanel();

    /// Lists the kits that fit a bag, 1 to 4.
    void initBag(int bag);
    int index() const { return index_; }

private:
    void initPageView();
    std::unique_ptr<engine::Widget> makePage(int bag);
    void addBonusLines(engine::Node& board, int bag);
    void updateArrows();
    template <class Body>
    void onChanged(const Reply<Body>& reply);

    engine::Widget& root_;
    engine::PageView& pages_;
    engine::ScrollView& list_;
    int index_ = 1;
};

}  // namespace morvex
