/*
 * Shows a panel of test buttons over a dark backdrop, with a two-minute countdown. The shop and
 * item dialogs send grant requests and close without waiting for an answer. The replies come to
 * the layer itself through the handlers that the constructor registers, and these rebuild the role
 * before they refresh the HUD. `close` stops the countdown before the layer goes.
 */
#include "client/main/func_layer.h"

#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/scene/action.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text_field.h"
#include "proto/developer.pb.h"
#include "tables/lists.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kRise = 10;

std::unique_ptr<Button> panelButton(const std::string& title, std::function<void()> onTap) {
    auto button = utils::getButtonWidget({.normalImage = "UI/btn_universal2.png", .text = {title, 28, kWhite}});
    button->setName(title);
    utils::onClick(*button, std::move(onTap));
    return button;
}

std::unique_ptr<Layout> board(Size size) {
    auto panel = utils::getLayoutWidget(size, "UI/bg_general.png");
    panel->setTouchEnabled(true);
    return panel;
}

// The setter is chosen at compile time: a request that has `set_cfggeneralid` gets the id there,
// and any other must offer `set_itemcfgid` or the code does not compile.
template <class Request>
void sendWithId(int id) {
    Request request;
    if constexpr (requires { request.set_cfggeneralid(id); }) {
        request.set_cfggeneralid(id);
    } else {
        request.set_itemcfgid(id);
    }
    game().send(request);
}

}  // namespace

// Numbers up to 1000 and text that is no number give `None`. Thus "1001" is a general, "10001" a
// prop, "20001" an equip and "30001" a gem, while "40001" gives nothing.
FuncLayer::Grant FuncLayer::grantOf(const std::string& typed) {
    const std::optional<int> number = tables::parseInt(typed);
    if (!number || *number <= 1000) return Grant::None;
    // Must come before the leading digit is looked at: "2001" is a general, although it starts
    // with the digit of an equip.
    if (typed.size() == 4) return Grant::General;
    switch (typed.front()) {
        case '1': return Grant::Prop;
        case '2': return Grant::Equip;
        case '3': return Grant::Gem;
        default: return Grant::None;
    }
}

FuncLayer::FuncLayer() : Screen("FuncLayer") {
    utils::addBackdrop(*this, "UI/bg_black.png").setOpacity(0.6);
    addCountdown();
    const std::vector<std::pair<std::string, std::function<void()>>> buttons = {
        {"商店", [this] { shop(); }},
        {"军械库", screens::openMaterialPanel},
        {"攻城掠地", [] { scene().enterGangWorldScene(); }},
        {"帮会", [this] { gangDialog(); }},
        {"弹框测试", [this] { dialogTest(); }},
        {"骨骼测试", [this] { armatureTest(); }},
        {"gaf测试", [this] { gafTest(); }},
        {"退出", [this] { close(); }},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Four buttons to a row, filled from the left. Index 5 is column 1 of row 1, so it lands
        // at (540, 310); the row relies on the integer division being done before the cast.
        const Vec2 place{340 + 200.0 * static_cast<double>(i % 4), 420 - 110.0 * static_cast<double>(i / 4)};
        utils::addAt(*this, panelButton(buttons[i].first, buttons[i].second), place);
    }
    registCallback();
}

void FuncLayer::addCountdown() {
    auto& label = utils::addAt(*this, utils::getOutlinedText(utils::getLenQueTime(secondsLeft_), 30), {640, 600});
    label.setName("Label_countdown");
    earnSchedule = label.schedule(1, [this, &label] {
        // Zero is shown for one full tick: the 120th tick writes it, and the next one cancels the
        // timer and hides the label. Returning here keeps the count from going below zero.
        if (secondsLeft_ == 0) {
            earnSchedule.cancel();
            label.setVisible(false);
            return;
        }
        --secondsLeft_;
        label.setText(utils::getLenQueTime(secondsLeft_));
    });
}

void FuncLayer::shop() {
    auto panel = board({900, 200});
    // Taken before `panel` is moved into the dialog, because the pointer is empty afterwards. The
    // buttons can be added only once the dialog exists, since their handlers refer to it.
    Layout& content = *panel;
    Dialog& dialog = show(Dialog::createByNode(std::move(panel), {.mask = kClearMask}));
    // Makes a tap handler that holds its own copy of the request, sends it and closes this dialog.
    // The item button does not use it, so its tap opens the second dialog without closing this
    // one.
    const auto grant = [&dialog](auto request) {
        return [&dialog, request] {
            game().send(request);
            dialog.close();
        };
    };
    const std::vector<std::pair<std::string, std::function<void()>>> buttons = {
        {"获得物品", [this] { itemDialog(); }},
        {"获得银两", grant(protocol::GetCopperRequest())},
        {"获得战功", grant(protocol::GetPrestigeRequest())},
        {"获得元宝", grant(protocol::GetGoldRequest())},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Centres fall at 135, 345, 555 and 765, which leaves the same margin of 135 on both sides
        // of the 900 wide board.
        utils::addAt(content, panelButton(buttons[i].first, buttons[i].second), {135 + 210.0 * i, 100});
    }
}

