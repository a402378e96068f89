// Unrolls an effect template, a tree of timed layers, into the parts and tracks of a frame animation.
#pragma once

#include <compare>
#include <nlohmann/json.hpp>
#include <set>

#include "respack/core/expression.h"

namespace respack {

/// A shape in the tones of one palette: one frame of the effects' sheet.
struct PaintedShape {
    std::string shape;
    std::string palette;

    std::string frameName() const { return "effects/" + shape + "_" + palette + ".png"; }
    auto operator<=>(const PaintedShape&) const = default;
};

class RigBuilder {
public:
    /// The rigs that it builds show the frames of `sheet`.
    RigBuilder(const Json& templates, const Json& shapes, std::string sheet)
        : templates_(templates), shapes_(shapes), sheet_(std::move(sheet)) {}

    /// `effect` is a row of the table of effects: a template, a palette and further parameters.
    Json build(const Json& effect);
    /// What the rigs built so far show.
    const std::set<PaintedShape>& shapesShown() const { return shapesShown_; }

private:
    /// What a layer inherits from the group that holds it.
    struct Scope {
        std::string joint;
        int start = 0;
        int end = 0;
        Parameters parameters;
    };

    const Json& templateNamed(const std::string& name) const;
    void addLayers(const Json& layers, const Scope& outer);
    void addCopy(const Json& layer, const Scope& outer, int copy);
    Scope enter(const Json& layer, const Scope& outer, int copy) const;
    /// Gives the part its picture and returns the scale at which 100 units of the shape are 100 pixels.
    double showShape(const Json& layer, const Scope& scope, Json& part);
    void hideOutside(const Scope& scope, Json& tracks) const;

    const Json& templates_;
    const Json& shapes_;
    std::string sheet_;
    std::set<PaintedShape> shapesShown_;
    int frames_ = 0;
    Json parts_;
    Json tracks_;
};

}  // namespace respack
