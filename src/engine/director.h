// The engine as a whole: its services, its clock and the running scene.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scheduler.h"

namespace engine {

class Audio;
class Background;
class DrawList;
class FileUtils;
class Font;
class HttpClient;
class Input;
class Node;
class RigCache;
class Scene;
class SpriteFrameCache;
class Storage;
class TextureCache;

/// There is one at a time, reached through `director()`. It needs no window.
class Director {
public:
    struct Options {
        std::filesystem::path installFolder;
        std::filesystem::path writableFolder;
        /// The resource that all text is drawn from; it is loaded with the first text.
        std::string font;
        /// Seconds since 1970.
        std::function<std::time_t()> calendar = [] { return std::time(nullptr); };
    };

    explicit Director(Options options);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// Advances the world by 1/60 s, and ends the frame.
    void step();
    /// Changes nothing in the world.
    void draw(DrawList& list) const;

    Scene* runningScene() const { return scene_.get(); }
    /// At once. The old scene's life ends, unless someone else holds it to show it again. May be given none.
    void replaceScene(std::shared_ptr<Scene> scene);
    /// Ends the node's life now and frees it when the frame ends.
    void discard(std::shared_ptr<Node> node);

    /// Asks the frame loop to stop.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    /// Drops, when the frame ends, every cached texture and rig that nothing shows then: for leaving a scene or a
    /// fight, whose pictures are not shown again soon. Otherwise each frame ends by keeping those that nothing shows
    /// only within the caches' budgets, the most lately used first, whatever closed.
    void removeUnusedTextures() { purgeAsked_ = true; }

    std::time_t calendarTime() const { return calendar_(); }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    FileUtils& files();
    Storage& storage();
    Audio& audio();
    HttpClient& http();
    Background& background();
    Input& input();
    TextureCache& textures();
    SpriteFrameCache& spriteFrames();
    RigCache& rigs();
    Font& font();

private:
    struct Services;
    void endFrame();

    std::function<std::time_t()> calendar_;
    Random random_;
    std::unique_ptr<Services> services_;
    Scheduler scheduler_;
    std::shared_ptr<Scene> scene_;
    std::vector<std::shared_ptr<Node>> leaving_;
    bool purgeAsked_ = false;
    bool ended_ = false;
};

/// Throws when there is none.
Director& director();

}  // namespace engine
