/*
 * Seals text with a key kept in a file and checks that a box opened on the same path reads it
 * back, while a box with another key, or altered text, gets nothing.
 */
#include "engine/io/secret_box.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SecretBox, OpensOnlyWhatItsOwnKeySealed) {
    const testkit::TempFolder folder;
    const SecretBox box(folder.path() / "key"), other(folder.path() / "other");
    const std::string sealed = box.seal("桃园");
    EXPECT_EQ(SecretBox(folder.path() / "key").open(sealed), "桃园");
    // Sealing the same text twice gives different results, so sealed texts cannot be compared to
    // find equal contents.
    EXPECT_NE(box.seal("桃园"), sealed);
    EXPECT_EQ(fs::status(folder.path() / "key").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_FALSE(other.open(sealed));
    const std::string foreign = other.seal("桃园");
    for (const std::string& text : {foreign, std::string(), sealed + "0", sealed.substr(2), std::string(200, 'z')}) {
        EXPECT_FALSE(box.open(text)) << text;
    }
}

}  // namespace
}  // namespace engine
