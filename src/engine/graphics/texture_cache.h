// Picture files, each loaded once.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <map>

#include "engine/core/lifetime.h"
#include "engine/graphics/texture.h"

namespace engine {

class FileUtils;

class TextureCache {
public:
    explicit TextureCache(const FileUtils& files) : files_(files) {}

    /// Throws an `Error` that names the file.
    std::shared_ptr<const Texture> get(const std::string& file);

    /// Decodes the picture beside the frame loop. Completions come in request order, one a step.
    /// A failure is reported as a fault and completes with false.
    void loadAsync(Owner owner, const std::string& file, std::function<void(bool loaded)> onDone);
    /// Delivers the next completion if it is ready.
    void step();
    /// Blocks until the next completion is ready, which makes its step the same on every run.
    void waitForNext() const;

    /// Drops the textures that nothing else holds.
    void removeUnused();
    bool holds(const std::string& file) const { return textures_.contains(file); }

private:
    struct Request {
        Owner owner;
        std::string file;
        std::function<void(bool)> onDone;
        std::future<Image> image;
    };

    void startNext();
    void finish(Request& request);

    const FileUtils& files_;
    std::map<std::string, std::shared_ptr<const Texture>> textures_;
    std::deque<Request> requests_;
};

}  // namespace engine
