// The square card of a general, a siege machine or a guild helper, wherever a line-up is picked or shown.
#pragma once

#include "client/model/general.h"
#include "client/model/team.h"
#include "engine/ui/widget.h"

namespace morvex {

/// What a card without a member record is drawn from.
struct CardConfig {
    int figureId = 0;
    int quality = 1;
    /// Without one the card has no level label.
    std::optional<int> level;
};

/// For an entry of a team that the server has stored.
CardConfig cardConfigOf(const TeamEntry& entry);

/// A text on a dark plate, which can be read over any face.
std::unique_ptr<engine::Widget> getCardCaption(const std::string& text, int fontSize,
                                               engine::Color color = engine::kWhite);

/// The silver that hiring a guild helper costs.
inline std::int64_t hirePriceOf(const General& helper) {
    return helper.power * 5;
}

/// As large as its frame, and touchable from the start.
class GeneralFigure : public engine::Widget {
public:
    /// With `isHire`, the price stands under the card.
    explicit GeneralFigure(const General& member, bool isHire = false);
    explicit GeneralFigure(const CardConfig& config);
    /// Starts decoding the faces of these members' cards beside the frame loop, for cards soon to be made.
    static void prefetch(const std::vector<General>& members);

    /// A selected card is greyed and takes no taps. It carries the mark and, if given, the number of its team.
    void statusChange(bool selected, bool hideMark = false, std::optional<int> teamNo = {});
    void enable(bool flag) { setTouchEnabled(flag); }
    bool isMarked() const { return _seletedMark->isVisible(); }

    /// Empty in a card that is drawn from a config.
    std::optional<General> general;

private:
    void addHirePrice(std::int64_t silver);

    engine::Node* _outbox;
    engine::Node* _figure;
    engine::Node* _seletedMark;
    engine::Node* _star;
    /// Null for a figure that is no general.
    engine::Node* _attr = nullptr;
    engine::Weak<engine::Node> team;
};

}  // namespace morvex
