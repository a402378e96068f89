// Configuration tables for tests: the pack's own, or with some files replaced.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tables/config.h"

namespace testkit {

/// The pack's tables, loaded once.
const tables::Config& packTables();

/// The pack's tables, but for those given as name ("cfg_camp") and JSON text.
std::unique_ptr<tables::Config> tablesWith(const std::map<std::string, std::string>& replaced);

}  // namespace testkit
