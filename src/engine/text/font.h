// The TrueType font: measures characters and draws them into an atlas on demand, or ahead of their first use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/graphics/texture.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

class FileUtils;
struct DrawnGlyph;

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

    /// Lays into the atlas ahead of their first use the glyphs that `drawing` asks for and that are not laid yet.
    /// Meanwhile they come out blank and are only noted; they are drawn on a thread of their own and laid in on a
    /// later step. One that is asked for before then is drawn at once, as ever, and looks the same.
    void prepare(const std::function<void()>& drawing);
    bool isLaid(char32_t character, Shape shape) const;

private:
    struct Wanted {
        char32_t character;
        Shape shape;
    };
    FT_FaceRec_* face();
    void open();
    Glyph rasterize(char32_t character, Shape shape);
    /// Gives a drawn glyph its place in the atlas.
    Glyph lay(std::optional<DrawnGlyph> drawn);
    SpriteFrame pack(Image image);

    const FileUtils& files_;
    std::string file_;
    bool opened_ = false;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::unordered_map<char32_t, double> advancesPerSize_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    /// While `prepare` draws ahead, what it asks for.
    std::vector<Wanted>* noted_ = nullptr;

    std::shared_ptr<Texture> page_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    /// Last, so that work beside the frame loop is dropped before what it would lay in.
    Lifetime life_;
};

}  // namespace engine
