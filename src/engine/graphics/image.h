// Pixels in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/block_allocator.h"

namespace engine {

struct Pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

/// Large pixel buffers come back from a pool of those that pictures let go of, and are handed out as they are, not
/// cleared: opening a screen then writes into memory that the system has already given us, where a new buffer would
/// cost a fault for each of its pages and a pass that clears what the decoder overwrites anyway.
namespace pixel_pool {
void* take(size_t bytes);
void give(void* block, size_t bytes);
/// What the pool holds for buffers to come.
size_t heldBytes();

/// While one stands, the large buffers that its thread takes new come with all their pages at once, which costs
/// less than a fault for each page as it is first written; but other threads that take memory meanwhile wait. For
/// the frame loop, which waits for its pictures.
class AllAtOnce {
public:
    AllAtOnce();
    ~AllAtOnce();
    AllAtOnce(const AllAtOnce&) = delete;
    AllAtOnce& operator=(const AllAtOnce&) = delete;

private:
    bool outer_;
};
}  // namespace pixel_pool

template <class T>
using PixelAllocator = BlockAllocator<T, pixel_pool::take, pixel_pool::give>;

/// Not cleared when made with a count alone.
using Pixels = std::vector<Pixel, PixelAllocator<Pixel>>;

/// Rows from the top, colours premultiplied by their alpha.
struct Image {
    int width = 0;
    int height = 0;
    Pixels pixels;

    /// The widest and tallest texture that the renderer can hold on every device we run on.
    static constexpr int kLargestSide = 4096;

    /// Transparent.
    static Image blank(int width, int height) {
        return {width, height, Pixels(size_t(width) * height, Pixel{0, 0, 0, 0})};
    }
    /// A picture of the pack (`kPackedSignature`) or a PNG. Throws when the bytes are neither, or when it is larger
    /// than `kLargestSide` either way, which is known before anything is decoded. May be called from any thread.
    static Image decode(std::string_view bytes);
    static Image decodePng(std::string_view bytes);
    /// The pack's own form, made for loading: this signature, the width and the height as 32-bit little-endian
    /// numbers, and then the premultiplied pixels, row by row from the top, as one LZ4 block.
    static constexpr std::string_view kPackedSignature{"\x89PI4\r\n\x1a\n", 8};
    static Image decodePacked(std::string_view bytes);

    void savePng(const std::filesystem::path& path) const;
    Pixel& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

}  // namespace engine
