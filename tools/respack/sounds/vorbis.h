// Stores a sound as Ogg Vorbis.
#pragma once

#include "respack/sounds/synthesis.h"

namespace respack {

std::string encodeVorbis(const Samples& samples);

}  // namespace respack
