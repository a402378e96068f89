// The title picture, on which the account form and the server list stand.
#pragma once

#include <functional>

#include "engine/scene/node.h"

namespace morvex {

/// Reads the title picture and the heroes' figures on the side, so that the page that follows stands whole at once.
/// `onDone` comes after the last of them.
void loadTitlePage(engine::Owner owner, std::function<void()> onDone);

/// Adds a layout that starts from the title picture, with the heroes of the story on its cliffs.
engine::Node& addTitlePage(engine::Node& layer, const std::string& layoutFile);

/// Lets the magnolia in the picture's corner shed its petals.
void addPetals(engine::Node& page);

}  // namespace morvex
