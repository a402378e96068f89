// Pixels in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

struct Pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

/// Rows from the top, colours premultiplied by their alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    /// The widest and tallest texture that the renderer can hold on every device we run on.
    static constexpr int kLargestSide = 4096;

    static Image blank(int width, int height) { return {width, height, std::vector<Pixel>(size_t(width) * height)}; }
    /// Throws when the bytes are no whole PNG, or when it is larger than `kLargestSide` either way, which is known
    /// before anything is decoded. May be called from any thread.
    static Image decodePng(std::string_view bytes);

    void savePng(const std::filesystem::path& path) const;
    Pixel& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

}  // namespace engine
