/*
 * Splits a text into views, turns the parts into whole numbers and pairs those into awards, each
 * parser building on the one before. A single bad part makes the whole result nothing, so callers
 * never see half a list.
 */
#include "tables/lists.h"

#include <algorithm>
#include <charconv>

namespace tables {

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> found;
    for (std::size_t start = 0; start < text.size();) {
        // After the last separator `find` returns npos, which the minimum turns into the text's
        // end.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // `from_chars` stops quietly at the first foreign character, so "12a" is refused only by
    // comparing `end`.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

std::optional<std::vector<std::vector<int>>> parseLists(std::string_view text) {
    std::vector<std::vector<int>> lists;
    for (const std::string_view entry : pieces(text, ';')) {
        std::vector<int> list;
        for (const std::string_view part : pieces(entry, ',')) {
            const auto value = parseInt(part);
            if (!value) return std::nullopt;
            list.push_back(*value);
        }
        if (!list.empty()) lists.push_back(std::move(list));
    }
    return lists;
}

std::optional<std::vector<Award>> parseAwards(std::string_view text) {
    // Left as it is, "0" would be an entry of one part and fail the size check below.
    const auto lists = parseLists(text == "0" ? "" : text);
    if (!lists) return std::nullopt;
    std::vector<Award> awards;
    for (const auto& entry : *lists) {
        if (entry.size() != 2) return std::nullopt;
        awards.push_back({entry[0], entry[1]});
    }
    return awards;
}

}  // namespace tables
