// The three message boxes.
#pragma once

#include <functional>
#include <string>

#include "client/base/globals.h"

namespace morvex {

struct AlertOptions {
    /// Called after "确定" has closed the box.
    std::function<void()> callback;
    /// Whom the callback belongs to: it is not called once he is gone. Only a callback that refers to nothing
    /// shorter-lived than the client may go without.
    const engine::Lifetime* scope = nullptr;
    int order = ORDER_DIALOG_LAYER;
};

/// One button, which alone closes it.
void alert(const std::string& text, AlertOptions options = {});

/// "确定" closes it and calls `onOk`, unless its scope is gone; "取消" and a tap anywhere else only close it.
void confirm(const std::string& text, std::function<void()> onOk, const engine::Lifetime* scope = nullptr);

/// Goes after a second, or at a tap.
void tips(const std::string& text);

}  // namespace morvex
