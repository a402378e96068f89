// The two story texts of the new player's road, before and after the first battle.
#pragma once

#include "client/widgets/screen.h"

namespace morvex {

class TextPanel : public Screen {
public:
    enum class Kind { None, Opening, Bridge };

    explicit TextPanel(Kind kind = Kind::None);

    /// The opening rises to the middle, which a tap cuts short. A tap after that starts the first battle.
    void createText1();
    /// The bridge stays a moment, fades, and leads to role creation.
    void createText2();

private:
    engine::Widget& panel;
    bool isEnd = false;
};

}  // namespace morvex
