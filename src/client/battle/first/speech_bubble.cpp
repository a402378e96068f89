/*
 * Breaks a speech into lines and types it out beside the speaker's portrait. The constructor works
 * out the line ends from `phrased`, then a timer calls `typeOn`, which shows one character more
 * each time through `shown`. Once the whole text stands, `onDone` is scheduled a single time.
 * Lengths and positions are in bytes and step by three, so a character of another size would be
 * cut apart.
 */
#include "client/battle/first/speech_bubble.h"

#include <fmt/core.h>

#include <array>
#include <string_view>

#include "client/widgets/factories.h"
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
/// What the text box holds of the game's letters with their spacing.
constexpr size_t kCharactersPerLine = 7;
/// A phrase ends after one of these.
constexpr std::array<std::string_view, 7> kPhraseEnds = {"，", "。", "！", "？", "；", "：", "、"};

// The punctuation stays at the end of its phrase: "三姓家奴休狂，吃俺张飞一矛！" gives two phrases of 7
// characters each.
std::vector<std::string> phrasesOf(const std::string& words) {
    std::vector<std::string> phrases(1);
    for (size_t at = 0; at < words.size(); at += kCharacterBytes) {
        const std::string character = words.substr(at, kCharacterBytes);
        phrases.back() += character;
        if (std::ranges::find(kPhraseEnds, character) != kPhraseEnds.end()) phrases.emplace_back();
    }
    // Words that end in punctuation leave an empty phrase behind.
    if (phrases.back().empty()) phrases.pop_back();
    return phrases;
}

}  // namespace

SpeechBubble::SpeechBubble(const Speaker& speaker, std::string words, std::function<void()> onDone)
    : ImageView("first_battle/dialog_bg.png"), curContent(std::move(words)), onDone_(std::move(onDone)) {
    const bool mirrored = speaker.facesLeft;
    const Vec2 corner = mirrored ? anchor::kBottomRight : anchor::kBottomLeft;
    const auto [width, height] = contentSize();
    place(speaker.position + kAboveSpeaker, corner);
    setFlippedX(mirrored);

    lineEnds_.clear();
    size_t end = 0;
    // Line feeds are not counted, so the ends are offsets into `curContent` itself: two lines of 7
    // characters give one end, at 21.
    for (const char letter : phrased(curContent, kCharactersPerLine)) {
        if (letter == '\n')
            lineEnds_.push_back(end);
        else
            ++end;
    }

    Node& portrait = utils::addAt(*this, utils::getImage(fmt::format("figure/halfbody/{}.png", speaker.model)),
                                  {mirrored ? width + 50 : -40, 30}, corner);
    portrait.setFlippedX(mirrored);
    // Has to come before `textStart`, which is measured from the portrait's box.
    portrait.setScale(kPortraitScale);
    portrait_ = &portrait;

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
    // For 14 characters, or 42 bytes, the fifteenth tick reaches 45 and ends the typing; after
    // `hurry` the next tick does.
    isTalking = !finishCurContent && curContentLength <= curContent.size();
    curContentLabel->setText(shown(isTalking ? curContentLength : curContent.size()));
    if (isTalking) return;
    talkScheduler.cancel();
    scheduleOnce(kReadingSeconds, onDone_);
}

std::string SpeechBubble::shown(size_t bytes) const {
    std::string text = curContent.substr(0, bytes);
    // Goes from the back, so that an inserted feed does not shift the ends still to come. A feed
    // goes in only once a character follows it: with an end at 21, none for 21 bytes and one for
    // 24.
    for (auto end = lineEnds_.rbegin(); end != lineEnds_.rend(); ++end) {
        if (*end < text.size()) text.insert(*end, "\n");
    }
    return text;
}

// `perLine` must not be 0, since it is divided by.
std::string SpeechBubble::phrased(const std::string& words, size_t perLine) {
    std::vector<std::string> lines(1);
    const auto length = [](const std::string& text) { return text.size() / kCharacterBytes; };
    for (const std::string& phrase : phrasesOf(words)) {
        if (length(lines.back()) + length(phrase) <= perLine) {
            lines.back() += phrase;
            continue;
        }
        if (!lines.back().empty()) lines.emplace_back();
        // A phrase too long for a line is shared evenly among as few lines as hold it.
        const size_t count = (length(phrase) + perLine - 1) / perLine;
        // A phrase of 10 characters with 7 to a line gives a count of 2 and a share of 5, so 5 and
        // 5 instead of 7 and 3.
        const size_t share = (length(phrase) + count - 1) / count;
        for (size_t at = 0; at < phrase.size(); at += share * kCharacterBytes) {
            if (!lines.back().empty()) lines.emplace_back();
            lines.back() = phrase.substr(at, share * kCharacterBytes);
        }
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::vector<engine::Rect> SpeechBubble::cover() const {
    // The portrait juts out of the bubble's side, so it needs a rectangle of its own.
    return {worldBounds(), portrait_->worldBounds()};
}

}  // namespace morvex
