// One configuration table: typed rows in a fixed order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/ids.h"
#include "tables/row.h"
#include "tables/table_file.h"

namespace tables {

/// Whether the member names of a table's file are the rows' ids, or mean nothing.
enum class Keys { kIds, kUnused };

class TableBase {
public:
    /// Enters the table into the list that its owner loads.
    TableBase(std::vector<TableBase*>& tables, std::string_view name, Keys keys = Keys::kIds);
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    std::string_view name() const { return name_; }
    /// "cfg/<name>.json"
    std::string fileName() const;
    /// Replaces the rows by those of the file's text.
    void parse(std::string_view text);

protected:
    ~TableBase() = default;

    virtual void clear() = 0;
    virtual Row& add(const RawRow& source, int id) = 0;
    std::optional<std::size_t> placeOf(int id) const;
    [[noreturn]] void failMissing(int id) const;

private:
    std::string_view name_;
    Keys keys_;
    std::map<int, std::size_t> places_;
};

/// Iterates in file order. Rows stay where they are for as long as the table lives.
template <class RowType>
class Table final : public TableBase {
public:
    using TableBase::TableBase;

    /// Ids come from the wire as 64 bits; one beyond `int` names no row.
    const RowType* find(std::int64_t id) const {
        if (id != clampedInt(id)) return nullptr;
        const auto place = placeOf(clampedInt(id));
        return place ? &rows_[*place] : nullptr;
    }

    /// Throws a `TableError` that names table and id.
    const RowType& at(std::int64_t id) const {
        const RowType* row = find(id);
        if (!row) failMissing(clampedInt(id));
        return *row;
    }

    template <class Predicate>
    const RowType* findIf(Predicate matches) const {
        for (const RowType& row : *this) {
            if (matches(row)) return &row;
        }
        return nullptr;
    }

    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

private:
    void clear() override { rows_.clear(); }
    Row& add(const RawRow& source, int id) override { return rows_.emplace_back(source, id); }

    std::vector<RowType> rows_;
};

}  // namespace tables
