// A speaker's portrait on a bubble, in which his words are typed out.
#pragma once

#include "engine/ui/image_view.h"

namespace engine {
class BitmapLabel;
}

namespace morvex {

class SpeechBubble : public engine::ImageView {
public:
    struct Speaker {
        int model;
        engine::Vec2 position;
        bool facesLeft;
    };

    /// Places itself over the speaker. `onDone` is called a second after the last character.
    SpeechBubble(const Speaker& speaker, std::string words, std::function<void()> onDone);

    /// The next tick shows all the rest. Nothing once the speech is complete.
    void hurry() { finishCurContent = isTalking; }
    /// What it covers on screen: the bubble and the portrait.
    std::vector<engine::Rect> cover() const;

    /// The text with line feeds where its lines end: after a phrase where one fits, and never leaving a character
    /// alone. `perLine` characters fit a line.
    static std::string phrased(const std::string& words, size_t perLine);

private:
    void typeOn();
    /// The first `bytes` of the speech, broken into its lines.
    std::string shown(size_t bytes) const;

    std::string curContent;
    /// In bytes.
    size_t curContentLength = 0;
    engine::BitmapLabel* curContentLabel = nullptr;
    engine::Node* portrait_ = nullptr;
    /// Where the lines of the whole speech end, in bytes.
    std::vector<size_t> lineEnds_;
    bool isTalking = true;
    bool finishCurContent = false;
    engine::Timer talkScheduler;
    std::function<void()> onDone_;
};

}  // namespace morvex
