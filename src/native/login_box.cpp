#include "native/login_box.h"

#include "engine/ui/layout.h"
#include "engine/ui/text_field.h"

namespace my {
namespace {

constexpr engine::Size kBoxSize{460, 280};
constexpr engine::Size kFieldSize{340, 52};
constexpr double kFieldY = 146;
constexpr double kFieldPadding = 14;
constexpr size_t kLongestAccount = 20;
constexpr engine::Color kRim{0xD9, 0xA9, 0x3F};
constexpr engine::Color kInk{0x1B, 0x1B, 0x22};

engine::TextField& addAccountField(engine::Node& frame) {
    const auto addPlate = [&](double grownBy, engine::Color color) {
        auto& plate = frame.add<engine::Layout>(engine::Size{kFieldSize.width + grownBy, kFieldSize.height + grownBy});
        plate.place({kBoxSize.width / 2, kFieldY}, engine::anchor::kCenter);
        plate.setBackgroundColor(color);
    };
    addPlate(2, kRim);
    addPlate(0, kInk);

    auto& field = frame.add<engine::TextField>("请输入账号", engine::TextStyle{.fontSize = 26});
    field.setName("InputBox_account");
    field.setContentSize({kFieldSize.width - 2 * kFieldPadding, kFieldSize.height});
    field.setPosition({kBoxSize.width / 2, kFieldY});
    field.setMaxLength(kLongestAccount);
    return field;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, text.find_first_not_of(' '));
}

}  // namespace

LoginBox::LoginBox(const std::string& lastAccount, std::function<void(const std::string&)> onLogin,
                   std::function<void()> onCancel)
    : PlainBox(kBoxSize) {
    makeModal();
    addText("账号登录", 222);
    auto& field = addAccountField(frame());
    field.setText(lastAccount);
    addEnterListener([&field] { field.attachInputMethod(); });

    const auto logIn = [this, &field, onLogin] {
        const std::string account = trimmed(field.text());
        if (account.empty()) return field.attachInputMethod();
        removeFromParent();
        onLogin(account);
    };
    addButtons("登录", logIn, "取消", closingThen(std::move(onCancel)));
}

}  // namespace my
