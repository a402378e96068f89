/*
 * Shows the player's sign-ins of the month as a calendar and a list of reward rows, and sends the
 * claims. Choosing a tab stores its number in `index` and asks the server for that tab's data; the
 * calendar and the rows are drawn when the reply arrives. `index` then decides which title is
 * shown, which rules a row follows and which tab a claim names. After a successful claim the role
 * is updated first and the tab's data is requested again, so the rows are rebuilt from a reply and
 * not patched in place.
 */
#include "client/logic/gifts/sign_in_panel.h"

#include <ctime>

#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kRow{418, 85};
constexpr Vec2 kMarkInset{10, 10};
constexpr int kDaysARow = 6;
constexpr Color kDayColor{74, 46, 24};
constexpr Color kMissedColor{160, 140, 110};
constexpr int kDayTag = 41;

// Days count from 0, six to a row, and the sums are in doubled units that are halved at the end.
// Day 7 stands in column 1 of row 1: ((60 + 62) / 2, (430 - 60) / 2) = (61, 185).
Vec2 cellOf(int day) {
    return {(60 + 62.0 * (day % kDaysARow)) / 2, (430 - 60.0 * (day / kDaysARow)) / 2};
}

/// Today by the device's clock, counted from 0.
int todayIndex() {
    const std::time_t now = director().calendarTime();
    std::tm fields{};
    localtime_r(&now, &fields);
    // `tm_mday` starts at 1 and the calendar's days at 0, so the 1st of the month gives 0.
    return fields.tm_mday - 1;
}

/// The amount's text is made smaller where it would run into whatever stands at `textEnd`. Returns the icon.
Node& addReward(Node& row, std::int64_t cfgId, std::int64_t amount, double scale, double x, double textX, int fontSize,
                double textEnd = kRow.width) {
    auto& icon = utils::addAt(row, box::getIcon(cfgId), {x, kRow.height / 2});
    icon.setScale(scale);
    icon.setTouchEnabled(true);
    // The id is captured by value, because the handler runs long after this call has returned.
    utils::onClick(icon, [cfgId] { Tips::createItem(tables::clampedInt(cfgId)); });
    Node& text = utils::addAt(row, utils::getOutlinedText(fmt::format("×{}", amount), fontSize),
                              {textX, kRow.height / 2}, anchor::kLeft);
    const double room = textEnd - textX;
    // Text is only ever shrunk. With `textX` 175 and `textEnd` 250 there is room for 75, so a text
    // 100 wide gets the scale 0.75; being anchored at its left, it keeps its start.
    if (text.contentSize().width > room) text.setScale(room / text.contentSize().width);
    return icon;
}

std::unique_ptr<Node> footOf(const std::string& image, const std::string& text, Color color) {
    auto foot = utils::getImage(image);
    utils::addCentered(*foot, utils::getOutlinedText(text, 26, color));
    return foot;
}

}  // namespace

// `count` tells whether today's sign-in is already among the `signedDays`. With 0 claims today and
// 3 signed days, rows 1 to 3 are claimed, row 4 can be claimed and row 5 is to come.
SignInPanel::RowState SignInPanel::rowState(int tab, int row, int count, int signedDays, int rowVip, int lordVip) {
    const int n = signedDays;
    if (count == 0) {
        if (row <= n) return RowState::Claimed;
        return row == n + 1 ? RowState::Claim : RowState::ToCome;
    }
    // After one claim on the monthly tab, row `n` is today's, and a VIP row offers a second claim.
    // With `n` 4 and `rowVip` 2, row 4 is greyed for a lord of VIP 1 and open to one of VIP 2; a
    // row without a VIP level is simply claimed.
    if (tab == 1 && count == 1) {
        if (row < n) return RowState::Claimed;
        if (row > n) return RowState::ToCome;
        if (rowVip <= 0) return RowState::Claimed;
        return lordVip < rowVip ? RowState::GreyedClaim : RowState::Claim;
    }
    // Nothing is left to claim here: the recharge tab after its claim, or the monthly tab after
    // more than one.
    return row <= n ? RowState::Claimed : RowState::ToCome;
}

