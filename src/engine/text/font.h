// The TrueType font: measures characters and draws them into an atlas on demand.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/graphics/texture.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

class FileUtils;

class Font {
public:
    /// Which shape of a character: itself, or what lies behind it as an outline or a glow.
    struct Shape {
        int size;
        int widening = 0;
        bool blurred = false;
    };
    struct Glyph {
        /// White; without a texture for a blank.
        SpriteFrame frame;
        /// The lower left corner, from the pen on the base line.
        Vec2 offset;
    };

    /// A file that cannot be read is reported once, at first use; text then keeps its place but shows nothing.
    Font(const FileUtils& files, std::string file) : files_(files), file_(std::move(file)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// In whole pixels.
    double advance(char32_t character, int size);
    const Glyph& glyph(char32_t character, Shape shape);

private:
    FT_FaceRec_* face();
    void open();
    Glyph rasterize(char32_t character, Shape shape);
    SpriteFrame pack(Image image);

    const FileUtils& files_;
    std::string file_;
    bool opened_ = false;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::unordered_map<char32_t, double> advancesPerSize_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;

    std::shared_ptr<Texture> page_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace engine
