/*
 * Shows one piece of equipment and slides a second panel out beside it, holding either a recipe
 * view or a ways panel. `updateInfo` redraws the dialog for a piece and binds the side button to
 * `openAttr`, which toggles the side panel and has `makeAttrPanel` build it when none fits.
 * `attrConfig_` tells which piece that panel was made for, `isAttr_` whether it is out. A reply to
 * a make request replaces the role data first and then refreshes the recipe, the count and the bag
 * tab.
 */
#include "client/logic/atlas/atlas_equip_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/atlas/atlas_way_panel.h"
#include "client/logic/atlas/recipe_view.h"
#include "client/logic/atlas/side_panel.h"
#include "client/logic/bag/bag.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

constexpr SideShift kShift{190, 380};
constexpr double kLinePitch = 30;
constexpr int kLineFont = 22;

/// The texts that `updateInfo` draws, so that the next call can take them away.
constexpr int kInfoTag = 40;

// Only a value above zero gets a plus here; for the rest the text is left to `getAttrVlue`. A
// property with no row in the attribute table gives an empty name.
std::string bonusLine(const tables::Bonus& bonus) {
    const tables::AttributeRow* attribute = findRow(cfg().attribute, bonus.property);
    const std::string sign = bonus.var > 0 ? "  +" : "  ";
    return (attribute ? attribute->name : "") + sign + utils::getAttrVlue(bonus.var);
}

}  // namespace

AtlasEquipPanel::AtlasEquipPanel(int equipCfgId, std::function<void()> closeParent)
    : AtlasEquipView(loadLayout("GUI/atlas_info.ExportJson"),
                     DialogOptions{.order = ORDER_LOGIC_LAYER,
                                   .openAction = DialogOpenAction::EaseInAction,
                                   .closeAction = DialogCloseAction::EaseInAction}),
      closeParent_(std::move(closeParent)) {
    setName("AtlasEquipPanel");
    game().viewName = "AtlasEquipPanel";
    // The side panel is the root's child below it, so that it slides out from behind the dialog.
    root.setZOrder(1);
    updateInfo(equipCfgId);
    // `un` names only the reply type, so it has to run before `on`; after it, it would take this
    // panel's own handler too.
    dispatcher().un<protocol::EquipMakeResponse>();
    dispatcher().on(this, &AtlasEquipPanel::onNetCallback);
}

void AtlasEquipPanel::onClosed() {
    // It hands the guide back to the generals screen.
    game().finishGuideStep(GuideFinish::AtlasDialogClosed);
    game().viewName = "GeneralPanel";
}

// Can run again for another piece on the same dialog, so it first clears what the last call drew.
// Two containers are emptied whole; the texts placed straight on the root, the count and the
// required level, are found by their tag. An unknown id gives an empty name, no bonus lines and
// level 0.
void AtlasEquipPanel::updateInfo(int equipCfgId) {
    root.find("Image_head").removeAllChildren();
    root.find("Panel_desc").removeAllChildren();
    while (root.childByTag(kInfoTag)) root.removeChildByTag(kInfoTag);
    mainConfig = equipCfgId;

    const tables::EquipRow* row = findRow(cfg().equip, equipCfgId);
    root.find<Label>("Label_name").setText(row ? row->name : "");
    utils::addCentered(root.find("Image_head"), box::getItemIcon(equipCfgId));

    auto& level = root.find<Label>("Label_level");
    level.setText("拥有      件");
    level.setTextColor(color::brown);
    // The count is drawn into the run of spaces in the label's text. The measured prefix ends
    // three spaces in, halfway through the six, so the two strings must change together.
    const Vec2 gap = level.position() + Vec2{utils::getlabelWidth("拥有   ", level.style().fontSize), 0};
    countTxt = addAt(root, utils::getOutlinedText("", level.style().fontSize, color::yellow), gap);
    countTxt->setTag(kInfoTag);
    // Needs both `mainConfig` and `countTxt` from above: the text is created empty and filled
    // here.
    showCount();

    Node& desc = root.find("Panel_desc");
    for (std::size_t i = 0; row && i < row->bonuses.size(); ++i) {
        if (row->bonuses[i].property <= 0) continue;
        // The line goes by the slot's index, so a skipped slot leaves its line blank: with slots 0
        // and 2 filled, the texts stand 30 and 90 below the top.
        const double y = desc.contentSize().height - kLinePitch * (i + 1);
        addAt(desc, utils::getOutlinedText(bonusLine(row->bonuses[i]), kLineFont), {20, y}, anchor::kLeft);
    }
    root.find("Button_1").setVisible(false);
    Label& require =
        addAt(root, utils::getOutlinedText("需求等级：" + std::to_string(row ? row->useLevel : 0), 22, color::green),
              level.position() - Vec2{0, 44}, anchor::kLeft);
    require.setTag(kInfoTag);

    auto& sideButton = root.find<Button>("Button_2");
    // The same lookup decides in `makeAttrPanel` which panel is built, so title and content agree.
    sideButton.setTitle(cfg().getEquipMake(equipCfgId) ? "合成公式" : "获得途径");
    utils::onClick(sideButton, [this, equipCfgId] { openAttr(equipCfgId); });
    // A panel that is in and belongs to another piece is dropped now; one that is out stays until
    // it is toggled.
    if (!isAttr_ && attrConfig_ != equipCfgId) dropAttrPanel();
}

