// Sources of a test's own, and the pack that the builder makes of them.
#pragma once

#include <fmt/core.h>

#include <sstream>

#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace testkit {

class Workbench {
public:
    Workbench() { source("art/palette.json", R"({"gold": "#d9a93f"})"); }

    void source(const std::string& name, std::string_view content) { folder_.write("res/" + name, content); }
    /// Takes a file or folder of the project as the source `name`.
    void borrow(const std::string& path, const std::string& name) {
        const std::filesystem::path target = folder_.path() / "res" / name;
        std::filesystem::create_directories(target.parent_path());
        using Option = std::filesystem::copy_options;
        std::filesystem::copy(sourceDir() / path, target, Option::recursive | Option::overwrite_existing);
    }
    void code(const std::string& name, std::string_view content) { folder_.write("code/" + name, content); }
    void remove(const std::string& path) { std::filesystem::remove(folder_.path() / path); }
    bool has(const std::string& name) const { return std::filesystem::exists(folder_.path() / "pack" / name); }
    std::string output(const std::string& name) const { return read("pack/" + name); }

    /// What the builder printed, after "failed: " if it says so.
    std::string build() const {
        const std::string command = fmt::format("cd '{}' && '{}' res pack code files pictures layouts sounds >log 2>&1",
                                                folder_.path().string(), (buildDir() / "respack").string());
        const bool failed = std::system(command.c_str()) != 0;
        return (failed ? "failed: " : "") + read("log");
    }

private:
    std::string read(const std::string& path) const {
        std::ostringstream content;
        content << std::ifstream(folder_.path() / path, std::ios::binary).rdbuf();
        return content.str();
    }

    TempFolder folder_;
};

}  // namespace testkit
