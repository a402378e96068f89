/*
 * Shows how far the lord is from the next VIP level, and a page of privileges for each level from
 * 0 to the top. The constructor fills the heading through updateInfo, then initVip builds the
 * pages and the two arrows. Whatever turns a page is followed by updateButton, which brings the
 * arrows in line with the current page. The pages and arrows belong to Panel_center; the panel
 * keeps plain pointers that are null until initVip sets them.
 */
#include "client/logic/vip/vip_panel.h"

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/widgets/desc.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kPage{750, 390};
// Lower than the page by 70 px, which keeps the title and the line beneath it clear of the
// scrolling text.
constexpr Size kText{750, 320};
constexpr double kLineStep = 40;
constexpr double kScrollLineStep = 50;
constexpr double kTextWidth = 480;
constexpr Size kArrow{120, 80};
// Marks an arrow's digits, so that labelArrow can find and replace them.
constexpr int kLevelTag = 31;
constexpr double kTurnDelay = 0.2;

std::unique_ptr<Widget> pageOf(int level) {
    auto page = std::make_unique<Widget>();
    page->setContentSize(kPage);
    auto& title = utils::addAt(*page, utils::getImage("UI/title_vip.png"), {kPage.width / 2 - 40, kPage.height - 30});
    auto& digits = utils::addAt(*page, utils::getNumPanel(level), title.position() + Vec2{60, 0}, anchor::kLeft);
    digits.setScale(0.8);
    auto& line = utils::addAt(*page, utils::getImage("UI/line_3.png"), {kPage.width / 2, kPage.height - 62});
    line.setScale(1.2);

    auto lines = desc::getText(cfg().vip.at(level).des, kTextWidth, kWhite);
    auto& text = utils::addAt(*page, std::make_unique<ScrollView>(kText), {0, 0}, anchor::kBottomLeft);
    const double height = VipPanel::scrollHeightOf(lines.size());
    text.setInnerSize({kText.width, height});
    // Lines hang from the top of the inner area: with five lines in the least height of 320, their
    // tops are at 320, 280, 240, 200 and 160.
    for (size_t i = 0; i < lines.size(); ++i) {
        utils::addAt(text.inner(), std::move(lines[i]), {150, height - kLineStep * static_cast<double>(i)},
                     anchor::kTopLeft);
    }
    return page;
}

// The touch area is a widget of fixed size around the pictures, so the size of the arrow image
// does not decide where a tap counts.
std::unique_ptr<Widget> arrowOf(const std::string& image) {
    auto area = std::make_unique<Widget>();
    area->setContentSize(kArrow);
    area->setTouchEnabled(true);
    utils::addAt(*area, utils::getImage(image), {kArrow.width / 2, kArrow.height / 2});
    utils::addAt(*area, utils::getImage("UI/mark_vip.png"), {kArrow.width / 2, kArrow.height / 2 - 34}).setScale(0.5);
    return area;
}

void labelArrow(Widget& arrow, std::optional<int> level, double x) {
    // The old digits go first, or each turn would draw new ones over them. Without a level the
    // arrow stays unlabelled.
    if (Node* old = arrow.childByTag(kLevelTag)) old->removeFromParent();
    if (!level) return;
    auto digits = utils::getNumPanel(*level);
    digits->setTag(kLevelTag);
    digits->setName("Label_level");
    utils::addAt(arrow, std::move(digits), {x, kArrow.height / 2 - 34}, anchor::kLeft).setScale(0.5);
}

}  // namespace

// Text that fits at 40 px a line gets the height of the view: 8 lines need 320 and do not scroll.
// A ninth needs 360, and the height becomes 9 * 50 = 450, which leaves room below the last line.
double VipPanel::scrollHeightOf(size_t lines) {
    const double needed = kLineStep * static_cast<double>(lines);
    return needed > kText.height ? kScrollLineStep * static_cast<double>(lines) : kText.height;
}

