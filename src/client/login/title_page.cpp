#include "client/login/title_page.h"

#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"

namespace morvex {
namespace {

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

}  // namespace

engine::Node& addTitlePage(engine::Node& layer, const std::string& layoutFile) {
    engine::Node& page = utils::addCentered(layer, Panel::createByJson(layoutFile));
    for (const Hero& hero : kHeroes) {
        auto& figure = page.find("Image_title").add<engine::Armature>(hero.model);
        figure.setPosition(hero.position);
        figure.setScale({hero.scale, std::abs(hero.scale)});
        figure.play("idle");
    }
    return page;
}

void addPetals(engine::Node& page) {
    auto& petals = page.add<engine::FrameAnimation>("gaf/login/yulan.gaf");
    petals.setPosition({1080, 660});
    petals.startLooping();
}

}  // namespace morvex
