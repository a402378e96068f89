// One line of text that the player types.
#pragma once

#include "engine/text/text_block.h"
#include "engine/ui/widget.h"

namespace engine {

/// A tap gives it the keyboard and the input method; a tap elsewhere or Enter takes them away.
class TextField : public Widget {
public:
    enum class Event { Attach, Detach, Insert, Delete };

    explicit TextField(std::string placeholder = {}, const TextStyle& style = {});

    std::string text() const;
    /// Cut to the limit; raises no event.
    void setText(const std::string& text);
    void setPlaceholder(std::string placeholder);
    /// In characters; 0 sets no limit.
    void setMaxLength(size_t length) { maxLength_ = length; }
    void setMasked(bool masked);
    void setEventListener(std::function<void(Event)> listener) { listener_ = std::move(listener); }

    void attachInputMethod();
    void detachInputMethod();
    bool isAttached() const;
    bool isComposing() const { return !composition_.empty(); }

    /// The text, its mask or the placeholder.
    std::string shownText() const override;

protected:
    void onRelease() override { attachInputMethod(); }
    void onExit() override { detachInputMethod(); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    friend class Input;
    void onFocus(bool attached);
    void insert(const std::string& text);
    void setComposition(const std::string& text);
    void deleteBackward();

    void append(const std::string& text);
    bool showsPlaceholder() const { return characters_.empty() && composition_.empty(); }
    void layOut();
    void raise(Event event);

    std::u32string characters_;
    std::string composition_;
    std::string placeholder_;
    TextStyle style_;
    size_t maxLength_ = 0;
    bool masked_ = false;
    TextBlock block_;
    std::function<void(Event)> listener_;
};

}  // namespace engine
