// Sound that obeys the lord's two switches. Before there is a lord, everything plays.
#pragma once

#include <string_view>

namespace morvex {

void playEffect(std::string_view file);
/// Stops the other effects first.
void playEffectAlone(std::string_view file);
/// Looped, from its beginning.
void playMusic(std::string_view file);

}  // namespace morvex
