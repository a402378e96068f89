// The collection book's dialog of one piece of equipment: what it gives, how many the lord holds, and beside it the
// piece's crafting tree or the ways to get it.
#pragma once

#include <functional>

#include "client/net/reply.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "engine/ui/label.h"

namespace protocol {
class EquipMakeResponse;
}

namespace morvex {

class RecipeView;

class AtlasEquipPanel : public AtlasEquipView {
public:
    /// `closeParent` closes the screen that opened it, for a way taken from its side panel.
    AtlasEquipPanel(int equipCfgId, std::function<void()> closeParent);

    bool isAttr() const override { return isAttr_; }
    void openAttr(int equipCfgId) override;
    void dropAttrPanel() override;
    void updateInfo(int equipCfgId) override;

protected:
    void onClosed() override;

private:
    void makeAttrPanel(int equipCfgId);
    void openWay(int itemId);
    /// For a way taken from the side panel, which leads away from both.
    void closeWithParent();
    void showCount();
    void onNetCallback(const Reply<protocol::EquipMakeResponse>& reply);

    std::function<void()> closeParent_;
    /// The piece shown, and the piece for which the side panel was made.
    int mainConfig = 0;
    int attrConfig_ = 0;
    bool isAttr_ = false;
    engine::Weak<engine::Widget> _attrPanel;
    engine::Weak<RecipeView> recipe_;
    /// A ways panel laid over the recipe view.
    engine::Weak<engine::Widget> _wayPanel;
    engine::Weak<engine::Label> countTxt;
};

}  // namespace morvex