void FuncLayer::itemDialog() {
    auto panel = board({500, 300});
    utils::addAt(*panel, utils::getOutlinedText("物品ID:", 30), {60, 190}, anchor::kLeft);
    auto field = std::make_unique<TextField>("输入物品cfgID", TextStyle{.fontSize = 30});
    field->setName("TextField_id");
    field->setContentSize({240, 44});
    TextField& typed = utils::addAt(*panel, std::move(field), {200, 190}, anchor::kLeft);
    // The field rises by `kRise` when it gains the input and sinks by the same amount when it
    // loses it, so each pair of events brings it back to its place. Change both moves together.
    typed.setEventListener([&typed](TextField::Event event) {
        if (event == TextField::Event::Attach) typed.runAction(act::moveBy(0.225, {0, kRise}));
        if (event == TextField::Event::Detach) typed.runAction(act::moveBy(0.175, {0, -kRise}));
    });
    Layout& content = *panel;
    Dialog& dialog = show(Dialog::createByNode(std::move(panel), {.mask = kClearMask}));
    utils::addAt(content,
                 panelButton("确定",
                             [&dialog, &typed] {
                                 const std::string text = typed.text();
                                 // The fallback of 0 is never sent, because `grantOf` answers
                                 // `None` for text that does not parse.
                                 const int id = tables::parseInt(text).value_or(0);
                                 switch (grantOf(text)) {
                                     case Grant::General: sendWithId<protocol::GetGeneralRequest>(id); break;
                                     case Grant::Prop: sendWithId<protocol::GetPropRequest>(id); break;
                                     case Grant::Equip: sendWithId<protocol::GetEquipRequest>(id); break;
                                     case Grant::Gem: sendWithId<protocol::GetGemRequest>(id); break;
                                     case Grant::None: break;
                                 }
                                 // Closes after every tap, also when the text matched no grant and
                                 // nothing was sent.
                                 dialog.close();
                             }),
                 {250, 70});
}

void FuncLayer::gangDialog() {
    game().role->gangId > 0 ? screens::openGangPanel() : screens::openGangApplicationPanel();
}

void FuncLayer::dialogTest() {
    show(Dialog::createByJson("GUI/atlas_info.ExportJson", {.openAction = DialogOpenAction::OrbitCamera,
                                                            .closeAction = DialogCloseAction::EaseInAction}));
}

void FuncLayer::armatureTest() {
    auto& armature = utils::addAt(*this, std::make_unique<Armature>("2003"), {640, 160});
    armature.play("fire");
    armature.play("die");
    armature.pauseMovement();
}

void FuncLayer::gafTest() {
    const auto logFrames = [](const std::string& name) {
        // The name is captured by value, because the listener is called long after `logFrames` and
        // its argument are gone.
        return [name](int frame) { cclog("%s frame %d", name, frame); };
    };
    auto& opening = utils::addAt(
        *this, std::make_unique<FrameAnimation>("gaf/funstep/jijiangkaifang/jijiangkaifang.gaf"), {400, 240});
    opening.setFrameListener(logFrames("jijiangkaifang"));
    opening.startLooping();
    auto& buff = utils::addAt(*this, std::make_unique<FrameAnimation>("gaf/buff/100/100.gaf"), {880, 240});
    buff.setContentSize({180, 360});
    buff.setFrameListener(logFrames("100"));
    buff.startLooping();
}

// One handler for all the grants, so each response type used with it must carry `roledata`. An
// error is shown and leaves the role and the HUD as they were. The HUD is checked because it may
// not be on show when a reply arrives.
template <class Body>
void FuncLayer::onNetCallback(const Reply<Body>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    game().buildRole(reply->roledata());
    if (screens::shown().hud) screens::shown().hud->refresh();
}

void FuncLayer::registCallback() {
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetCopperResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetPrestigeResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetGoldResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetGeneralResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetPropResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetEquipResponse>);
    dispatcher().on(this, &FuncLayer::onNetCallback<protocol::GetGemResponse>);
}

void FuncLayer::close() {
    // Without a parent the layer is not on show, so a repeated call ends here and `Screen::close`
    // does not run again.
    if (!parent()) return;
    earnSchedule.cancel();
    Screen::close();
}

void screens::openFuncLayer() {
    show<FuncLayer>();
}

}  // namespace morvex
