/*
 * Runs the updater against a local web peer and checks what it leaves on disk after success,
 * failure and rollback. A test publishes a version and an archive with offer, calls update, which
 * drives the download and the background work to a result, and then looks at the stored path and
 * the files. Storage and updater are made anew for each run, so what one run knows of another has
 * passed through the temporary folder. The peer, the HTTP client and the background worker are
 * shared by the runs of a test.
 */
#include "engine/io/assets_manager.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "engine/io/background.h"
#include "engine/io/file_utils.h"
#include "engine/io/storage.h"
#include "tests/support/package.h"
#include "tests/support/real_time.h"
#include "tests/support/temp_folder.h"
#include "tests/support/web_peer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Result = AssetsManager::Result;
using testkit::zipOf;

class Updater : public testing::Test {
protected:
    // The digest sent is that of the archive unless digestOf gives other contents to hash, which
    // is how a mismatch is staged. A later offer replaces the answers of the one before.
    void offer(const std::string& version, const std::string& archive, const std::string& digestOf = {}) {
        web.answer("/version", fmt::format(R"({{"version": "{}", "url": "{}", "sha256": "{}"}})", version,
                                           web.url("/zip"), testkit::sha256Of(digestOf.empty() ? archive : digestOf)));
        web.answer("/zip", archive);
    }

    /// As a new run of the program would.
    std::optional<Result> update() {
        Storage storage(folder.path() / "storage");
        std::optional<Result> result;
        // Declared ahead of the callback, which captures it by reference and destroys it from
        // within its own report. The updater may therefore touch nothing of its own once it has
        // delivered a result.
        std::optional<AssetsManager> updater;
        const auto onResult = [&](Result outcome) {
            updater.reset();
            result = outcome;
        };
        updater.emplace(http, background, storage,
                        AssetsManager::Options{.versionUrl = web.url("/version"),
                                               .storageFolder = folder.path() / "temp",
                                               .onProgress = [this](int percent) { progress = percent; },
                                               .onUnpackProgress = [this](int percent) { unpacked.push_back(percent); },
                                               .onResult = onResult});
        updater->update();
        web.serve(http);
        // Some outcomes, such as NoNewVersion, may be settled by the exchange with the server
        // alone, and then there is no background work to wait for.
        if (result) return result;
        // The download has ended; what follows happens beside the frame loop, and only a poll delivers it.
        EXPECT_TRUE(testkit::eventually([&] { return background.poll(), result.has_value(); }));
        // If the wait ran out, this is still empty; an empty optional equals no Result, so the
        // caller's comparison fails cleanly.
        return result;
    }

    // Read through a fresh Storage, so it tells what was saved and not what a live object holds.
    // It is empty when no update is installed, and otherwise ends in a separator, since the tests
    // append "package/..." directly.
    std::string updatePath() const { return Storage(folder.path() / "storage").getString(kUpdatePathKey); }

    // Bare names without their folders, in no fixed order, which is why the tests compare them
    // unordered. The storage file itself is among them, and empty folders go unseen.
    std::vector<std::string> filesOnDisk() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename());
        }
        return names;
    }

    testkit::TempFolder folder;
    testkit::WebPeer web;
    HttpClient http;
    Background background;
    int progress = -1;
    std::vector<int> unpacked;
};

TEST_F(Updater, InstallsEachNewVersionOnceInPlaceOfTheLast) {
    // An empty version means that nothing is on offer, so no url or digest is needed.
    web.answer("/version", R"({"version": ""})");
    EXPECT_EQ(update(), Result::NoNewVersion);
    EXPECT_EQ(updatePath(), "");

    offer("1", zipOf({{"package/res/old.txt", "one"}}));
    EXPECT_EQ(update(), Result::Success);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(update(), Result::NoNewVersion);

    // The entry without contents must still become a file.
    offer("2", zipOf({{"package/res/new.txt", "two"}, {"package/empty", ""}}));
    EXPECT_EQ(update(), Result::Success);
    EXPECT_EQ(readFile(updatePath() + "package/res/new.txt"), "two");
    // The exact list also shows that the downloaded archive is not left behind.
    EXPECT_THAT(filesOnDisk(), testing::UnorderedElementsAre("storage", "new.txt", "empty", "old.txt"))
        << "the last package is kept to fall back on";

    // The server still offers version 2 and storage still names it, so the updater has to look for
    // the folder as well as compare versions.
    fs::remove_all(updatePath());
    EXPECT_EQ(update(), Result::Success) << "a package that was deleted is fetched again";
}

