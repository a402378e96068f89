/*
 * Turns a folder of SVG drawings into pictures for one model. The constructor fills each file with
 * the model's parameters, appends them all to a single document and indexes the groups by id. Both
 * ways of drawing go through render, which puts the expanded group into a canvas file and
 * rasterises it. expand and expandUse call each other, so a drawing can be composed of others to
 * any depth, each with fields of its own. The index holds handles into the document, which
 * therefore has to live as long as the index does.
 */
#include "respack/figures/kit.h"

#include <fmt/core.h>

#include <algorithm>

#include "respack/core/template.h"

namespace respack {
namespace {

// On a use, data-tone="dark" sets the field tone to dark for the drawing it refers to.
constexpr std::string_view kFieldPrefix = "data-";

std::string attributesOf(pugi::xml_node node) {
    std::string text;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        text += fmt::format(R"( {}="{}")", attribute.name(), attribute.value());
    }
    return text;
}

}  // namespace

Kit::Kit(Sources& sources, Parameters model) : sources_(sources), model_(std::move(model)) {
    for (const std::string& path : sources.list("figures/kit", ".svg")) {
        const std::string text = fillFile(sources, path, model_);
        const pugi::xml_parse_result parsed = drawings_.append_buffer(text.data(), text.size());
        if (!parsed) throw std::runtime_error(fmt::format("{}: {}", path, parsed.description()));
        // The file just appended ends the document, so its root is the last child. Only groups
        // directly beneath that root can be drawn by name.
        for (const pugi::xml_node group : drawings_.last_child().children("g")) {
            const std::string id = group.attribute("id").value();
            // Ids must be unique across all files of the kit, not just within one.
            if (!groups_.emplace(id, group).second) throw std::runtime_error("a second drawing named " + id);
        }
    }
}

Image Kit::draw(const std::string& group, int width, int height) const {
    return render(group, 0, 0, width, height);
}

std::optional<Cutout> Kit::cutOut(const std::string& group, int reach) const {
    const int side = 2 * reach;
    const Image whole = render(group, -reach, -reach, side, side);
    // The box starts inside out, so the first covered pixel sets every side, and a right edge
    // still at -1 means that nothing was drawn.
    int left = side, top = side, right = -1, bottom = -1;
    for (int y = 0; y < side; ++y) {
        const uint32_t* row = whole.pixels.data() + y * side;
        for (int x = 0; x < side; ++x) {
            if (row[x] == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            bottom = y;
        }
    }
    if (right < 0) return std::nullopt;
    // Paint in the outermost row or column may have been cut off, so it counts as too far. A reach
    // of 110 leaves pixels 1 to 218 of 220.
    if (std::min(left, top) == 0 || std::max(right, bottom) == side - 1) {
        throw std::runtime_error(fmt::format("{} is drawn beyond its reach of {}", group, reach));
    }

    // A clear pixel all round keeps the edges smooth when the part turns.
    Cutout cutout{Image::blank(right - left + 3, bottom - top + 3), reach - left + 1, reach - top + 1};
    // With a reach of 110, covered columns 90 to 129 give a picture 42 wide with originX 21.
    for (int y = top; y <= bottom; ++y) {
        std::copy_n(whole.pixels.data() + y * side + left, right - left + 1, &cutout.image.at(1, y - top + 1));
    }
    return cutout;
}

Image Kit::render(const std::string& group, int left, int top, int width, int height) const {
    Parameters parameters = model_;
    parameters["left"] = std::to_string(left);
    parameters["top"] = std::to_string(top);
    parameters["width"] = std::to_string(width);
    parameters["height"] = std::to_string(height);
    // Expanded with the model's fields alone, so the canvas values set above are not visible to a
    // use.
    parameters["drawing"] = expand(find(group), model_);
    return rasterise(fillFile(sources_, "figures/canvas.svg", parameters));
}

std::string Kit::expand(pugi::xml_node parent, const Parameters& fields) const {
    std::string text;
    for (const pugi::xml_node node : parent.children()) {
        if (std::string_view(node.name()) == "use") {
            // The group keeps the attributes of the use, so a transform on it still applies.
            text += fmt::format("<g{}>{}</g>", attributesOf(node), expandUse(node, fields));
        } else {
            text += fmt::format("<{0}{1}>{2}</{0}>", node.name(), attributesOf(node), expand(node, fields));
        }
    }
    return text;
}

// The fields are a copy: changes reach the drawings below this use, but not its siblings.
std::string Kit::expandUse(pugi::xml_node use, Parameters fields) const {
    for (const pugi::xml_attribute attribute : use.attributes()) {
        const std::string name = attribute.name();
        if (name.starts_with(kFieldPrefix)) fields[name.substr(kFieldPrefix.size())] = attribute.value();
    }
    std::string id = std::string(use.attribute("href").value()).substr(1);
    // The text from the $ to the next hyphen or the end is evaluated. If $hair gives long,
    // "head-$hair-back" becomes "head-long-back". With a hyphen after the choice, a missing
    // drawing is skipped; without one it is an error. An empty choice draws nothing.
    if (const size_t mark = id.find('$'); mark != id.npos) {
        const size_t end = std::min(id.size(), id.find('-', mark));
        const bool isExtraLayer = end < id.size();
        const std::string choice = evaluate(id.substr(mark + 1, end - mark - 1), fields);
        id.replace(mark, end - mark, choice);
        if (choice.empty() || (isExtraLayer && !groups_.contains(id))) return {};
    }
    return expand(find(id), fields);
}

pugi::xml_node Kit::find(const std::string& group) const {
    const auto found = groups_.find(group);
    if (found == groups_.end()) throw std::runtime_error("the kit has no drawing named " + group);
    return found->second;
}

}  // namespace respack
