#include <fmt/core.h>

#include <algorithm>

#include "client/icons/item_icons.h"
#include "client/logic/tips/text_card.h"
#include "client/lookups.h"
#include "client/widgets/factories.h"

namespace morvex::Tips {

using namespace engine;

namespace {

constexpr double kPitch = 160;
constexpr double kMargin = 40;
constexpr double kHeight = 230;
constexpr double kIconY = 116;
constexpr double kNameY = 34;
/// The top of a card that leaves a tip's box whole.
constexpr double kBelowTip = 250;

}  // namespace

Dialog* createGains(const std::vector<Gain>& gains) {
    if (gains.empty()) return nullptr;
    const double width = std::max(300.0, 2 * kMargin + kPitch * static_cast<double>(gains.size()));
    Dialog& card = showCard({width, kHeight}, kDimMask);
    card.setName("Card_gains");
    // Beneath the tip that names the gains, which stands at the centre.
    card.root.setPositionY(kBelowTip - kHeight / 2);
    Node& root = card.root;
    utils::addAt(root, utils::getOutlinedText("获得", 28, color::yellow), {width / 2, kHeight - 30});
    const double first = width / 2 - kPitch * static_cast<double>(gains.size() - 1) / 2;
    for (size_t i = 0; i < gains.size(); ++i) {
        const double x = first + kPitch * static_cast<double>(i);
        // The count goes with the name, off the icon, whose corners carry marks of their own.
        addItemIcon(root, gains[i].id, {x, kIconY});
        const std::string line = fmt::format("{}×{}", utils::getItemName(gains[i].id), gains[i].amount);
        utils::addAt(root, utils::getOutlinedText(line, 20), {x, kNameY});
    }
    return &card;
}

}  // namespace morvex::Tips
