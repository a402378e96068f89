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

private:
    void typeOn();

    std::string curContent;
    /// In bytes.
    size_t curContentLength = 0;
    engine::BitmapLabel* curContentLabel = nullptr;
    bool isTalking = true;
    bool finishCurContent = false;
    engine::Timer talkScheduler;
    std::function<void()> onDone_;
};

}  // namespace morvex
