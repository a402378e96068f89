// Builds widgets from a layout file (docs/resources.md).
#pragma once

#include "engine/ui/widget.h"

namespace engine {

/// Throws an `Error` that names the file.
/// Each file is parsed once and kept as its tree, until it changes.
std::unique_ptr<Widget> loadLayout(const std::string& file);
/// Parses each file again at its next load.
void forgetLayouts();

}  // namespace engine
