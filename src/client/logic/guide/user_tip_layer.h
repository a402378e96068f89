// The narrator's bar, which waits for a touch anywhere.
#pragma once

#include "client/logic/guide/guide_overlay.h"

namespace morvex {

class UserTipLayer : public GuideOverlay {
public:
    static UserTipLayer& showTip(const std::string& text);

    explicit UserTipLayer(const std::string& text);
};

}  // namespace morvex
