#include "engine/director.h"

#include <malloc.h>

#include <utility>

#include "engine/animation/rig_cache.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/background.h"
#include "engine/io/file_utils.h"
#include "engine/io/http_client.h"
#include "engine/io/storage.h"
#include "engine/scene/input.h"
#include "engine/scene/layer.h"
#include "engine/scene/painter.h"
#include "engine/text/font.h"

namespace engine {
namespace {

Director* current = nullptr;

/// The rigs that nothing shows and that are kept for the next screen that shows them.
constexpr size_t kKeptRigs = 8;

}  // namespace

struct Director::Services {
    explicit Services(const Options& options)
        : files(options.installFolder, options.writableFolder),
          storage(options.writableFolder / "storage"),
          font(files, options.font) {}

    FileUtils files;
    Storage storage;
    Font font;
    Audio audio{files};
    HttpClient http;
    Background background;
    Input input;
    TextureCache textures{files};
    SpriteFrameCache spriteFrames{files, textures};
    RigCache rigs{files, spriteFrames, textures};
};

Director& director() {
    if (!current) throw Error("the engine is not running");
    return *current;
}

Director::Director(Options options) : calendar_(options.calendar), services_(std::make_unique<Services>(options)) {
    if (current) throw Error("the engine is already running");
    current = this;
    // Each arena of the allocator holds on to what its threads freed; the frame loop and the two decoders need no
    // more than these.
    mallopt(M_ARENA_MAX, 2);
}

Director::~Director() {
    replaceScene(nullptr);
    endFrame();
    scheduler_ = {};
    current = nullptr;
}

void Director::step() {
    http().poll();
    background().poll();
    textures().step();
    scheduler_.step();
    endFrame();
}

void Director::endFrame() {
    // A destructor may discard further nodes.
    while (!leaving_.empty()) std::exchange(leaving_, {});
    if (std::exchange(purgeAsked_, false)) {
        rigs().removeUnused();
        textures().removeUnused(0);
        // What the pictures of the scene or fight took goes back to the system, not only to the allocator.
        malloc_trim(0);
    } else {
        rigs().removeUnused(kKeptRigs);
        textures().removeUnused();
    }
}

void Director::draw(DrawList& list) const {
    list.clear();
    if (scene_) trap([&] { Painter(list).paintScene(*scene_); });
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (scene == scene_) return;
    if (auto old = std::exchange(scene_, nullptr)) {
        old->exit();
        if (old.use_count() == 1) old->endLifeWithChildren();
        leaving_.push_back(std::move(old));
    }
    scene_ = std::move(scene);
    if (scene_) scene_->enter();
}

void Director::discard(std::shared_ptr<Node> node) {
    node->endLifeWithChildren();
    leaving_.push_back(std::move(node));
}

FileUtils& Director::files() {
    return services_->files;
}

Storage& Director::storage() {
    return services_->storage;
}

Audio& Director::audio() {
    return services_->audio;
}

HttpClient& Director::http() {
    return services_->http;
}

Background& Director::background() {
    return services_->background;
}

Input& Director::input() {
    return services_->input;
}

TextureCache& Director::textures() {
    return services_->textures;
}

SpriteFrameCache& Director::spriteFrames() {
    return services_->spriteFrames;
}

RigCache& Director::rigs() {
    return services_->rigs;
}

Font& Director::font() {
    return services_->font;
}

}  // namespace engine
