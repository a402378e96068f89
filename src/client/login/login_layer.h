// The account form: log-in and registration by name and password, or the hand-over to a channel.
#pragma once

#include "client/login/account_requests.h"
#include "client/widgets/screen.h"
#include "native/plain_box.h"

namespace engine {
class TextField;
class Widget;
}  // namespace engine

namespace morvex {

class Dialog;

/// It owns its requests, so a reply that comes after it has gone is dropped.
class LoginLayer : public Screen {
public:
    LoginLayer();

    void createRegistDialog();
    /// Touches outside the box still reach the form.
    void showConfirm(const std::string& text, my::PlainBox::Choice left, my::PlainBox::Choice right);

private:
    void setUpForm();
    void hideForm();
    void logInByPassport();
    void logIn();
    void regist(Dialog& dialog);
    void logInAfterRegist(const account::Credentials& credentials);

    engine::Node& mainPanel;
    engine::TextField& inputPassport;
    engine::TextField& inputPassword;
    engine::Widget& loginBtn;
    engine::Widget& registBtn;
};

}  // namespace morvex
