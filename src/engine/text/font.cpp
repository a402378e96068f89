/*
 * Turns characters of a font file into glyph images with FreeType and packs them into shared
 * texture pages. glyph() draws a missing glyph at once on the font's own face, while prepare()
 * first runs the drawing only to note what is missing, draws that in the background on a separate
 * face, and then lays the images in. Both ways meet in lay() and pack(), and glyphs_ remembers the
 * results by a key of character and clamped shape. The face is opened on first use, and its reads
 * go through FontFile.
 */
#include "engine/text/font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_STROKER_H

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/faults.h"
#include "engine/director.h"
#include "engine/io/background.h"
#include "engine/io/file_utils.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
constexpr int kMaxSize = 200;
constexpr int kMaxWidening = 15;
constexpr int kBlurRadius = 2;
/// FreeType counts in 64ths of a pixel.
constexpr int kPixel = 64;

// Four equal channels are white with the alpha already multiplied in.
Pixel white(int coverage) {
    const auto level = static_cast<std::uint8_t>(coverage);
    return {level, level, level, level};
}

// A box blur over 5 by 5 pixels that divides by 25 even at the border, so what lies outside counts
// as transparent. A lone pixel of 255 becomes 10 in each of the 25 pixels around it. The image
// does not grow, so the caller must leave a margin of kBlurRadius or the blur is cut off.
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
            // Rows lie pitch bytes apart, which can be more than the width.
            image.at(x + margin, y + margin) = white(bitmap.buffer[y * bitmap.pitch + x]);
        }
    }
    return image;
}

// Bit 0 holds the blur, the bits from 1 the widening, from 16 the size and from 32 the character:
// 65 at size 24, widened by 2 and blurred, gives 0x4100180005. The fields stay apart only for a
// shape that went through clamped().
std::uint64_t keyOf(char32_t character, Font::Shape shape) {
    return std::uint64_t{character} << 32 | shape.size << 16 | shape.widening << 1 | shape.blurred;
}

Font::Shape clamped(Font::Shape shape) {
    shape.size = std::clamp(shape.size, 1, kMaxSize);
    shape.widening = std::clamp(shape.widening, 0, kMaxWidening);
    return shape;
}

// Replaces the glyph by a band along its outline, reaching the radius to both sides. The radius is
// in 64ths: 2 pixels give 2 * 64 + 21 = 149. If no stroker can be made, the glyph stays as it was.
void widen(FT_Library library, FT_Glyph& glyph, int pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    // A little more than asked, or a thin outline all but vanishes in the edge's own smoothing.
    FT_Stroker_Set(stroker, pixels * kPixel + kPixel / 3, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, stroker, true);
    FT_Stroker_Done(stroker);
}

}  // namespace

/// A glyph as FreeType gives it, before it has a place in the atlas.
struct DrawnGlyph {
    /// None for a blank.
    std::optional<Image> image;
    // From the origin on the baseline to the lower left corner of the image, margin included.
    Vec2 offset;
};

namespace {

/// Without a result when the face has no such character or cannot draw it.
std::optional<DrawnGlyph> drawGlyph(FT_Library library, FT_Face face, char32_t character, Font::Shape shape) {
    FT_Glyph glyph = nullptr;
    // Embedded bitmaps are refused because the stroker needs an outline. FT_Get_Glyph comes last
    // and hands over a copy of our own, so a failure here leaves nothing to free.
    if (FT_Set_Pixel_Sizes(face, 0, shape.size) != 0 ||
        FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return std::nullopt;
    }
    if (shape.widening > 0) widen(library, glyph, shape.widening);

    DrawnGlyph drawn;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto& rendered = *reinterpret_cast<FT_BitmapGlyph>(glyph);
        // One clear pixel parts the glyph from its neighbours in the atlas; a blur needs room for
        // its radius as well.
        const int margin = 1 + (shape.blurred ? kBlurRadius : 0);
        Image image = toImage(rendered.bitmap, margin);
        // FreeType gives the top row's height above the baseline: with top 20, 25 rows and margin
        // 1 the image is 27 high and its lower edge lies at 20 + 1 - 27 = -6. This must be read
        // before the image is moved away.
        drawn.offset = {double(rendered.left - margin), double(rendered.top + margin - image.height)};
        if (rendered.bitmap.width > 0) drawn.image = shape.blurred ? blurred(image) : std::move(image);
    }
    // The conversion to a bitmap replaces the glyph when it succeeds and leaves it when it fails,
    // so either way there is exactly one to free.
    FT_Done_Glyph(glyph);
    return drawn;
}

