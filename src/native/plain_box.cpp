#include "native/plain_box.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"

namespace my {
namespace {

using engine::TouchPhase;

constexpr int kFontSize = 26;
constexpr double kTapSlop = 60;
constexpr double kTextMargin = 24;
constexpr double kButtonY = 56;
constexpr double kButtonSpacing = 160;

void onTap(engine::Widget& widget, std::function<void()> action) {
    const auto strayed = std::make_shared<bool>();
    widget.setTouchCallback([strayed, action](TouchPhase phase, const engine::Touch& touch) {
        if (phase == TouchPhase::Began) *strayed = false;
        if (std::abs(touch.travel().x) > kTapSlop || std::abs(touch.travel().y) > kTapSlop) *strayed = true;
        if ((phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) && !*strayed) action();
    });
}

void addButton(engine::Node& frame, const char* name, double offset, const std::string& title,
               std::function<void()> action) {
    auto& button = frame.add<engine::Button>("update/btn_universal.png");
    button.setName(name);
    button.setPosition({frame.contentSize().width / 2 + offset, kButtonY});
    button.setPressZoom(true);
    button.setTitleStyle({.fontSize = kFontSize});
    button.setTitle(title);
    onTap(button, std::move(action));
}

}  // namespace

PlainBox::PlainBox(engine::Size size) : frame_(add<engine::Layout>(size, "update/bg_inner7.png")) {
    frame_.place(engine::kDesignSize.center(), engine::anchor::kCenter);
}

void PlainBox::makeModal() {
    addTouchListener({.began = [](const engine::Touch&) { return true; }});
}

void PlainBox::addText(const std::string& text, double y) {
    const double width = frame_.contentSize().width;
    auto& label =
        frame_.add<engine::Label>(text, engine::TextStyle{.fontSize = kFontSize, .align = engine::Align::Center});
    label.setWrapWidth(width - 2 * kTextMargin);
    label.setPosition({width / 2, y});
}

void PlainBox::addButtons(const std::string& leftTitle, std::function<void()> onLeft, const std::string& rightTitle,
                          std::function<void()> onRight) {
    addButton(frame_, "Button_left", -kButtonSpacing / 2, leftTitle, std::move(onLeft));
    addButton(frame_, "Button_right", kButtonSpacing / 2, rightTitle, std::move(onRight));
}

std::function<void()> PlainBox::closingThen(std::function<void()> action) {
    return [this, action] {
        removeFromParent();
        if (action) action();
    };
}

QuestionBox::QuestionBox(const std::string& text, Choice left, Choice right) : PlainBox({400, 200}) {
    addText(text, 136);
    addButtons(left.title, closingThen(left.action), right.title, closingThen(right.action));
}

}  // namespace my
