// What lies over and behind the city's land: sky, clouds, moon, stars, the night and the weather.
#include "client/game.h"
#include "client/lookups.h"
#include "client/main/map_layer.h"
#include "client/sound.h"
#include "client/widgets/factories.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "engine/scene/action.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"

namespace morvex {

using namespace engine;

namespace {

constexpr char kNightMusic[] = "music/backGroundMusic/night.ogg";
constexpr char kMorningMusic[] = "music/backGroundMusic/morning.ogg";

constexpr double kSkyScale = 1.2658227848101264;
constexpr double kSecondSkyFrameX = 1278;
constexpr Vec2 kMoonrise{-100, 500}, kMoonAtNight{250, 760}, kMoonset{0, 0};
constexpr double kCheckSeconds = 20, kFadeSeconds = 5, kMoonSeconds = 10;
constexpr int kStarCount = 50;
constexpr int kRain = 2, kSnow = 3;

/// The mask dims everything alike. These deepen it on sky and scenery, so that stars, lamps and plaques stand out.
constexpr Color kNightSky{52, 62, 120}, kNightScenery{116, 126, 186};

// Moves the band 50 units left every half second and checks after each step whether it has passed
// -2000. From 1280 it takes 66 steps, or 33 seconds, to reach -2020, and then it starts again at
// 1280.
void drift(Node& clouds) {
    const Action comeAround = act::call([&clouds] {
        if (clouds.position().x < -2000) clouds.setPositionX(1280);
    });
    clouds.runAction(act::repeatForever(act::sequence({act::moveBy(0.5, {-50, 0}), comeAround})));
}

// During a battle, a change of light leaves the music alone.
void changeMusic(const char* file) {
    if (!game().isInBattle) playMusic(file);
}

}  // namespace

void MapLayer::buildSky() {
    sky = &addSkyBand("sky", kSkyOrder);
    Node& clouds = addSkyBand("cloud", kCloudOrder);
    drift(clouds);
    if (_isNight) {
        addMoon(kMoonAtNight);
        addStars();
        clouds.setVisible(false);
    }
    // Held until `refresh` has asked the lord's switch.
    director().audio().playMusic(_isNight ? kNightMusic : kMorningMusic);
    director().audio().pauseMusic();
}

// The band takes the frame's name as its own, and `fadeNight` and `settleLight` later look it up
// by that name, so the two must stay alike.
Node& MapLayer::addSkyBand(const std::string& frame, Order order) {
    Node& band = addChild(std::make_unique<Node>(), order);
    band.setName(frame);
    band.setContentSize(kLandSize);
    for (const int number : {1, 2}) {
        auto half = std::make_unique<Sprite>(fmt::format("{}{}.png", frame, number));
        half->setScale(kSkyScale);
        utils::addAt(band, std::move(half), {(number - 1) * kSecondSkyFrameX, kLandSize.height}, anchor::kTopLeft);
    }
    return band;
}

void MapLayer::addMoon(Vec2 position) {
    _moon = addChild(std::make_unique<Sprite>("home/moon.png"), kMoonOrder);
    _moon->setName("moon");
    _moon->place(position, anchor::kTopLeft);
}

void MapLayer::addStars() {
    Random& random = director().random();
    const Action twinkle = act::repeatForever(act::sequence({act::fadeTo(0.8, 180), act::fadeTo(0.8, 255)}));
    for (int i = 0; i < kStarCount; ++i) {
        Sprite& star = addChild(std::make_unique<Sprite>("home/star.png"), kStarOrder);
        star.setPositionX(random.between(0, 1300));
        star.setPositionY(random.between(500, 750));
        // Scales run from 0.6 to 1.6.
        star.setScale(random.between(300, 800) / 500.0);
        star.runAction(twinkle);
    }
    // Each tick launches five shooting stars, one at once and four within 1.2 seconds, so a group
    // is complete before the next tick 3 seconds later.
    starSchedule = schedule(3, [this] {
        launchShootingStar();
        for (const double delay : {0.3, 0.5, 0.8, 1.2}) scheduleOnce(delay, [this] { launchShootingStar(); });
    });
}

void MapLayer::launchShootingStar() {
    Node& star = addChild(std::make_unique<ParticleSystem>("home/star.plist"), kStarOrder);
    star.place({static_cast<double>(director().random().between(700, 1600)), 750}, anchor::kTopRight);
    star.setScale(0.5);
    // Without the removal at the end of the flight, the stars would pile up for as long as the map
    // stands.
    star.runAction(act::sequence({act::moveTo(2.5, {0, 0}), act::removeSelf()}));
}

void MapLayer::buildNightMask() {
    _nightMask = &addChild(utils::getImage("home/mask.png"), kMaskOrder);
    _nightMask->setName("nightMask");
    _nightMask->setContentSize(kLandSize);
    _nightMask->place({0, 0}, anchor::kBottomLeft);
    fadeNight(_isNight, 0);
}

// Day and night differ in the mask's opacity and in the tint of the bands and the scenery, which
// themselves stay fully opaque. With 0 seconds the values are set at once, as building and
// settling need; otherwise opacity and tint fade together.
void MapLayer::fadeNight(bool night, double seconds) {
    const auto fade = [seconds](Node& node, double opacity, Color tint) {
        if (seconds > 0) {
            node.runAction(act::spawn({act::fadeTo(seconds, opacity), act::tintTo(seconds, tint)}));
        } else {
            node.setOpacity(opacity);
            node.setColor(tint);
        }
    };
    fade(*_nightMask, night ? 255 : 0, kWhite);
    for (const char* band : {"sky", "cloud"}) fade(find(band), 255, night ? kNightSky : kWhite);
    for (Node* piece : parts_) fade(piece->find("Image_scenery"), 255, night ? kNightScenery : kWhite);
}

void MapLayer::addWindowLights() {
    Sprite& windows = utils::addAt(*land, std::make_unique<Sprite>("home/windows.png"), {}, anchor::kBottomLeft);
    windows.setAdditive(true);
    windows_ = windows;
}

// Does its work at most once per map, at the first refresh after the hour is known. If the light
// chosen at build time was right, nothing changes and the running watch still waits for the proper
// change.
void MapLayer::settleLight() {
    if (!lightAwaited_ || !game().periodKnown) return;
    lightAwaited_ = false;
    const bool night = utils::isNight();
    if (night == _isNight) return;
    // Entered at night, it opens in the night's light rather than in a day that fades.
    _isNight = night;
    // The old watch waits for the very light that is being set here, so it would fire at its next
    // check.
    dayNightCheck_.cancel();
    fadeNight(night, 0);
    find("cloud").setVisible(!night);
    if (night) {
        addMoon(kMoonAtNight);
        addStars();
        addWindowLights();
    } else {
        if (Node* moon = std::exchange(_moon, {}).get()) moon->removeFromParent();
        if (Node* windows = std::exchange(windows_, {}).get()) windows->removeFromParent();
    }
    changeMusic(night ? kNightMusic : kMorningMusic);
    watchForChange(!night);
}

// Looks at the hour every 20 seconds, so a change may show that much late. `dayNightCheck_` holds
// one watch at a time, for one direction.
void MapLayer::watchForChange(bool toNight) {
    dayNightCheck_ = schedule(kCheckSeconds, [this, toNight] {
        if (utils::isNight() != toNight) return;
        // Comes before the change, because `changeToNight` stores the next watch in the same
        // timer, and a later cancel would end that one.
        dayNightCheck_.cancel();
        toNight ? changeToNight() : changeToMorning();
    });
}

void MapLayer::changeToNight() {
    fadeNight(true, kFadeSeconds);
    addMoon(kMoonrise);
    _moon->runAction(act::moveTo(kMoonSeconds, kMoonAtNight));
    changeMusic(kNightMusic);
    watchForChange(false);
}

// The wait for the next night hangs on the moon: its watch starts only when the moon has set after
// 10 seconds, and that call comes before the moon removes itself. `_moon` is emptied at the start,
// which leaves it free for the moon of the next evening.
void MapLayer::changeToMorning() {
    fadeNight(false, kFadeSeconds);
    if (Node* moon = std::exchange(_moon, {}).get()) {
        const Action awaitNight = act::call([this] { watchForChange(true); });
        moon->runAction(act::sequence({act::moveTo(kMoonSeconds, kMoonset), awaitNight, act::removeSelf()}));
    }
    changeMusic(kMorningMusic);
}

// Each emitter is removed before the weather is looked at, so a value other than rain or snow just
// clears the sky. The two stand at a quarter and three quarters of the design width, along the top
// edge.
void MapLayer::weather() {
    const auto restart = [this](Weak<Node>& emitter, double share) {
        if (emitter) emitter->removeFromParent();
        if (game().weather != kRain && game().weather != kSnow) return;
        const char* file = game().weather == kRain ? "home/rain.plist" : "home/snow.plist";
        emitter = addChild(std::make_unique<ParticleSystem>(file), kMaskOrder);
        emitter->setName(file);
        emitter->setPosition({kDesignSize.width * share, kDesignSize.height});
    };
    restart(particleSys1, 0.25);
    restart(particleSys2, 0.75);
}

}  // namespace morvex
