#include "client/battle/first/speech_bubble.h"

#include <fmt/core.h>

#include "client/public/factories.h"
#include "engine/ui/bitmap_label.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Vec2 kAboveSpeaker{0, 160};
/// Any larger, and the top of the window would cut the speakers' heads off.
constexpr double kPortraitScale = 0.76;
constexpr double kTextWidth = 240;
constexpr double kLetterSpacing = 8;
constexpr double kTypingTick = 0.125;
constexpr double kReadingSeconds = 1;
/// The speeches are all Chinese, with full-width punctuation.
constexpr size_t kCharacterBytes = 3;

}  // namespace

SpeechBubble::SpeechBubble(const Speaker& speaker, std::string words, std::function<void()> onDone)
    : ImageView("first_battle/dialog_bg.png"), curContent(std::move(words)), onDone_(std::move(onDone)) {
    const bool mirrored = speaker.facesLeft;
    const Vec2 corner = mirrored ? anchor::kBottomRight : anchor::kBottomLeft;
    const auto [width, height] = contentSize();
    place(speaker.position + kAboveSpeaker, corner);
    setFlippedX(mirrored);

    Node& portrait = utils::addAt(*this, utils::getImage(fmt::format("figure/halfbody/{}.png", speaker.model)),
                                  {mirrored ? width + 50 : -40, 30}, corner);
    portrait.setFlippedX(mirrored);
    portrait.setScale(kPortraitScale);

    const Vec2 textStart{mirrored ? 20 : portrait.boundingBox().size.width - 100, height / 2 - 30};
    curContentLabel = &utils::addAt(*this, std::make_unique<BitmapLabel>("public/fb.fnt"), textStart, anchor::kLeft);
    curContentLabel->setName("Label_speech");
    curContentLabel->setColor(kBlack);
    curContentLabel->setSpacing(kLetterSpacing);
    curContentLabel->setContentSize({kTextWidth, height});
    talkScheduler = schedule(kTypingTick, [this] { typeOn(); });
}

void SpeechBubble::typeOn() {
    curContentLength += kCharacterBytes;
    isTalking = !finishCurContent && curContentLength <= curContent.size();
    curContentLabel->setText(isTalking ? curContent.substr(0, curContentLength) : curContent);
    if (isTalking) return;
    talkScheduler.cancel();
    scheduleOnce(kReadingSeconds, onDone_);
}

}  // namespace morvex
