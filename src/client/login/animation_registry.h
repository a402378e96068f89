// "gaf/gaf_config.json": the names of the effect animations, listed by kind.
#pragma once

namespace morvex {

/// Starts `GafCache` afresh with every animation of the registry. With the developer's setting `rebuildRegistry`,
/// the registry is first written anew from the files that are there.
void fillAnimationCache();

}  // namespace morvex
