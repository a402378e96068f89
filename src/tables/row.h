// The base of every row struct. One line declares a field and says how it is read:
//
//     struct PositionRow : Row {
//         using Row::Row;
//         std::string name = readText("name");  // required
//         int city = readInt("city", 0);        // 0 when absent
//     };
//
// A default-constructed row holds the fallbacks, and zeros elsewhere.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/lists.h"

namespace tables {

struct RawRow;

class Row {
public:
    Row() = default;
    Row(const RawRow& source, int rowId) : id(rowId), source_(&source) {}

    /// The row's key; in a table that is only scanned, its field `id`, or 0.
    int id = 0;

protected:
    /// A number may be written as a text of digits, and a text as a number.
    int readInt(std::string_view field, std::optional<int> fallback = {}) const;
    double readNumber(std::string_view field, std::optional<double> fallback = {}) const;
    std::string readText(std::string_view field, std::optional<std::string_view> fallback = {}) const;
    /// A boolean, or a number of which 0 is false.
    bool readFlag(std::string_view field, std::optional<bool> fallback = {}) const;

    template <class Enum>
    Enum readEnum(std::string_view field) const {
        return static_cast<Enum>(readInt(field));
    }

    /// The list-like fields are empty when absent. "1,2;3" gives {{1, 2}, {3}}.
    std::vector<std::vector<int>> readLists(std::string_view field) const;
    /// The first part of every entry: "1,2;3" gives {1, 3}.
    std::vector<int> readIds(std::string_view field) const;
    /// Every part: "1,2;3" gives {1, 2, 3}.
    std::vector<int> readInts(std::string_view field) const;
    std::vector<Award> readAwards(std::string_view field) const;

    /// The fields `stem`1 to `stem`N, each 0 when absent.
    template <std::size_t N>
    std::array<int, N> readNumbered(std::string_view stem) const {
        std::array<int, N> values{};
        for (std::size_t i = 0; i < N; ++i) values[i] = readInt(numbered(stem, i + 1), 0);
        return values;
    }
    static std::string numbered(std::string_view stem, std::size_t number);

private:
    friend class TableBase;

    /// Set only while the row is being built.
    const RawRow* source_ = nullptr;
};

}  // namespace tables
