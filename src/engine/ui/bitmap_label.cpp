/*
 * Shows text with pictures from a sheet, one frame per character. Every change of text, spacing or
 * size runs `layOut`, which measures the frames, breaks the lines and sets the natural size;
 * `draw` looks up the same frames again and puts them at the stored places.
 */
#include "engine/ui/bitmap_label.h"

#include "engine/core/utf8.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/sprite_frame_cache.h"

namespace engine {
namespace {

const SpriteFrame* frameOf(const Sheet& font, char32_t character) {
    // The sheet's frames are keyed by the character itself in UTF-8, so a single character is
    // encoded for the lookup.
    const auto found = font.frames.find(utf8::encode({&character, 1}));
    return found == font.frames.end() ? nullptr : &found->second;
}

}  // namespace

BitmapLabel::BitmapLabel(std::string fontFile, std::string text) : fontFile_(std::move(fontFile)) {
    trap([this] { font_ = director().spriteFrames().loadSheet(fontFile_); });
    setText(std::move(text));
}

void BitmapLabel::setText(std::string text) {
    text_ = std::move(text);
    layOut();
}

void BitmapLabel::setSpacing(double spacing) {
    spacing_ = spacing;
    layOut();
}

void BitmapLabel::layOut() {
    // Without a sheet the layout keeps no lines, which is also what keeps `draw` from reaching
    // through the null `font_`.
    if (!font_) return;
    std::vector<Letter> letters;
    for (const char32_t character : utf8::decode(text_)) {
        const SpriteFrame* frame = frameOf(*font_, character);
        // Spaces and control characters may lack a frame without being reported.
        if (!frame && character > ' ') {
            reportFault(fmt::format("{}: no character \"{}\"", fontFile_, utf8::encode({&character, 1})));
        }
        // A character without a frame leaves a gap of half the line height: 16 for a height of 32,
        // plus the spacing.
        letters.push_back(
            {character, (frame ? frame->size().width : font_->lineHeight / 2) + spacing_, font_->lineHeight});
    }
    layout_ = LineLayout(std::move(letters), hasFixedSize() ? contentSize().width : 0, font_->lineHeight);
    setNaturalSize(layout_.size());
}

void BitmapLabel::draw(DrawList& list, const Pen& pen) const {
    layout_.place(contentRect(), align_, VerticalAlign::Top, [&](const Letter& letter, Vec2 corner) {
        if (const SpriteFrame* frame = frameOf(*font_, letter.character))
            list.draw(pen, *frame, {corner, frame->size()});
    });
}

}  // namespace engine
