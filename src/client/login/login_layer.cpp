/*
 * Lets the player log in or register by name and password, or leaves that to a channel's own
 * log-in. The constructor chooses between the two by the channel and the SDK setting. Typed input
 * is checked locally first, then posted, and the reply is either refused with a text for the
 * player or passed to account::enter. Registration runs in a dialog and, when it succeeds, goes on
 * with an ordinary log-in using the same credentials.
 */
#include "client/login/login_layer.h"

#include "client/base/config.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/login/login_scene.h"
#include "client/login/title_page.h"
#include "client/text/strings.h"
#include "client/widgets/dialog.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"
#include "engine/ui/text_field.h"
#include "native/sdk_helper.h"

namespace morvex {

using namespace engine;
using account::Credentials;

namespace {

constexpr double kFormLift = 10;
constexpr double kDialogLift = 5;

// Both moves are relative and of the same height, so they cancel out and the field ends where it
// began. The listener hangs on the very field that it refers to.
void liftWhileTyping(TextField& field, double height) {
    field.setEventListener([&field, height](TextField::Event event) {
        if (event == TextField::Event::Attach) field.runAction(act::moveBy(0.225, {0, height}));
        if (event == TextField::Event::Detach) field.runAction(act::moveBy(0.175, {0, -height}));
    });
}

/// What the player is told when the form may not be sent; null when it may.
const char* objectionTo(const Credentials& credentials) {
    if (credentials.name.empty()) return "请输入账号";
    if (credentials.password.empty()) return "请输入密码";
    return nullptr;
}

// The checks run in order and the first objection wins: with an empty password and a malformed
// address the player hears only about the password.
const char* objectionTo(const Credentials& credentials, const std::string& confirmation, const std::string& email) {
    if (const char* objection = objectionTo(credentials)) return objection;
    if (confirmation != credentials.password) return "两次输入密码不一致";
    if (!isRightEmail(email)) return "邮箱格式不对";
    return nullptr;
}

// The server's error is compared word for word, so a change of its wording ends in the general
// message.
const char* loginErrorText(const std::string& error) {
    if (error == "account not found") return "账户未注册";
    if (error == "password wrong") return "密码错误";
    return "发生未知错误";
}

// Whatever the server objects to, other than a name already taken, is shown as invalid input.
const char* registErrorText(const std::string& error) {
    return error == "account already exist" ? "账户已经存在" : "输入数据不合法";
}

std::vector<http::Field> fieldsOf(const Credentials& credentials) {
    return {{"username", credentials.name}, {"password", credentials.password}};
}

}  // namespace

LoginLayer::LoginLayer()
    : Screen("LoginLayer"),
      mainPanel(addTitlePage(*this, "GUI/login.ExportJson")),
      inputPassport(mainPanel.find<TextField>("InputBox_passport")),
      inputPassword(mainPanel.find<TextField>("InputBox_password")),
      loginBtn(mainPanel.find<Widget>("Button_login")),
      registBtn(mainPanel.find<Widget>("Button_regist")) {
    // The condition is the whole "or": a native channel or the SDK setting is enough to hide the
    // form. The channel checks below run in either case.
    isNativeChannel() || game().useSdk ? hideForm() : setUpForm();
    if (CHANNEL() == "yd") logInByPassport();
    if (CHANNEL() == "qj") my::SdkHelper().goToLogin();
}

void LoginLayer::hideForm() {
    mainPanel.find("Panel_password").setVisible(false);
    mainPanel.find("Panel_passport").setVisible(false);
    loginBtn.setVisible(false);
    registBtn.setVisible(false);
}

// Click handlers, the remembered credentials and the petals are set up only here, so a hidden form
// has none of them.
void LoginLayer::setUpForm() {
    liftWhileTyping(inputPassport, kFormLift);
    liftWhileTyping(inputPassword, kFormLift);
    const Credentials remembered = account::remembered();
    inputPassport.setText(remembered.name);
    inputPassword.setText(remembered.password);
    utils::onClick(loginBtn, [this] { logIn(); });
    utils::onClick(registBtn, [this] { createRegistDialog(); });
    addPetals(mainPanel);
}

// This runs inside the constructor, before LoginScene::gotoLogin has stored the new layer. The
// request is therefore only started here, and its reply is what tests for the layer. loginScene()
// throws unless the scene is already held. An empty passport brings up the question instead, whose
// second choice has no action.
void LoginLayer::logInByPassport() {
    const std::string passport = my::SdkHelper().getLoginPassport();
    if (!passport.empty()) return loginScene().gotoSdkLogin("yd_" + passport);
    showConfirm("登录失败,是否关闭游戏？", {"确定", [] { my::SdkHelper().goToLogout(); }}, {"取消"});
}

void LoginLayer::showConfirm(const std::string& text, my::PlainBox::Choice left, my::PlainBox::Choice right) {
    mainPanel.addChild(std::make_unique<my::QuestionBox>(text, std::move(left), std::move(right)), ORDER_DIALOG_LAYER);
}

void LoginLayer::logIn() {
    const Credentials typed{inputPassport.text(), inputPassword.text()};
    if (const char* objection = objectionTo(typed)) return tips(objection);
    // The reply works with a copy of what was sent, so later typing in the fields cannot change
    // what is remembered. The pair is stored only once the server has accepted it.
    const auto onReply = [typed](const AccountReply& reply) {
        if (!reply.success) return account::refuse(reply, loginErrorText(reply.error));
        account::remember(typed);
        account::enter(reply);
    };
    http::post(*this, LOGIN_URL(), fieldsOf(typed), onReply, account::logFailure);
}

// The button handlers refer to the dialog that holds the buttons. Registering does not close it:
// that waits for a successful reply, so after a refusal the input is still there to be corrected.
void LoginLayer::createRegistDialog() {
    const DialogOptions options{.openAction = DialogOpenAction::EaseInAction,
                                .closeAction = DialogCloseAction::EaseInAction};
    Dialog& dialog = addChild(Dialog::createByJson("GUI/regist.ExportJson", options), options.order);
    for (const char* field : {"InputBox_passport", "InputBox_psd", "InputBox_psd_confirm", "InputBox_mail"}) {
        liftWhileTyping(dialog.find<TextField>(field), kDialogLift);
    }
    utils::onClick(dialog.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
    utils::onClick(dialog.find<Widget>("Button_regist"), [this, &dialog] { regist(dialog); });
}

void LoginLayer::regist(Dialog& dialog) {
    const auto textOf = [&](const char* field) { return dialog.find<TextField>(field).text(); };
    const Credentials typed{textOf("InputBox_passport"), textOf("InputBox_psd")};
    const std::string email = textOf("InputBox_mail");
    if (const char* objection = objectionTo(typed, textOf("InputBox_psd_confirm"), email)) return tips(objection);

    // The player may close the dialog while the request is under way, so the reply holds it weakly
    // and tests it before closing it. The credentials are copied for the same reason, as the
    // fields may be gone.
    const auto onReply = [this, typed, shown = Weak<Dialog>(dialog)](const AccountReply& reply) {
        if (!reply.success) return account::refuse(reply, registErrorText(reply.error));
        tips("注册成功");
        if (shown) shown->close();
        account::remember(typed);
        logInAfterRegist(typed);
    };
    std::vector<http::Field> fields = fieldsOf(typed);
    // The address is sent with the registration only; fieldsOf serves the log-in as well.
    fields.emplace_back("email", email);
    http::post(*this, REGIST_URL(), fields, onReply, account::logFailure);
}

// Registering alone does not let the player in, so this second request fetches the reply that
// account::enter needs. A refusal shows a general tip, while a failed connection is only logged.
// The credentials are read before the call returns, so the reference need not last until the
// reply.
void LoginLayer::logInAfterRegist(const Credentials& credentials) {
    http::post(
        *this, LOGIN_URL(), fieldsOf(credentials),
        [](const AccountReply& reply) { reply.success ? account::enter(reply) : tips("登陆发生未知错误"); },
        [](const http::Failure& failure) { cclog("注册并登陆 error: %s", failure.summary()); });
}

}  // namespace morvex
