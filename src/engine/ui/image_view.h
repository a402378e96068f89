// A picture as a widget.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/ui/widget.h"

namespace engine {

/// Grey while it is not bright.
class ImageView : public Widget {
public:
    /// A sheet frame or a picture file.
    explicit ImageView(const std::string& image = {}) { setImage(image); }

    const std::string& image() const { return picture_.name(); }
    void setImage(const std::string& image);
    void setNineSlice(bool nineSlice) { nineSlice_ = nineSlice; }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<ImageView>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture picture_;
    bool nineSlice_ = false;
};

}  // namespace engine
