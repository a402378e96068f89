// The names of lords: drawing one and judging one.
#pragma once

#include <optional>
#include <string>

#include "localserver/rules/dice.h"

namespace localserver {

/// Nothing when the text is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(const std::string& text);

/// Refuses anything but one to ten Chinese characters, Latin letters, digits and underscores.
void requireLordName(const std::string& name);

std::string drawLordName(Dice& dice);

}  // namespace localserver
