// Sprite sheets, and finding a picture by its name.
#pragma once

#include <map>
#include <span>
#include <string>

#include "engine/graphics/texture.h"

namespace engine {

class FileUtils;
class TextureCache;

struct Sheet {
    std::map<std::string, SpriteFrame, std::less<>> frames;
    /// Only of a bitmap font.
    double lineHeight = 0;
};

class SpriteFrameCache {
public:
    SpriteFrameCache(const FileUtils& files, TextureCache& textures) : files_(files), textures_(textures) {}

    /// Makes the frames of a frame list ("GUI/UI_PUB~10.plist") known by name. Throws an `Error` that names the file.
    void addSheet(const std::string& frameList);
    /// What already shows one of its frames keeps it.
    void removeSheet(const std::string& frameList) { sheets_.erase(frameList); }
    void removeAllSheets() { sheets_.clear(); }
    bool hasSheet(const std::string& frameList) const { return sheets_.contains(frameList); }
    /// Gives a picture file a frame name of its own.
    void addFrame(const std::string& name, const std::string& file);

    /// A sheet for the caller's own use, shared with everyone else who holds it.
    std::shared_ptr<const Sheet> loadSheet(const std::string& frameList);

    /// The frame of that name, else the whole picture file. Throws an `Error` that names it.
    SpriteFrame get(const std::string& name);
    /// Starts decoding the picture files among these names, for `get`s soon to come (`TextureCache::prefetch`).
    void prefetch(std::span<const std::string> names);
    bool exists(const std::string& name) const;

private:
    const SpriteFrame* findFrame(const std::string& name) const;
    Sheet readSheet(const std::string& frameList);

    const FileUtils& files_;
    TextureCache& textures_;
    std::map<std::string, std::shared_ptr<const Sheet>> sheets_;
    std::map<std::string, std::weak_ptr<const Sheet>> loaded_;
};

}  // namespace engine