TEST_F(Updater, APackageThatDidNotLoadGivesWayToTheOneBeforeUntilANewerComes) {
    offer("1", zipOf({{"package/one.txt", "one"}}));
    ASSERT_EQ(update(), Result::Success);
    const std::string first = updatePath();
    std::map<std::string, std::string> entries;
    for (int i = 0; i < 300; ++i) entries[fmt::format("package/res/{}.txt", i)] = "two";
    offer("2", zipOf(entries));
    // Drops what the first installation reported, so that the order checked below is that of
    // version 2 alone.
    unpacked.clear();
    ASSERT_EQ(update(), Result::Success);
    ASSERT_THAT(unpacked, testing::Not(testing::IsEmpty()));
    // Repeated percentages are allowed, steps backwards are not.
    EXPECT_TRUE(std::ranges::is_sorted(unpacked));
    EXPECT_EQ(unpacked.back(), 100);

    const auto rollBack = [&] {
        Storage storage(folder.path() / "storage");
        return AssetsManager::rollBack(storage);
    };
    // Version 2 gives way to 1 while the server goes on offering 2. The updater must remember the
    // version it was rolled back from, or it would install it again on the next run.
    EXPECT_TRUE(rollBack());
    EXPECT_EQ(updatePath(), first);
    EXPECT_EQ(update(), Result::NoNewVersion) << "the version that did not load";
    EXPECT_EQ(readFile(updatePath() + "package/one.txt"), "one");

    offer("3", zipOf({{"package/three.txt", "three"}}));
    EXPECT_EQ(update(), Result::Success);
    // The 300 files of version 2 are gone: the package kept beside the new one is version 1, which
    // was in use when 3 arrived.
    EXPECT_THAT(filesOnDisk(), testing::UnorderedElementsAre("storage", "one.txt", "three.txt"));
    EXPECT_TRUE(rollBack());
    EXPECT_EQ(updatePath(), first);
    // From 3 back to 1, then to no package at all; after that there is nothing left to give up,
    // and rollBack says so.
    EXPECT_TRUE(rollBack());
    EXPECT_EQ(updatePath(), "") << "back to the installed game";
    EXPECT_FALSE(rollBack());
}

TEST_F(Updater, AFailedUpdateLeavesTheInstalledOneAsItWas) {
    offer("1", zipOf({{"package/kept.txt", "one"}}));
    ASSERT_EQ(update(), Result::Success);
    // The same file name with other contents, so that writing over the installed package would
    // show when kept.txt is read.
    const std::string good = zipOf({{"package/kept.txt", "two"}});
    // As a map key "package/!first" sorts before "package/..", "run.sh" and
    // "package/!first/below", though not before an absolute path. A proper entry thus precedes the
    // bad one, and whatever was unpacked from it must be cleared away.
    const auto offerWith = [&](const std::string& name) {
        offer("2", zipOf({{"package/!first", "two"}, {name, "two"}}));
    };
    // The cases run one after another on the same installation. "cut off" makes a full offer and
    // then replaces the archive's answer with its first 9 bytes; "no archive" carries the right
    // digest of its text, so it gets past that check and fails at unpacking.
    const std::tuple<const char*, Result, std::function<void()>> cases[] = {
        {"no JSON", Result::NetworkError, [&] { web.answer("/version", "<html>"); }},
        {"wrong type", Result::NetworkError, [&] { web.answer("/version", R"({"version": 2})"); }},
        {"cut off", Result::NetworkError, [&] { offer("2", good), web.answer("/zip", good.substr(0, 9), 200, 50); }},
        {"wrong digest", Result::UncompressError, [&] { offer("2", good, "something else"); }},
        {"no archive", Result::UncompressError, [&] { offer("2", "text"); }},
        {"climbs out", Result::UncompressError, [&] { offerWith("package/../../../evil"); }},
        {"absolute", Result::UncompressError, [&] { offerWith(folder.path() / "evil"); }},
        {"beside the package", Result::UncompressError, [&] { offerWith("run.sh"); }},
        {"file as folder", Result::CreateFileError, [&] { offerWith("package/!first/below"); }},
        {"too many entries", Result::UncompressError,
         [&] {
             std::map<std::string, std::string> entries;
             // Counting up to and including the limit makes one entry more than is allowed.
             for (size_t i = 0; i <= AssetsManager::kMostEntries; ++i) entries[fmt::format("package/{}", i)] = "";
             offer("2", zipOf(entries));
         }},
    };
    for (const auto& [name, result, prepare] : cases) {
        SCOPED_TRACE(name);
        prepare();
        EXPECT_EQ(update(), result);
        EXPECT_EQ(readFile(updatePath() + "package/kept.txt"), "one");
        // No remains of the failed attempt, which also gives the next case the same start.
        EXPECT_THAT(filesOnDisk(), testing::UnorderedElementsAre("storage", "kept.txt"));
    }
}

}  // namespace
}  // namespace engine
