#include "engine/ui/check_box.h"

namespace engine {

CheckBox::CheckBox(const std::string& normal, const std::string& checked) : normal_(normal), checked_(checked) {
    setTouchEnabled(true);
    setNaturalSize(normal_.size());
}

CheckBox::CheckBox(const CheckBox& other)
    : Widget(other), normal_(other.normal_), checked_(other.checked_), selected_(other.selected_) {}

void CheckBox::onRelease() {
    selected_ = !selected_;
    if (const auto listener = listener_) listener(selected_);
}

void CheckBox::draw(DrawList& list, const Pen& pen) const {
    Pen own = pen;
    own.grey = !isBright();
    normal_.draw(list, own, contentRect());
    // A mark as large as the box is stretched with it; any other keeps its size, in the middle.
    const Size mark = checked_.size() == normal_.size() ? contentSize() : checked_.size();
    if (selected_) checked_.draw(list, own, {contentRect().center() - mark.center(), mark});
}

}  // namespace engine
