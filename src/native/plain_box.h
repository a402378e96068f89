// Pop-ups made of picture files alone, for the times when no sprite sheet is sure to be loaded.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/layer.h"

namespace my {

/// A box in the middle of the window with two buttons, named "Button_left" and "Button_right".
class PlainBox : public engine::Layer {
public:
    struct Choice {
        std::string title;
        /// Runs after the box has gone.
        std::function<void()> action;
    };

    /// Keeps every touch from what lies beneath.
    void makeModal();

protected:
    explicit PlainBox(engine::Size size);

    engine::Node& frame() { return frame_; }
    /// Centred in the box's width, wrapped when it is too long.
    void addText(const std::string& text, double y);
    /// A tap counts while the finger has stayed within 60 px either way, and makes no sound.
    void addButtons(const std::string& leftTitle, std::function<void()> onLeft, const std::string& rightTitle,
                    std::function<void()> onRight);
    std::function<void()> closingThen(std::function<void()> action);

private:
    engine::Node& frame_;
};

class QuestionBox : public PlainBox {
public:
    QuestionBox(const std::string& text, Choice left, Choice right);
};

}  // namespace my
