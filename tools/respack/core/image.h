// Pictures in memory: drawn from SVG, stored in the form that the game loads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace respack {

struct Image {
    int width = 0;
    int height = 0;
    /// Premultiplied 0xAARRGGBB, the top row first.
    std::vector<uint32_t> pixels;
    /// The nine-slice borders "left top right bottom", from the `data-insets` attribute of the SVG; or empty.
    std::string insets;

    static Image blank(int width, int height);
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// The game's typeface on this machine. It is also the only one that SVG text can get, whatever it asks for.
std::string fontFile();

/// Draws an SVG text at its own `width` and `height`. The root element needs no `xmlns`.
Image rasterise(std::string_view svg);

/// The form in which the game loads a picture fastest: see `Image::decodePacked` of the engine.
std::string encodePicture(const Image& image);

}  // namespace respack
