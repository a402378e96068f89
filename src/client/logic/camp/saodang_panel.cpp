/*
 * Plays the results of a sweep past the player in one tall scroll view. The constructor stacks the
 * rounds from the top down, leaves the bottom page to the title picture and starts scrollOn, which
 * schedules itself again until it has taken one step for each round. The last step makes the close
 * button visible.
 */
#include "client/logic/camp/saodang_panel.h"

#include "client/base/cfg.h"
#include "client/icons/item_icons.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/scroll_view.h"
#include "proto/camp.pb.h"

namespace morvex {

using namespace engine;
using tables::Award;

namespace {

constexpr Size kPage{770, 500};
constexpr size_t kItemsShown = 5;
constexpr double kStepSeconds = 0.5;

/// Each item once, in the order in which it first came, with all that came of it.
std::vector<Award> distinctItems(const protocol::SaoDangData& round) {
    std::vector<Award> items;
    for (const auto& item : round.itemlist()) {
        if (tables::isCurrency(tables::clampedInt(item.cfgid()))) continue;
        const auto known = std::ranges::find(items, item.cfgid(), &Award::id);
        (known != items.end() ? *known : items.emplace_back(Award{tables::clampedInt(item.cfgid()), 0})).amount +=
            item.amount();
    }
    // The cut comes after the sums, so a sixth item is dropped while a late repeat of a shown one
    // still counts: 7x1, 9x1, 7x2 gives 7x3, 9x1.
    items.resize(std::min(items.size(), kItemsShown));
    return items;
}

void fillRow(Node& row, const std::vector<Award>& items, int leastBadge) {
    Vec2 place{85, row.contentSize().height / 2};
    for (const auto& [id, amount] : items) {
        // With a least of 2 a single item gets no number; with 0 a single award gets one too.
        addItemIcon(row, id, place, amount >= leastBadge ? std::optional(amount) : std::nullopt);
        place.x += 140;
    }
}

// Only the item row comes from the reply. The other figures are read from the tables of the stage,
// so they are the same for every round.
std::unique_ptr<Widget> roundPage(int number, const protocol::SaoDangData& round, const tables::CampRow& stage) {
    auto page = loadLayout("GUI/saodangChest.ExportJson");
    page->find<Label>("Label_round").setText(fmt::format("第{}轮：", number));
    page->find<Label>("Label_exp").setText(std::to_string(stage.energy));
    page->find<Label>("Label_copper").setText(std::to_string(cfg().getCampPay(stage).silver));
    fillRow(page->find("Panel_items"), distinctItems(round), 2);
    fillRow(page->find("Panel_award"), cfg().getSweepAward(stage), 0);
    return page;
}

}  // namespace

SaodangPanel::SaodangPanel(const protocol::SaoDangResponse& sweep, int campId)
    : Screen("SaodangPanel", ORDER_TIPS_LAYER),
      root_(addPanel("GUI/saodang.ExportJson")),
      rounds_(sweep.saodanglist_size()) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    auto& list = root_.find<ScrollView>("ScrollView_rounds");
    list.setInnerSize({kPage.width, kPage.height * (rounds_ + 1)});
    // Three rounds make a list 2000 high with pages at 1500, 1000 and 500, which leaves 0 to 500
    // for the title.
    for (int i = 0; i < rounds_; ++i) {
        utils::addAt(list, roundPage(i + 1, sweep.saodanglist(i), cfg().camp.at(campId)),
                     {0, kPage.height * (rounds_ - i)}, anchor::kBottomLeft);
    }
    utils::addAt(list, utils::getImage("UI/title_saodang.png"), kPage.center());
    scrollOn();
}

void SaodangPanel::scrollOn() {
    ++count;
    // Three rounds scroll to 33, 67 and 100 percent. Without any round the maximum keeps the
    // divisor at 1, and the first step is also the last.
    root_.find<ScrollView>("ScrollView_rounds")
        .scrollToPercentVertical(100.0 * count / std::max(rounds_, 1), kStepSeconds);
    if (count < rounds_) {
        scheduleOnce(kStepSeconds, [this] { scrollOn(); });
    } else {
        root_.find("Button_close").setVisible(true);
        // Once every round has passed by, the list comes back to its start, so that the loot is in sight to read.
        scheduleOnce(kStepSeconds,
                     [this] { root_.find<ScrollView>("ScrollView_rounds").scrollToPercentVertical(0, kStepSeconds); });
    }
}

}  // namespace morvex
