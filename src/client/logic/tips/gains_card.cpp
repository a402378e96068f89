#include <fmt/core.h>

#include <algorithm>

#include "client/logic/tips/text_card.h"
#include "client/public/factories.h"
#include "client/public/lookups.h"
#include "client/widgets/item_icons.h"

namespace morvex::Tips {

using namespace engine;

namespace {

constexpr double kPitch = 130;
constexpr double kMargin = 40;
constexpr double kHeight = 230;
constexpr double kIconY = 116;
constexpr double kNameY = 34;

}  // namespace

Dialog* createGains(const std::vector<Gain>& gains) {
    if (gains.empty()) return nullptr;
    const double width = std::max(300.0, 2 * kMargin + kPitch * static_cast<double>(gains.size()));
    Dialog& card = showCard({width, kHeight}, kDimMask);
    card.setName("Card_gains");
    Node& root = card.root;
    utils::addAt(root, utils::getOutlinedText("获得", 28, color::yellow), {width / 2, kHeight - 30});
    const double first = width / 2 - kPitch * static_cast<double>(gains.size() - 1) / 2;
    for (size_t i = 0; i < gains.size(); ++i) {
        const double x = first + kPitch * static_cast<double>(i);
        addItemIcon(root, gains[i].id, {x, kIconY}, gains[i].amount);
        utils::addAt(root, utils::getOutlinedText(utils::getItemName(gains[i].id), 20), {x, kNameY});
    }
    return &card;
}

}  // namespace morvex::Tips
