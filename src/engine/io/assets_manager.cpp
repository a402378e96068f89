/*
 * Takes a resource package from the version check to the installed state: the reply is parsed into
 * an offer, its archive is downloaded, checked against the digest, unpacked into a fresh folder,
 * and storage is switched to that folder. Hashing and unpacking run through Background on another
 * thread, the other steps in callbacks. The two sides share just an Unpacking block, held by
 * shared_ptr so that it outlives whichever ends first. switchTo has to come before
 * removeUnusedFolders, which spares just the folders that storage names.
 */
#include "engine/io/assets_manager.h"

#include <sodium.h>
#include <zip.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/io/background.h"
#include "engine/io/file_utils.h"
#include "engine/io/http_client.h"
#include "engine/io/storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kVersionKey[] = "updateVersion";
/// The installation that the current one replaced, to fall back on.
constexpr char kPreviousPathKey[] = "updatePreviousPath";
constexpr char kPreviousVersionKey[] = "updatePreviousVersion";
/// The version of a package that did not load.
constexpr char kRefusedKey[] = "updateRefused";
constexpr size_t kMaxArchiveBytes = 256 << 20;
constexpr zip_uint64_t kMaxUnpackedBytes = 1 << 30;

struct BrokenArchive : std::exception {};
struct Abandoned : std::exception {};

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

std::string sha256(const std::string& bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Two hex digits for each of the 32 digest bytes and the terminator make 65 characters.
    // sodium_bin2hex writes lowercase, so the digest in the offer has to be lowercase to match.
    std::array<char, digest.size() * 2 + 1> hex;
    return sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
}

Archive openArchive(const std::string& bytes) {
    // The zero leaves the buffer with the caller and nothing is copied, so `bytes` must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, nullptr) : nullptr;
    // An opened archive owns its source, so only a failed open leaves the source to be freed here.
    // zip_discard closes without writing anything back.
    if (archive) return Archive(archive, zip_discard);
    zip_source_free(source);
    throw BrokenArchive();
}

std::string readEntry(zip_t* archive, const zip_stat_t& entry) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    // Asking for a byte more reaches the entry's end, where its checksum is verified.
    std::string content(entry.size + 1, '\0');
    // An entry of 5 bytes asks for 6 and must get exactly 5: fewer, more or an error (-1) all mean
    // a broken archive. An empty entry asks for 1 and gets 0.
    if (!file || zip_fread(file.get(), content.data(), content.size()) != static_cast<zip_int64_t>(entry.size)) {
        throw BrokenArchive();
    }
    content.pop_back();
    return content;
}

}  // namespace

/// Shared by the updater and the thread that unpacks for it.
struct AssetsManager::Unpacking {
    std::atomic<bool> abandoned = false;
    std::atomic<int> percent = 0;
    int shownPercent = -1;
    /// Written by the thread, and read once it has ended.
    fs::path folder;
    Result result = Result::Success;
};

