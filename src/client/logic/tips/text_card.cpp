/*
 * Collects texts and buttons off screen, then builds a dialog just high enough for them. The add
 * functions go through stack for a new line or append for text on the same line, and show() turns
 * their depths into positions on the card. A name or another line has to come before a remark.
 */
#include "client/logic/tips/text_card.h"

#include "client/widgets/desc.h"
#include "client/widgets/factories.h"

namespace morvex::Tips {

using namespace engine;

namespace {

constexpr double kWidth = 300;
constexpr double kLeft = 30;
constexpr double kCaptionLeft = 20;
constexpr double kDescriptionWidth = 260;
constexpr double kNameDrop = 50;
constexpr double kMargins = 60;
constexpr double kGap = 20;
constexpr int kFontSize = 22;

}  // namespace

Dialog& showCard(Size size, const char* mask) {
    return morvex::show(Dialog::createByNode(utils::getLayoutWidget(size, "UI/bg_inner7.png"),
                                             {.mask = mask, .dragable = true, .order = ORDER_TIPS_LAYER}));
}

// The first line sets y = 0 and adds only to the height. Each later one moves down by its own
// height first: a name of 30 and a line of 26 give a height of 56 and a depth of 26.
void TextCard::stack(std::unique_ptr<Node> line, double x) {
    textHeight_ += line->contentSize().height;
    if (!texts_.empty()) depth_ += line->contentSize().height;
    line->place({x, -depth_}, anchor::kBottomLeft);
    texts_.push_back(std::move(line));
}

// Needs a line to follow, and uses the current depth, so a gap added in between would drop the
// text below that line.
void TextCard::append(std::unique_ptr<Node> text, double gap) {
    text->place({texts_.back()->boundingBox().right() + gap, -depth_}, anchor::kBottomLeft);
    texts_.push_back(std::move(text));
}

void TextCard::addName(const std::string& name, Color color) {
    stack(utils::getText(name, 24, color), kLeft);
}

void TextCard::addLine(const std::string& text) {
    stack(utils::getText(text, kFontSize), kLeft);
}

void TextCard::addField(const std::string& caption, const std::string& value, Color color) {
    stack(utils::getText(caption, kFontSize, color::brown), kCaptionLeft);
    append(utils::getText(value, kFontSize, color), 0);
}

void TextCard::addDescription(const std::string& text) {
    for (auto& line : desc::getText(text, kDescriptionWidth)) stack(std::move(line), kLeft);
}

void TextCard::addPrice(const std::string& text, Color color) {
    // Unlike the small gap, this one also makes the card taller.
    depth_ += kGap;
    textHeight_ += kGap;
    stack(utils::getText(text, kFontSize, color), kLeft);
}

void TextCard::addRemark(const std::string& text, int fontSize, Color color) {
    append(utils::getText(text, fontSize, color), 10);
}

Button& TextCard::addButton(const std::string& title, Callback callback) {
    return *buttons_.emplace_back(utils::getUniversalButton(title, 28, std::move(callback)));
}

// Call it once, as it moves the texts and buttons out. Text of 150 and one counted row with a 60
// px button give 150 + 80 + 60 = 290.
Dialog* TextCard::show() {
    const double buttonHeight = Picture("UI/btn_universal.png").size().height;
    const double height = std::max(textHeight_, leastTextHeight_) + countedButtons_ * (buttonHeight + kGap) + kMargins;
    Dialog& card = showCard({kWidth, height});
    const double top = height - kNameDrop;
    for (auto& text : texts_) {
        text->setPositionY(top + text->position().y);
        card.root.addChild(std::move(text));
    }
    // One button stands in the middle of the 300 px; two stand at 80 and 220.
    double x = buttons_.size() == 1 ? 150 : 80;
    for (auto& button : buttons_) {
        utils::addAt(card.root, std::move(button), {x, top - depth_ - buttonHeight});
        x += 140;
    }
    return &card;
}

}  // namespace morvex::Tips
