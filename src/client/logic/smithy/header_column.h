// A column of headers, each of which opens a list beneath it: the crafting tab's parts and the kit levels.
#pragma once

#include <cstdint>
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

/// A row of a header's list: the item's picture in its quality frame, its name, and how many the bag can make.
struct ListRow {
    int id = 0;
    int icon = 0;
    int quality = 0;
    std::string name;
    std::int64_t makeable = 0;
    std::function<void()> onPicture;
    std::function<void()> onRow;
};

/// Fills the list with one row of 450 by 120 for each entry, from the top.
void fillRows(engine::ScrollView& list, const std::vector<ListRow>& rows);

}  // namespace morvex
