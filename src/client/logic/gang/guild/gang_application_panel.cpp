/*
 * Lists the guilds that a lord can apply to, sends his application, and runs the form that founds
 * a new guild. The list reply and the application reply both end in drawList, which rebuilds the
 * rows and highlights the one whose number is in index. selectRow keeps index, gangId and selected
 * in step, and apply sends gangId. GangCreatePanel is a separate screen that joins its two
 * announcement fields through AnnouncementLines.
 */
#include "client/logic/gang/guild/gang_application_panel.h"

#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/guild/guild_rules.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kRowHeight = 60;
constexpr int kCreateLineLimit = 40;
/// Where the row's columns stand, as the heading above the list shows them.
constexpr double kColumns[] = {40, 190, 350, 470, 620, 760};

}  // namespace

GangApplicationPanel::GangApplicationPanel()
    : Screen("GangApplicationPanel"), root_(addPanel("GUI/gang_application.ExportJson")) {
    dispatcher().on(this, &GangApplicationPanel::onNetCallback<protocol::GangInitListResponse>);
    dispatcher().on(this, &GangApplicationPanel::onNetCallback<protocol::GangApplyResponse>);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(root_.find<Widget>("Button_apply"), [this] { apply(); });
    utils::onClick(root_.find<Widget>("Button_create"), [this] {
        close();
        show<GangCreatePanel>();
    });
    sendAndWait(protocol::GangInitListRequest());
}

// Both replies carry the guilds and the lord's pending applications. Copying these into one
// message type lets drawList stay an ordinary function, and an application shows up as soon as its
// reply arrives.
template <class Response>
void GangApplicationPanel::onNetCallback(const Reply<Response>& reply) {
    if (!succeeded(reply)) return;
    protocol::GangInitListResponse list;
    *list.mutable_gangdata() = reply->gangdata();
    *list.mutable_applyid() = reply->applyid();
    drawList(list);
}

void GangApplicationPanel::drawList(const protocol::GangInitListResponse& list) {
    auto& view = root_.find<ScrollView>("ScrollView_list");
    view.inner().removeAllChildren();
    const double width = view.contentSize().width;
    // The inner area is never lower than the view, so a short list still starts at the top edge.
    // In a view 400 high, three rows leave it at 400 and stand at 340, 280 and 220; ten rows
    // stretch it to 600, from 540 down to 0.
    view.setInnerSize({width, std::max(view.contentSize().height, kRowHeight * list.gangdata_size())});
    double top = view.innerSize().height;
    // A list shorter than the highlighted number leaves nothing to apply to.
    gangId.reset();
    int number = 1;
    for (const protocol::GangListData& guild : list.gangdata()) {
        auto& row = utils::addAt(view, utils::getLayoutWidget({width, kRowHeight}, "public/nothing.png"),
                                 {0, top - kRowHeight}, anchor::kBottomLeft);
        row.setTouchEnabled(true);
        row.setName(fmt::format("Panel_gang_{}", number));
        const double middle = kRowHeight / 2;
        // The column number is an index into kColumns, so it must stay from 0 to 5.
        const auto column = [&](int at, std::string text, Color color = kWhite) {
            utils::addAt(row, utils::getOutlinedText(std::move(text), 22, color), {kColumns[at], middle});
        };
        column(0, std::to_string(number));
        column(1, guild.name(), color::yellow);
        column(2, std::to_string(guild.level()));
        column(3, fmt::format("{}/{}", guild.count(), guild::memberCap(tables::clampedInt(guild.level()))));
        column(4, guild.leadername());
        if (std::ranges::find(list.applyid(), guild.id()) != list.applyid().end()) column(5, "申请中", color::red);
        // The highlight survives a redraw by row number, not by guild; gangId is taken afresh from
        // whichever guild now stands in that row.
        if (number == index) selectRow(row, number, guild.id());
        // The id is copied because the list message ends with the callback, while the row can be
        // tapped long after.
        utils::onClick(row, [this, &row, number, id = guild.id()] { selectRow(row, number, id); });
        top -= kRowHeight;
        ++number;
    }
}

