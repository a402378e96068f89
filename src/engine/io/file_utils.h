// Finding and reading resources, and the folder the game may write to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    /// Makes the writable folder when it does not exist yet.
    FileUtils(std::filesystem::path installFolder, std::filesystem::path writableFolder);

    const std::filesystem::path& installFolder() const { return installFolder_; }
    const std::filesystem::path& writableFolder() const { return writableFolder_; }

    /// A relative folder lies in the installation. Adding a folder again only moves it.
    void addSearchPath(const std::filesystem::path& folder);
    void addSearchPathAtFront(const std::filesystem::path& folder);
    void removeSearchPath(const std::filesystem::path& folder);
    const std::vector<std::filesystem::path>& searchPaths() const { return searchPaths_; }

    /// The first file of that name in the search paths. A name that would leave them finds nothing.
    std::optional<std::filesystem::path> find(std::string_view name) const;
    /// The whole resource; throws an `Error` that names it.
    std::string read(std::string_view name) const;

private:
    std::filesystem::path installFolder_;
    std::filesystem::path writableFolder_;
    std::vector<std::filesystem::path> searchPaths_;
};

/// Whether a name from outside stays inside the folder it is joined to: not absolute, and no "..".
bool staysInside(std::string_view name);

/// Throws an `Error` that names the file.
std::string readFile(const std::filesystem::path& path);

/// Writes aside and renames, so that a kill leaves the old content or the new. Only the user can read the file.
void writeFile(const std::filesystem::path& path, std::string_view content);

}  // namespace engine
