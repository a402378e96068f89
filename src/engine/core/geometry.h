// Points, sizes, rectangles and transforms. y grows upwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;

    Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(double factor) const { return {x * factor, y * factor}; }
    Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    bool operator==(const Vec2&) const = default;
    double length() const { return std::sqrt(x * x + y * y); }
};

/// Exact at both ends.
inline Vec2 lerp(Vec2 from, Vec2 to, double t) {
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

constexpr double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

struct Size {
    double width = 0;
    double height = 0;

    Vec2 center() const { return {width / 2, height / 2}; }
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    static Rect between(Vec2 low, Vec2 high) {
        // Corners that cross give a length of 0 instead of a negative one: from x = 5 to x = 3 the
        // width is 0.
        return {low, {std::max(0.0, high.x - low.x), std::max(0.0, high.y - low.y)}};
    }

    double left() const { return origin.x; }
    double right() const { return origin.x + size.width; }
    double bottom() const { return origin.y; }
    double top() const { return origin.y + size.height; }
    Vec2 center() const { return origin + size.center(); }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    /// Edges count as inside.
    bool contains(Vec2 point) const {
        return point.x >= left() && point.x <= right() && point.y >= bottom() && point.y <= top();
    }
    bool intersects(const Rect& other) const {
        // Touching counts, so two rectangles that share just a border intersect although their
        // `intersection` is empty.
        return left() <= other.right() && other.left() <= right() && bottom() <= other.top() && other.bottom() <= top();
    }
    Rect intersection(const Rect& other) const {
        return between({std::max(left(), other.left()), std::max(bottom(), other.bottom())},
                       {std::min(right(), other.right()), std::min(top(), other.top())});
    }
    bool operator==(const Rect&) const = default;
};

/// Maps (x, y) to `xAxis` * x + `yAxis` * y + `origin`.
struct Transform {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 origin;

    /// Scales, turns clockwise, then moves.
    static Transform of(Vec2 position, double degrees, Vec2 scale) {
        if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
        const double sine = std::sin(toRadians(degrees));
        const double cosine = std::cos(toRadians(degrees));
        // With y upwards a clockwise turn takes the x axis down: at 90 degrees and scale 1, (1, 0)
        // goes to about (0, -1) and (0, 1) to about (1, 0).
        return {Vec2{cosine, -sine} * scale.x, Vec2{sine, cosine} * scale.y, position};
    }

    // Leaves out `origin`, as suits the difference between two points rather than a place.
    Vec2 direction(Vec2 vector) const { return xAxis * vector.x + yAxis * vector.y; }
    Vec2 apply(Vec2 point) const { return direction(point) + origin; }
    // The offset is measured along this transform's own axes: with an `xAxis` of (2, 0), an offset
    // of (3, 0) shifts the origin by 6.
    Transform moved(Vec2 offset) const { return {xAxis, yAxis, apply(offset)}; }
    // The product applies `inner` first and this transform second, so the order of the factors
    // matters.
    Transform operator*(const Transform& inner) const {
        return {direction(inner.xAxis), direction(inner.yAxis), apply(inner.origin)};
    }

    /// The point that `apply` maps to this one; far away from everything when the transform is flat.
    Vec2 unapply(Vec2 point) const {
        const double determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
        // The determinant is 0 when an axis has no length or both lie along one line, as with a
        // scale of 0; dividing by it would give infinities or NaN.
        if (determinant == 0) return {1e9, 1e9};
        const Vec2 p = point - origin;
        // Cramer's rule: axes (2, 0) and (0, 4) with p = (6, 8) have the determinant 8 and give
        // (3, 2).
        return {(p.x * yAxis.y - p.y * yAxis.x) / determinant, (p.y * xAxis.x - p.x * xAxis.y) / determinant};
    }

    /// The upright rectangle around the transformed one.
    Rect boundsOf(const Rect& rect) const {
        const Vec2 across = xAxis * rect.size.width;
        const Vec2 up = yAxis * rect.size.height;
        // Seen from the transformed origin the corners lie at 0, `across`, `up` and their sum, so
        // the lowest corner adds up the negative parts. With `across` (3, -1) and `up` (1, 3),
        // `low` is (0, -1) and the size 4 by 4.
        const Vec2 low{std::min(0.0, across.x) + std::min(0.0, up.x), std::min(0.0, across.y) + std::min(0.0, up.y)};
        return {apply(rect.origin) + low, {std::abs(across.x) + std::abs(up.x), std::abs(across.y) + std::abs(up.y)}};
    }
};

/// The area that everything is laid out in; it is stretched to the window.
constexpr Size kDesignSize{1280, 720};

/// The usual anchor points.
namespace anchor {
constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5, 0}, kBottomRight{1, 0};
constexpr Vec2 kLeft{0, 0.5}, kCenter{0.5, 0.5}, kRight{1, 0.5};
constexpr Vec2 kTopLeft{0, 1}, kTop{0.5, 1}, kTopRight{1, 1};
}  // namespace anchor

}  // namespace engine
