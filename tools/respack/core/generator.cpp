/*
 * Writes a job's files into the pack while recording them, and keeps the list of generators.
 */
#include "respack/core/generator.h"

#include <fstream>

namespace respack {

void Workshop::write(const std::string& path, std::string_view content) {
    const std::filesystem::path name = std::filesystem::path(path).lexically_normal();
    if (name.empty() || name.is_absolute() || *name.begin() == "..") {
        throw std::runtime_error(path + " lies outside the pack");
    }
    // Recorded before writing, so that a file left by a failed write is still known.
    outputs_.insert(name.string());
    std::filesystem::create_directories((pack_ / name).parent_path());
    // Without the flush, an error in buffered data would pass unnoticed.
    if (!std::ofstream(pack_ / name, std::ios::binary).write(content.data(), std::ssize(content)).flush()) {
        throw std::runtime_error(path + " cannot be written");
    }
}

Generator::Generator(std::string folder, void (*plan)(Plan&)) : folder(std::move(folder)), plan(plan) {
    all().push_back(this);
}

std::vector<const Generator*>& Generator::all() {
    // Created on first use, so generators can enrol during static initialisation in whatever order
    // it happens.
    static std::vector<const Generator*> generators;
    return generators;
}

}  // namespace respack