namespace {

/// Every entry becomes a plain file that cannot be run, whatever the archive says of links and modes.
void unpack(const std::string& bytes, const fs::path& folder, AssetsManager::Unpacking& state) {
    const Archive archive = openArchive(bytes);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<std::size_t>(count) > AssetsManager::kMostEntries) throw BrokenArchive();
    zip_uint64_t room = kMaxUnpackedBytes;
    for (zip_int64_t index = 0; index < count; ++index) {
        // Looked at once for each entry, so an entry already being written is finished before the
        // thread stops.
        if (state.abandoned) throw Abandoned();
        // Stays below 100, as index ends at count - 1: three entries give 0, 33 and 66. The 100
        // comes from onUnpacked once the switch has succeeded.
        state.percent = static_cast<int>(index * 100 / count);
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0) throw BrokenArchive();
        const std::string_view name = entry.name;
        // The declared size is tested against the room left before readEntry allocates that much,
        // which also keeps the subtraction below from wrapping round zero.
        if (!staysInside(name) || !name.starts_with("package/") || entry.size > room) throw BrokenArchive();
        room -= entry.size;
        // For "package/a/b.png" this makes package/a. For the folder entry "package/a/" the parent
        // is package/a itself, so nothing is left to write.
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

/// Runs beside the frame loop, and touches nothing of the updater's but its state.
AssetsManager::Result checkAndUnpack(const std::string& archive, const std::string& digest, const fs::path& parent,
                                     AssetsManager::Unpacking& state) {
    using enum AssetsManager::Result;
    // Compared before anything touches the disk, so a damaged download leaves no folder behind.
    if (sha256(archive) != digest) return UncompressError;
    try {
        state.folder = makeFreshFolder(parent);
        unpack(archive, state.folder, state);
        return Success;
    } catch (const BrokenArchive&) {
        return UncompressError;
    } catch (const Abandoned&) {
        return CreateFileError;
    } catch (const std::runtime_error&) {
        return CreateFileError;
    }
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

AssetsManager::AssetsManager(HttpClient& http, Background& background, Storage& storage, Options options)
    : http_(http), background_(background), storage_(storage), options_(std::move(options)) {}

AssetsManager::~AssetsManager() {
    // The thread shares ownership of the state and can still read the flag after the updater is
    // gone. unpacking_ is set just between install and onUnpacked.
    if (unpacking_) unpacking_->abandoned = true;
}

void AssetsManager::update() {
    http_.send(*this, {.url = options_.versionUrl, .connectTimeout = options_.connectTimeout},
               [this](const HttpResponse& response) { onVersion(response); });
}

void AssetsManager::onVersion(const HttpResponse& response) {
    const auto offer = response.isOk() ? Offer::parse(response.body) : std::nullopt;
    if (!offer) return finish(Result::NetworkError);
    const bool known = offer->version == installedVersion() || offer->version == storage_.getString(kRefusedKey);
    if (offer->version.empty() || known) return finish(Result::NoNewVersion);
    download(*offer);
}

void AssetsManager::download(const Offer& offer) {
    HttpRequest request{.url = options_.packageUrl.empty() ? offer.url : options_.packageUrl,
                        .connectTimeout = options_.connectTimeout,
                        .maxBytes = kMaxArchiveBytes,
                        .onProgress = options_.onProgress};
    http_.send(*this, std::move(request), [this, offer](const HttpResponse& response) {
        if (response.isOk()) return install(offer, response.body);
        removeUnusedFolders();
        finish(Result::NetworkError);
    });
}

/// Checking and unpacking a large package takes seconds, which the window spends showing the progress.
void AssetsManager::install(const Offer& offer, std::string archive) {
    const auto state = unpacking_ = std::make_shared<Unpacking>();
    // Captures no `this`, just values and the shared state, because the work may go on after the
    // updater is destroyed.
    auto work = [state, archive = std::move(archive), digest = offer.sha256, parent = options_.storageFolder] {
        state->result = checkAndUnpack(archive, digest, parent, *state);
    };
    const auto showProgress = [this, state] {
        const int percent = state->percent;
        // shownPercent starts at -1, so the first call reports even 0; after that just changes are
        // passed on.
        if (std::exchange(state->shownPercent, percent) != percent && options_.onUnpackProgress) {
            options_.onUnpackProgress(percent);
        }
    };
    background_.run(
        *this, std::move(work), [this, version = offer.version] { onUnpacked(version); }, showProgress);
}

void AssetsManager::onUnpacked(const std::string& version) {
    const std::shared_ptr<Unpacking> state = std::exchange(unpacking_, nullptr);
    Result result = state->result;
    if (result == Result::Success) {
        try {
            switchTo(state->folder, version);
        } catch (const std::runtime_error&) {
            result = Result::CreateFileError;
        }
    }
    if (result == Result::Success && options_.onUnpackProgress) options_.onUnpackProgress(100);
    // Comes after the switch: on success it removes installations older than the previous one, on
    // failure the new folder, which storage does not name.
    removeUnusedFolders();
    finish(result);
}

/// One write of the storage is the moment at which the new package replaces the last one, which is kept to fall
/// back on.
void AssetsManager::switchTo(const fs::path& folder, const std::string& version) {
    const std::array keys = {kUpdatePathKey, kVersionKey, kPreviousPathKey, kPreviousVersionKey};
    std::array<std::string, keys.size()> before;
    for (size_t i = 0; i < keys.size(); ++i) before[i] = storage_.getString(keys[i]);
    storage_.setString(kPreviousPathKey, before[0]);
    storage_.setString(kPreviousVersionKey, before[1]);
    storage_.setString(kUpdatePathKey, (folder / "").string());
    storage_.setString(kVersionKey, version);
    try {
        storage_.flush();
    } catch (const std::runtime_error&) {
        // Puts the four values back in memory, so that removeUnusedFolders keeps the folders named
        // before and drops the new one.
        for (size_t i = 0; i < keys.size(); ++i) storage_.setString(keys[i], before[i]);
        throw;
    }
}

bool AssetsManager::rollBack(Storage& storage) {
    if (storage.getString(kUpdatePathKey).empty()) return false;
    // With version 3 installed over 2, this leaves 2 installed and 3 refused. The order matters: 3
    // is copied to kRefusedKey before kVersionKey is overwritten, and the previous pair is cleared
    // after it has moved up.
    storage.setString(kRefusedKey, storage.getString(kVersionKey));
    storage.setString(kUpdatePathKey, storage.getString(kPreviousPathKey));
    storage.setString(kVersionKey, storage.getString(kPreviousVersionKey));
    storage.setString(kPreviousPathKey, "");
    storage.setString(kPreviousVersionKey, "");
    storage.flush();
    return true;
}

void AssetsManager::removeUnusedFolders() const {
    const fs::path installed = storage_.getString(kUpdatePathKey);
    const fs::path previous = storage_.getString(kPreviousPathKey);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(options_.storageFolder, ignored)) {
        if (!fs::equivalent(entry, installed, ignored) && !fs::equivalent(entry, previous, ignored)) {
            fs::remove_all(entry, ignored);
        }
    }
}

std::string AssetsManager::installedVersion() const {
    std::error_code ignored;
    // A version counts as installed just while its folder exists, so a package whose folder was
    // deleted can be offered again.
    return fs::is_directory(storage_.getString(kUpdatePathKey), ignored) ? storage_.getString(kVersionKey) : "";
}

// Each caller makes this its last act, so that nothing of the updater is touched after the
// callback.
void AssetsManager::finish(Result result) {
    // A copy, since the callback may destroy this updater.
    if (const auto onResult = options_.onResult) onResult(result);
}

}  // namespace engine
