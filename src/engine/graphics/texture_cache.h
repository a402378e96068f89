// Picture files, each decoded once while it is shown and kept a while after, within a budget.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <span>

#include "engine/core/lifetime.h"
#include "engine/core/workers.h"
#include "engine/graphics/texture.h"

namespace engine {

class FileUtils;

/// Where a picture is solid enough to be touched.
struct HitMask {
    int width = 0;
    int height = 0;
    /// Rows from the top.
    std::vector<bool> solid;

    bool at(int column, int row) const { return solid[static_cast<size_t>(row) * width + column]; }
};

class TextureCache {
public:
    /// The pixels that the textures which nothing holds may keep together: enough for the pictures of the screens
    /// that a player goes back and forth between.
    static constexpr size_t kKeptBytes = size_t{128} << 20;

    explicit TextureCache(const FileUtils& files, size_t keptBytes = kKeptBytes);

    /// Throws an `Error` that names the file.
    std::shared_ptr<const Texture> get(const std::string& file);
    /// Starts decoding, beside the frame loop, those of these pictures that are neither held nor on their way, for
    /// `get`s soon to come. Such a `get` decodes its picture itself if no worker has taken it yet, and otherwise
    /// decodes the others that wait while it waits for its own; it throws as it would have. What nothing has asked
    /// for when the frame ends is let go.
    void prefetch(std::span<const std::string> files);

    /// Decodes the picture beside the frame loop. Completions come in request order, one a step.
    /// A failure is reported as a fault and completes with false.
    void loadAsync(Owner owner, const std::string& file, std::function<void(bool loaded)> onDone);
    /// Delivers the next completion if it is ready.
    void step();
    /// Blocks until the next completion is ready, which makes its step the same on every run.
    void waitForNext() const;

    /// Of the textures that nothing else holds, keeps the most lately used within the budget and drops the others.
    void removeUnused() { removeUnused(keptBytes_); }
    void removeUnused(size_t keptBytes);
    bool holds(const std::string& file) const { return textures_.contains(file); }
    /// The pixels of the textures that nothing else holds.
    size_t unusedBytes() const;

    /// The pixels of the picture whose alpha is at least `leastAlpha`, made once for each picture and kept.
    /// Throws an `Error` that names the file.
    std::shared_ptr<const HitMask> hitMask(const std::string& file, std::uint8_t leastAlpha);

private:
    struct Entry {
        std::shared_ptr<const Texture> texture;
        size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    struct Request {
        Owner owner;
        std::string file;
        std::function<void(bool)> onDone;
        std::future<Image> image;
    };

    struct Prefetch;

    /// Decodes it here unless a worker has taken it.
    Image receive(Prefetch& prefetch);
    void startDecoding();
    void finish(Request& request);
    void add(const std::string& file, Image image);

    const FileUtils& files_;
    size_t keptBytes_;
    std::uint64_t uses_ = 0;
    std::map<std::string, Entry> textures_;
    std::map<std::string, std::shared_ptr<const HitMask>> hitMasks_;
    std::deque<Request> requests_;
    /// In the order asked.
    std::vector<std::shared_ptr<Prefetch>> prefetches_;
    /// Last, so that its threads end before what they work for.
    Workers workers_{2};
};

}  // namespace engine
