/*
 * Reads typed fields out of the raw row while a row struct's member initializers run. Each reader
 * looks the field up, takes the fallback if it is absent, converts the value, and reports a wrong
 * kind through the raw row's `fail`. The list readers go through `readText` and the parsers for
 * lists, so an absent list is an empty text. Without a source no lookup happens and the fallbacks
 * or zeros stand.
 */
#include "tables/row.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "tables/table_file.h"

namespace tables {
namespace {

/// Null when the fallback applies.
const RawRow::Value* lookUp(const RawRow* row, std::string_view field, bool hasFallback) {
    if (!row) return nullptr;
    const RawRow::Value* value = row->find(field);
    // A field without a fallback is required, so its absence is an error here and the readers need
    // not tell the two cases apart.
    if (!value && !hasFallback) row->fail(field, "missing");
    return value;
}

std::optional<double> toNumber(const RawRow::Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    const auto* text = std::get_if<std::string>(&value);
    if (!text) return std::nullopt;
    double number = 0;
    const char* const last = text->data() + text->size();
    const auto [end, error] = std::from_chars(text->data(), last, number);
    // `from_chars` also accepts "inf" and "nan", which the finite check turns away.
    if (error != std::errc{} || end != last || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

double Row::readNumber(std::string_view field, std::optional<double> fallback) const {
    const auto* value = lookUp(source_, field, fallback.has_value());
    if (!value) return fallback.value_or(0);
    const auto number = toNumber(*value);
    if (!number) source_->fail(field, "not a number");
    return *number;
}

int Row::readInt(std::string_view field, std::optional<int> fallback) const {
    const double number = readNumber(field, fallback);
    // The range is checked before the cast, because converting a double that `int` cannot hold is
    // undefined. "7" and 7 both give 7, while 2.5 is refused. A row without a source passes both
    // checks, since its value is an `int` fallback or 0.
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    if (!fits || number != std::trunc(number)) source_->fail(field, "not a whole number");
    return static_cast<int>(number);
}

std::string Row::readText(std::string_view field, std::optional<std::string_view> fallback) const {
    const auto* value = lookUp(source_, field, fallback.has_value());
    if (!value) return std::string(fallback.value_or(""));
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    if (const auto* number = std::get_if<double>(value)) return fmt::format("{}", *number);
    // Nothing is returned after this call, so `fail` must not return.
    source_->fail(field, "not a text");
}

bool Row::readFlag(std::string_view field, std::optional<bool> fallback) const {
    const auto* value = lookUp(source_, field, fallback.has_value());
    if (!value) return fallback.value_or(false);
    if (const auto* flag = std::get_if<bool>(value)) return *flag;
    if (const auto* number = std::get_if<double>(value)) return *number != 0;
    source_->fail(field, "not a boolean");
}

std::vector<std::vector<int>> Row::readLists(std::string_view field) const {
    auto lists = parseLists(readText(field, ""));
    if (!lists) source_->fail(field, "not a list of whole numbers");
    return std::move(*lists);
}

std::vector<int> Row::readIds(std::string_view field) const {
    std::vector<int> ids;
    // The pieces are views, so the text is kept in a variable that outlives the loop.
    const std::string text = readText(field, "");
    for (const std::string_view entry : pieces(text, ';')) {
        // An entry without a comma is taken whole, as `substr` accepts npos for its length. Parts
        // after the first comma are not checked.
        const auto first = parseInt(entry.substr(0, entry.find(',')));
        if (!first) source_->fail(field, "not a list of ids");
        ids.push_back(*first);
    }
    return ids;
}

std::vector<int> Row::readInts(std::string_view field) const {
    std::vector<int> values;
    for (const auto& entry : readLists(field)) values.insert(values.end(), entry.begin(), entry.end());
    return values;
}

std::vector<Award> Row::readAwards(std::string_view field) const {
    auto awards = parseAwards(readText(field, ""));
    if (!awards) source_->fail(field, "not a list of ids with amounts");
    return std::move(*awards);
}

std::string Row::numbered(std::string_view stem, std::size_t number) {
    return std::string(stem) + std::to_string(number);
}

}  // namespace tables
