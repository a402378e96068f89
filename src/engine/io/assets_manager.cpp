#include "engine/io/assets_manager.h"

#include <sodium.h>
#include <zip.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/io/file_utils.h"
#include "engine/io/http_client.h"
#include "engine/io/storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kVersionKey[] = "updateVersion";
constexpr size_t kMaxArchiveBytes = 256 << 20;
constexpr zip_uint64_t kMaxUnpackedBytes = 1 << 30;

struct BrokenArchive : std::exception {};

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

std::string sha256(const std::string& bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::array<char, digest.size() * 2 + 1> hex;
    return sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
}

Archive openArchive(const std::string& bytes) {
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr) : nullptr;
    if (archive) return Archive(archive, zip_discard);
    zip_source_free(source);
    throw BrokenArchive();
}

std::string readEntry(zip_t* archive, const zip_stat_t& entry) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    // Asking for a byte more reaches the entry's end, where its checksum is verified.
    std::string content(entry.size + 1, '\0');
    if (!file || zip_fread(file.get(), content.data(), content.size()) != static_cast<zip_int64_t>(entry.size)) {
        throw BrokenArchive();
    }
    content.pop_back();
    return content;
}

/// Every entry becomes a plain file that cannot be run, whatever the archive says of links and modes.
void unpack(const std::string& bytes, const fs::path& folder) {
    const Archive archive = openArchive(bytes);
    zip_uint64_t room = kMaxUnpackedBytes;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0) throw BrokenArchive();
        const std::string_view name = entry.name;
        if (!staysInside(name) || !name.starts_with("package/") || entry.size > room) throw BrokenArchive();
        room -= entry.size;
        fs::create_directories((folder / name).parent_path());
        if (!name.ends_with('/')) writeFile(folder / name, readEntry(archive.get(), entry));
    }
    if (!fs::is_directory(folder / "package")) throw BrokenArchive();
}

fs::path makeFreshFolder(const fs::path& parent) {
    fs::create_directories(parent);
    std::string pattern = fs::absolute(parent / "update-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw Error(pattern + ": cannot be made");
    return pattern;
}

}  // namespace

struct AssetsManager::Offer {
    std::string version;
    std::string url;
    std::string sha256;

    static std::optional<Offer> parse(const std::string& text) {
        try {
            const auto reply = nlohmann::json::parse(text);
            return Offer{reply.at("version").get<std::string>(), reply.value("url", ""), reply.value("sha256", "")};
        } catch (const nlohmann::json::exception&) {
            return {};
        }
    }
};

AssetsManager::AssetsManager(HttpClient& http, Storage& storage, Options options)
    : http_(http), storage_(storage), options_(std::move(options)) {}

void AssetsManager::update() {
    http_.send(*this, {.url = options_.versionUrl, .connectTimeout = options_.connectTimeout},
               [this](const HttpResponse& response) { onVersion(response); });
}

void AssetsManager::onVersion(const HttpResponse& response) {
    const auto offer = response.isOk() ? Offer::parse(response.body) : std::nullopt;
    if (!offer) return finish(Result::NetworkError);
    if (offer->version.empty() || offer->version == installedVersion()) return finish(Result::NoNewVersion);
    download(*offer);
}

void AssetsManager::download(const Offer& offer) {
    HttpRequest request{.url = options_.packageUrl.empty() ? offer.url : options_.packageUrl,
                        .connectTimeout = options_.connectTimeout,
                        .maxBytes = kMaxArchiveBytes,
                        .onProgress = options_.onProgress};
    http_.send(*this, std::move(request), [this, offer](const HttpResponse& response) {
        const Result result = response.isOk() ? install(offer, response.body) : Result::NetworkError;
        removeUnusedFolders();
        finish(result);
    });
}

AssetsManager::Result AssetsManager::install(const Offer& offer, const std::string& archive) {
    if (sha256(archive) != offer.sha256) return Result::UncompressError;
    try {
        const fs::path folder = makeFreshFolder(options_.storageFolder);
        unpack(archive, folder);
        switchTo(folder, offer.version);
        return Result::Success;
    } catch (const BrokenArchive&) {
        return Result::UncompressError;
    } catch (const std::runtime_error&) {
        return Result::CreateFileError;
    }
}

/// One write of the storage is the moment at which the new package replaces the last one.
void AssetsManager::switchTo(const fs::path& folder, const std::string& version) {
    const std::string lastPath = storage_.getString(kUpdatePathKey);
    const std::string lastVersion = storage_.getString(kVersionKey);
    storage_.setString(kUpdatePathKey, (folder / "").string());
    storage_.setString(kVersionKey, version);
    try {
        storage_.flush();
    } catch (const std::runtime_error&) {
        storage_.setString(kUpdatePathKey, lastPath);
        storage_.setString(kVersionKey, lastVersion);
        throw;
    }
}

void AssetsManager::removeUnusedFolders() const {
    const fs::path installed = storage_.getString(kUpdatePathKey);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(options_.storageFolder, ignored)) {
        if (!fs::equivalent(entry, installed, ignored)) fs::remove_all(entry, ignored);
    }
}

std::string AssetsManager::installedVersion() const {
    std::error_code ignored;
    return fs::is_directory(storage_.getString(kUpdatePathKey), ignored) ? storage_.getString(kVersionKey) : "";
}

void AssetsManager::finish(Result result) {
    // A copy, since the callback may destroy this updater.
    if (const auto onResult = options_.onResult) onResult(result);
}

}  // namespace engine
