// Builds a node tree from a scene file (docs/resources.md): a root whose children each carry a tag and a picture.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/image_view.h"

namespace engine {

/// The root is as large as the file says; each child is an `ImageView`, its lower left corner at its position.
/// Throws an `Error` that names the file.
std::unique_ptr<Widget> readSceneFile(const std::string& file);

}  // namespace engine
