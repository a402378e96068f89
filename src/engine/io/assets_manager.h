// Fetching and installing a newer resource package; docs/updates.md describes the protocol.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/lifetime.h"

namespace engine {

class Background;
class HttpClient;
class Storage;
struct HttpResponse;

/// The storage key of the installed update's folder. The value ends with a separator, and is empty without an update.
inline constexpr char kUpdatePathKey[] = "updatePath";

/// Destroying it abandons the update, also from inside one of its callbacks.
class AssetsManager : public Lifetime {
public:
    enum class Result { Success, NoNewVersion, NetworkError, UncompressError, CreateFileError };

    /// A package holds at most this many entries.
    static constexpr std::size_t kMostEntries = 10'000;

    struct Options {
        /// When empty, the version reply tells where the package lies.
        std::string packageUrl;
        std::string versionUrl;
        /// Belongs to the updater, which removes whatever else lies in it.
        std::filesystem::path storageFolder;
        double connectTimeout = 3;
        /// Of the download.
        std::function<void(int percent)> onProgress;
        /// Of the unpacking, which runs beside the frame loop.
        std::function<void(int percent)> onUnpackProgress;
        /// Called once for each `update`.
        std::function<void(Result)> onResult;
    };

    AssetsManager(HttpClient& http, Background& background, Storage& storage, Options options);
    ~AssetsManager();

    void update();

    /// For a start that could not load what the installed package holds: the installation before it takes its
    /// place, and its version is not installed again until the server offers another. Returns false when there was
    /// no package to leave.
    static bool rollBack(Storage& storage);

    /// Shared with the thread that unpacks.
    struct Unpacking;

private:
    struct Offer;

    void onVersion(const HttpResponse& response);
    void download(const Offer& offer);
    void install(const Offer& offer, std::string archive);
    void onUnpacked(const std::string& version);
    void switchTo(const std::filesystem::path& folder, const std::string& version);
    void removeUnusedFolders() const;
    std::string installedVersion() const;
    void finish(Result result);

    HttpClient& http_;
    Background& background_;
    Storage& storage_;
    Options options_;
    std::shared_ptr<Unpacking> unpacking_;
};

}  // namespace engine
