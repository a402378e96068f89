/*
 * Builds configurations through a reader that takes a test's own JSON for the replaced tables and
 * the pack folder's file for the rest.
 */
#include "tests/support/tables.h"

#include "engine/io/file_utils.h"
#include "tests/support/paths.h"

namespace testkit {

const tables::Config& packTables() {
    static const auto config = tablesWith({});
    return *config;
}

tables::FileReader readerWith(const TableTexts& replaced) {
    // The map is captured by copy, so the reader may outlive its argument.
    return [replaced](const std::filesystem::path& name) {
        // The stem drops folder and extension: cfg/cfg_camp.json is looked up as cfg_camp.
        const auto text = replaced.find(name.stem());
        return text != replaced.end() ? text->second : engine::readFile(packDir() / name);
    };
}

std::unique_ptr<tables::Config> tablesWith(const TableTexts& replaced) {
    auto config = std::make_unique<tables::Config>();
    config->load(readerWith(replaced));
    return config;
}

}  // namespace testkit
