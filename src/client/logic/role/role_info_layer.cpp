/*
 * Shows the lord's profile and opens dialogs from it for settings, gift codes and a new portrait.
 * The dialogs send requests and do not change the role themselves; a successful reply carries new
 * role data, which onNetCallback stores before it fills the profile again. The settings dialog is
 * remembered weakly, so that a reply can bring its switch marks in line with the role for as long
 * as it exists.
 */
#include "client/logic/role/role_info_layer.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_field.h"
#include "proto/role_info.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr DialogOptions kDialogActions{.openAction = DialogOpenAction::EaseInAction,
                                       .closeAction = DialogCloseAction::EaseInAction};
constexpr int kFiguresARow = 4;

// Names just the switch, 1 for music and 2 for sound, not the state wanted; the result comes back
// with the role data in the reply.
void sendSwitch(int type) {
    protocol::RoleChangeSoundRequest request;
    request.set_type(type);
    game().send(request);
}

}  // namespace

int RoleInfoLayer::generalLevelCap(int level) {
    // If the free level were 30, a lord of level 12 would give 30 and one of level 45 would give
    // 45.
    return std::max(level, tables::kFreeGeneralLevel);
}

std::string RoleInfoLayer::expText(int level, std::int64_t exp) {
    // This check must come first: below it the row of the next level is looked up, so level 9
    // reads the experience of row 10.
    if (level >= tables::kTopLevel) return "已满级";
    return fmt::format("{}/{}", exp, cfg().exp.at(level + 1).playerExp);
}

RoleInfoLayer::RoleInfoLayer() : Screen("RoleInfoLayer"), root_(addPanel("GUI/role_info.ExportJson")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    loadRoleInfo();
    utils::onClick(root_.find<Widget>("Button_29"), [this] { openFigurePicker(); });
    const auto logged = [this](const auto& reply) {
        cclog("error_code %s", reply.errorCode());
        // There is no early return on an error, because drawSwitches must also run after a refusal
        // to undo the mark that the tap has flipped.
        if (!reply) ShowError(reply.errorCode());
        if (reply) onNetCallback(reply->roledata());
        drawSwitches();
    };
    dispatcher().on<protocol::RoleChangeFigureResponse>(*this, logged);
    dispatcher().on<protocol::RoleChangeSoundResponse>(*this, logged);
    dispatcher().on(this, &RoleInfoLayer::onGiftCodeCallback);
}

void RoleInfoLayer::onGiftCodeCallback(const Reply<protocol::GiftCodeExchangeResponse>& reply) {
    cclog("error_code %s", reply.errorCode());
    if (!reply) return ShowError(reply.errorCode());
    tips("激活码使用成功");
    onNetCallback(reply->roledata());
}

void RoleInfoLayer::refresh() {
    loadRoleInfo();
}

void RoleInfoLayer::loadRoleInfo() {
    const Role& lord = *game().role;
    Node& head = root_.find("Image_head");
    // This runs again after a successful reply, so the old portrait has to go or the portraits
    // would pile up.
    head.removeAllChildren();
    const std::string portrait = fmt::format("figure/head/{}.png", lord.figure);
    utils::addCentered(head, std::make_unique<Button>(portrait, portrait, portrait));
    root_.find<Label>("Label_passport").setText(game().shortPassport);
    root_.find<Label>("Label_name").setText(lord.name);
    root_.find<Label>("Label_level").setText(std::to_string(lord.level));
    root_.find<Label>("Label_level_max").setText(std::to_string(generalLevelCap(lord.level)));
    root_.find<LoadingBar>("ProgressBar_15").setPercent(utils::getExpPrencent(lord));
    root_.find<Label>("Label_exp").setText(expText(lord.level, lord.exp));
    utils::onClick(root_.find<Widget>("Button_set"), [this] { openSettings(); });
}

void RoleInfoLayer::onNetCallback(const protocol::RoleData& roleData) {
    game().takeRole(roleData);
    loadRoleInfo();
}

void RoleInfoLayer::openSettings() {
    Dialog& dialog = show(Dialog::createByJson("GUI/set_up.ExportJson", kDialogActions));
    settings_ = dialog;
    utils::onClick(dialog.root.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
    const auto bindSwitch = [&dialog](const char* name, int type, bool Role::*isOpen) {
        auto& button = dialog.root.find<Widget>(name);
        utils::onClick(button, [&button, type, isOpen] {
            // Shows the expected state ahead of the reply without touching the role. A second tap
            // before the reply sets the same mark again, since it is still read from the unchanged
            // role. The mark must be the button's first child.
            button.children().front()->setVisible(!(*game().role.*isOpen));
            sendSwitch(type);
        });
    };
    bindSwitch("Button_music", 1, &Role::isMusicOpen);
    bindSwitch("Button_sound", 2, &Role::isSoundOpen);
    utils::onClick(dialog.root.find<Widget>("Button_rechange"), [this] { openGiftCode(); });
    drawSwitches();
}

/// The marks show what the lord has, so a refused or doubled tap is put right by the next reply.
void RoleInfoLayer::drawSwitches() {
    // The handler of portrait replies also calls this, when the settings need not be open.
    if (!settings_) return;
    const Role& lord = *game().role;
    settings_->root.find("Button_music").children().front()->setVisible(lord.isMusicOpen);
    settings_->root.find("Button_sound").children().front()->setVisible(lord.isSoundOpen);
}

void RoleInfoLayer::openGiftCode() {
    Dialog& dialog = show(Dialog::createByJson("GUI/cdkey.ExportJson", kDialogActions));
    utils::onClick(dialog.root.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
    auto& field = dialog.root.find<TextField>("cdkey");
    utils::onClick(dialog.root.find<Widget>("Button_rechange"), [&field] {
        if (field.text().empty()) return tips("请输入激活码");
        protocol::GiftCodeExchangeRequest request;
        request.set_type(1);
        request.set_code(field.text());
        game().send(request);
    });
}

void RoleInfoLayer::openFigurePicker() {
    Dialog& dialog = show(Dialog::createByJson("GUI/role_change_figure.ExportJson", kDialogActions));
    utils::onClick(dialog.root.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
    Node& panel = dialog.root.find("Panel_figures");
    // Four columns 140 apart span 420 between the outer centres, so the first lies 1.5 steps left
    // of the middle. Twelve figures make three rows, at +130, 0 and -130; index 6 is column 2 of
    // row 1, 70 to the right of the middle.
    const Vec2 first{panel.contentSize().width / 2 - 1.5 * 140, panel.contentSize().height / 2 + 130};
    for (size_t i = 0; i < kFigures.size(); ++i) {
        const Vec2 place =
            first + Vec2{140.0 * static_cast<double>(i % kFiguresARow), -130.0 * static_cast<double>(i / kFiguresARow)};
        auto& frame = utils::addAt(panel, utils::getImage("UI/box_120Yellow.png"), place);
        auto& portrait = utils::addCentered(frame, utils::getImage(fmt::format("figure/head/{}.png", kFigures[i])));
        portrait.setName(fmt::format("Figure_{}", kFigures[i]));
        // The dialog closes at once, but the portrait in the profile changes when the reply
        // arrives.
        utils::onClick(portrait, [&dialog, figure = kFigures[i]] {
            dialog.close();
            protocol::RoleChangeFigureRequest request;
            request.set_figure(figure);
            game().send(request);
        });
    }
}

void screens::openRoleInfoLayer() {
    show<RoleInfoLayer>();
}

}  // namespace morvex
