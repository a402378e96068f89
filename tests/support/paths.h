// Where the tests find the build's products.
#pragma once

#include <filesystem>

namespace testkit {

/// The folder of the running program, as in the game.
inline std::filesystem::path buildDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

inline std::filesystem::path packDir() {
    return buildDir() / "res";
}

std::filesystem::path sourceDir();

}  // namespace testkit
