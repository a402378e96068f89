#include "client/login/title_page.h"

#include <algorithm>
#include <cmath>

#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/animation/rig_cache.h"
#include "engine/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/ui/image_view.h"

namespace morvex {
namespace {

constexpr char kTitle[] = "login/title.png";

struct Hero {
    const char* model;
    engine::Vec2 position;
    /// Below 0 he faces left.
    double scale;
};

/// From back to front.
constexpr Hero kHeroes[] = {{"1035", {96, 128}, 0.86},
                            {"1049", {300, 104}, 0.8},
                            {"1050", {190, 58}, 0.88},
                            {"1029", {1190, 122}, -0.78},
                            {"1021", {1060, 70}, -0.95}};

std::string fileOf(const Hero& hero) {
    return engine::Armature::fileOf(hero.model);
}

/// `late` is how many steps after the page the hero steps onto it: he stands as if he had come with it.
void addHero(engine::Node& cliffs, const Hero& hero, int late = 0) {
    auto& figure = cliffs.add<engine::Armature>(hero.model);
    figure.setPosition(hero.position);
    figure.setScale({hero.scale, std::abs(hero.scale)});
    figure.play("idle");
    figure.advance(late);
}

}  // namespace

void loadTitlePage(engine::Owner owner, std::function<void()> onDone) {
    engine::director().textures().loadAsync(owner, kTitle, [](bool) {});
    for (const Hero& hero : kHeroes) {
        const bool isLast = &hero == &std::end(kHeroes)[-1];
        engine::director().rigs().loadAsync(owner, fileOf(hero), [isLast, onDone](bool) {
            if (isLast) onDone();
        });
    }
}

engine::Node& addTitlePage(engine::Node& layer, const std::string& layoutFile) {
    engine::Node& page = utils::addCentered(layer, Panel::createByJson(layoutFile));
    auto& cliffs = page.find<engine::ImageView>("Image_title");
    engine::Director& director = engine::director();
    // What is not kept takes longer than a frame to read, so it comes a moment after the page stands: the picture
    // first, then the heroes from back to front.
    if (director.textures().holds(kTitle)) {
        cliffs.setImage(kTitle);
    } else {
        director.textures().loadAsync(cliffs, kTitle, [&cliffs](bool loaded) {
            if (loaded) cliffs.setImage(kTitle);
        });
    }
    const auto isKept = [&](const Hero& hero) { return director.rigs().holds(fileOf(hero)); };
    if (std::ranges::all_of(kHeroes, isKept)) {
        for (const Hero& hero : kHeroes) addHero(cliffs, hero);
        return page;
    }
    const double opened = director.scheduler().now();
    for (const Hero& hero : kHeroes) {
        director.rigs().loadAsync(cliffs, fileOf(hero), [&cliffs, hero, opened](bool loaded) {
            const double late = engine::director().scheduler().now() - opened;
            if (loaded) addHero(cliffs, hero, static_cast<int>(std::lround(late * engine::kStepsPerSecond)));
        });
    }
    return page;
}

void addPetals(engine::Node& page) {
    auto& petals = page.add<engine::FrameAnimation>("gaf/login/yulan.gaf");
    petals.setPosition({1080, 660});
    petals.startLooping();
}

}  // namespace morvex
