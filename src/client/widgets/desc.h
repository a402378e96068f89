// Descriptions with colour markup.
#pragma once

#include "client/widgets/color.h"
#include "engine/ui/rich_text.h"

namespace morvex::desc {

/// One widget per line, each wrapping within the width. A backslash followed by "n" ends a line and "|" a segment;
/// a segment that starts with "#g", "#r", "#b", "#y" or "#w" is green, red, blue, yellow or white.
std::vector<std::unique_ptr<engine::RichText>> getText(std::string_view text, double width,
                                                       engine::Color defaultColor = color::brown, int fontSize = 22,
                                                       engine::Align align = engine::Align::Left);

}  // namespace morvex::desc
