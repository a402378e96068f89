// The smithy's unseal tab: each equipment part's level, which adds a share of the attributes of what is worn there.
#pragma once

#include "client/logic/smithy/smithy_panel.h"
#include "client/net/reply.h"

namespace protocol {
class UnsealResponse;
}

namespace morvex {

class UnsealPanel : public SmithyTab {
public:
    static constexpr int kTopLevel = 75;

    /// "附加全部武器7%的属性": what a level (0 for none) of a part (1 to 6) adds.
    static std::string describe(int part, int level);

    UnsealPanel();

    /// Shows a part, 1 to 6.
    void update(int part);
    int part() const { return part_; }

private:
    void onUnseal(const Reply<protocol::UnsealResponse>& reply);

    engine::Widget& root_;
    int part_ = 1;
};

}  // namespace morvex
