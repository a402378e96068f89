/*
 * Turns an effect's row and its template into a rig: a flat list of parts, each but the root
 * naming its parent, and tracks of keys filed under the parts' names. build resets frames_, parts_
 * and tracks_, then addLayers and addCopy walk the tree of layers depth first; enter works out a
 * copy's times and parameters, which its children inherit. shapesShown_ is not reset, as it
 * gathers the frames for a sheet over all builds.
 */
#include "respack/effects/rig_builder.h"

#include <fmt/core.h>

#include <cmath>

namespace respack {
namespace {

constexpr int kFramesPerSecond = 30;
constexpr const char* kProperties[] = {"x", "y", "rotation", "scale", "scaleX", "scaleY", "opacity"};

double rounded(double value) {
    return std::round(value * 1000) / 1000;
}

/// A number, or a formula written as a text.
double numberOf(const Json& value, const Parameters& parameters) {
    if (value.is_number()) return value.get<double>();
    const std::string formula = value.get<std::string>();
    const std::optional<double> number = asNumber(evaluate(formula, parameters));
    if (!number) throw std::runtime_error(fmt::format("'{}' is not a number", formula));
    return rounded(*number);
}

/// The layer's value for `key` if it stays the same all through its life.
double constantOf(const Json& layer, const char* key, double fallback, const Parameters& parameters) {
    // For a property, a list means that the value moves: the part rests at the fallback, and
    // spread makes the track.
    return layer.contains(key) && !layer[key].is_array() ? numberOf(layer[key], parameters) : fallback;
}

/// Keys for values spread evenly from `start` to `end`.
Json spread(const Json& values, int start, int end, const std::string& ease, const Parameters& parameters) {
    const int steps = static_cast<int>(values.size()) - 1;
    if (steps < 1 || steps > end - start) throw std::runtime_error("a list of values does not fit its layer's life");
    Json keys = Json::array();
    for (int step = 0; step <= steps; ++step) {
        // The division drops fractions but still ends on the last frame: four values over frames 0
        // to 10 land on 0, 3, 6 and 10. The check above keeps two keys from sharing a frame.
        Json key = {start + (end - start) * step / steps, numberOf(values[step], parameters)};
        if (step > 0 && !ease.empty()) key.push_back(ease);
        keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace

Json RigBuilder::build(const Json& effect) {
    const Json& source = templateNamed(effect.at("template"));
    frames_ = source.at("frames");
    const double scale = effect.value("scale", 1.0);
    parts_ = Json::array({{{"name", "root"}, {"scaleX", scale}, {"scaleY", scale}}});
    tracks_ = Json::object();
    addLayers(source.at("layers"), {"root", 0, frames_, withMembers({}, effect)});

    // A fight shifts a mirrored effect by its width, so an effect that is to stay on its target has next to none.
    return {{"sheets", Json::array({sheet_})},
            {"fps", kFramesPerSecond},
            {"bounds", source.value("bounds", Json{0, 0, 1, 1})},
            {"parts", std::move(parts_)},
            {"movements", Json::array({{{"frames", frames_}, {"tracks", std::move(tracks_)}}})}};
}

const Json& RigBuilder::templateNamed(const std::string& name) const {
    if (!templates_.contains(name)) throw std::runtime_error("no template named " + name);
    return templates_[name];
}

void RigBuilder::addLayers(const Json& layers, const Scope& outer) {
    for (const Json& layer : layers) {
        // Uses the outer parameters, because the layer's own i, r and s exist only once a copy is
        // entered. A count of 0 leaves out the layer with all it holds.
        const double copies = constantOf(layer, "count", 1, outer.parameters);
        for (int copy = 0; copy < copies; ++copy) addCopy(layer, outer, copy);
    }
}

void RigBuilder::addCopy(const Json& layer, const Scope& outer, int copy) {
    const Scope scope = enter(layer, outer, copy);
    const auto constant = [&](const char* key, double fallback) {
        return constantOf(layer, key, fallback, scope.parameters);
    };

    Json part = {{"name", scope.joint}, {"parent", outer.joint}};
    const bool hasShape = layer.contains("shape");
    // The shape's factor is folded into the resting scale: scale 2 with a shape whose first
    // measure is 200 gives 2 * 100 / 200 = 1.
    const double scale = constant("scale", 1) * (hasShape ? showShape(layer, scope, part) : 1);
    for (const char* key : {"scaleX", "scaleY"}) part[key] = rounded(scale * constant(key, 1));
    for (const char* key : {"x", "y", "rotation", "opacity"}) {
        if (layer.contains(key) && !layer[key].is_array()) part[key] = constant(key, 0);
    }
    // Must come after enter and before the nested layers: the joint's name is the index that this
    // part gets, and the children's names count on from there.
    parts_.push_back(std::move(part));

    Json tracks = Json::object();
    for (const std::string property : kProperties) {
        if (!layer.contains(property) || !layer[property].is_array()) continue;
        const std::string ease = property == "opacity" ? "" : layer.value("ease", "");
        tracks[property] = spread(layer[property], scope.start, scope.end, ease, scope.parameters);
    }
    if (hasShape) hideOutside(scope, tracks);
    if (!tracks.empty()) tracks_[scope.joint] = std::move(tracks);

    if (layer.contains("use")) addLayers(templateNamed(layer["use"]).at("layers"), scope);
    if (layer.contains("layers")) addLayers(layer["layers"], scope);
}

RigBuilder::Scope RigBuilder::enter(const Json& layer, const Scope& outer, int copy) const {
    Scope scope{.joint = std::to_string(parts_.size()), .parameters = outer.parameters};
    if (layer.contains("palette")) scope.parameters["palette"] = layer["palette"];
    if (layer.contains("emblem")) scope.parameters["emblem"] = layer["emblem"];
    if (layer.contains("count")) {
        scope.parameters["i"] = std::to_string(copy);
        scope.parameters["r"] = evaluate(fmt::format("random({}, 1)", scope.joint), {});
        scope.parameters["s"] = evaluate(fmt::format("random({}, 2)", scope.joint), {});
    }
    // Times count from the group's start. In a group from 10 to 30, "at" 5 starts at 15; without a
    // "life" the layer ends with the group at 30, with a life of 10 at 25. Only the effect's end
    // is enforced, so a layer may outlast its group.
    scope.start = outer.start + static_cast<int>(constantOf(layer, "at", 0, scope.parameters));
    scope.end = scope.start + static_cast<int>(constantOf(layer, "life", outer.end - scope.start, scope.parameters));
    if (scope.end > frames_) throw std::runtime_error(fmt::format("{} outlives the effect", layer.dump()));
    return scope;
}

double RigBuilder::showShape(const Json& layer, const Scope& scope, Json& part) {
    const std::string name = layer["shape"];
    // The name "emblem" leaves the choice of shape to the parameter of that name. at throws if
    // that or the palette was not given.
    const PaintedShape painted{name == "emblem" ? scope.parameters.at("emblem") : name, scope.parameters.at("palette")};
    if (!shapes_.contains(painted.shape)) throw std::runtime_error("no shape named " + painted.shape);
    shapesShown_.insert(painted);
    part["image"] = painted.frameName();
    if (layer.value("standing", false)) part["pivot"] = {0.5, 0.04};
    return 100 / shapes_[painted.shape].at(0).get<double>();
}

// Gives a shape opacity 0 outside its life. With 30 frames, a life from 10 to 20 and no opacity of
// its own, the keys become [0, 0], [10, 1, "hold"], [21, 0, "hold"]. The first key must arrive
// without an ease, as spread leaves it, for "hold" to be its third entry.
void RigBuilder::hideOutside(const Scope& scope, Json& tracks) const {
    if (scope.start == 0 && scope.end == frames_) return;
    Json& keys = tracks["opacity"];
    if (keys.is_null()) keys = Json::array({Json::array({scope.start, 1})});
    if (scope.start > 0) {
        keys.front().push_back("hold");
        keys.insert(keys.begin(), Json::array({0, 0}));
    }
    if (scope.end < frames_) keys.push_back({scope.end + 1, 0, "hold"});
}

}  // namespace respack
