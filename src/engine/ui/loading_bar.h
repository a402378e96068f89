// A bar that fills from the left.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class LoadingBar : public Widget {
public:
    explicit LoadingBar(const std::string& image = {}, double percent = 0);

    void setImage(const std::string& image);
    /// A nine-slice bar keeps its rounded ends at any length; a plain one is cut off.
    void setNineSlice(bool nineSlice) { nineSlice_ = nineSlice; }
    double percent() const { return percent_; }
    /// Kept between 0 and 100.
    void setPercent(double percent) { percent_ = percent > 0 ? std::min(percent, 100.0) : 0; }

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<LoadingBar>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture picture_;
    bool nineSlice_ = false;
    double percent_ = 0;
};

}  // namespace engine
