// Armature and frame-animation files, each loaded once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/lifetime.h"

namespace engine {

class FileUtils;
class SpriteFrameCache;
class TextureCache;
struct Rig;

class RigCache {
public:
    RigCache(const FileUtils& files, SpriteFrameCache& pictures, TextureCache& textures)
        : files_(files), pictures_(pictures), textures_(textures) {}

    /// Nothing, and a fault that names the file, when it cannot be loaded.
    std::shared_ptr<const Rig> get(const std::string& file);

    /// Loads an armature whose sheet has the file's own name, in turn with the textures that are being loaded.
    void loadAsync(Owner owner, const std::string& file, std::function<void(bool loaded)> onDone);

    bool holds(const std::string& file) const { return rigs_.contains(file); }

    /// Of the rigs that nothing else holds, keeps the `kept` most lately used and drops the others.
    void removeUnused(size_t kept = 0);

private:
    const FileUtils& files_;
    SpriteFrameCache& pictures_;
    TextureCache& textures_;
    struct Entry {
        std::shared_ptr<const Rig> rig;
        std::uint64_t lastUse = 0;
    };
    std::map<std::string, Entry> rigs_;
    std::uint64_t uses_ = 0;
};

}  // namespace engine
