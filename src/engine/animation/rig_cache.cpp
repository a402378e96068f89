/*
 * Keeps parsed rigs by file name and stamps each use with a rising count, by which `removeUnused`
 * tells old from recent.
 */
#include "engine/animation/rig_cache.h"

#include <algorithm>

#include "engine/animation/rig.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"

namespace engine {

std::shared_ptr<const Rig> RigCache::get(const std::string& file) {
    if (const auto found = rigs_.find(file); found != rigs_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.rig;
    }
    // Stays null if reading or parsing throws. Nothing is stored then, so the next call tries the
    // file again.
    std::shared_ptr<const Rig> rig;
    trap([&] {
        rig = std::make_shared<Rig>(naming(file, [&] { return Rig::parse(files_.read(file), pictures_); }));
        rigs_[file] = {rig, ++uses_};
    });
    return rig;
}

void RigCache::loadAsync(Owner owner, const std::string& file, std::function<void(bool)> onDone) {
    // The texture is loaded first; the rig itself is read in the callback, and only if the texture
    // arrived.
    textures_.loadAsync(std::move(owner), std::filesystem::path(file).replace_extension(".png"),
                        [this, file, onDone = std::move(onDone)](bool loaded) { onDone(loaded && get(file)); });
}

void RigCache::removeUnused(size_t kept) {
    std::vector<std::map<std::string, Entry>::iterator> unused;
    for (auto entry = rigs_.begin(); entry != rigs_.end(); ++entry) {
        // A count of 1 means that the cache is the only holder.
        if (entry->second.rig.use_count() == 1) unused.push_back(entry);
    }
    if (unused.size() <= kept) return;
    // Latest use first, so with `kept` at 2 and five unused rigs, the last three are erased.
    std::ranges::sort(unused, std::greater{}, [](const auto& entry) { return entry->second.lastUse; });
    for (size_t i = kept; i < unused.size(); ++i) rigs_.erase(unused[i]);
}

}  // namespace engine
