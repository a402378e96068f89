/*
 * Fills the animation cache from a JSON registry that lists names by kind. If the settings ask for
 * it, the registry is first rebuilt from the folders on disk. Writing and reading both walk
 * kFolders and use the kind's number as the key, so the two stay in step.
 */
#include "client/login/animation_registry.h"

#include <nlohmann/json.hpp>

#include "client/base/folders.h"
#include "client/base/gaf_manager.h"
#include "engine/director.h"
#include "engine/io/file_utils.h"

namespace morvex {

namespace fs = std::filesystem;
using engine::director;

namespace {

constexpr char kRegistryFile[] = "gaf/gaf_config.json";

constexpr std::pair<GafType, const char*> kFolders[] = {
    {GAF_TYPE_ATTACK, "gaf/attack"}, {GAF_TYPE_BATTLE, "gaf/battle"}, {GAF_TYPE_BUFF, "gaf/buff"},
    {GAF_TYPE_HURT, "gaf/hurt"},     {GAF_TYPE_SKILL, "gaf/skill"},   {GAF_TYPE_OTHER, "gaf/others"},
};

// The first search path with a "gaf" folder wins. The registry lies in that folder too, so no
// earlier path can hold another one.
fs::path firstFolderWithAnimations() {
    for (const fs::path& folder : director().files().searchPaths()) {
        if (fs::is_directory(folder / "gaf")) return folder;
    }
    throw engine::Error("no search path has a folder \"gaf\"");
}

void rebuildRegistry() {
    const fs::path root = firstFolderWithAnimations();
    nlohmann::json registry;
    for (const auto& [kind, folder] : kFolders) {
        // A kind whose folder has no animations still gets an empty array.
        auto& names = registry[std::to_string(kind)] = nlohmann::json::array();
        for (const utils::FoundFile& file : utils::findindir(root / folder, "*.gaf", true)) {
            names.push_back(file.baseName);
        }
    }
    engine::writeFile(root / kRegistryFile, registry.dump());
}

}  // namespace

void fillAnimationCache() {
    GafCache().clear();
    // Has to come before the read below, which then sees the new list.
    if (config().settings().rebuildRegistry) rebuildRegistry();
    const auto registry = nlohmann::json::parse(director().files().read(kRegistryFile));
    for (const auto& [kind, folder] : kFolders) {
        // A kind missing from the registry adds nothing, while malformed JSON throws after the
        // cache has been cleared.
        for (const std::string& name : registry.value(std::to_string(kind), std::vector<std::string>())) {
            GafCache().addAnima(name, kind);
        }
    }
}

}  // namespace morvex