double SignInPanel::scrollFraction(int count, int signedDays, int rows, double listHeight) {
    // Before today's claim the row of interest is the next one; afterwards it is the latest signed
    // one, which may still offer the VIP claim.
    const int target = count == 0 ? signedDays + 1 : signedDays;
    // `travel` is how far the content can move. 30 rows are 2550 high; in a list of 425 that
    // leaves 2125, so target row 11 gives 85 * 10 / 2125 = 0.4.
    const double travel = kRow.height * rows - listHeight;
    // Rows that all fit leave nothing to scroll, and this also keeps the division below from a
    // zero divisor.
    if (travel <= 0) return 0;
    // The last rows cannot reach the top, so they stop at 1; a target of 0, from a claim count
    // with no signed days, would be negative and stops at 0.
    return std::clamp(kRow.height * (target - 1) / travel, 0.0, 1.0);
}

SignInPanel::SignInPanel() : Screen("SignInPanel"), root_(addPanel("GUI/sign_in.ExportJson")) {
    dispatcher().on(this, &SignInPanel::onInitCallback);
    dispatcher().on(this, &SignInPanel::onSignCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    // The order counts: tab `t` takes entries `2t` and `2t + 1` as its selected and unselected
    // button, and `updateRedMark` takes the first two for the monthly tab.
    for (const char* name :
         {"Button_sign_select", "Button_sign_unselect", "Button_signEx_select", "Button_signEx_unselect"}) {
        tabs.push_back(&root_.find<Widget>(name));
    }
    for (size_t tab = 0; tab < 2; ++tab)
        tabPairs_.add(tab, *tabs[2 * tab], *tabs[2 * tab + 1], [this, tab] { selectTab(tab); });
    // Sends the first request; the rows stay undrawn until its reply comes.
    selectTab(0);
    updateRedMark();
}

void SignInPanel::selectTab(size_t tab) {
    tabPairs_.show(tab);
    // Tabs count from 0 in the widgets but from 1 in the requests and in `rowState`.
    index = static_cast<int>(tab) + 1;
    protocol::SignInInitRequest request;
    request.set_index(index);
    game().send(request);
}

void SignInPanel::updateRedMark() {
    const Role& lord = *game().role;
    for (size_t i = 0; i < tabs.size(); ++i) {
        Node& button = *tabs[i];
        // Both buttons of a pair get the same mark, so it stays right whichever of the two is
        // shown. A mark means that the role has no claim counted on that tab.
        const bool waits = i < 2 ? lord.signCount == 0 : lord.signExCount == 0;
        utils::setRedMark(button, waits, Vec2{button.contentSize().width, button.contentSize().height} - kMarkInset);
    }
}

void SignInPanel::updateSignIn(const protocol::SignInInitResponse& reply) {
    updateRedMark();
    auto& title = root_.find<Label>("Label_title");
    title.setVisible(true);
    title.setText(
        fmt::format("当月已领取（{}/{}）", reply.signday_size(), utils::getDayCountInMonth(director().calendarTime())));
    root_.find("Image_title").setVisible(false);
    drawTab(reply);
}

void SignInPanel::updateSignInEx(const protocol::SignInInitResponse& reply) {
    updateRedMark();
    root_.find("Image_title").setVisible(true);
    root_.find("Label_title").setVisible(false);
    drawTab(reply);
}

void SignInPanel::drawCalendar(const protocol::SignInInitResponse& reply) {
    auto& calendar = root_.find<ImageView>("Image_left");
    // Each reply redraws the whole calendar, so the numbers and stamps of the last one must go
    // first.
    calendar.removeAllChildren();
    const std::vector<int> signedDays(reply.signday().begin(), reply.signday().end());
    const int today = todayIndex();
    const int days = utils::getDayCountInMonth(director().calendarTime());
    int missed = 0;
    for (int day = 0; day < days; ++day) {
        const bool isSigned = std::ranges::count(signedDays, day) > 0;
        // Today is not missed while it can still be signed. On the 10th (`today` is 9), with days
        // 0 to 6 signed, only days 7 and 8 count as missed.
        const bool isMissed = day < today && !isSigned;
        missed += isMissed;
        auto number = utils::getText(std::to_string(day + 1), 14, isMissed ? kMissedColor : kDayColor);
        number->setTag(kDayTag);
        utils::addAt(calendar, std::move(number), cellOf(day) + Vec2{0, 8});
    }
    for (const int day : signedDays) {
        auto stamp = utils::getImage("UI/mark_sign.png");
        stamp->setScale(0.5);
        utils::addAt(calendar, std::move(stamp), cellOf(day) - Vec2{0, 4});
    }
    utils::addAt(calendar, utils::getOutlinedText(fmt::format("本月漏签{}天", missed), 16), {107, 27});
}

void SignInPanel::drawTab(const protocol::SignInInitResponse& reply) {
    drawCalendar(reply);
    auto& list = root_.find<ListView>("ListView_list");
    list.removeAllItems();
    const int n = reply.signday_size();
    for (int row = 1; row <= reply.awarddata_size(); ++row) {
        const protocol::SignAwardData& award = reply.awarddata(row - 1);
        list.pushBack(rowOf(row, award,
                            rowState(index, row, tables::clampedInt(reply.count()), n, tables::clampedInt(award.vip()),
                                     game().role->vip)));
    }
    // The inner size must be set before the scrolling below, since the percentage is a share of
    // the travel that this height allows.
    list.setInnerSize({kRow.width, kRow.height * reply.awarddata_size()});
    list.arrange();
    const double fraction =
        scrollFraction(tables::clampedInt(reply.count()), n, reply.awarddata_size(), list.contentSize().height);
    list.scrollToPercentVertical(100 * fraction);
}

std::unique_ptr<Widget> SignInPanel::rowOf(int row, const protocol::SignAwardData& award, RowState state) {
    auto item = std::make_unique<Widget>();
    item->setContentSize(kRow);
    item->setName(fmt::format("Row_{}", row));
    auto& line = utils::addAt(*item, utils::getImage("UI/line_3.png"), {kRow.width / 2, 2});
    line.setContentSize({kRow.width * 0.7, line.contentSize().height});
    if (index == 1) {
        addReward(*item, award.cfgid1(), award.amount1(), 0.6, 60, 100, 26);
        if (award.vip() > 0) {
            auto& badge = utils::addAt(*item, utils::getImage("UI/mark_sign_vip.png"), {55, 65});
            utils::addCentered(badge, utils::getText(fmt::format("VIP{}双倍", award.vip()), 14, color::yellow));
        }
    } else {
        // The second amount ends where the row's button begins.
        constexpr double kButtonLeft = 250;
        constexpr double kGap = 2;
        // The second reward is placed first, because its icon's left edge limits the first
        // amount's text. An icon 100 wide at scale 0.5 begins at 150 - 25 = 125, so that text must
        // end at 123.
        const Node& second = addReward(*item, award.cfgid2(), award.amount2(), 0.5, 150, 175, 24, kButtonLeft);
        const double secondLeft = 150 - second.contentSize().width * second.scale().x / 2;
        addReward(*item, award.cfgid1(), award.amount1(), 0.5, 50, 70, 24, secondLeft - kGap);
    }
    const Vec2 place{320, kRow.height / 2};
    switch (state) {
        case RowState::Claimed:
            utils::addAt(*item, footOf("UI/mark_sign_foot2.png", "已领取", color::green), place);
            break;
        case RowState::ToCome:
            utils::addAt(*item, footOf("UI/mark_sign_foot.png", fmt::format("签到{}天", row), color::red), place);
            break;
        case RowState::Claim:
        case RowState::GreyedClaim: {
            auto button = utils::getButtonWidget({.normalImage = "UI/btn_universal.png",
                                                  .enableImage = "UI/btn_universal_grey.png",
                                                  .text = {"领取", 28, kWhite, kBlack}});
            button->setName("Button_claim");
            if (state == RowState::GreyedClaim) {
                button->setBright(false);
                button->setTouchEnabled(false);
            } else {
                // The request names only the tab, not the row or the day.
                utils::onClick(*button, [this] {
                    protocol::SignInRequest request;
                    request.set_index(index);
                    game().send(request);
                });
            }
            utils::addAt(*item, std::move(button), place);
            break;
        }
    }
    return item;
}

void SignInPanel::onInitCallback(const Reply<protocol::SignInInitResponse>& reply) {
    // A failed reply leaves the panel as it was.
    if (!succeeded(reply)) return;
    index == 1 ? updateSignIn(*reply) : updateSignInEx(*reply);
}

void SignInPanel::onSignCallback(const Reply<protocol::SignInResponse>& reply) {
    if (!succeeded(reply)) return;
    // The role comes first: the redraw that follows reads its sign counts for the red marks and
    // its VIP level for the rows.
    game().takeRole(reply->roledata());
    protocol::SignInInitRequest request;
    request.set_index(index);
    game().send(request);
}

void screens::openSignInPanel() {
    show<SignInPanel>();
}

}  // namespace morvex
