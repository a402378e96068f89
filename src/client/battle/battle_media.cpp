/*
 * Turns short names into running animations and audio paths; `loop` and `announce` build on
 * `play`, whose null for a missing asset the first passes on and the second takes as nothing to
 * show.
 */
#include "client/battle/battle_media.h"

#include "client/base/gaf_manager.h"
#include "client/battle/battle_types.h"
#include "client/game.h"
#include "client/sound.h"
#include "client/text/formats.h"

namespace morvex::media {

std::unique_ptr<engine::FrameAnimation> play(const std::string& name, GafType kind) {
    GafManager::Asset asset = GafCache().getAnima(name, kind);
    if (!asset) return nullptr;
    auto animation = std::make_unique<engine::FrameAnimation>(std::move(asset));
    animation->start();
    return animation;
}

std::unique_ptr<engine::FrameAnimation> loop(const std::string& name, GafType kind) {
    auto animation = play(name, kind);
    if (animation) animation->setLooped(true);
    return animation;
}

void announce(engine::Node& field, const std::string& name, GafType kind, Vec2 position) {
    auto made = play(name, kind);
    if (!made) return;
    engine::FrameAnimation& banner = field.addChild(std::move(made), kAboveField);
    banner.setPosition(position);
    // The banner takes itself off the field on its last frame, so the caller has nothing to clean
    // up.
    utils::onGafFrameCallBack(banner, [&banner](int frame) {
        if (frame == banner.frameCount()) banner.removeFromParent();
    });
}

void playSound(const std::string& name) {
    if (!name.empty()) playEffect("music/effect/" + name + ".ogg");
}

void playTheme(const std::string& name) {
    playMusic("music/backGroundMusic/" + name + ".ogg");
}

void restoreMusic() {
    // A fight under way wins over the hour; only outside one does the period choose between night
    // and morning.
    playTheme(game().isInBattle ? "btscene" : utils::isNightPeriod(game().period) ? "night" : "morning");
}

}  // namespace morvex::media
