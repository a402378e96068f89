// The arrows of a paged view.
#pragma once

#include "engine/ui/page_view.h"

namespace morvex {

/// Shows each arrow only where it has a page to lead to, now and after every turn (as the view's turn listener).
void updatePageBtn(engine::Node& previous, engine::Node& next, engine::PageView& pages);

}  // namespace morvex
