#include "client/widgets/messages.h"

#include <optional>

#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kBoxSize{400, 200};
constexpr int kFontSize = 26;
constexpr double kTextWidth = 320;
constexpr double kLineMargin = 20;
constexpr double kSmallestReadableScale = 0.8;
constexpr int kWrappedFontSize = 24;

/// A passing notice wears the windows' lacquer and gilt corners; the boxes that wait for an answer are plainer.
constexpr char kToastFrame[] = "UI/bg_toast.png";
constexpr char kBoxFrame[] = "UI/bg_inner7.png";
constexpr char kDimMask[] = "public/mask.png";

/// A box that waits for an answer dims what lies beneath it; a passing notice leaves it be.
Dialog& showBox(bool clickRemove, int order, const char* frame = kBoxFrame, const char* mask = kDimMask) {
    return show(Dialog::createByNode(utils::getLayoutWidget(kBoxSize, frame),
                                     {.clickRemove = clickRemove, .mask = mask, .order = order}));
}

void addWrappedText(Dialog& box, const std::string& text, Align align, double y) {
    auto label = utils::getTextWidget({.content = text, .fontSize = kFontSize, .alignment = align});
    label->setWrapWidth(kTextWidth);
    utils::addAt(box.root, std::move(label), {40, y}, anchor::kLeft);
}

std::unique_ptr<Button> closingButton(Dialog& box, const std::string& title, int fontSize,
                                      std::function<void()> then = {}, const Lifetime* scope = nullptr) {
    return utils::getUniversalButton(title, fontSize,
                                     [&box, then, owner = scope ? std::optional(Owner(*scope)) : std::nullopt] {
                                         box.close();
                                         if (then && (!owner || owner->isAlive())) then();
                                     });
}

}  // namespace

void alert(const std::string& text, AlertOptions options) {
    Dialog& box = showBox(false, options.order);
    // The text is one line, so a long one is made smaller rather than run over the rim; one that would shrink past
    // reading is wrapped instead, centred under the same point.
    auto line = utils::getText(text, kFontSize);
    const double fit = (kBoxSize.width - 2 * kLineMargin) / std::max(1.0, line->contentSize().width);
    if (fit >= kSmallestReadableScale) {
        line->setScale(std::min(1.0, fit));
        utils::addAt(box.root, std::move(line), {200, 180}, anchor::kTop);
    } else {
        auto wrapped =
            utils::getTextWidget({.content = text, .fontSize = kWrappedFontSize, .alignment = Align::Center});
        wrapped->setWrapWidth(kBoxSize.width - 2 * kLineMargin);
        utils::addAt(box.root, std::move(wrapped), {200, 186}, anchor::kTop);
    }
    utils::addAt(box.root, closingButton(box, "确定", 30, options.callback, options.scope), {200, 20}, anchor::kBottom);
}

void confirm(const std::string& text, std::function<void()> onOk, const Lifetime* scope) {
    Dialog& box = showBox(true, text == "是否退出游戏" ? ORDER_QUIT_GAME : ORDER_DIALOG_LAYER);
    addWrappedText(box, text, Align::Left, 140);
    utils::addAt(box.root, closingButton(box, "确定", kFontSize, std::move(onOk), scope), {120, 60});
    utils::addAt(box.root, closingButton(box, "取消", kFontSize), {280, 60});
}

void tips(const std::string& text) {
    Dialog& box = showBox(true, ORDER_DIALOG_LAYER, kToastFrame, kClearMask);
    addWrappedText(box, text, Align::Center, 100);
    box.root.runAction(act::sequence({act::delay(0.5), act::fadeOut(0.5), act::call([&box] { box.close(); })}));
}

}  // namespace morvex
