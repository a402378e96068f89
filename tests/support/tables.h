// Configuration tables for tests: the pack's own, or with some files replaced.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tables/config.h"

namespace testkit {

/// The pack's tables, loaded once.
const tables::Config& packTables();

/// Tables by name ("cfg_camp"), as JSON text.
using TableTexts = std::map<std::string, std::string>;

/// Reads the pack's tables, but for those given.
tables::FileReader readerWith(const TableTexts& replaced);
std::unique_ptr<tables::Config> tablesWith(const TableTexts& replaced);

}  // namespace testkit
