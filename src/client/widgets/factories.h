// Placing nodes, and the labels, buttons, bars and rows that screens make on the spot.
#pragma once

#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"

namespace morvex::utils {

inline engine::Vec2 center(engine::Size size) {
    return size.center();
}

inline engine::Vec2 winCenter() {
    return engine::kDesignSize.center();
}

/// Scales the node so that its content is as large as the window.
void scaleFull(engine::Node& node);

/// Adds the child with that point of it at the position.
template <std::derived_from<engine::Node> T>
T& addAt(engine::Node& parent, std::unique_ptr<T> child, engine::Vec2 position,
         engine::Vec2 anchor = engine::anchor::kCenter) {
    child->place(position, anchor);
    return parent.addChild(std::move(child));
}

template <std::derived_from<engine::Node> T>
T& addCentered(engine::Node& parent, std::unique_ptr<T> child) {
    return addAt(parent, std::move(child), parent.contentRect().center());
}

/// A sheet frame or a picture file.
inline std::unique_ptr<engine::ImageView> getImage(const std::string& image) {
    return std::make_unique<engine::ImageView>(image);
}

/// Adds the picture stretched over the window.
engine::ImageView& addBackdrop(engine::Node& layer, const std::string& image);

/// Gives the node its one red mark at that place, or takes it away.
void setRedMark(engine::Node& node, bool shown, engine::Vec2 position);

struct TextOptions {
    std::string content;
    int fontSize = 24;
    engine::Color fontColor = engine::kWhite;
    std::optional<engine::Color> outLineColor;
    int outLineSize = 1;
    std::optional<engine::Color> glowColor;
    bool shadow = false;
    /// Of the lines against each other.
    std::optional<engine::Align> alignment;
};

std::unique_ptr<engine::Label> getTextWidget(const TextOptions& options);
/// The same, but with its lines centred unless told otherwise.
std::unique_ptr<engine::Label> getLabelWidget(TextOptions options);
std::unique_ptr<engine::Label> getText(std::string text, int size, engine::Color color = engine::kWhite);
/// The usual text: with a black outline of 1 px.
std::unique_ptr<engine::Label> getOutlinedText(std::string text, int size, engine::Color color = engine::kWhite);

/// The height that the text needs when it wraps within that width.
double getLimitLengthText(const std::string& text, int fontSize, double width);

struct ButtonOptions {
    std::string normalImage;
    std::string pressImage;
    /// Shown while the button is not bright.
    std::string enableImage;
    /// Becomes the button's title.
    TextOptions text;
};
std::unique_ptr<engine::Button> getButtonWidget(const ButtonOptions& options);
/// The common button with a title, which grows while it is pressed.
std::unique_ptr<engine::Button> getUniversalButton(std::string title, int fontSize, std::function<void()> onTap);

struct ProgressBarOptions {
    std::string bgImage;
    engine::Size bgSize;
    std::string barImage;
    /// The bar spans the whole frame, without a margin of 5 px at each end.
    bool noScale = false;
};
struct ProgressBar {
    std::unique_ptr<engine::Layout> frame;
    engine::LoadingBar& bar;
};
ProgressBar getProgressBarWidget(const ProgressBarOptions& options);

/// With a nine-slice background.
std::unique_ptr<engine::Layout> getLayoutWidget(engine::Size size, const std::string& bgImage);

/// A whole number of 0 or more, in digit pictures.
std::unique_ptr<engine::Widget> getNumPanel(long long number);

/// A row of `count` stars that shows `value`; a count of 0 means as many as are full.
std::unique_ptr<engine::Widget> getStarPanel(const std::string& full, const std::string& half, const std::string& empty,
                                             int count, double value);
/// A stage's rating out of three.
std::unique_ptr<engine::Widget> createCampStar(int stars);

}  // namespace morvex::utils
