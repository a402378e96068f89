// Plays every frame animation of a fight in the engine, and leaves contact sheets of them to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/sprite.h"
#include "engine/ui/label.h"
#include "tests/support/engine_driver.h"
#include "tests/support/paths.h"
#include "tests/support/tables.h"

namespace {

using engine::FrameAnimation;

// Also shrinks an animation that is a child of the figure, on top of the cell's scale.
constexpr double kModelScale = 0.5;

/// How one kind of animation is laid out: in a grid of cells, at a scale, with its origin that far up its cell.
struct Gallery {
    // The folder under gaf, which also decides whether a figure is drawn and how the animation is
    // attached to it.
    std::string kind;
    int columns = 0;
    int rows = 0;
    double scale = 1;
    // A fraction of the cell's height: 0.2 leaves most of the cell above the figure's feet, and
    // 0.5 centres the animation.
    double origin = 0.2;
};

// Lays animations out in a grid on a plain backdrop. A test clears the scene, fills the cells,
// steps the engine and takes a screenshot, once for each sheet.
class EffectGalleryTest : public testing::Test {
protected:
    // Searches subfolders as well, since the animations lie in folders of their own. The paths
    // come back relative to the pack, the form in which FrameAnimation is given them.
    static std::vector<std::filesystem::path> animationsOf(const std::string& kind) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(testkit::packDir() / "gaf" / kind)) {
            if (entry.path().extension() == ".gaf")
                files.push_back(entry.path().lexically_relative(testkit::packDir()));
        }
        // Sorting by length before name puts 9 ahead of 10, which a plain text order would not.
        std::ranges::sort(files, {}, [](const auto& file) { return std::pair(file.string().size(), file); });
        return files;
    }

    // Has to run before the cells are added: it removes what the last sheet left, and the backdrop
    // belongs beneath the rest.
    void clearScene() {
        driver_.scene().removeAllChildren();
        driver_.scene().add<engine::LayerColor>(engine::Color::parse("#6f7a5a"));
    }

    /// Adds the animation to its cell, beside or on a figure as in a fight.
    FrameAnimation& addCell(const Gallery& gallery, int place, const std::filesystem::path& file) {
        const double width = engine::kDesignSize.width / gallery.columns;
        const double height = engine::kDesignSize.height / gallery.rows;
        // Places count from the top left but y grows upwards, so rows are turned over. In the
        // skill grid of 6 by 4, place 7 is column 1 and row 4 - 1 - 1 = 2, with its origin at 1.5
        // widths and 2.2 heights.
        const int row = gallery.rows - 1 - place / gallery.columns;
        auto& cell = driver_.scene().add<engine::Node>();
        cell.setPosition({(place % gallery.columns + 0.5) * width, (row + gallery.origin) * height});
        cell.setScale(gallery.scale);
        // The label is added to the scene and not to the cell, so its size does not change with
        // the gallery's scale.
        auto& label = driver_.scene().add<engine::Label>(file.stem().string(), engine::TextStyle{.fontSize = 16});
        label.setPosition({cell.position().x, row * height + 10});
        // These two kinds stand alone, without a figure.
        if (gallery.kind == "result" || gallery.kind == "battle") return cell.add<FrameAnimation>(file.string());

        auto& figure = cell.add<engine::Armature>("3005");
        figure.setScale(kModelScale);
        const bool isOnFigure = gallery.kind == "buff" || gallery.kind == "hurt";
        // Buffs and hurts hang on the figure and take its scale, so a buff is drawn at 0.7 × 0.5 =
        // 0.35. Skills and attacks stand beside it at the cell's scale.
        auto& animation = (isOnFigure ? figure : cell).add<FrameAnimation>(file.string());
        // The file name has to be the number of a row in the buff table.
        if (gallery.kind == "buff") placeAsBuff(animation, std::stoi(file.stem()));
        return animation;
    }

    static void placeAsBuff(FrameAnimation& animation, int buffId) {
        const tables::Config& cfg = testkit::packTables();
        // The height is in the figure's own units, as the animation is its child. The id must
        // match the armature that addCell creates. Other buffs stay at the figure's origin.
        if (cfg.buff.at(buffId).location > 0) animation.setPositionY(cfg.height.at(3005).height);
    }

    testkit::EngineDriver driver_;
};

TEST_F(EffectGalleryTest, EveryAnimationLoadsAndPlays) {
    const Gallery galleries[] = {{"skill", 6, 4, 0.55}, {"attack", 8, 4, 0.8},           {"hurt", 7, 2},
                                 {"buff", 11, 5, 0.7},  {"result", 2, 2, 1 / 0.65, 0.5}, {"battle", 2, 1, 1, 0.5}};
    for (const Gallery& gallery : galleries) {
        const auto files = animationsOf(gallery.kind);
        // An empty folder would otherwise pass without playing anything.
        ASSERT_FALSE(files.empty()) << gallery.kind;
        const size_t cells = gallery.columns * gallery.rows;
        // One round per sheet: 30 skills at 24 cells would give two, the second with six cells
        // filled, saved with the endings 1 and 2.
        for (size_t first = 0; first < files.size(); first += cells) {
            clearScene();
            for (size_t i = first; i < std::min(files.size(), first + cells); ++i) {
                FrameAnimation& animation = addCell(gallery, i - first, files[i]);
                // All reach the same moment of their course together: a card's end, or else a third.
                animation.setSpeed(animation.frameCount() * (gallery.kind == "result" ? 1 : 0.35));
                animation.start();
            }
            driver_.step(2);
            driver_.screenshot(fmt::format("effects_{}_{}", gallery.kind, first / cells + 1));
        }
    }
}

// Writes the pictures out in rows for looking at; the test compares nothing itself.
TEST_F(EffectGalleryTest, FloatingTextsAndBarsAreOnTheBattleSheet) {
    std::vector<std::vector<std::string>> lines;
    for (const char* folder : {"num_hp_add", "num_hp_sub", "num_crit", "mp_add"}) {
        auto& line = lines.emplace_back();
        // Twelve pictures for each folder: the two signs and the ten digits.
        for (const char sign : std::string_view("+-0123456789"))
            line.push_back(fmt::format("battle/{}/{}.png", folder, sign));
    }
    auto& words = lines.emplace_back();
    for (const int code : {6, 10, 13, 15, 200, 201}) words.push_back(fmt::format("battle/action_txt/{}.png", code));
    lines.push_back({"battle/bar_bg.png", "battle/bar_red.png", "battle/bar_blue.png"});
    lines.push_back({"gaf/buff/104.png", "gaf/buff/213.png", "gaf/buff/214.png"});

    // Added before the sprites are made, because they ask for their pictures by name.
    engine::director().spriteFrames().addSheet("GUI/Map_attack1.plist");
    clearScene();
    double top = engine::kDesignSize.height;
    for (const auto& line : lines) {
        double left = 20;
        for (const std::string& picture : line) {
            auto& sprite = driver_.scene().add<engine::Sprite>(picture);
            const engine::Size size = sprite.contentSize();
            // Sprites are placed by their centre, so half the size is added to line up left and
            // top edges. The next one starts where this one ends.
            sprite.setPosition({left + size.width / 2, top - size.height / 2});
            left += size.width;
        }
        // Rows are a fixed 54 apart, whatever the height of their pictures.
        top -= 54;
    }
    driver_.screenshot("effects_texts");
}

}  // namespace