/// The font file as FreeType reads it: through reads of our own rather than the mapping that FreeType would make,
/// which keeps each page that a glyph ever touched (most of a large font of Chinese characters) in the game's memory.
/// The small reads of the tables, several for each glyph, are served from a few blocks kept at hand.
class FontFile {
public:
    /// Null when the file cannot be read. FreeType closes the stream once the face is done, or cannot be opened.
    static FT_Stream open(const std::filesystem::path& file) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return nullptr;
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || status.st_size <= 0) {
            ::close(descriptor);
            return nullptr;
        }
        // The object holds the stream record itself, so it has to outlive the face; close()
        // deletes it.
        auto* opened = new FontFile(descriptor, static_cast<unsigned long>(status.st_size));
        return &opened->stream_;
    }

private:
    static constexpr size_t kBlockSize = 4096;
    static constexpr size_t kBlocks = 128;
    /// Reads of at most this many bytes go through the blocks.
    static constexpr size_t kSmallRead = 64;

    FontFile(int descriptor, unsigned long size) : descriptor_(descriptor) {
        stream_.descriptor.pointer = this;
        stream_.size = size;
        stream_.read = read;
        stream_.close = close;
        tags_.fill(kNone);
    }

    static FontFile& of(FT_Stream stream) { return *static_cast<FontFile*>(stream->descriptor.pointer); }

    static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
        // Without a count it is a seek, which fails beyond the end.
        if (count == 0) return offset > stream->size ? 1 : 0;
        FontFile& file = of(stream);
        const size_t block = offset / kBlockSize;
        // A read across a block border goes straight to the file: 10 bytes from 4090 end at 4099,
        // in the next block.
        if (count > kSmallRead || (offset + count - 1) / kBlockSize != block) return file.readAt(offset, buffer, count);
        // Each block has one possible slot, so block 130 displaces block 2.
        const size_t slot = block % kBlocks;
        unsigned char* kept = file.blocks_.data() + slot * kBlockSize;
        if (file.tags_[slot] != block) {
            // The tag is cleared first because a failed read may leave the slot half overwritten,
            // and the old tag would then vouch for wrong bytes.
            file.tags_[slot] = kNone;
            // The last block may be short: in a file of 10000 bytes, block 2 starts at 8192 and
            // has 1808.
            if (file.readAt(block * kBlockSize, kept, kBlockSize) <
                std::min<size_t>(kBlockSize, stream->size - block * kBlockSize)) {
                return file.readAt(offset, buffer, count);
            }
            file.tags_[slot] = block;
        }
        std::memcpy(buffer, kept + offset % kBlockSize, count);
        return count;
    }

    static void close(FT_Stream stream) {
        FontFile* file = &of(stream);
        ::close(file->descriptor_);
        delete file;
    }

    unsigned long readAt(unsigned long offset, unsigned char* buffer, unsigned long count) const {
        unsigned long done = 0;
        while (done < count) {
            // pread may deliver less than asked, hence the loop. At the end of the file or on an
            // error the short count goes back to the caller.
            const ssize_t read = ::pread(descriptor_, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) break;
            done += static_cast<unsigned long>(read);
        }
        return done;
    }

    static constexpr size_t kNone = SIZE_MAX;
    int descriptor_;
    FT_StreamRec stream_{};
    std::vector<unsigned char> blocks_ = std::vector<unsigned char>(kBlocks * kBlockSize);
    std::array<size_t, kBlocks> tags_;
};

/// Null when the file cannot be read or holds no face.
FT_Face openFace(FT_Library library, const std::filesystem::path& file) {
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = FontFile::open(file);
    FT_Face face = nullptr;
    // FT_Open_Face takes over the stream even when it fails, so there is nothing to close here.
    return arguments.stream && FT_Open_Face(library, &arguments, 0, &face) == 0 ? face : nullptr;
}

/// A library and a face of its own for a thread beside the frame loop, which may not share the loop's.
class OwnFace {
public:
    explicit OwnFace(const std::filesystem::path& file) {
        if (FT_Init_FreeType(&library_) == 0) face_ = openFace(library_, file);
    }
    // Ending the library also ends its faces, and with them the stream and its descriptor. A copy
    // would end the same library twice, so copying is ruled out.
    ~OwnFace() { FT_Done_FreeType(library_); }
    OwnFace(const OwnFace&) = delete;
    OwnFace& operator=(const OwnFace&) = delete;

