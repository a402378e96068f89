#include "engine/graphics/image.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <lz4.h>
#include <algorithm>
#include <climits>

#include "engine/core/faults.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

void startPngLibrary() {
    [[maybe_unused]] static const int once = IMG_Init(IMG_INIT_PNG);
    // SDL keeps an error text per thread, and frees it unasked only for the threads that it started itself.
    thread_local struct Cleanup {
        ~Cleanup() { SDL_TLSCleanup(); }
    } cleanup;
}

std::uint32_t bigEndianAt(std::string_view bytes, size_t offset) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::uint32_t littleEndianAt(std::string_view bytes, size_t offset) {
    std::uint32_t value = 0;
    for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

void checkSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > Image::kLargestSide || height > Image::kLargestSide) {
        throw Error(fmt::format("a picture of {} x {} pixels is beyond the largest of {} x {}", width, height,
                                Image::kLargestSide, Image::kLargestSide));
    }
}

/// A PNG opens with its signature and then its header chunk, which gives its size. The decoder would trust that
/// size with its buffers, so it is judged first.
void checkPngSize(std::string_view bytes) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    constexpr size_t kHeaderEnd = 24;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR") {
        throw Error("no readable picture (no PNG header)");
    }
    checkSize(bigEndianAt(bytes, 16), bigEndianAt(bytes, 20));
}

}  // namespace

Image Image::decode(std::string_view bytes) {
    return bytes.starts_with(kPackedSignature) ? decodePacked(bytes) : decodePng(bytes);
}

Image Image::decodePacked(std::string_view bytes) {
    constexpr size_t kHeaderEnd = kPackedSignature.size() + 8;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kPackedSignature)) {
        throw Error("no readable picture (no header)");
    }
    const std::uint32_t width = littleEndianAt(bytes, 8), height = littleEndianAt(bytes, 12);
    checkSize(width, height);
    const std::string_view block = bytes.substr(kHeaderEnd);
    const size_t size = size_t{width} * height * sizeof(Pixel);
    Image image{static_cast<int>(width), static_cast<int>(height), Pixels(size_t{width} * height)};
    // The block holds no size of its own: one that was packed for another size either runs past the buffer, which
    // the decoder refuses, or falls short of it.
    const int decoded =
        LZ4_decompress_safe(block.data(), reinterpret_cast<char*>(image.pixels.data()),
                            static_cast<int>(std::min<size_t>(block.size(), INT_MAX)), static_cast<int>(size));
    if (decoded < 0 || static_cast<size_t>(decoded) != size) {
        throw Error("no readable picture (its pixels do not match its size)");
    }
    return image;
}

Image Image::decodePng(std::string_view bytes) {
    checkPngSize(bytes);
    startPngLibrary();
    const Surface decoded(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), bytes.size()), 1, "PNG"), SDL_FreeSurface);
    if (!decoded) throw Error(fmt::format("no readable picture ({})", SDL_GetError()));
    const bool isRgba = decoded->format->format == SDL_PIXELFORMAT_RGBA32;
    const Surface converted(isRgba ? nullptr : SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                            SDL_FreeSurface);
    const SDL_Surface* rgba = isRgba ? decoded.get() : converted.get();
    if (!rgba) throw Error(fmt::format("no readable picture ({})", SDL_GetError()));

    // Rows of four-byte pixels have no padding.
    const auto* first = static_cast<const Pixel*>(rgba->pixels);
    Image image{rgba->w, rgba->h, Pixels(first, first + size_t(rgba->w) * rgba->h)};
    for (Pixel& pixel : image.pixels) {
        if (pixel.a == 255) continue;
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = *channel * pixel.a / 255;
    }
    return image;
}

void Image::savePng(const std::filesystem::path& path) const {
    startPngLibrary();
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels.data()), width, height, 32,
                                                             width * sizeof(Pixel), SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw Error(fmt::format("{}: {}", path.string(), SDL_GetError()));
    }
}

}  // namespace engine