void AtlasEquipPanel::showCount() {
    if (countTxt) countTxt->setText(std::to_string(bag::getItemCount(mainConfig)));
}

// When the panel is out, the call slides it in whatever id it is given; otherwise it opens it for
// that piece.
void AtlasEquipPanel::openAttr(int equipCfgId) {
    if (isAttr_) {
        isAttr_ = false;
        // `dropAttrPanel` leaves `isAttr_` alone, so the panel may be gone while the flag is still
        // set. Clearing the flag is then enough.
        if (!_attrPanel) return;
        return slideSidePanel(root, *_attrPanel, kShift, false, [this] {
            if (_wayPanel) _wayPanel->removeFromParent();
        });
    }
    if (!_attrPanel || attrConfig_ != equipCfgId) makeAttrPanel(equipCfgId);
    if (recipe_) {
        // Applies to a kept view as well as a new one, so each opening starts again from the piece
        // itself.
        recipe_->topId = 1;
        recipe_->updateTop(1, equipCfgId);
    }
    isAttr_ = true;
    slideSidePanel(root, *_attrPanel, kShift, true);
}

void AtlasEquipPanel::makeAttrPanel(int equipCfgId) {
    // Has to come before the assignment below, because it sets `attrConfig_` back to 0.
    dropAttrPanel();
    attrConfig_ = equipCfgId;
    std::unique_ptr<Widget> panel;
    if (cfg().getEquipMake(equipCfgId)) {
        auto recipe = std::make_unique<RecipeView>([this](int itemId) { openWay(itemId); });
        // The weak reference is taken before the move empties `recipe`. For a piece without a
        // recipe `recipe_` stays empty, which the other methods test for.
        recipe_ = *recipe;
        panel = std::move(recipe);
    } else {
        panel = std::make_unique<AtlasWayPanel>(equipCfgId, [this] { closeWithParent(); });
    }
    _attrPanel = addAt(root, std::move(panel), root.contentRect().center());
    _attrPanel->setZOrder(-1);
    _attrPanel->setVisible(false);
}

void AtlasEquipPanel::dropAttrPanel() {
    if (_attrPanel) _attrPanel->removeFromParent();
    _attrPanel.reset();
    recipe_.reset();
    attrConfig_ = 0;
}

// Keeps at most one ways panel over the recipe: an earlier one is removed before the next is
// added.
void AtlasEquipPanel::openWay(int itemId) {
    if (_wayPanel) _wayPanel->removeFromParent();
    if (!recipe_) return;
    _wayPanel = addAt(*recipe_, std::make_unique<AtlasWayPanel>(itemId, [this] { closeWithParent(); }),
                      recipe_->contentRect().center());
    _wayPanel->setZOrder(10);
}

void AtlasEquipPanel::closeWithParent() {
    // Called before `close()`, while the dialog that stores the function is still open. An empty
    // function is skipped.
    if (closeParent_) closeParent_();
    close();
}

void AtlasEquipPanel::onNetCallback(const Reply<protocol::EquipMakeResponse>& reply) {
    // On an error nothing but the message changes; role data and dialog stay as they were.
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    if (recipe_) recipe_->redrawMade();
    showCount();
    screens::refreshGeneralBagTab();
    playEffect("music/effect/get.ogg");
}

namespace screens {

Weak<AtlasEquipView> openAtlasEquipPanel(int equipCfgId, std::function<void()> closeParent) {
    // An id without a table row opens nothing and returns an empty reference, so callers must test
    // the result.
    if (!findRow(cfg().equip, equipCfgId)) return {};
    return show<AtlasEquipPanel>(equipCfgId, std::move(closeParent));
}

}  // namespace screens
}  // namespace morvex
