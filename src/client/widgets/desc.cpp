/*
 * Turns marked-up text into rich-text widgets in three steps: the text is cut into lines, each
 * line into segments, and each segment into a coloured span. A colour holds for its own segment,
 * and the next one starts again from the default.
 */
#include "client/widgets/desc.h"

#include "client/text/strings.h"
#include "client/widgets/factories.h"

namespace morvex::desc {

using namespace engine;

namespace {

// Two characters, a backslash and an "n", as they stand in the text; a real newline does not
// match.
constexpr std::string_view kLineBreak = "\\n";
constexpr std::pair<std::string_view, Color> kMarkers[] = {
    {"#g", color::green}, {"#r", color::red}, {"#b", color::blue}, {"#y", color::yellow}, {"#w", color::white}};

TextSpan toSpan(const std::string& segment, Color defaultColor, int fontSize) {
    for (const auto& [marker, color] : kMarkers) {
        // Removes one marker at most; an unknown one stays in the shown text.
        if (segment.starts_with(marker)) return {segment.substr(marker.size()), color, fontSize};
    }
    return {segment, defaultColor, fontSize};
}

std::unique_ptr<RichText> makeLine(const std::string& line, double width, Color defaultColor, int fontSize,
                                   Align align) {
    auto widget = std::make_unique<RichText>(TextStyle{.align = align});
    widget->setAnchor({0.25, 0.25});
    // The height is worked out from the raw line, with its markers and bars still in it.
    widget->setContentSize({width, utils::getLimitLengthText(line, fontSize, width)});
    // "a|#gb" gives "a" in the default colour and a green "b"; empty segments are dropped by
    // `split`.
    for (const std::string& segment : split(line, "|")) widget->append(toSpan(segment, defaultColor, fontSize));
    return widget;
}

}  // namespace

std::vector<std::unique_ptr<RichText>> getText(std::string_view text, double width, Color defaultColor, int fontSize,
                                               Align align) {
    std::vector<std::unique_ptr<RichText>> lines;
    for (size_t begin = 0; begin < text.size();) {
        // When no break is left, `min` turns npos into the text's size; `begin` then passes the
        // end and the loop stops.
        const size_t end = std::min(text.find(kLineBreak, begin), text.size());
        // Two breaks in a row give no widget, so blank lines leave no gap in the result.
        if (end > begin)
            lines.push_back(
                makeLine(std::string(text.substr(begin, end - begin)), width, defaultColor, fontSize, align));
        begin = end + kLineBreak.size();
    }
    return lines;
}

}  // namespace morvex::desc
