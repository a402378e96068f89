// Cutting, measuring and checking texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

/// Every character of `separators` separates on its own. Empty pieces are dropped.
std::vector<std::string> split(std::string_view text, std::string_view separators);

/// The finite number that the whole text spells, blanks around it aside.
std::optional<double> toNumber(std::string_view text);

/// The length in bytes, taking every character outside ASCII for a Chinese one of three.
int getStringLength(std::string_view text);

/// The longest start of the text that has at most `maxBytes` and splits no character.
std::string_view cutToBytes(std::string_view text, size_t maxBytes);

/// The Chinese numeral of 1 to 20; empty for any other number.
std::string getNumberText(int number);

bool isRightEmail(std::string_view text);

}  // namespace morvex
