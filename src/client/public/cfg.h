// The client's configuration tables.
#pragma once

#include "client/current.h"
#include "tables/config.h"

namespace morvex {

/// Empty until `Game::init` loads them.
struct Tables : tables::Config, Current<Tables> {};

inline const tables::Config& cfg() {
    return Tables::current();
}

}  // namespace morvex
