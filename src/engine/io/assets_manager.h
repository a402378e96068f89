// Fetching and installing a newer resource package; docs/updates.md describes the protocol.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/lifetime.h"

namespace engine {

class HttpClient;
class Storage;
struct HttpResponse;

/// The storage key of the installed update's folder. The value ends with a separator, and is empty without an update.
inline constexpr char kUpdatePathKey[] = "updatePath";

/// Destroying it abandons the update, also from inside one of its callbacks.
class AssetsManager : public Lifetime {
public:
    enum class Result { Success, NoNewVersion, NetworkError, UncompressError, CreateFileError };

    struct Options {
        /// When empty, the version reply tells where the package lies.
        std::string packageUrl;
        std::string versionUrl;
        /// Belongs to the updater, which removes whatever else lies in it.
        std::filesystem::path storageFolder;
        double connectTimeout = 3;
        std::function<void(int percent)> onProgress;
        /// Called once for each `update`.
        std::function<void(Result)> onResult;
    };

    AssetsManager(HttpClient& http, Storage& storage, Options options);

    void update();

private:
    struct Offer;

    void onVersion(const HttpResponse& response);
    void download(const Offer& offer);
    Result install(const Offer& offer, const std::string& archive);
    void switchTo(const std::filesystem::path& folder, const std::string& version);
    void removeUnusedFolders() const;
    std::string installedVersion() const;
    void finish(Result result);

    HttpClient& http_;
    Storage& storage_;
    Options options_;
};

}  // namespace engine
