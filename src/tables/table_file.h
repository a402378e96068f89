// The parser of a table file: one JSON object whose members are rows of named fields.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tables {

/// A broken table, or a row that should be there and is not.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A row as it stands in the file.
struct RawRow {
    /// A nested object or list. Allowed in a row, but no field type reads one.
    struct Nested {};
    using Value = std::variant<Nested, double, bool, std::string>;
    struct Field {
        std::string name;
        Value value;
    };

    std::string_view file;
    std::string key;
    std::vector<Field> fields;

    /// Null for an absent field, and for one whose value is null.
    const Value* find(std::string_view name) const;
    [[noreturn]] void fail(std::string_view problem) const;
    [[noreturn]] void fail(std::string_view field, std::string_view problem) const;
};

/// Hands over the rows one by one, in file order. Throws a `TableError` that names the file.
void parseTableFile(std::string_view file, std::string_view text, const std::function<void(const RawRow&)>& onRow);

}  // namespace tables
