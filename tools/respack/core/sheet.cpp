/*
 * Arranges frames on one sheet, copies them in with repeated edges and lists their places as XML.
 * Frames gather in `add`; `write` and `writeFont` differ only in the list's file ending and
 * opening tag, and both leave the work to `writePicture`. The picture is written before its list,
 * since the list's text comes out of the same pass that fills the sheet.
 */
#include "respack/core/sheet.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace respack {
namespace {

/// Each frame's edge is repeated this far outwards, so that filtering never picks up a neighbour.
constexpr int kPadding = 2;
/// The largest texture that every graphics card takes.
constexpr int kLargestSheet = 4096;

// Points into the sheet's `frames_`, which must outlive it. `x` and `y` are the corner of the
// picture itself, inside its padding.
struct Placement {
    const std::string* name;
    const Image* image;
    int x = 0;
    int y = 0;

    int paddedWidth() const { return image->width + 2 * kPadding; }
    int paddedHeight() const { return image->height + 2 * kPadding; }
};

/// Lays the frames out on shelves, the tallest first, and returns an empty picture that holds them.
Image arrange(std::vector<Placement>& placements) {
    // Stable, so frames of equal height keep the order of their names and the same frames give the
    // same sheet.
    std::ranges::stable_sort(placements, std::greater{}, &Placement::paddedHeight);
    double area = 0;
    int width = 1;
    for (const Placement& placement : placements) {
        area += placement.paddedWidth() * placement.paddedHeight();
        width = std::max(width, placement.paddedWidth());
    }
    // Aims a little wider than a square, but never narrower than the widest frame, so each fits on
    // an empty shelf. Four frames of 60 by 60 pad to 64 each: the root of 16384 is 128, times 1.2
    // is 153, so two go on a shelf and the sheet is 153 by 128.
    width = std::max(width, std::min(kLargestSheet, static_cast<int>(std::sqrt(area) * 1.2)));

    int x = 0;
    int shelfTop = 0;
    // Starts at 1, so that a sheet without frames is still a valid picture of one pixel.
    int height = 1;
    for (Placement& placement : placements) {
        if (x + placement.paddedWidth() > width) {
            x = 0;
            shelfTop = height;
        }
        placement.x = x + kPadding;
        placement.y = shelfTop + kPadding;
        x += placement.paddedWidth();
        height = std::max(height, shelfTop + placement.paddedHeight());
    }
    if (std::max(width, height) > kLargestSheet) {
        throw std::runtime_error(fmt::format("the frames need {} by {} pixels, too many for a sheet", width, height));
    }
    return Image::blank(width, height);
}

void paste(const Placement& placement, Image& sheet) {
    const Image& image = *placement.image;
    for (int y = -kPadding; y < image.height + kPadding; ++y) {
        for (int x = -kPadding; x < image.width + kPadding; ++x) {
            // Clamping maps the padding to the nearest edge pixel, corners included: x of -2 and
            // -1 both read column 0.
            sheet.at(placement.x + x, placement.y + y) =
                image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
        }
    }
}

std::string describe(const Placement& placement) {
    const Image& image = *placement.image;
    const std::string insets = image.insets.empty() ? "" : fmt::format(R"( insets="{}")", image.insets);
    return fmt::format("  <frame name=\"{}\" x=\"{}\" y=\"{}\" w=\"{}\" h=\"{}\"{}/>\n", escapeXml(*placement.name),
                       placement.x, placement.y, image.width, image.height, insets);
}

}  // namespace

void Sheet::add(const std::string& name, Image image) {
    if (!frames_.emplace(name, std::move(image)).second) throw std::runtime_error("a second frame named " + name);
}

void Sheet::write(Workshop& workshop, const std::string& path) const {
    workshop.write(path + ".plist", fmt::format("<frames>\n{}</frames>\n", writePicture(workshop, path)));
}

void Sheet::writeFont(Workshop& workshop, const std::string& path, int lineHeight) const {
    workshop.write(path + ".fnt",
                   fmt::format("<frames lineHeight=\"{}\">\n{}</frames>\n", lineHeight, writePicture(workshop, path)));
}

std::string Sheet::writePicture(Workshop& workshop, const std::string& path) const {
    std::vector<Placement> placements;
    for (const auto& [name, image] : frames_) placements.push_back({&name, &image});
    Image sheet = arrange(placements);
    std::string lines;
    for (const Placement& placement : placements) {
        paste(placement, sheet);
        lines += describe(placement);
    }
    workshop.write(path + ".png", encodePicture(sheet));
    return lines;
}

// Apostrophes stay as they are, so an attribute that holds the result has to stand in double
// quotes, as in `describe`.
std::string escapeXml(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace respack
