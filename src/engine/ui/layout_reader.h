// Builds widgets from a layout file (docs/resources.md).
#pragma once

#include "engine/ui/widget.h"

namespace engine {

/// Throws an `Error` that names the file.
std::unique_ptr<Widget> loadLayout(const std::string& file);

}  // namespace engine
