/*
 * Looks files up through two search paths in a temporary folder and checks which copy is found and
 * which names are refused.
 */
#include "engine/io/file_utils.h"

#include <gmock/gmock.h>

#include "engine/core/faults.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

TEST(FileUtilsTest, NamesResolveInSearchOrderAndNeverOutside) {
    const testkit::TempFolder folder;
    folder.write("res/a.txt", "installed");
    folder.write("res/b.txt", "installed");
    folder.write("update/a.txt", "updated");
    folder.write("secret.txt", "secret");
    FileUtils files(folder.path(), folder.path() / "data");
    files.addSearchPath("res");
    // Put in front, the update hides a.txt of the installed files, while b.txt, which it lacks,
    // still comes from "res".
    files.addSearchPathAtFront(folder.path() / "update");

    EXPECT_EQ(files.read("a.txt"), "updated");
    EXPECT_EQ(files.read("b.txt"), "installed");
    // From "res", "x/../.." leads up to the folder that holds secret.txt; the last two name no
    // file at all.
    for (const std::string name : {"../secret.txt", "x/../../secret.txt", "", "."}) EXPECT_FALSE(files.find(name));
    EXPECT_FALSE(files.find((folder.path() / "secret.txt").string()));
    EXPECT_THAT([&] { files.read("c.txt"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("c.txt")));
}

}  // namespace
}  // namespace engine
