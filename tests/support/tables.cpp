#include "tests/support/tables.h"

#include "engine/io/file_utils.h"
#include "tests/support/paths.h"

namespace testkit {

const tables::Config& packTables() {
    static const auto config = tablesWith({});
    return *config;
}

std::unique_ptr<tables::Config> tablesWith(const std::map<std::string, std::string>& replaced) {
    auto config = std::make_unique<tables::Config>();
    config->load([&](const std::filesystem::path& name) {
        const auto text = replaced.find(name.stem());
        return text != replaced.end() ? text->second : engine::readFile(packDir() / name);
    });
    return config;
}

}  // namespace testkit
