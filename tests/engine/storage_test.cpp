/*
 * Writes values to a storage file, reopens it and checks what was kept. Values reach a second
 * Storage on the same path once flush() has run. Damage found on loading goes to the fault
 * listener instead of stopping the load.
 */
#include "engine/io/storage.h"

#include <gmock/gmock.h>

#include "engine/core/faults.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Storage, FlushedValuesOfAnyBytesSurviveAKillAndStayInOneFile) {
    const testkit::TempFolder folder;
    // The s suffix keeps the text from ending at its leading zero byte.
    const std::string odd[] = {"../../escape", "a=b\nc=d", "100% + 赵云", "\0\xff%4"s, ""};
    Storage running(folder.path() / "storage");
    for (const std::string& text : odd) running.setString(text, text);
    running.setInteger("step", -12);
    running.flush();
    running.setInteger("step", 13);

    // Opened while `running` still exists, so no destructor can have saved the 13.
    const Storage afterKill(folder.path() / "storage");
    for (const std::string& text : odd) EXPECT_EQ(afterKill.getString(text, "missing"), text);
    EXPECT_EQ(afterKill.getInteger("step"), -12);
    // The stored value is not a number, so the fallback is returned.
    EXPECT_EQ(afterKill.getInteger("100% + 赵云", 7), 7);
    EXPECT_EQ(afterKill.getString("unset"), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Storage, ADamagedLineCostsOnlyItself) {
    const testkit::TempFolder folder;
    folder.write("storage", "a=1\ngarbage\nb=2%");
    std::vector<std::string> faults;
    // Must exist before the storage is opened, or the fault would go unheard.
    const FaultListener listener([&](const Fault& fault) { faults.push_back(fault.message); });

    const Storage storage(folder.path() / "storage");
    EXPECT_EQ(storage.getInteger("a"), 1);
    // A lone percent sign at the end is kept as it stands and causes no fault.
    EXPECT_EQ(storage.getString("b"), "2%");
    EXPECT_THAT(faults, ElementsAre(HasSubstr("storage")));
}

}  // namespace
}  // namespace engine
