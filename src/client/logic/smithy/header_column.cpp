/*
 * Runs a column of headers of which at most one has its list open. Opening slides the tapped
 * header to the top, puts the one after it at the bottom, hides the others and has the fill_
 * callback lay the rows between them; tapping the open header again restores the column. open_ and
 * list_ are set and cleared together by openList and closeList, and refill relies on both to renew
 * the rows in place.
 */
#include "client/logic/smithy/header_column.h"

#include "client/icons/box.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kHeader{450, 60};
// Headers 60 high at this pitch leave a gap of 10.
constexpr double kPitch = 70;
constexpr double kTop = 450;
constexpr double kBottom = 30;
constexpr double kMoveSeconds = 0.1;
// Longer than kMoveSeconds, so the list appears after the header has reached the top.
constexpr double kShowSeconds = 0.15;
constexpr int kArrowTag = 2;
constexpr Size kRow{450, 120};

}  // namespace

HeaderColumn::HeaderColumn(std::vector<std::string> titles, std::function<void(int, ScrollView&)> fill)
    : fill_(std::move(fill)) {
    // The height is 450 + 30 = 480, the upper edge of the first header.
    setContentSize({kHeader.width, kTop + kHeader.height / 2});
    for (size_t i = 0; i < titles.size(); ++i) {
        const int header = static_cast<int>(i) + 1;
        auto button = utils::getLayoutWidget(kHeader, "UI/bg_inner2.png");
        button->setName(fmt::format("Header_{}", header));
        utils::addAt(*button, utils::getOutlinedText(titles[i], 26), {24, kHeader.height / 2}, anchor::kLeft);
        auto arrow = utils::getImage("UI/arrow_down.png");
        arrow->setScale(0.6);
        arrow->setPosition({kHeader.width - 36, kHeader.height / 2});
        button->addChild(std::move(arrow), 1, kArrowTag);
        Widget& added = utils::addAt(*this, std::move(button), placeOf(header));
        utils::onClick(added, [this, header] { tapHeader(header); });
        // The buttons are owned as children of the column; headers_ only points to them, with
        // header n at index n - 1.
        headers_.push_back(&added);
    }
}

// Header 1 stands at 450, header 2 at 380 and header 6 at 100.
Vec2 HeaderColumn::placeOf(int header) const {
    return {kHeader.width / 2, kTop - kPitch * (header - 1)};
}

void HeaderColumn::tapHeader(int header) {
    Widget& tapped = *headers_.at(header - 1);
    // A header still on its way does not count as at the top, so a second tap during the move
    // opens its list again instead of closing it. The test of open_ is needed as well, since
    // header 1 rests at the top even when closed.
    const bool atTop = tapped.position() == Vec2{kHeader.width / 2, kTop} && !tapped.hasRunningActions();
    if (open_ == header && atTop) {
        closeList();
        for (size_t i = 0; i < headers_.size(); ++i) {
            headers_[i]->setVisible(true);
            static_cast<ImageView*>(headers_[i]->childByTag(kArrowTag))->setImage("UI/arrow_down.png");
            headers_[i]->runAction(act::moveTo(kMoveSeconds, placeOf(static_cast<int>(i) + 1)));
        }
        return;
    }
    openList(header);
}

void HeaderColumn::openList(int header) {
    closeList();
    for (Widget* other : headers_) {
        // Stops moves left over from an earlier tap, which would pull against the new ones.
        other->stopAllActions();
        other->setVisible(false);
        static_cast<ImageView*>(other->childByTag(kArrowTag))->setImage("UI/arrow_down.png");
    }
    Widget& tapped = *headers_.at(header - 1);
    tapped.setVisible(true);
    static_cast<ImageView*>(tapped.childByTag(kArrowTag))->setImage("UI/arrow_left.png");
    tapped.runAction(act::moveTo(kMoveSeconds, {kHeader.width / 2, kTop}));
    // `header` counts from 1, so as an index it means the next header. The last one has none and
    // stands alone.
    if (header < static_cast<int>(headers_.size())) {
        Widget& next = *headers_.at(header);
        next.setVisible(true);
        next.runAction(act::moveTo(kMoveSeconds, {kHeader.width / 2, kBottom}));
    }
    open_ = header;
    auto list = std::make_unique<ScrollView>(kListSize, ScrollView::Direction::Vertical);
    list->setName("ScrollView_list");
    list->setClipping(true);
    list->setBounceEnabled(true);
    list->setVisible(false);
    // The list hangs from 450 - 30 - 4 = 416 and is 350 high, so it ends at 66, just above the
    // bottom header, whose upper edge is at 60.
    ScrollView& added = utils::addAt(*this, std::move(list), {0, kTop - kHeader.height / 2 - 4}, anchor::kTopLeft);
    list_ = added;
    fill_(header, added);
    added.scheduleOnce(kShowSeconds, [&added] { added.setVisible(true); });
}

// Does no harm when nothing is open, which openList relies on.
void HeaderColumn::closeList() {
    if (list_) list_->removeFromParent();
    list_ = {};
    open_ = 0;
}

void HeaderColumn::refill() {
    if (!list_ || open_ == 0) return;
    list_->removeAllChildren();
    fill_(open_, *list_);
}

void fillRows(ScrollView& list, const std::vector<ListRow>& rows) {
    // Never less than the view, because rows are placed down from this height: two rows need 240
    // but get 350, so they start at the top edge; five take 600.
    const double height = std::max(kRow.height * rows.size(), list.contentSize().height);
    list.setInnerSize({kRow.width, height});
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListRow& row = rows[i];
        auto line = std::make_unique<Widget>();
        line->setContentSize(kRow);
        line->setName(fmt::format("Row_{}", row.id));
        if (i % 2 == 0) utils::addCentered(*line, utils::getLayoutWidget(kRow, "UI/bg_black.png"));
        utils::addAt(*line, utils::getImage("UI/line_3.png"), {kRow.width / 2, 2}).setScaleX(2);
        Node& frame = utils::addAt(*line, utils::getImage(box::getItemBox(row.quality)), {70, kRow.height / 2});
        Button& picture =
            utils::addCentered(frame, std::make_unique<Button>(fmt::format("icon/item/{}.png", row.icon)));
        utils::onClick(picture, row.onPicture);
        utils::addAt(*line, utils::getOutlinedText(row.name, 24, color::getQualityColor(row.quality)), {140, 86},
                     anchor::kLeft);
        // The gap in the text is left for the number, which the next label draws over it.
        utils::addAt(*line, utils::getOutlinedText("可合成      件", 22), {140, 40}, anchor::kLeft);
        // The number stands 3.5 characters of size 22 into the line, at 217, just past the three
        // characters before the gap.
        utils::addAt(*line, utils::getOutlinedText(std::to_string(row.makeable), 22, color::pureYellow),
                     {140 + 22 * 3.5, 40});
        // Row i has its upper edge 120 * i below the top: of five rows, the first is at 600 and
        // the last at 120.
        Widget& added = utils::addAt(list, std::move(line), {0, height - kRow.height * i}, anchor::kTopLeft);
        utils::onClick(added, row.onRow);
    }
}

}  // namespace morvex
