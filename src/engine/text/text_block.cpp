/*
 * Turns styled text into placed letters once, then draws them as often as needed. The constructors
 * decode the spans, measure each character with the director's font and hand the letters to
 * `LineLayout`. `draw` then goes over that layout once per layer, from back to front, and
 * `drawShapes` fetches the glyphs of the layer from the font at that moment. Size and colour are
 * stored in every letter, so changing them takes a new block.
 */
#include "engine/text/text_block.h"

#include "engine/core/utf8.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/text/font.h"

namespace engine {
namespace {

constexpr Vec2 kShadowOffset{2, -2};
constexpr int kGlowWidth = 2;

double lineHeightOf(int fontSize) {
    // Rounded up to whole pixels: size 24 gives 28.8, so 29.
    return std::ceil(fontSize * 1.2);
}

/// Above the bottom of the line, so that a Chinese character stands in its middle.
double baseLineOf(int fontSize) {
    return fontSize * 0.24;
}

/// Glyphs that are neither scaled nor turned are sharpest on whole pixels.
Vec2 snapped(const Transform& transform, Vec2 local) {
    if (transform.xAxis != Vec2{1, 0} || transform.yAxis != Vec2{0, 1}) return local;
    // Rounding happens where the glyph ends up, then the origin is taken off again because the pen
    // adds it back. With an origin at 10.3, a local 5.5 lands on 15.8, is rounded to 16 and
    // returned as 5.7.
    const Vec2 world = local + transform.origin;
    return Vec2{std::round(world.x), std::round(world.y)} - transform.origin;
}

}  // namespace

TextBlock::TextBlock(const std::string& text, const TextStyle& style, double wrapWidth)
    : TextBlock(std::vector{TextSpan{text, style.color, style.fontSize}}, style, wrapWidth) {}

TextBlock::TextBlock(const std::vector<TextSpan>& spans, const TextStyle& style, double wrapWidth) : style_(style) {
    Font& font = director().font();
    std::vector<Letter> letters;
    for (const auto& [text, color, size] : spans) {
        for (char32_t character : utf8::decode(text)) {
            // Tabs and other control characters take the place of a space; line feeds stay, since
            // the layout breaks at them.
            if (character < ' ' && character != '\n') character = ' ';
            letters.push_back({character, font.advance(character, size), lineHeightOf(size), size, color});
        }
    }
    layout_ = LineLayout(std::move(letters), wrapWidth, lineHeightOf(style.fontSize));
}

void TextBlock::draw(DrawList& list, const Pen& pen, const Rect& box) const {
    // Written as a negation so that an opacity that is not a number draws nothing either.
    if (!(pen.opacity > 0)) return;
    if (style_.shadow)
        drawShapes(list, pen.tinted(kWhite, 0.7), {box.origin + kShadowOffset, box.size}, 0, false, kBlack);
    if (style_.glow) drawShapes(list, pen, box, kGlowWidth, true, style_.glow);
    if (style_.outline && style_.outlineSize > 0) drawShapes(list, pen, box, style_.outlineSize, false, style_.outline);
    // The face comes last, on top of the other layers, and without a colour, so that each letter
    // keeps that of its span.
    drawShapes(list, pen, box, 0, false, {});
}

void TextBlock::drawShapes(DrawList& list, const Pen& pen, const Rect& box, int widening, bool blurred,
                           std::optional<Color> color) const {
    Font& font = director().font();
    layout_.place(box, style_.align, style_.verticalAlign, [&](const Letter& letter, Vec2 corner) {
        const auto& [frame, offset] = font.glyph(letter.character, {letter.fontSize, widening, blurred});
        const Vec2 origin = snapped(pen.transform, corner + Vec2{0, baseLineOf(letter.fontSize)});
        // Blanks have no texture, yet their advance has already moved the letters after them.
        if (frame.texture) list.draw(pen.tinted(color.value_or(letter.color)), frame, {origin + offset, frame.size()});
    });
}

}  // namespace engine