void GangApplicationPanel::selectRow(Widget& row, int number, std::int64_t id) {
    // The old row is cleared before the new one is painted. In the other order, tapping the
    // highlighted row again would wipe its highlight. After a redraw the old row is gone and the
    // weak reference skips it. The casts rely on rows being Layouts, as drawList makes them.
    if (selected) static_cast<Layout&>(*selected).setBackgroundImage("public/nothing.png");
    static_cast<Layout&>(row).setBackgroundImage("UI/bg_select.png");
    selected = row;
    index = number;
    gangId = id;
}

void GangApplicationPanel::apply() {
    // With nothing highlighted there is no guild to ask; the server would only refuse it.
    if (!gangId) return;
    protocol::GangApplyRequest request;
    request.set_gangid(*gangId);
    sendAndWait(request);
}

// Both fields hold a listener that captures this object, so it must stay at one address;
// GangCreatePanel keeps it behind a unique_ptr.
AnnouncementLines::AnnouncementLines(TextField& line1, TextField& line2, int limit, bool atLimitMovesOn)
    : line1_(line1), line2_(line2), limit_(limit), atLimitMovesOn_(atLimitMovesOn) {
    for (TextField* line : {&line1, &line2})
        line->setEventListener([this, line](TextField::Event event) { onEvent(*line, event); });
}

std::string AnnouncementLines::text() const {
    return line1_.text() + line2_.text();
}

// Decides which line gets the keyboard. Tapping either field leads to the first line while that
// has room, so the second cannot be filled ahead of it.
void AnnouncementLines::onEvent(TextField& line, TextField::Event event) {
    switch (event) {
        case TextField::Event::Attach: {
            onAttach();
            const int first = getStringLength(line1_.text());
            // With a limit of 40, a first line measuring exactly 40 counts as full only if
            // atLimitMovesOn_ is set; otherwise it takes 41.
            const bool full = atLimitMovesOn_ ? first >= limit_ : first > limit_;
            if (!full) return line1_.attachInputMethod();
            // Once a line has been emptied continues_ is false, so the caret is not sent on to the
            // second line, even if the first is still over the limit.
            if (continues_) line2_.attachInputMethod();
            return;
        }
        case TextField::Event::Detach: return onDetach();
        case TextField::Event::Insert:
            if (getStringLength(line.text()) > limit_) {
                continues_ = true;
                line2_.attachInputMethod();
            }
            return;
        case TextField::Event::Delete:
            if (line.text().empty()) {
                continues_ = false;
                line1_.attachInputMethod();
            }
            return;
    }
}

GangCreatePanel::GangCreatePanel() : Screen("GangCreatePanel"), root_(addPanel("GUI/gang_create.ExportJson")) {
    dispatcher().on(this, &GangCreatePanel::onNetCallback);
    lines_ =
        std::make_unique<AnnouncementLines>(root_.find<TextField>("TextField_announce_1"),
                                            root_.find<TextField>("TextField_announce_2"), kCreateLineLimit, false);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(root_.find<Widget>("Button_ok"), [this] { create(); });
}

void GangCreatePanel::create() {
    const std::string name = root_.find<TextField>("TextField_name").text();
    if (name.empty()) return tips("帮派名不能为空");
    protocol::GangCreateRequest request;
    request.set_name(name);
    // The two lines are joined with no separator, so the server gets one running text.
    request.set_announce(lines_->text());
    sendAndWait(request);
}

void GangCreatePanel::onNetCallback(const Reply<protocol::GangCreateResponse>& reply) {
    // A refusal leaves the form open with what was typed still in it.
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    close();
}

void screens::openGangApplicationPanel() {
    show<GangApplicationPanel>();
}

}  // namespace morvex
