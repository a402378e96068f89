/*
 * Turns SVG text into pixels, and pixels into the packed form for the game. `rasterise` makes sure
 * that the root has a namespace, lets librsvg draw through cairo straight into the image's own
 * memory, and keeps the insets beside the pixels. `encodePicture` converts the colours, writes a
 * small header and packs the pixels with LZ4; the insets do not go into that file. The font set-up
 * is shared by the whole process and has to come before the first drawing.
 */
#include "respack/core/image.h"

#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <lz4hc.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace respack {
namespace {

// At this limit a picture has 8192 * 8192 * 4 = 268435456 bytes, which still fits the `int` that
// LZ4 takes.
constexpr int kLargestSide = 8192;
/// As the engine reads it.
constexpr std::string_view kPictureSignature{"\x89PI4\r\n\x1a\n", 8};
/// Decoding takes as long at any level; this one packs well in a fraction of the time of the highest.
constexpr int kPictureLevel = 9;

/// Shuts out the machine's fonts and font settings, so that text comes out the same everywhere.
void useOwnFontOnly() {
    FcConfig* config = FcConfigCreate();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(fontFile().c_str()))) {
        throw std::runtime_error("the font " + fontFile() + " cannot be read");
    }
    FcConfigSetCurrent(config);
}

[[noreturn]] void fail(GError* error) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error(message);
}

std::string_view rootTag(std::string_view svg) {
    const size_t start = svg.find("<svg");
    if (start == svg.npos) throw std::runtime_error("no <svg> element");
    return svg.substr(start, svg.find('>', start) - start);
}

std::string attribute(std::string_view tag, const std::string& name) {
    size_t start = tag.find(name + "=\"");
    if (start == tag.npos) return {};
    start += name.size() + 2;
    return std::string(tag.substr(start, tag.find('"', start) - start));
}

std::string withNamespace(std::string_view svg) {
    std::string text(svg);
    if (attribute(rootTag(svg), "xmlns").empty()) {
        text.insert(svg.find("<svg") + 4, R"( xmlns="http://www.w3.org/2000/svg")");
    }
    return text;
}

// The surface borrows `image.pixels`, so the vector must not be resized while it lives. Cairo's
// ARGB32 is a premultiplied 32-bit word in the machine's byte order, which is the layout of
// `pixels`. The error is looked at last, so that canvas and surface are released even on failure.
void draw(RsvgHandle* document, Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32,
                                            image.width, image.height, image.width * 4);
    cairo_t* canvas = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(image.width), static_cast<double>(image.height)};
    GError* error = nullptr;
    rsvg_handle_render_document(document, canvas, &viewport, &error);
    cairo_destroy(canvas);
    cairo_surface_destroy(surface);
    if (error) fail(error);
}

std::vector<uint8_t> straightRgba(const Image& image) {
    std::vector<uint8_t> bytes(image.pixels.size() * 4);
    auto out = bytes.begin();
    for (const uint32_t pixel : image.pixels) {
        const uint32_t alpha = pixel >> 24;
        // Divides by alpha with rounding: red 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. A
        // fully transparent pixel becomes black, which avoids a division by zero.
        for (const int shift : {16, 8, 0}) *out++ = alpha ? ((pixel >> shift & 0xff) * 255 + alpha / 2) / alpha : 0;
        *out++ = alpha;
    }
    return bytes;
}

}  // namespace

Image Image::blank(int width, int height) {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        throw std::runtime_error("a picture cannot be " + std::to_string(width) + " by " + std::to_string(height));
    }
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
}

std::string fontFile() {
    return RESPACK_FONT;
}

Image rasterise(std::string_view svg) {
    static std::once_flag fontChosen;
    // Jobs may draw at the same time, and fontconfig's current configuration is global. If the
    // font cannot be read, the exception leaves the flag unset and the next call tries again.
    std::call_once(fontChosen, useOwnFontOnly);

    const std::string text = withNamespace(svg);
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> document(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error), g_object_unref);
    if (!document) fail(error);

    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &width, &height)) {
        throw std::runtime_error("the <svg> element needs a width and a height");
    }
    Image image = Image::blank(std::lround(width), std::lround(height));
    image.insets = attribute(rootTag(svg), "data-insets");
    draw(document.get(), image);
    return image;
}

std::string encodePicture(const Image& image) {
    // The same pixels that the game got when it premultiplied a PNG of straight colours itself.
    std::vector<uint8_t> pixels = straightRgba(image);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        // Cuts off where `straightRgba` rounds, so the way there and back can change a value: a
        // channel of 5 at alpha 200 becomes 6, then 6 * 200 / 255 = 4.
        for (size_t channel = i; channel < i + 3; ++channel) pixels[channel] = pixels[channel] * alpha / 255;
    }
    std::string file(kPictureSignature);
    for (const int side : {image.width, image.height}) {
        // Lowest byte first: a side of 300 is stored as 2c 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(side >> shift & 0xff);
    }
    const size_t header = file.size();
    const int raw = static_cast<int>(pixels.size());
    // Makes room for the worst case; the file is cut to the real size after packing.
    file.resize(header + LZ4_compressBound(raw));
    const int size = LZ4_compress_HC(reinterpret_cast<const char*>(pixels.data()), file.data() + header, raw,
                                     static_cast<int>(file.size() - header), kPictureLevel);
    if (size <= 0) throw std::runtime_error("the pixels do not pack");
    file.resize(header + size);
    return file;
}

}  // namespace respack
