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
    /// A picture of the pack (`kPackedSignature`) or a PNG. Throws when the bytes are neither, or when it is larger
    /// than `kLargestSide` either way, which is known before anything is decoded. May be called from any thread.
    static Image decode(std::string_view bytes);
    static Image decodePng(std::string_view bytes);
    /// The pack's own form, made for loading: this signature, the width and the height as 32-bit little-endian
    /// numbers, and then the premultiplied pixels, row by row from the top, as one zstd frame.
    static constexpr std::string_view kPackedSignature{"\x89PIX\r\n\x1a\n", 8};
    static Image decodePacked(std::string_view bytes);

    void savePng(const std::filesystem::path& path) const;
    Pixel& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

}  // namespace engine
