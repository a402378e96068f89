// A layout that keeps the touches on it from what lies beneath.
#pragma once

#include "engine/ui/widget.h"

namespace morvex {

/// Anchored at its lower left, and as large as its root.
class Panel : public engine::Widget {
public:
    Panel();

    static std::unique_ptr<Panel> createByJson(const std::string& layoutFile);
    static std::unique_ptr<Panel> createByNode(std::unique_ptr<engine::Widget> node);
    static std::unique_ptr<Panel> createBySize(engine::Size size);

    /// Null in a panel that was made by size.
    engine::Widget* root = nullptr;
};

}  // namespace morvex
