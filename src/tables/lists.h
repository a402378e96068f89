// List-like texts: entries joined by ";" whose parts are joined by ",". Empty pieces are dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tables {

/// So much of a currency, a general or an item.
struct Award {
    int id = 0;
    std::int64_t amount = 0;

    bool operator==(const Award&) const = default;
};

/// Nothing unless the whole text is one decimal number.
std::optional<int> parseInt(std::string_view text);

/// "1,2;3" gives {{1, 2}, {3}}. Nothing when a part is not a whole number.
std::optional<std::vector<std::vector<int>>> parseLists(std::string_view text);

/// "1,500;10023,2". Both "" and "0" hold no award. Nothing when an entry is not an id and an amount.
std::optional<std::vector<Award>> parseAwards(std::string_view text);

/// The pieces of the text between separators, empty ones left out.
std::vector<std::string_view> pieces(std::string_view text, char separator);

}  // namespace tables
