/*
 * Shows one machine from its table row, with a button that leaves for the material panel and
 * another that slides its attributes out. It asks the server for nothing: the constructor draws
 * the dialog once, and the side panel is filled on its first opening and kept. The attributes
 * button holds the row by reference, so the row must outlive the dialog.
 */
#include "client/logic/atlas/atlas_material_panel.h"

#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/atlas/atlas_panel.h"
#include "client/logic/atlas/side_panel.h"
#include "client/logic/tips/tips.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

constexpr SideShift kShift{160, 360};
constexpr Size kTextBox{290, 75};

}  // namespace

AtlasMaterialPanel::AtlasMaterialPanel(const tables::MaterialRow& row, AtlasPanel& book)
    : Dialog(loadLayout("GUI/atlas_info.ExportJson"), {.order = ORDER_LOGIC_LAYER,
                                                       .openAction = DialogOpenAction::EaseInAction,
                                                       .closeAction = DialogCloseAction::EaseInAction}),
      parent(book) {
    setName("AtlasMaterialPanel");
    game().viewName = "AtlasMaterialPanel";
    updateInfo(row);
}

void AtlasMaterialPanel::updateInfo(const tables::MaterialRow& row) {
    root.find<Label>("Label_name").setText(row.name);
    root.find<Label>("Label_level").setText("LV " + std::to_string(row.level));
    utils::addCentered(root.find("Image_head"), box::getMaterialIcon(row.id, false, true));

    Node& desc = root.find("Panel_desc");
    const double top = desc.contentSize().height - 16;
    // Empty when no armory level is tied to the machine; the text then leaves out its opening part
    // about the level.
    const std::optional<int> unlock = cfg().getArmoryByMaterial(row.id);
    const std::string where =
        unlock ? fmt::format("军械库LV{}开启，可在军械库中制造、提升品质", *unlock) : "可在军械库中制造、提升品质";
    // Both places are fixed by the box height, not by the length of the first text. In a panel 200
    // high the description starts at 184 and the second text at 184 - 75 - 8 = 101.
    for (const auto& [text, y] : {std::pair{row.description, top}, std::pair{where, top - kTextBox.height - 8}}) {
        Label& label = addAt(desc, utils::getOutlinedText(text, 22, color::brown), {24, y}, anchor::kTopLeft);
        label.setContentSize(kTextBox);
    }
    auto& action = root.find<Button>("Button_1");
    action.setTitle("前往");
    utils::onClick(action, [this] {
        // The book may already be gone, hence the test. It closes before the dialog, because
        // `parent` is a member and must be read first.
        if (parent) parent->close();
        close();
        screens::openMaterialPanel();
    });
    auto& attributes = root.find<Button>("Button_2");
    attributes.setTitle("器械属性");
    utils::onClick(attributes, [this, &row] { openAttr(row); });
}

// Toggles the side panel: out if it is in, in if it is out.
void AtlasMaterialPanel::openAttr(const tables::MaterialRow& row) {
    if (isAttr) {
        isAttr = false;
        return slideSidePanel(root, *_attrPanel, kShift, false);
    }
    // Built only once, as the row does not change while the dialog is open.
    if (!_attrPanel) {
        Widget& panel = addAt(root, loadLayout("GUI/atlas_material.ExportJson"), root.contentRect().center());
        panel.setName("Panel_attributes");
        panel.setZOrder(-1);
        fillAttr(panel, row);
        _attrPanel = panel;
    }
    isAttr = true;
    slideSidePanel(root, *_attrPanel, kShift, true);
}

void AtlasMaterialPanel::fillAttr(Widget& panel, const tables::MaterialRow& row) {
    panel.find<Label>("Label_hp").setText(utils::numberText(row.hp));
    panel.find<Label>("Label_att").setText(utils::numberText(row.att));
    panel.find<Label>("Label_armor").setText(utils::numberText(row.armor));
    for (size_t slot = 0; slot < row.skill.size(); ++slot) {
        Node* frame = panel.tryFind<Node>(fmt::format("Image_skill{}", slot + 1));
        // The layout may have fewer frames than the row has skills. The first missing frame ends
        // the loop, so later skills are not shown.
        if (!frame) break;
        Widget& icon = utils::addCentered(*frame, box::getSkillIcon(row.skill[slot]));
        icon.setScale(frame->contentSize().width / icon.contentSize().width);
        // The card lasts as long as the finger holds the icon. `skillCard_` is weak, so a release
        // after the card has gone does nothing, and a short tap is given an empty handler.
        utils::onLongClick(icon, {.onHold = [this, skill = row.skill[slot]] { skillCard_ = Tips::createSkill(skill); },
                                  .onRelease =
                                      [this] {
                                          if (skillCard_) skillCard_->close();
                                      },
                                  .onTap = [] {}});
    }
}

}  // namespace morvex
