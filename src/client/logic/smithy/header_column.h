// A column of headers, each of which opens a list beneath it: the crafting tab's parts and the kit levels.
#pragma once

#include <functional>

#include "engine/ui/scroll_view.h"

namespace morvex {

class HeaderColumn : public engine::Widget {
public:
    static constexpr engine::Size kListSize{450, 350};

    /// `fill` lays a list's rows into the view for the header of that number (from 1).
    HeaderColumn(std::vector<std::string> titles, std::function<void(int header, engine::ScrollView& list)> fill);

    /// The number of the header whose list is open, or 0.
    int openHeader() const { return open_; }
    /// Empties the open list and fills it again.
    void refill();
    void tapHeader(int header);

private:
    void openList(int header);
    void closeList();
    engine::Vec2 placeOf(int header) const;

    std::function<void(int, engine::ScrollView&)> fill_;
    std::vector<engine::Widget*> headers_;
    engine::Weak<engine::ScrollView> list_;
    int open_ = 0;
};

}  // namespace morvex
