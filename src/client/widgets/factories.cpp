/*
 * Builds small interface nodes and adjusts existing ones, keeping no state between calls. Text
 * options pass through one conversion into a style, so labels and button titles treat them alike.
 * The makers hand back an unattached node that the caller owns and must add to a parent, while the
 * backdrop, red mark and scaling helpers change the node they are given at once.
 */
#include "client/widgets/factories.h"

#include <fmt/core.h>

#include "client/widgets/touch.h"

namespace morvex::utils {

using namespace engine;

namespace {

// An unset alignment falls back to left here, so a maker that wants another default must fill it
// in before the options arrive.
TextStyle styleOf(const TextOptions& options) {
    return {.fontSize = options.fontSize,
            .color = options.fontColor,
            .outline = options.outLineColor,
            .outlineSize = options.outLineSize,
            .glow = options.glowColor,
            .shadow = options.shadow,
            .align = options.alignment.value_or(Align::Left)};
}

}  // namespace

void scaleFull(Node& node) {
    // An empty content rectangle would put a zero under the division below.
    if (node.contentRect().isEmpty()) return;
    // Each axis gets its own factor, so the proportions are not kept: content half as wide as the
    // window but just as high is scaled by 2 and 1.
    node.setScale({kDesignSize.width / node.contentSize().width, kDesignSize.height / node.contentSize().height});
}

ImageView& addBackdrop(Node& layer, const std::string& image) {
    ImageView& backdrop = addAt(layer, getImage(image), winCenter());
    backdrop.setContentSize(kDesignSize);
    return backdrop;
}

void setRedMark(Node& node, bool shown, Vec2 position) {
    // The tag is how a later call finds the mark, so no other child of the node may carry it.
    constexpr int kRedMarkTag = 7100;
    // Removing first lets repeated calls move the mark instead of piling up copies, and also
    // covers the case of hiding it.
    node.removeChildByTag(kRedMarkTag);
    if (shown) addAt(node, getImage("UI/mark_red.png"), position).setTag(kRedMarkTag);
}

std::unique_ptr<Label> getTextWidget(const TextOptions& options) {
    return std::make_unique<Label>(options.content, styleOf(options));
}

std::unique_ptr<Label> getLabelWidget(TextOptions options) {
    // Filling the alignment in before the call keeps the left default of the style from applying;
    // an alignment that the caller chose stays.
    options.alignment = options.alignment.value_or(Align::Center);
    return getTextWidget(options);
}

std::unique_ptr<Label> getText(std::string text, int size, Color color) {
    return getTextWidget({std::move(text), size, color});
}

std::unique_ptr<Label> getOutlinedText(std::string text, int size, Color color) {
    // The braces fill the fields of TextOptions in their declared order, the fourth being the
    // outline colour, so reordering that struct would change this call.
    return getTextWidget({std::move(text), size, color, kBlack});
}

double getLimitLengthText(const std::string& text, int fontSize, double width) {
    // The text block exists only to be measured; no node is made.
    return TextBlock(text, {.fontSize = fontSize}, width).size().height;
}

std::unique_ptr<Button> getButtonWidget(const ButtonOptions& options) {
    auto button = std::make_unique<Button>(options.normalImage, options.pressImage, options.enableImage);
    button->setTitleStyle(styleOf(options.text));
    button->setTitle(options.text.content);
    return button;
}

std::unique_ptr<Button> getUniversalButton(std::string title, int fontSize, std::function<void()> onTap) {
    auto button =
        getButtonWidget({.normalImage = "UI/btn_universal.png", .text = {std::move(title), fontSize, kWhite, kBlack}});
    button->setPressZoom(true);
    onClick(*button, std::move(onTap));
    return button;
}

ProgressBar getProgressBarWidget(const ProgressBarOptions& options) {
    // The margin applies at both ends: a frame 200 wide gives a bar of 190 that starts at 5, or of
    // 200 that starts at 0 with noScale.
    const double margin = options.noScale ? 0 : 5;
    auto frame = getLayoutWidget(options.bgSize, options.bgImage);
    // Under whatever a caller lays over the bar, such as its count.
    auto& bar = frame->addChild(std::make_unique<LoadingBar>(options.barImage), 0, 1);
    bar.setContentSize({options.bgSize.width - 2 * margin, bar.contentSize().height});
    bar.place({margin, options.bgSize.height / 2}, anchor::kLeft);
    // The bar is a child of the frame, so the reference stays good while the frame moves between
    // owners and ends with it.
    return {std::move(frame), bar};
}

std::unique_ptr<Layout> getLayoutWidget(Size size, const std::string& bgImage) {
    return std::make_unique<Layout>(size, bgImage);
}

std::unique_ptr<Widget> getNumPanel(long long number) {
    constexpr Size kCell{30, 40};
    // A negative number is shown as 0. For 305 there are three digits, hence a panel of 90 by 40
    // with cell centres at 15, 45 and 75.
    const std::string digits = std::to_string(std::max(number, 0LL));
    auto panel = std::make_unique<Widget>();
    panel->setContentSize({digits.size() * kCell.width, kCell.height});
    for (size_t i = 0; i < digits.size(); ++i) {
        addAt(*panel, getImage(fmt::format("public/{}.png", digits[i])), kCell.center() + Vec2{i * kCell.width, 0});
    }
    return panel;
}

std::unique_ptr<Widget> getStarPanel(const std::string& full, const std::string& half, const std::string& empty,
                                     int count, double value) {
    auto panel = std::make_unique<Widget>();
    Size size;
    // With a count of 0 the value itself is the limit, so 2.5 gives two full stars and no half
    // one.
    for (int i = 1; i <= (count == 0 ? value : count); ++i) {
        // Star i is full up to the value and half when the value ends inside it: 2.5 out of 5
        // gives two full, one half and two empty.
        auto star = getImage(i <= value ? full : i - 1 < value ? half : empty);
        const Size own = star->contentSize();
        // Widths add up, while the height is taken from the first star alone.
        size = {size.width + own.width, i == 1 ? own.height : size.height};
        addAt(*panel, std::move(star), {i * own.width, 5}, anchor::kBottomLeft);
    }
    panel->setContentSize(size);
    return panel;
}

std::unique_ptr<Widget> createCampStar(int stars) {
    auto panel = std::make_unique<Widget>();
    panel->setContentSize({200, 60});
    panel->setScale(1.5);
    // There are three places whatever the rating, so a value above 3 looks like 3 and one below 0
    // like 0.
    for (int i = 0; i < 3; ++i) {
        addAt(*panel, getImage(i < stars ? "UI/star_camp.png" : "UI/star_campGray.png"), {70.0 * i, 5},
              anchor::kBottomLeft);
    }
    return panel;
}

}  // namespace morvex::utils
