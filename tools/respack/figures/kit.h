// The drawings that models are made of, in one model's colours.
#pragma once

#include <pugixml.hpp>

#include "respack/core/expression.h"
#include "respack/core/image.h"

namespace respack {

/// A drawing cut down to what it covers, and where its origin lies from its top left.
struct Cutout {
    Image image;
    int originX = 0;
    int originY = 0;
};

class Kit {
public:
    Kit(Sources& sources, Parameters model);

    /// The group of that id, with its origin at the top left.
    Image draw(const std::string& group, int width, int height) const;
    /// The group of that id, which keeps within `reach` of its origin. Nothing if it is empty for this model.
    std::optional<Cutout> cutOut(const std::string& group, int reach) const;

private:
    Image render(const std::string& group, int left, int top, int width, int height) const;
    /// The SVG text of a node's children, with each `use` replaced by what it refers to.
    std::string expand(pugi::xml_node parent, const Parameters& fields) const;
    std::string expandUse(pugi::xml_node use, Parameters fields) const;
    pugi::xml_node find(const std::string& group) const;

    Sources& sources_;
    Parameters model_;
    pugi::xml_document drawings_;
    std::map<std::string, pugi::xml_node> groups_;
};

}  // namespace respack
