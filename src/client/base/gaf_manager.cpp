/*
 * Loads animation files by name and kind and keeps them in loading order, with a table from kind
 * and name to the place in that order.
 */
#include "client/base/gaf_manager.h"

#include "engine/animation/rig_cache.h"
#include "engine/director.h"

namespace morvex {
namespace {

// The name "fire" as a buff gives gaf/buff/fire/fire.gaf, but as GAF_TYPE_OTHER
// gaf/others/fire.gaf, without a folder of its own. Maps and results have no path here.
std::optional<std::string> pathOf(const std::string& name, GafType kind) {
    const std::string inOwnFolder = name + "/" + name + ".gaf";
    switch (kind) {
        case GAF_TYPE_ATTACK: return "gaf/attack/" + inOwnFolder;
        case GAF_TYPE_BATTLE: return "gaf/battle/" + inOwnFolder;
        case GAF_TYPE_BUFF: return "gaf/buff/" + inOwnFolder;
        case GAF_TYPE_HURT: return "gaf/hurt/" + inOwnFolder;
        case GAF_TYPE_SKILL: return "gaf/skill/" + inOwnFolder;
        case GAF_TYPE_OTHER: return "gaf/others/" + name + ".gaf";
        default: return {};
    }
}

}  // namespace

GafManager::Asset GafManager::getAnima(const std::string& name, GafType kind) {
    // Places count from 1 so that 0 can mean "not held"; hence the step back by one.
    if (const size_t index = getIndex(name, kind)) return animaHouse[index - 1];
    const auto path = pathOf(name, kind);
    Asset asset = path ? engine::director().rigs().get(*path) : nullptr;
    // Only a loaded asset is remembered, so a failed one is asked for again at the next call. The
    // place is read after the push, which makes the first one 1.
    if (asset) {
        animaHouse.push_back(asset);
        indexTable[{kind, name}] = animaHouse.size();
    }
    return asset;
}

size_t GafManager::getIndex(const std::string& name, GafType kind) const {
    const auto found = indexTable.find({kind, name});
    return found == indexTable.end() ? 0 : found->second;
}

}  // namespace morvex
