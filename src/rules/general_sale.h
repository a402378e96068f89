// The wandering general's offer: what he asks, and the souls that he brings to a lord whose own general stands as
// high already.
#pragma once

namespace rules {

/// Ingots for a general offered at that star.
int salePrice(int star);
/// The souls given for an offer at that star; four stars and more give the most.
int saleSouls(int star);

}  // namespace rules
