// The client's configuration tables.
#pragma once

#include "client/base/current.h"
#include "client/base/log.h"
#include "tables/config.h"

namespace morvex {

/// Empty until `Game::init` loads them.
struct Tables : tables::Config, Current<Tables> {};

inline const tables::Config& cfg() {
    return Tables::current();
}

/// The row of an id that came from outside. One above 0 that has no row is logged.
template <class Row>
const Row* findRow(const tables::Table<Row>& table, std::int64_t id) {
    const Row* row = table.find(id);
    if (!row && id > 0) cclog("%s has no row %d", table.name(), id);
    return row;
}

}  // namespace morvex
