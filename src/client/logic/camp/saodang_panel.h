// What a sweep gave: a page for each round, which scroll by on their own.
#pragma once

#include "client/widgets/screen.h"

namespace protocol {
class SaoDangResponse;
}

namespace morvex {

class SaodangPanel : public Screen {
public:
    SaodangPanel(const protocol::SaoDangResponse& sweep, int campId);

private:
    void scrollOn();

    engine::Widget& root_;
    int rounds_;
    /// The scroll steps taken so far.
    int count = 0;
};

}  // namespace morvex
