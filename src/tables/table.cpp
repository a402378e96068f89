/*
 * Builds a table's rows inside the parser's callback and indexes each id by its row's position, so
 * lookups by id and iteration in file order share one list.
 */
#include "tables/table.h"

#include <fmt/core.h>

namespace tables {
namespace {

struct ScannedRow : Row {
    using Row::Row;
    int ownId = readInt("id", 0);
};

}  // namespace

TableBase::TableBase(std::vector<TableBase*>& tables, std::string_view name, Keys keys) : name_(name), keys_(keys) {
    tables.push_back(this);
}

std::string TableBase::fileName() const {
    return fmt::format("cfg/{}.json", name_);
}

void TableBase::parse(std::string_view text) {
    clear();
    places_.clear();
    std::size_t place = 0;
    parseTableFile(fileName(), text, [&](const RawRow& source) {
        const auto id = keys_ == Keys::kIds ? parseInt(source.key) : ScannedRow(source, 0).ownId;
        if (!id) source.fail("the key is not an id");
        // `place` advances even for a repeated id, because `add` still appends that row: with ids
        // 5, 5, 8 under `kUnused`, 5 finds row 0 and 8 finds row 2.
        const bool isNew = places_.emplace(*id, place++).second;
        if (!isNew && keys_ == Keys::kIds) source.fail("the key is used twice");
        // The parser refills the same raw row for the next one, so a finished row must not keep
        // pointing to it.
        add(source, *id).source_ = nullptr;
    });
}

std::optional<std::size_t> TableBase::placeOf(int id) const {
    const auto found = places_.find(id);
    if (found == places_.end()) return std::nullopt;
    return found->second;
}

void TableBase::failMissing(int id) const {
    throw TableError(fmt::format("{} has no row {}", name_, id));
}

}  // namespace tables
