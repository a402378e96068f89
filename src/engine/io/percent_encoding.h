// The escaping of HTML forms, which turns any bytes into one word of plain text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string percentEncode(std::string_view bytes);
/// A "%" that no two hexadecimal digits follow stands for itself.
std::string percentDecode(std::string_view text);

}  // namespace engine
