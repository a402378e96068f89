#include "tests/support/gallery.h"

#include <gmock/gmock.h>

#include "engine/backend/window.h"
#include "engine/ui/check_box.h"
#include "engine/ui/page_view.h"
#include "tests/support/engine_driver.h"

namespace engine {
namespace {

TEST(GalleryTest, EveryKindOfWidgetIsDrawnAndAnswers) {
    testkit::EngineDriver driver;
    testkit::addGallery(driver);
    driver.tap("counter");
    driver.tap("check");
    driver.type("field", "关云长");
    driver.drag({1050, 200}, {900, 200});
    driver.wait(1);

    EXPECT_TRUE(driver.shows("点击 1 次"));
    EXPECT_TRUE(driver.shows("关云长"));
    EXPECT_TRUE(driver.find<CheckBox>("check").isSelected());
    EXPECT_EQ(driver.find<PageView>().currentPage(), 1);
    driver.screenshot("widget_gallery");
}

/// For trying a real mouse and keyboard; run it alone, with --gtest_also_run_disabled_tests.
TEST(GalleryTest, DISABLED_InAWindow) {
    // Never closed, for the same reason as the offscreen one.
    static Window& window = *new Window("Widgets");
    testkit::EngineDriver driver;
    testkit::addGallery(driver);
    driver.scene().addBackKeyListener([] { director().end(); });
    window.run(director());
}

}  // namespace
}  // namespace engine
