#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_STROKER_H

#include <utility>

#include "engine/core/faults.h"
#include "engine/io/file_utils.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
constexpr int kMaxSize = 200;
constexpr int kMaxWidening = 15;
constexpr int kBlurRadius = 2;
/// FreeType counts in 64ths of a pixel.
constexpr int kPixel = 64;

Pixel white(int coverage) {
    const auto level = static_cast<std::uint8_t>(coverage);
    return {level, level, level, level};
}

Image blurred(const Image& sharp) {
    constexpr int kArea = (2 * kBlurRadius + 1) * (2 * kBlurRadius + 1);
    Image soft = Image::blank(sharp.width, sharp.height);
    for (int y = 0; y < sharp.height; ++y) {
        for (int x = 0; x < sharp.width; ++x) {
            int sum = 0;
            for (int v = std::max(0, y - kBlurRadius); v <= std::min(sharp.height - 1, y + kBlurRadius); ++v) {
                for (int u = std::max(0, x - kBlurRadius); u <= std::min(sharp.width - 1, x + kBlurRadius); ++u) {
                    sum += sharp.at(u, v).a;
                }
            }
            soft.at(x, y) = white(sum / kArea);
        }
    }
    return soft;
}

Image toImage(const FT_Bitmap& bitmap, int margin) {
    Image image = Image::blank(bitmap.width + 2 * margin, bitmap.rows + 2 * margin);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            image.at(x + margin, y + margin) = white(bitmap.buffer[y * bitmap.pitch + x]);
        }
    }
    return image;
}

void widen(FT_Library library, FT_Glyph& glyph, int pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    // A little more than asked, or a thin outline all but vanishes in the edge's own smoothing.
    FT_Stroker_Set(stroker, pixels * kPixel + kPixel / 3, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, stroker, true);
    FT_Stroker_Done(stroker);
}

}  // namespace

Font::~Font() {
    FT_Done_FreeType(library_);
}

FT_Face Font::face() {
    if (!std::exchange(opened_, true)) trap([this] { naming(file_, [this] { open(); }); });
    return face_;
}

void Font::open() {
    const auto path = files_.find(file_);
    if (!path) throw Error("no such resource");
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, path->c_str(), 0, &face_) != 0 ||
        !FT_IS_SCALABLE(face_)) {
        face_ = nullptr;
        throw Error("no readable font");
    }
}

double Font::advance(char32_t character, int size) {
    const auto [entry, isNew] = advancesPerSize_.try_emplace(character, 1.0);
    FT_Fixed units = 0;
    if (isNew && face() && FT_Get_Advance(face_, FT_Get_Char_Index(face_, character), FT_LOAD_NO_SCALE, &units) == 0) {
        entry->second = static_cast<double>(units) / face_->units_per_EM;
    }
    return std::round(entry->second * size);
}

const Font::Glyph& Font::glyph(char32_t character, Shape shape) {
    shape.size = std::clamp(shape.size, 1, kMaxSize);
    shape.widening = std::clamp(shape.widening, 0, kMaxWidening);
    const std::uint64_t key = std::uint64_t{character} << 32 | shape.size << 16 | shape.widening << 1 | shape.blurred;
    const auto [entry, isNew] = glyphs_.try_emplace(key);
    if (isNew && face()) entry->second = rasterize(character, shape);
    return entry->second;
}

Font::Glyph Font::rasterize(char32_t character, Shape shape) {
    FT_Glyph glyph = nullptr;
    if (FT_Set_Pixel_Sizes(face_, 0, shape.size) != 0 ||
        FT_Load_Char(face_, character, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        FT_Get_Glyph(face_->glyph, &glyph) != 0) {
        return {};
    }
    if (shape.widening > 0) widen(library_, glyph, shape.widening);

    Glyph result;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto& rendered = *reinterpret_cast<FT_BitmapGlyph>(glyph);
        const int margin = 1 + (shape.blurred ? kBlurRadius : 0);
        const Image image = toImage(rendered.bitmap, margin);
        result.offset = {double(rendered.left - margin), double(rendered.top + margin - image.height)};
        if (rendered.bitmap.width > 0) result.frame = pack(shape.blurred ? blurred(image) : image);
    }
    FT_Done_Glyph(glyph);
    return result;
}

SpriteFrame Font::pack(Image image) {
    if (shelfX_ + image.width > kPageSide) {
        shelfX_ = 0;
        shelfY_ += std::exchange(shelfHeight_, 0);
    }
    if (!page_ || shelfY_ + image.height > kPageSide) {
        page_ = std::make_shared<Texture>(Size{kPageSide, kPageSide});
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const SpriteFrame frame{page_, {{double(shelfX_), double(shelfY_)}, {double(image.width), double(image.height)}}};
    shelfHeight_ = std::max(shelfHeight_, image.height);
    const int x = std::exchange(shelfX_, shelfX_ + image.width);
    page_->patch(x, shelfY_, std::move(image));
    return frame;
}

}  // namespace engine
