// The small formulas that stand between {{ and }} in templates and layouts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "respack/core/sources.h"

namespace respack {

/// Named values. All are texts; arithmetic reads them as numbers.
using Parameters = std::map<std::string, std::string, std::less<>>;

/// `base` with the texts, numbers and truth values of a JSON object laid over it.
Parameters withMembers(Parameters base, const Json& object);

/// Takes one formula from the front of `text` and returns its value.
std::string takeExpression(std::string_view& text, const Parameters& parameters);
/// The value of a text that is one formula and nothing more.
std::string evaluate(std::string_view text, const Parameters& parameters);

/// False are "", "0" and "false".
bool isTrue(std::string_view value);
std::optional<double> asNumber(std::string_view value);

}  // namespace respack
