/*
 * Shows one equipment part at a time with its present level, its next level and the price of the
 * step. update redraws everything for a part, and both the part buttons and a successful reply
 * lead to it. The unseal button sends a request and stays locked until onUnseal answers, which
 * stores the new role and shows the same part again.
 */
#include "client/logic/smithy/unseal_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/net/dispatcher.h"
#include "client/sound.h"
#include "client/text/formats.h"
#include "client/text/strings.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "proto/smithy.pb.h"

namespace morvex {

using namespace engine;

namespace {

// Indexed by part - 1, so the order must match the part numbers and the buttons in Panel_parts.
constexpr struct {
    const char* spirit;
    const char* icon;
    const char* text;
} kParts[] = {{"刀锋之灵", "UI/icon_weapon.png", "武器"}, {"盔之灵", "UI/icon_hat.png", "帽子"},
              {"铠之灵", "UI/icon_cloth.png", "衣服"},    {"靴之灵", "UI/icon_shoes.png", "鞋子"},
              {"玉之灵", "UI/icon_jewelry.png", "首饰"},  {"宝物之灵", "UI/icon_treasure.png", "宝物"}};

// Marks the selection frame so that update can find and remove it later.
constexpr int kSelectionTag = 40;

}  // namespace

// The table holds the share as a fraction, so 0.07 reads as 7%. Level 0, or a level without a row,
// reads as 0%.
std::string UnsealPanel::describe(int part, int level) {
    const tables::EquipStrengthenRow* row = level > 0 ? findRow(cfg().equipStrengthen, level) : nullptr;
    const std::string share = row ? utils::numberText(row->addProperty * 100) : "0";
    return fmt::format("附加全部{}{}%的属性", kParts[part - 1].text, share);
}

UnsealPanel::UnsealPanel() : root_(addChild(loadLayout("GUI/unseal.ExportJson"))) {
    setContentSize(root_.contentSize());
    Node& strip = root_.find("Panel_parts");
    int part = 1;
    for (Node* child : strip.children()) {
        if (auto* button = dynamic_cast<Widget*>(child)) utils::onClick(*button, [this, part] { update(part); });
        // Counted for children that are not widgets too, because update finds the button by its
        // position among all children.
        ++part;
    }
    auto& unseal = root_.find<Button>("Button_unseal");
    anchors().Btn_Equip_Unlock = unseal;
    dispatcher().on(this, &UnsealPanel::onUnseal);
    update(1);
    game().finishGuideStep(GuideFinish::UnsealOpened);
}

// The part must lie within 1 to 6: it indexes kParts unchecked.
void UnsealPanel::update(int part) {
    part_ = part;
    Node& strip = root_.find("Panel_parts");
    // Cleared from every button, since part_ already holds the new choice and the old one is no
    // longer known.
    for (Node* child : strip.children()) child->removeChildByTag(kSelectionTag);
    Node& chosen = *strip.children().at(part - 1);
    auto frame = utils::getImage("UI/select_156.png");
    // The frame is drawn for a larger box: shrunk to a little more than its button, it leaves the parts above and
    // below uncovered.
    constexpr double kFrameMargin = 8;
    // A button 100 high and a frame 156 high give 108 / 156, a scale of about 0.69.
    frame->setScale((chosen.contentSize().height + kFrameMargin) / frame->contentSize().height);
    frame->setPosition(chosen.contentSize().center());
    chosen.addChild(std::move(frame), 5, kSelectionTag);

    const int level = game().role->unsealLevelOf(part);
    root_.find<Label>("Label_now_name").setText(fmt::format("{} +{}", kParts[part - 1].spirit, level));
    root_.find<ImageView>("Image_now_icon").setImage(kParts[part - 1].icon);
    root_.find<Label>("Label_now_desc").setText(describe(part, level));

    // At the top there is no next level to look up, so its panel gives way to the full label.
    const bool isTop = level >= kTopLevel;
    root_.find("Panel_next").setVisible(!isTop);
    root_.find("Label_full").setVisible(isTop);
    auto& money = root_.find<Label>("Label_money");
    auto& stones = root_.find<Label>("Label_stone");
    if (isTop) {
        money.setText("0");
        stones.setText("0");
    } else {
        const tables::EquipStrengthenRow* next = findRow(cfg().equipStrengthen, level + 1);
        root_.find<Label>("Label_next_name").setText(fmt::format("{} +{}", kParts[part - 1].spirit, level + 1));
        root_.find<ImageView>("Image_next_icon").setImage(kParts[part - 1].icon);
        root_.find<Label>("Label_next_desc").setText(describe(part, level + 1));
        money.setText(std::to_string(next ? next->money : 0));
        stones.setText(std::to_string(next ? next->num : 0));
    }

    auto& button = root_.find<Button>("Button_unseal");
    // A part may rise as far as the role's own level: at role level 10 a part at 9 is open and a
    // part at 10 is not.
    const bool open = game().role->level > level;
    button.setBright(open);
    button.setTouchEnabled(open);
    utils::onClick(button, [this, &button, part, open] {
        if (!open) return;
        game().finishGuideStep(GuideFinish::UnsealTapped);
        // The price is read back from the label, so that label must hold nothing but the number.
        const int cost = toNumber(root_.find<Label>("Label_money").text()).value_or(0);
        if (cost > game().role->copper) return tips("金币不足");
        // Blocks a second request while the first is unanswered.
        button.setTouchEnabled(false);
        protocol::UnsealRequest request;
        request.set_part(part);
        game().send(request);
    });
    button.setTouchEnabled(open);
}

void UnsealPanel::onUnseal(const Reply<protocol::UnsealResponse>& reply) {
    // Unlocked before the check so that a refusal does not leave the button dead; on success
    // update sets it again from the new level.
    root_.find<Button>("Button_unseal").setTouchEnabled(true);
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    update(part_);
    if (game().role->isSoundOpen) playEffect("music/effect/unseal.ogg");
}

}  // namespace morvex