VipPanel::VipPanel() : Screen("VipPanel"), root_(addPanel("GUI/vip.ExportJson")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    updateInfo();
    initVip();
}

// Needs a role to be present. It can be called again, since the old digits are removed before new
// ones are added.
void VipPanel::updateInfo() {
    const Role& lord = *game().role;
    Node& holder = root_.find("Image_vip");
    holder.removeAllChildren();
    utils::addAt(holder, utils::getNumPanel(lord.vip), {100, holder.contentSize().height / 2}, anchor::kLeft);
    auto& bar = root_.find<LoadingBar>("ProgressBar_vip");
    // The top level has no next row to look up, so the bar is filled and the function ends before
    // that lookup.
    if (lord.vip >= cfg().getTopVip()) {
        root_.find("Panel_money").setVisible(false);
        bar.setPercent(100);
        return;
    }
    const int next = lord.vip + 1;
    const int gold = cfg().vip.at(next).gold;
    auto& need = root_.find<Label>("Label_gold");
    need.setText(fmt::format("再充{}", gold - lord.pay));
    Node& tip = root_.find("Label_tip");
    // Each piece is placed by the width of the one before, so the text of Label_gold has to be set
    // first. If that label is at 200 and 80 wide, the tip goes to 284.
    tip.setPosition({need.position().x + need.contentSize().width + 4, tip.position().y});
    Node& level = root_.find<Label>("Label_level");
    root_.find<Label>("Label_level").setText(fmt::format("{}级", next));
    level.setPosition({tip.position().x + tip.contentSize().width + 4, level.position().y});
    // The bar measures the whole payment against the next level's total, not from the start of the
    // present level: 150 of 600 is 25 percent. A total of 0 counts as full, which avoids a
    // division by zero.
    bar.setPercent(gold > 0 ? 100.0 * lord.pay / gold : 100);
}

void VipPanel::initVip() {
    Node& center = root_.find("Panel_center");
    center.removeAllChildren();
    auto& pages = utils::addAt(center, std::make_unique<PageView>(kPage), {0, 0}, anchor::kBottomLeft);
    pages_ = &pages;
    // Levels are added from 0 without a gap, so a page's index is its level. The arrow labels and
    // the jump to the lord's page rely on this.
    for (int level = 0, top = cfg().getTopVip(); level <= top; ++level) pages.addPage(pageOf(level));
    left_ = &utils::addAt(center, arrowOf("UI/arrow_left.png"), {50, 195});
    right_ = &utils::addAt(center, arrowOf("UI/arrow_right.png"), {670, 195});
    left_->setName("Button_left");
    right_->setName("Button_right");
    utils::onClick(*left_, [this] {
        pages_->scrollToPage(pages_->currentPage() - 1);
        updateButton();
    });
    utils::onClick(*right_, [this] {
        pages_->scrollToPage(pages_->currentPage() + 1);
        updateButton();
    });
    // Covers page turns that do not come from the arrows.
    pages.setTurnListener([this] { updateButton(); });
    updateButton();
    // The jump to the lord's own page waits 0.2 seconds after the build, and reads the level at
    // that moment.
    pages.scheduleOnce(kTurnDelay, [this] {
        pages_->scrollToPage(game().role->vip);
        updateButton();
    });
}

// With 16 pages, page 3 labels the arrows 2 and 4; page 0 hides the left arrow and page 15 the
// right one, and both lose their digits there.
void VipPanel::updateButton() {
    const int page = pages_->currentPage();
    const int last = pages_->pageCount() - 1;
    left_->setVisible(page > 0);
    right_->setVisible(page < last);
    labelArrow(*left_, page > 0 ? std::optional(page - 1) : std::nullopt, 100);
    labelArrow(*right_, page < last ? std::optional(page + 1) : std::nullopt, 90);
}

void screens::openVipPanel() {
    show<VipPanel>();
}

}  // namespace morvex
