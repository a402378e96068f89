/*
 * Keeps the typed characters apart from the composition, the input method's unfinished text, and
 * shows both in one block. Input reports focus, typing and deletion through the private methods,
 * which lay the block out again before they raise an event. Characters are stored decoded, so that
 * limit, mask and deletion count characters and not bytes.
 */
#include "engine/ui/text_field.h"

#include "engine/core/utf8.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "engine/scene/input.h"

namespace engine {
namespace {

constexpr Color kPlaceholderColor{150, 140, 125};
constexpr double kCaretWidth = 2;

}  // namespace

TextField::TextField(std::string placeholder, const TextStyle& style)
    : placeholder_(std::move(placeholder)), style_(style) {
    style_.verticalAlign = VerticalAlign::Center;
    setTouchEnabled(true);
    layOut();
}

std::string TextField::text() const {
    return utf8::encode(characters_);
}

void TextField::setText(const std::string& text) {
    characters_.clear();
    append(text);
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    layOut();
}

void TextField::setMasked(bool masked) {
    masked_ = masked;
    layOut();
}

void TextField::attachInputMethod() {
    director().input().setFocus(this);
}

void TextField::detachInputMethod() {
    // The check keeps a field that leaves the scene from taking the focus away from another one.
    if (isAttached()) director().input().setFocus(nullptr);
}

bool TextField::isAttached() const {
    return director().input().focus() == this;
}

std::string TextField::shownText() const {
    if (showsPlaceholder()) return placeholder_;
    // One star for each character: a two-byte letter gives one, not two.
    return masked_ ? std::string(characters_.size() + utf8::decode(composition_).size(), '*') : text() + composition_;
}

void TextField::onFocus(bool attached) {
    setComposition({});
    raise(attached ? Event::Attach : Event::Detach);
}

void TextField::insert(const std::string& text) {
    // Compared afterwards, so that text dropped entirely, as in a full field, raises no Insert.
    const size_t before = characters_.size();
    composition_.clear();
    append(text);
    if (characters_.size() > before) raise(Event::Insert);
}

void TextField::append(const std::string& text) {
    for (const char32_t character : utf8::decode(text)) {
        // Drops control characters such as tabs and line breaks, and whatever goes beyond the
        // limit.
        if (character >= ' ' && (maxLength_ == 0 || characters_.size() < maxLength_)) characters_ += character;
    }
    layOut();
}

void TextField::setComposition(const std::string& text) {
    composition_ = text;
    layOut();
}

void TextField::deleteBackward() {
    if (characters_.empty()) return;
    characters_.pop_back();
    layOut();
    raise(Event::Delete);
}

void TextField::layOut() {
    // Works on a copy, or the placeholder's colour would stick to the typed text.
    TextStyle style = style_;
    if (showsPlaceholder()) style.color = kPlaceholderColor;
    block_ = TextBlock(shownText(), style);
    setNaturalSize(block_.size());
}

void TextField::raise(Event event) {
    if (const auto listener = listener_) trap([&] { listener(event); });
}

void TextField::draw(DrawList& list, const Pen& pen) const {
    // A text longer than the field shows its end, where the typing goes on.
    const Size field = contentSize();
    const double width = block_.size().width;
    const double spare = field.width - width;
    // The alignment's number counts halves of the spare width. A text of 130 in a field of 100
    // starts at -30 whatever the alignment, so its end meets the right edge.
    const double left = spare < 0 ? spare : spare * static_cast<int>(style_.align) / 2;

    const DrawList::Clip outerClip = list.clip();
    if (spare < 0) list.narrowClip(pen.transform.boundsOf(contentRect()));
    block_.draw(list, pen, {{left, 0}, {width, field.height}});
    // Restored before the caret is drawn, which for a long text stands just past the right edge
    // and would be clipped away.
    list.setClip(outerClip);

    // The caret shows for the first 0.6 of each second.
    if (!isAttached() || std::fmod(director().scheduler().now(), 1.0) >= 0.6) return;
    const Vec2 caret{showsPlaceholder() ? left - kCaretWidth : left + width, (field.height - style_.fontSize) / 2};
    list.fill(pen.tinted(style_.color), {caret, {kCaretWidth, double(style_.fontSize)}});
}

}  // namespace engine
