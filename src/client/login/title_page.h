// The title picture, on which the account form and the server list stand.
#pragma once

#include "engine/scene/node.h"

namespace morvex {

/// Adds a layout that starts from the title picture, with the heroes of the story on its cliffs.
engine::Node& addTitlePage(engine::Node& layer, const std::string& layoutFile);

/// Lets the magnolia in the picture's corner shed its petals.
void addPetals(engine::Node& page);

}  // namespace morvex
