/*
 * Builds a rig from its JSON text and throws on what the drawing code could not handle. The order
 * of reading matters: sheets come first because parts look up their pictures in them, and parts
 * come before movements because tracks name parts. Names are turned into indices here, so that
 * nothing is searched by name while drawing.
 */
#include <nlohmann/json.hpp>

#include "engine/animation/rig.h"
#include "engine/core/faults.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr int kMaxFps = 240;

/// The member of that name, or an empty list.
const Json& member(const Json& json, const char* key) {
    // Static, because a reference to it is returned.
    static const Json none = Json::array();
    return json.contains(key) ? json[key] : none;
}

template <class Names>
size_t indexIn(const Names& names, const std::string& name, std::string_view kind) {
    const auto found = std::ranges::find(names, name);
    if (found == std::end(names)) throw Error(fmt::format("there is no {} \"{}\"", kind, name));
    return found - std::begin(names);
}

size_t partIndex(const Rig& rig, const std::string& name) {
    // While the parts are still being read, this finds only the earlier ones. A parent listed
    // after its child therefore throws, which gives `Rig::draw` the order it relies on.
    const auto found = std::ranges::find(rig.parts, name, &Rig::Part::name);
    if (found == rig.parts.end()) throw Error(fmt::format("there is no part \"{}\"", name));
    return found - rig.parts.begin();
}

SpriteFrame findImage(const Rig& rig, const std::string& image, SpriteFrameCache& pictures) {
    // The rig's own sheets go first, in the order listed, so their picture wins over one of the
    // same name elsewhere.
    for (const auto& sheet : rig.sheets) {
        if (const auto found = sheet->frames.find(image); found != sheet->frames.end()) return found->second;
    }
    return pictures.get(image);
}

Rig::Part readPart(const Json& json, const Rig& rig, SpriteFrameCache& pictures) {
    // The default for both axes: "scale" 2 with "scaleX" 3 gives 3 across and 2 down.
    const double scale = json.value("scale", 1.0);
    Rig::Part part{.name = json.value("name", ""),
                   .pivot = anchor::kCenter,
                   .rest = {json.value("x", 0.0), json.value("y", 0.0), json.value("rotation", 0.0),
                            json.value("scaleX", scale), json.value("scaleY", scale), json.value("opacity", 1.0)},
                   .z = json.value("z", 0),
                   .color = Color::parse(json.value("color", "#ffffff")),
                   .additive = json.value("additive", false)};
    if (json.contains("parent")) part.parent = partIndex(rig, json["parent"]);
    if (json.contains("pivot")) part.pivot = {json["pivot"].at(0), json["pivot"].at(1)};
    if (json.contains("image")) part.frame = findImage(rig, json["image"], pictures);
    return part;
}

std::vector<Rig::Key> readKeys(const Json& json) {
    // In the order of `Rig::Ease`, since the index is cast to it. A key of two members takes index
    // 0, `Straight`.
    constexpr std::string_view kEases[] = {"", "in", "out", "smooth", "hold"};
    std::vector<Rig::Key> keys;
    for (const Json& key : json) {
        keys.push_back({key.at(0), key.at(1), Rig::Ease(key.size() > 2 ? indexIn(kEases, key[2], "ease") : 0)});
    }
    // `valueAt` searches by frame and reads a first key unchecked, so it needs a sorted list that
    // is not empty. Two keys on one frame are allowed and make the value jump there.
    if (keys.empty() || !std::ranges::is_sorted(keys, {}, &Rig::Key::frame)) {
        throw Error("a track's keys are missing or out of order");
    }
    return keys;
}

Rig::Movement readMovement(const Json& json, const Rig& rig) {
    // In the order of `Rig::Property`, whose values these indices become.
    constexpr std::string_view kProperties[] = {"x", "y", "rotation", "scaleX", "scaleY", "opacity"};
    Rig::Movement movement{json.value("name", ""), json.at("frames"), json.value("loop", false)};
    if (movement.frames < 1) throw Error(fmt::format("movement \"{}\" has no frames", movement.name));

    for (const auto& [partName, properties] : member(json, "tracks").items()) {
        const size_t part = partIndex(rig, partName);
        for (const auto& [name, keys] : properties.items()) {
            // "scale" is shorthand for two tracks with the same keys, one for each axis.
            const bool both = name == "scale";
            if (both) movement.tracks.push_back({part, Rig::kScaleX, readKeys(keys)});
            const auto property = both ? Rig::kScaleY : Rig::Property(indexIn(kProperties, name, "property"));
            movement.tracks.push_back({part, property, readKeys(keys)});
        }
    }
    for (const Json& event : member(json, "events")) movement.events.push_back({event.at("frame"), event.at("name")});
    return movement;
}

}  // namespace

Rig Rig::parse(std::string_view text, SpriteFrameCache& pictures) {
    const Json json = Json::parse(text);
    Rig rig{.fps = json.value("fps", 30)};
    if (rig.fps < 1 || rig.fps > kMaxFps) throw Error("the frame rate is out of range");
    if (json.contains("bounds")) {
        const Json& bounds = json["bounds"];
        // Given as x, y, width and height.
        rig.bounds = {{bounds.at(0), bounds.at(1)}, {bounds.at(2), bounds.at(3)}};
    }
    for (const Json& sheet : member(json, "sheets")) {
        rig.sheets.push_back(pictures.loadSheet(sheet.get<std::string>() + ".plist"));
    }
    for (const Json& part : json.at("parts")) {
        rig.parts.push_back(readPart(part, rig, pictures));
        // A part without a picture is not drawn, but stays in `parts` as a joint for its children.
        if (rig.parts.back().frame.texture) rig.drawOrder.push_back(rig.parts.size() - 1);
    }
    // The sort is stable, so parts of equal z keep the file's order, the later one in front.
    std::ranges::stable_sort(rig.drawOrder, {}, [&](size_t index) { return rig.parts[index].z; });
    for (const Json& movement : json.at("movements")) rig.movements.push_back(readMovement(movement, rig));
    // `FrameAnimation` takes the first movement without checking that there is one.
    if (rig.movements.empty()) throw Error("there is no movement");
    return rig;
}

}  // namespace engine
