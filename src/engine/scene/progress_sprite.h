// A picture of which a share is shown.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/scene/node.h"

namespace engine {

enum class FillFrom { Left, Right, Bottom, Top };

/// The share of a rectangle that a bar filled to `percent` covers.
Rect filledPart(const Rect& whole, double percent, FillFrom side);

/// Anchored at its centre; starts full.
class ProgressSprite : public Node {
public:
    explicit ProgressSprite(const std::string& image, FillFrom side = FillFrom::Left);

    double percent() const { return percent_; }
    /// Kept between 0 and 100.
    void setPercent(double percent) { percent_ = percent > 0 ? std::min(percent, 100.0) : 0; }
    void setImage(const std::string& image);

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<ProgressSprite>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    Picture picture_;
    FillFrom side_;
    double percent_ = 100;
};

}  // namespace engine
