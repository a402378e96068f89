// A container of widgets, with an optional background.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/ui/widget.h"

namespace engine {

/// Anchored at its lower left.
class Layout : public Widget {
public:
    explicit Layout(Size size = {}, const std::string& backgroundImage = {});

    const std::string& backgroundImage() const { return background_.name(); }
    /// Stretched over the content.
    void setBackgroundImage(const std::string& image, bool nineSlice = true);
    void setBackgroundColor(Color color, double opacity = 255);

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<Layout>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture background_;
    bool nineSlice_ = true;
    Color fill_;
    double fillOpacity_ = 0;
};

}  // namespace engine
