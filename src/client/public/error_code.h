// What the game server's error codes say to the player.
#pragma once

#include <string>
#include <string_view>

namespace morvex {

/// The code's text: empty for "SUCCESS", and a general one for a code that this client does not know.
std::string ErrorCode(std::string_view code);

/// Shows the code's text as a short notice.
void ShowError(std::string_view code);

}  // namespace morvex
