// The wandering general's price. What he brings to a lord whose own general stands as high already is
// `soulsForHeldGeneral`.
#pragma once

namespace rules {

/// Ingots for a general offered at that star.
int salePrice(int star);

}  // namespace rules
