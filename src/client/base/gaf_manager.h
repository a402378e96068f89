// The effects' animation files, each read once in a run.
#pragma once

#include <map>

#include "client/base/config.h"
#include "client/base/current.h"
#include "engine/animation/frame_animation.h"

namespace morvex {

class GafManager : public Current<GafManager> {
public:
    using Asset = std::shared_ptr<const engine::Rig>;

    /// Nothing for a kind without a folder, and (with a fault) for a file that cannot be loaded.
    Asset getAnima(const std::string& name, GafType kind);
    void addAnima(const std::string& name, GafType kind) { getAnima(name, kind); }
    /// The asset's place in loading order, from 1; 0 when it is not held.
    size_t getIndex(const std::string& name, GafType kind) const;

    void clear() {
        animaHouse.clear();
        indexTable.clear();
    }

    /// A new player of the asset, not yet started.
    std::unique_ptr<engine::FrameAnimation> create(const std::string& name, GafType kind) {
        return std::make_unique<engine::FrameAnimation>(getAnima(name, kind));
    }

private:
    std::vector<Asset> animaHouse;
    std::map<std::pair<GafType, std::string>, size_t> indexTable;
};

inline GafManager& GafCache() {
    return GafManager::current();
}

namespace utils {

/// The animation's one observer, told the number (from 1) of every frame that it plays.
inline void onGafFrameCallBack(engine::FrameAnimation& animation, std::function<void(int frame)> observer) {
    animation.setFrameListener(std::move(observer));
}

}  // namespace utils
}  // namespace morvex
