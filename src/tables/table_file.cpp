/*
 * Turns a table's JSON text into raw rows as the parser reports each token. A depth counter tells
 * table, row and nested content apart; keys and values gather in one reused row, which goes to the
 * callback when its object closes. Broken syntax and a wrong shape throw a `TableError`, which
 * ends the parse.
 */
#include "tables/table_file.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace tables {
namespace {

/// Takes the parser's events, so that no document is built: one row is held at a time.
class RowCollector final : public nlohmann::json_sax<nlohmann::json> {
public:
    RowCollector(std::string_view file, const std::function<void(const RawRow&)>& onRow) : onRow_(onRow) {
        row_.file = file;
    }

    // A null field is dropped, so `find` reports it as absent; a null in place of a row or the
    // whole table still reaches `add` and throws.
    bool null() override { return depth_ >= kInRow || add(RawRow::Nested{}); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(value); }
    bool binary(binary_t&) override { return add(RawRow::Nested{}); }

    bool key(string_t& name) override {
        if (depth_ == kInTable) row_.key = name;
        if (depth_ == kInRow) fieldName_ = name;
        return true;
    }

    bool start_object(std::size_t) override {
        if (depth_ == kInTable) row_.fields.clear();
        if (depth_ == kInRow) add(RawRow::Nested{});
        ++depth_;
        return true;
    }

    bool end_object() override {
        // Only a row's closing brace brings the depth back to 1: a nested object ends at 2 or
        // deeper, the table at 0.
        if (--depth_ == kInTable) onRow_(row_);
        return true;
    }

    bool start_array(std::size_t) override {
        // Runs before the depth rises, so the list is judged by where it stands: in place of the
        // table or a row it throws.
        add(RawRow::Nested{});
        ++depth_;
        return true;
    }

    bool end_array() override {
        --depth_;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        throw TableError(fmt::format("{}: {}", row_.file, error.what()));
    }

private:
    static constexpr int kInTable = 1;
    static constexpr int kInRow = 2;

    // In a row `{"a": 1, "b": [2, 3]}`, `a` and a `Nested` mark for `b` are stored at depth 2,
    // while 2 and 3 arrive at depth 3 and are ignored.
    bool add(RawRow::Value value) {
        if (depth_ < kInTable) throw TableError(fmt::format("{}: not a JSON object", row_.file));
        if (depth_ == kInTable) row_.fail("not a JSON object");
        if (depth_ == kInRow) row_.fields.push_back({fieldName_, std::move(value)});
        return true;
    }

    const std::function<void(const RawRow&)>& onRow_;
    RawRow row_;
    std::string fieldName_;
    int depth_ = 0;
};

}  // namespace

const RawRow::Value* RawRow::find(std::string_view name) const {
    // If a row repeats a name, the first field wins.
    for (const Field& field : fields) {
        if (field.name == name) return &field.value;
    }
    return nullptr;
}

void RawRow::fail(std::string_view problem) const {
    throw TableError(fmt::format("{}, row {}: {}", file, key, problem));
}

void RawRow::fail(std::string_view field, std::string_view problem) const {
    throw TableError(fmt::format("{}, row {}, field {}: {}", file, key, field, problem));
}

void parseTableFile(std::string_view file, std::string_view text, const std::function<void(const RawRow&)>& onRow) {
    RowCollector collector(file, onRow);
    nlohmann::json::sax_parse(text, &collector);
}

}  // namespace tables
