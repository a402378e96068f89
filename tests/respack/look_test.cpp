// The shared look in the real engine, and the pack against what tables and layouts ask of it.
#include <gmock/gmock.h>

#include "engine/animation/frame_animation.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/layout_reader.h"
#include "tests/respack/workbench.h"
#include "tests/support/engine_driver.h"
#include "tests/support/paths.h"
#include "tests/support/tables.h"

namespace {

namespace fs = std::filesystem;

struct LookTest : testing::Test, testkit::EngineDriver {};

// Searches subfolders too and returns names relative to the pack, as the engine's loaders take
// them. The ending includes its dot, and an empty folder name means the whole pack. A folder that
// does not exist throws.
std::vector<std::string> packFiles(const std::string& folder, const std::string& ending) {
    std::vector<std::string> files;
    for (const fs::path& path : fs::recursive_directory_iterator(testkit::packDir() / folder)) {
        if (path.extension() == ending) files.push_back(path.lexically_relative(testkit::packDir()));
    }
    return files;
}

TEST_F(LookTest, AWindowOfTheSharedStylesShowsAndTakesInput) {
    testkit::Workbench bench;
    // Replaces the one-colour palette that the bench starts with, since the shared styles are to
    // be shown in the project's own colours.
    bench.borrow("res/art/palette.json", "art/palette.json");
    bench.borrow("res/layouts/_styles", "layouts/_styles");
    bench.borrow("tests/respack/gallery.json", "layouts/gallery.json");
    ASSERT_THAT(bench.build(), testing::StartsWith("2 of 2"));
    // The layout is built in the bench, outside the pack, so the engine has to be given it under
    // the name that loadLayout asks for.
    addResource("gallery.ExportJson", bench.output("gallery.ExportJson"));
    // The bench builds no sheets; these come from the pack and are added before the layout that
    // draws on them is loaded.
    engine::director().spriteFrames().addSheet("GUI/UI_PUB~10.plist");
    engine::director().spriteFrames().addSheet("GUI/UI_PUB~11.plist");
    step();
    scene().addChild(engine::loadLayout("gallery.ExportJson"));
    find<engine::Widget>("Button_tab_1").setHighlighted(true);
    find<engine::Widget>("Button_locked").setBright(false);

    tap("Button_close");
    type("TextField_count", "12");
    EXPECT_THAT(visibleTexts(), testing::IsSupersetOf({"军械库", "一键装备", "12"}));
    screenshot("shared_styles");
}

TEST_F(LookTest, EveryLayoutLoadsWithAllItsPictures) {
    // All sheets go in first, because a layout does not say here which of them it needs.
    for (const std::string& sheet : packFiles("GUI", ".plist")) engine::director().spriteFrames().addSheet(sheet);
    for (const std::string& layout : packFiles("", ".ExportJson")) {
        engine::loadLayout(layout);
        // Faults are collected after every single layout, so that a failure is reported with the
        // name of the layout that caused it.
        EXPECT_THAT(takeFaults(), testing::IsEmpty()) << layout;
    }
}

TEST_F(LookTest, TheLogInAnimationsLoad) {
    for (const std::string& file : packFiles("gaf/login", ".gaf")) {
        EXPECT_GT(engine::FrameAnimation(file).frameCount(), 0) << file;
    }
}

// Needs no engine: it gathers the file names that the table rows imply and looks for them in the
// pack.
TEST(PackTest, EveryItemHasItsIconAndEveryModelItsSounds) {
    const tables::Config& cfg = testkit::packTables();
    // Two icons that are required whatever the tables hold.
    std::vector<std::string> names = {"icon/item/30019.png", "icon/item/10201.png"};
    // Generic because the three tables may have different row types; a row only needs an icon.
    const auto addIcons = [&](const auto& table) {
        for (const auto& row : table) names.push_back(fmt::format("icon/item/{}.png", row.icon));
    };
    addIcons(cfg.prop);
    addIcons(cfg.equip);
    addIcons(cfg.kits);
    for (const tables::HeightRow& model : cfg.height) {
        names.push_back(fmt::format("music/effect/{}.ogg", model.atteffect));
        names.push_back(fmt::format("music/effect/{}.ogg", model.deadeffect));
    }
    for (const tables::GeneralRow& general : cfg.general)
        names.push_back(fmt::format("music/sound/{}.ogg", general.id));
    // Expects instead of asserting, so one run lists every missing file. A name gathered twice is
    // merely checked twice.
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(testkit::packDir() / name)) << name;
}

}  // namespace
