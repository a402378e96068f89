// The VIP pages: the lord's level with the way to the next, and the privileges of every level.
#pragma once

#include "client/widgets/screen.h"

namespace engine {
class PageView;
}

namespace morvex {

class VipPanel : public Screen {
public:
    VipPanel();

    /// How high a page's text scrolls for that many lines.
    static double scrollHeightOf(size_t lines);

    void updateInfo();
    void initVip();
    /// Shows each arrow where it has a page to lead to, with the level of that page.
    void updateButton();

private:
    engine::Widget& root_;
    engine::PageView* pages_ = nullptr;
    engine::Widget* left_ = nullptr;
    engine::Widget* right_ = nullptr;
};

}  // namespace morvex
