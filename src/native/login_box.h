// The channel's log-in screen on the desktop.
#pragma once

#include "native/plain_box.h"

namespace my {

/// Takes an account name in the field "InputBox_account". It stays open while the name is blank.
class LoginBox : public PlainBox {
public:
    LoginBox(const std::string& lastAccount, std::function<void(const std::string& account)> onLogin,
             std::function<void()> onCancel);
};

}  // namespace my
