/*
 * Checks that the preload scene fills the texture, sprite frame and animation caches, reports its
 * progress as text and then runs the caller's callback once. A second test has it rebuild the
 * animation registry from the files on the search path, which needs the setting given to the
 * driver and the folder added before the scene is entered.
 */
#include "client/login/loading_scene.h"

#include <gmock/gmock.h>

#include "client/base/gaf_manager.h"
#include "client/scene.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using engine::director;

TEST(PreloadScene, LoadsEverythingThenCallsBackAndCanCloseIntoTheCity) {
    testkit::GameDriver driver;
    driver.logInAs(localserver::kVeteran);
    int calls = 0;
    scene().enterLoadingScene([&] { ++calls; });
    EXPECT_TRUE(driver.shows("loading..."));
    driver.waitForText("loading....(7.5%)");
    driver.waitForText("loading....(100.0%)");
    // The full percentage shows one step before the callback runs, so everything below is checked
    // while calls is still 0.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(director().spriteFrames().exists("shade.png"));
    EXPECT_TRUE(director().spriteFrames().hasSheet("GUI/MAPUI-~10.plist"));
    // The last of each numbered run.
    EXPECT_TRUE(director().spriteFrames().hasSheet("GUI/gui5.plist"));
    EXPECT_TRUE(director().textures().holds("GUI/gui5.png"));
    EXPECT_TRUE(director().textures().holds("animations/effect_22.png"));
    EXPECT_TRUE(director().textures().holds("animations/monster_8.png"));
    EXPECT_GT(GafCache().getIndex("daanniu", GAF_TYPE_OTHER), 0);
    EXPECT_GT(GafCache().getIndex("212", GAF_TYPE_BUFF), 0);
    driver.step();
    EXPECT_EQ(calls, 1);

    driver.find<LoadingScene>().transitionToGameScene();
    driver.wait(0.2);
    driver.screenshot("preload");
    driver.wait(2.35);
    EXPECT_EQ(&driver.scene(), scene().mainScene.get());
    EXPECT_EQ(calls, 1);
}

TEST(PreloadScene, TheDevelopersSettingRebuildsTheRegistryFromTheFiles) {
    testkit::GameDriver driver({.rebuildRegistry = true});
    driver.startUp();
    const testkit::TempFolder resources;
    const std::string animation = director().files().read("gaf/others/daanniu.gaf");
    // The folder decides the type: skill/9/9.gaf ends up under "7" and others/glint.gaf under "6".
    // The text file must be passed over.
    for (const char* file : {"gaf/skill/9/9.gaf", "gaf/skill/9/notes.txt", "gaf/others/glint.gaf"}) {
        resources.write(file, animation);
    }
    // At the front of the search path this folder receives the new registry, and only its own
    // animations are listed in it.
    director().files().addSearchPathAtFront(resources.path());
    // An empty callback must be survived and leave a line in the log.
    scene().enterLoadingScene({});
    driver.wait(1);
    EXPECT_EQ(engine::readFile(resources.path() / "gaf/gaf_config.json"),
              R"({"1":[],"2":[],"3":[],"4":[],"6":["glint"],"7":["9"]})");
    EXPECT_GT(GafCache().getIndex("9", GAF_TYPE_SKILL), 0);
    EXPECT_THAT(driver.log(), testing::HasSubstr("finish callback is empty"));
}

}  // namespace
}  // namespace morvex
