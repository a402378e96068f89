#include "engine/animation/rig_cache.h"

#include "engine/animation/rig.h"
#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"

namespace engine {

std::shared_ptr<const Rig> RigCache::get(const std::string& file) {
    if (const auto found = rigs_.find(file); found != rigs_.end()) return found->second;
    std::shared_ptr<const Rig> rig;
    trap([&] {
        rig = std::make_shared<Rig>(naming(file, [&] { return Rig::parse(files_.read(file), pictures_); }));
        rigs_[file] = rig;
    });
    return rig;
}

void RigCache::loadAsync(Owner owner, const std::string& file, std::function<void(bool)> onDone) {
    textures_.loadAsync(std::move(owner), std::filesystem::path(file).replace_extension(".png"),
                        [this, file, onDone = std::move(onDone)](bool loaded) { onDone(loaded && get(file)); });
}

void RigCache::removeUnused() {
    std::erase_if(rigs_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
