/*
 * Parses a scene file as JSON and adds one picture to a root widget for each entry under
 * "children", in the order of the file. A missing key or a wrong type ends the reading, and the
 * tree built so far is freed with its root.
 */
#include "engine/ui/scene_reader.h"

#include <nlohmann/json.hpp>

#include "engine/core/faults.h"
#include "engine/director.h"
#include "engine/io/file_utils.h"

namespace engine {

std::unique_ptr<Widget> readSceneFile(const std::string& file) {
    try {
        const nlohmann::json scene = nlohmann::json::parse(director().files().read(file));
        auto root = std::make_unique<Widget>();
        const auto& size = scene.at("size");
        root->setContentSize({size.at(0).get<double>(), size.at(1).get<double>()});
        root->place({0, 0}, anchor::kBottomLeft);
        for (const auto& child : scene.at("children")) {
            auto picture = std::make_unique<ImageView>(child.at("image").get<std::string>());
            const auto& position = child.at("position");
            picture->place({position.at(0).get<double>(), position.at(1).get<double>()}, anchor::kBottomLeft);
            root->addChild(std::move(picture), std::nullopt, child.at("tag").get<int>());
        }
        return root;
    } catch (const nlohmann::json::exception& error) {
        // Only faults of the JSON library are reworded here; anything else thrown above passes
        // through unchanged.
        throw Error(fmt::format("{}: {}", file, error.what()));
    }
}

}  // namespace engine