    FT_Library library() const { return library_; }
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace

Font::~Font() {
    FT_Done_FreeType(library_);
}

FT_Face Font::face() {
    // The flag is set before the attempt, so a font that fails to open is not tried again and
    // face() stays null.
    if (!std::exchange(opened_, true)) trap([this] { naming(file_, [this] { open(); }); });
    return face_;
}

void Font::open() {
    const auto path = files_.find(file_);
    if (!path) throw Error("no such resource");
    // Glyphs are drawn from outlines, so a face of bitmaps only is turned down. It still belongs
    // to the library and goes with it.
    if (FT_Init_FreeType(&library_) != 0 || !(face_ = openFace(library_, *path)) || !FT_IS_SCALABLE(face_)) {
        face_ = nullptr;
        throw Error("no readable font");
    }
}

double Font::advance(char32_t character, int size) {
    const auto [entry, isNew] = advancesPerSize_.try_emplace(character, 1.0);
    FT_Fixed units = 0;
    // The advance is kept as a share of the em, so one entry serves all sizes: 600 units of 1000
    // give 0.6, and at size 24 that is 14.4, rounded to 14. Without a face or an advance the share
    // stays 1.
    if (isNew && face() && FT_Get_Advance(face_, FT_Get_Char_Index(face_, character), FT_LOAD_NO_SCALE, &units) == 0) {
        entry->second = static_cast<double>(units) / face_->units_per_EM;
    }
    return std::round(entry->second * size);
}

const Font::Glyph& Font::glyph(char32_t character, Shape shape) {
    static const Glyph kBlank;
    shape = clamped(shape);
    const std::uint64_t key = keyOf(character, shape);
    // While prepare() is noting, a missing glyph is neither drawn nor entered in glyphs_, so it
    // still counts as missing afterwards.
    if (noted_ && !glyphs_.contains(key)) {
        noted_->push_back({character, shape});
        return kBlank;
    }
    const auto [entry, isNew] = glyphs_.try_emplace(key);
    // Without a face the empty entry stays, and later calls return it without another attempt.
    if (isNew && face()) entry->second = rasterize(character, shape);
    return entry->second;
}

bool Font::isLaid(char32_t character, Shape shape) const {
    return glyphs_.contains(keyOf(character, clamped(shape)));
}

Font::Glyph Font::rasterize(char32_t character, Shape shape) {
    return lay(drawGlyph(library_, face_, character, shape));
}

Font::Glyph Font::lay(std::optional<DrawnGlyph> drawn) {
    // A glyph that could not be drawn becomes an empty one, while a blank keeps its offset and has
    // no frame.
    if (!drawn) return {};
    return {drawn->image ? pack(std::move(*drawn->image)) : SpriteFrame{}, drawn->offset};
}

void Font::prepare(const std::function<void()>& drawing) {
    std::vector<Wanted> wanted;
    noted_ = &wanted;
    const bool drew = trap(drawing);
    // noted_ points to a local, so it must be cleared before returning; trap() lets this line be
    // reached even when the drawing throws.
    noted_ = nullptr;
    // Calling face() here also makes sure that the file was found, which the dereference of find()
    // below relies on.
    if (!drew || wanted.empty() || !face()) return;
    // Sorting brings equal keys together, as unique() drops only neighbours.
    std::ranges::sort(wanted, {}, [](const Wanted& glyph) { return keyOf(glyph.character, glyph.shape); });
    const auto same = [](const Wanted& a, const Wanted& b) {
        return keyOf(a.character, a.shape) == keyOf(b.character, b.shape);
    };
    wanted.erase(std::ranges::unique(wanted, same).begin(), wanted.end());

    auto drawn = std::make_shared<std::vector<std::pair<std::uint64_t, std::optional<DrawnGlyph>>>>();
    // Captures copies and the shared result but not the font, whose face and maps belong to the
    // frame loop.
    const auto work = [drawn, wanted = std::move(wanted), file = *files_.find(file_)] {
        const OwnFace own(file);
        if (!own.face()) return;
        for (const Wanted& glyph : wanted) {
            drawn->emplace_back(keyOf(glyph.character, glyph.shape),
                                drawGlyph(own.library(), own.face(), glyph.character, glyph.shape));
        }
    };
    const auto layIn = [this, drawn] {
        for (auto& [key, glyph] : *drawn) {
            // glyph() may have drawn the same one in the meantime; laying it again would take up a
            // second place in the atlas.
            if (!glyphs_.contains(key)) glyphs_[key] = lay(std::move(glyph));
        }
    };
    director().background().run(life_, work, layIn);
}

SpriteFrame Font::pack(Image image) {
    // Images fill a shelf from left to right, and the tallest sets its height. At x = 2030 an
    // image 30 wide would end at 2060, past 2048, so a new shelf starts below.
    if (shelfX_ + image.width > kPageSide) {
        shelfX_ = 0;
        shelfY_ += std::exchange(shelfHeight_, 0);
    }
    // Checked after the change of shelf, because it needs the new shelfY_. The frames handed out
    // hold a share of the old page, which therefore lives on as long as they do.
    if (!page_ || shelfY_ + image.height > kPageSide) {
        page_ = std::make_shared<Texture>(Size{kPageSide, kPageSide}, Texture::Tones::White);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const SpriteFrame frame{page_, {{double(shelfX_), double(shelfY_)}, {double(image.width), double(image.height)}}};
    shelfHeight_ = std::max(shelfHeight_, image.height);
    const int x = std::exchange(shelfX_, shelfX_ + image.width);
    // The image is moved away here, so its width and height have to be read before.
    page_->patch(x, shelfY_, std::move(image));
    return frame;
}

}  // namespace engine
