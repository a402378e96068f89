// Stacks the lines and buttons of an item card.
#pragma once

#include "client/logic/tips/tips.h"
#include "client/widgets/color.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace morvex::Tips {

/// Shows an empty card of that size: draggable, and closed by a tap outside it. An item's card leaves what is beneath
/// it in full sight; one that tells what the lord just gained dims it, as every window over another does.
Dialog& showCard(engine::Size size, const char* mask = kClearMask);

class TextCard {
public:
    /// The first line.
    void addName(const std::string& name, engine::Color color = color::white);
    void addLine(const std::string& text);
    /// A bracketed caption with its value.
    void addField(const std::string& caption, const std::string& value, engine::Color color = color::white);
    void addDescription(const std::string& text);
    void addPrice(const std::string& text, engine::Color color);
    /// Goes 10 px after the end of the last line.
    void addRemark(const std::string& text, int fontSize, engine::Color color);
    /// A gap that the card's bottom margin pays for.
    void addSmallGap() { depth_ += 10; }

    engine::Button& addButton(const std::string& title, Callback callback);
    /// Makes the card a row of buttons taller.
    void countButton() { ++countedButtons_; }
    void setLeastTextHeight(double height) { leastTextHeight_ = height; }

    Dialog* show();

private:
    void stack(std::unique_ptr<engine::Node> line, double x);
    void append(std::unique_ptr<engine::Node> text, double gap);

    /// Until the height is known, y counts down from 0 at the foot of the name.
    std::vector<std::unique_ptr<engine::Node>> texts_;
    std::vector<std::unique_ptr<engine::Button>> buttons_;
    double depth_ = 0;
    double textHeight_ = 0;
    double leastTextHeight_ = 0;
    int countedButtons_ = 0;
};

}  // namespace morvex::Tips
