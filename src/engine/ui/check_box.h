// A box that a tap selects and unselects.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class CheckBox : public Widget {
public:
    /// The checked picture is drawn over the normal one while the box is selected.
    CheckBox(const std::string& normal, const std::string& checked);

    bool isSelected() const { return selected_; }
    /// Raises no event.
    void setSelected(bool selected) { selected_ = selected; }
    /// The box's one listener; called when the player has changed it.
    void setChangeListener(std::function<void(bool selected)> listener) { listener_ = std::move(listener); }

protected:
    CheckBox(const CheckBox& other);
    std::unique_ptr<Node> copy() const override { return std::unique_ptr<Node>(new CheckBox(*this)); }
    void onRelease() override;
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture normal_;
    Picture checked_;
    bool selected_ = false;
    std::function<void(bool)> listener_;
};

}  // namespace engine
