/*
 * Fills the member tab of a guild, its list of join requests and the profile of one member. The
 * three constructors register their reply handlers and then send a request, and the widgets get
 * their contents when the reply arrives. GangMemberPanel::onInitCallback is the central redraw:
 * the other two screens send GangInitDataRequest after a change or on closing, and its reply
 * rebuilds the tab beneath them. The player's rank is worked out there, decides which controls
 * show, and travels with a tapped row into the profile. Both lists build their rows with the same
 * helpers, fitRows first and addRow after it.
 */
#include "client/logic/gang/guild/gang_member_panel.h"

#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/gang/guild/guild_rules.h"
#include "client/model/team.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace morvex {

using namespace engine;

namespace {

// Shared by fitRows and addRow: the inner height and the row positions agree because both count in
// this unit.
constexpr double kRowHeight = 60;
// The server sends the status as display text, so being online is decided by an exact match with
// this string; a member with another text is drawn grey.
constexpr char kOnline[] = "在线";
// The layout's slot widgets are looked up as Image_slot_1 to Image_slot_5, so a longer team is cut
// off here.
constexpr int kTeamSlots = 5;

// Empties the list and sizes its scrolling area, which never gets lower than the visible part, so
// a short list still starts at the top. In a view 300 high, 3 rows need 180 and the area stays
// 300; 8 rows make it 480. It must run before addRow, which measures from this height.
void fitRows(ScrollView& view, int rows) {
    view.inner().removeAllChildren();
    view.setInnerSize({view.contentSize().width, std::max(view.contentSize().height, kRowHeight * rows)});
}

// Places row `index`, counted from 0 at the top, although y grows upwards from the bottom: its
// lower edge is index + 1 rows below the top. In an area 300 high, row 0 starts at y 240 and row 1
// at 180.
Layout& addRow(ScrollView& view, int index, const std::string& name) {
    const double width = view.contentSize().width;
    auto& row = utils::addAt(view, utils::getLayoutWidget({width, kRowHeight}, "public/nothing.png"),
                             {0, view.innerSize().height - kRowHeight * (index + 1)}, anchor::kBottomLeft);
    row.setName(name);
    // The dividing line lies on a row's upper edge, so the first row goes without one.
    if (index > 0) utils::addAt(row, utils::getImage("UI/line_3.png"), {width / 2, kRowHeight}).setScale(0.9);
    return row;
}

// Being offline outranks authority: a member of rank 3 who is away is grey, not yellow.
Color nameColor(const protocol::GangMemberData& member) {
    if (member.status() != kOnline) return color::gray;
    switch (member.authority()) {
        case 3: return color::yellow;
        case 2: return color::brown;
        default: return kWhite;
    }
}

}  // namespace

// The replies to leaving and disbanding are not handled here but in GangPanel, which closes the
// whole window.
GangMemberPanel::GangMemberPanel() : root_(addChild(Panel::createByJson("GUI/gang_member.ExportJson"))) {
    setContentSize(root_.contentSize());
    setAnchor(anchor::kBottomLeft);
    game().viewName = "GangMemberPanel";
    dispatcher().on(this, &GangMemberPanel::onInitCallback);
    dispatcher().on(this, &GangMemberPanel::onAnnounceCallback);
    lines_ = std::make_unique<AnnouncementLines>(root_.find<TextField>("TextField_announce_1"),
                                                 root_.find<TextField>("TextField_announce_2"), kLineLimit, true);
    // The text at the start of an edit is kept for sendAnnouncement to compare with when the edit
    // ends, so opening a field and leaving it unchanged sends nothing.
    lines_->onAttach = [this] { announce = lines_->text(); };
    lines_->onDetach = [this] { sendAnnouncement(); };
    utils::onClick(root_.find<Widget>("Button_apply"), [] { show<GangApplyListPanel>(); });
    utils::onClick(root_.find<Widget>("Button_leave"), [] { sendAndWait(protocol::GangLeaveRequest()); });
    utils::onClick(root_.find<Widget>("Button_disband"), [] { sendAndWait(protocol::GangDisbandRequest()); });
    sendAndWait(protocol::GangInitDataRequest());
}

// Takes the new text as the known one as soon as it is sent, without waiting for the reply, so a
// second call with the same text sends nothing. A refusal is undone by onAnnounceCallback.
void GangMemberPanel::sendAnnouncement() {
    if (lines_->text() == announce) return;
    protocol::GangChangeAnnounceRequest request;
    request.set_announce(lines_->text());
    announce = lines_->text();
    game().send(request);
}

void GangMemberPanel::onAnnounceCallback(const Reply<protocol::GangChangeAnnounceResponse>& reply) {
    // What was refused is not shown as if it stood: the guild's own announcement comes back.
    if (succeeded(reply)) return;
    // The reply goes through onInitCallback, so the whole tab is redrawn along with the two text
    // fields.
    game().send(protocol::GangInitDataRequest());
}

// Runs for the first load and for each later refresh, so it sets each control both ways, shown or
// hidden, rather than relying on its earlier state.
void GangMemberPanel::onInitCallback(const Reply<protocol::GangInitDataResponse>& reply) {
    if (!succeeded(reply)) return;
    const protocol::GangData& data = reply->gangdata();
    root_.find<Label>("Label_name").setText(data.name());
    root_.find<Label>("Label_level").setText(fmt::format("LV {}", data.level()));
    // The two caps grow with different levels: the member cap with the guild's own, the funds cap
    // further down with the warehouse's.
    root_.find<Label>("Label_count")
        .setText(fmt::format("{}/{}", data.count(), guild::memberCap(tables::clampedInt(data.level()))));
    root_.find<Label>("Label_money")
        .setText(fmt::format("{}/{}", data.money(), guild::fundsCap(tables::clampedInt(reply->warehouselevel()))));

    auto& line1 = root_.find<TextField>("TextField_announce_1");
    auto& line2 = root_.find<TextField>("TextField_announce_2");
    // One stored announcement is split over two fields, with the same limit that lines_ was given.
    const auto [first, second] = guild::announcementLines(data.announce(), kLineLimit);
    line1.setText(first);
    line2.setText(second);

    // Starts again from the lowest rank, so a player who is not in the list, or has been demoted
    // since the last reply, keeps no manager's controls.
    authority = 1;
    for (const protocol::GangMemberData& member : data.member()) {
        if (member.id() == game().role->id) authority = tables::clampedInt(member.authority());
    }
    const bool manages = authority == 2 || authority == 3;
    for (TextField* line : {&line1, &line2}) {
        line->setTouchEnabled(manages);
        // Turning touch off keeps a field from being opened, but one already being edited has to
        // be detached as well.
        if (!manages) line->detachInputMethod();
    }
    auto& applyButton = root_.find<Widget>("Button_apply");
    applyButton.setVisible(manages);
    const Size size = applyButton.contentSize();
    // The dot needs both a waiting request and the right to answer it; passing false takes this
    // same path, so a refresh also updates a dot drawn earlier.
    utils::setRedMark(applyButton, manages && reply->applycount() > 0, {size.width - 10, size.height - 10});
    // Exactly one of these two buttons shows: rank 3 can disband the guild but not leave it, and
    // the other ranks the reverse.
    root_.find<Widget>("Button_disband").setVisible(authority == 3);
    root_.find<Widget>("Button_leave").setVisible(authority != 3);
    // Comes after the search for the player's rank, because the rows capture `authority` as they
    // are built.
    drawMembers(data);
}

// Rebuilds all rows in the order of the reply. Name, contribution and status sit at fixed x
// positions, so they line up as columns from row to row.
void GangMemberPanel::drawMembers(const protocol::GangData& data) {
    auto& view = root_.find<ScrollView>("ScrollView_member");
    fitRows(view, data.member_size());
    int index = 0;
    for (const protocol::GangMemberData& member : data.member()) {
        // Widget names count from 1 while `index` counts from 0: the top row is Panel_member_1.
        Layout& row = addRow(view, index, fmt::format("Panel_member_{}", index + 1));
        const double middle = kRowHeight / 2;
        const bool online = member.status() == kOnline;
        const Color other = online ? kWhite : color::gray;
        utils::addAt(
            row,
            utils::getOutlinedText(
                fmt::format("[{}]{}", guild::authorityText(tables::clampedInt(member.authority())), member.name()), 22,
                nameColor(member)),
            {20, middle}, anchor::kLeft);
        utils::addAt(row, utils::getOutlinedText(std::to_string(member.contribution()), 22, other), {400, middle});
        utils::addAt(row, utils::getOutlinedText(member.status(), 22, other), {560, middle});
        // The player's own row stays without a tap handler, so no profile with rank or dismissal
        // buttons opens on oneself.
        if (member.id() != game().role->id) {
            row.setTouchEnabled(true);
            // The handler keeps copies, since the reply's message need not live until the tap.
            // Both ranks are those at the time of drawing; the next refresh replaces the rows and
            // with them the captured values.
            utils::onClick(row, [id = member.id(), target = tables::clampedInt(member.authority()), own = authority] {
                screens::openGangMemberInfoPanel(id, target, own);
            });
        }
        ++index;
    }
}

// The list, accept and refuse replies all carry the remaining applicants, which lets one template
// handler redraw the list after each of them.
GangApplyListPanel::GangApplyListPanel()
    : Screen("GangApplyListPanel"), root_(addPanel("GUI/gang_applyList.ExportJson")) {
    dispatcher().on(this, &GangApplyListPanel::onNetCallback<protocol::GangInitApplyResponse>);
    dispatcher().on(this, &GangApplyListPanel::onNetCallback<protocol::GangJoinResponse>);
    dispatcher().on(this, &GangApplyListPanel::onNetCallback<protocol::GangRefuseResponse>);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    // Role id 0 addresses all applicants at once; the buttons in a row send the same request types
    // with one applicant's id.
    const auto answerAll = [](auto request) {
        request.set_roleid(0);
        sendAndWait(request);
    };
    utils::onClick(root_.find<Widget>("Button_agree_all"), [answerAll] { answerAll(protocol::GangJoinRequest()); });
    utils::onClick(root_.find<Widget>("Button_refuse_all"), [answerAll] { answerAll(protocol::GangRefuseRequest()); });
    sendAndWait(protocol::GangInitApplyRequest());
}

// The parent check turns a second call into a no-op, so the refresh is not requested twice. That
// refresh brings the members accepted meanwhile and the new request count into the tab below.
void GangApplyListPanel::close() {
    if (!parent()) return;
    game().send(protocol::GangInitDataRequest());
    Screen::close();
    // Set after the base class has closed, so the tab's name is the one that stands at the end.
    game().viewName = "GangMemberPanel";
}

template <class Response>
void GangApplyListPanel::onNetCallback(const Reply<Response>& reply) {
    // A refused answer leaves the list as it was.
    if (!succeeded(reply)) return;
    drawList(reply->applydata());
}

// Draws the list from scratch, so an applicant who has been answered disappears simply by being
// absent from the reply. An empty list clears the view.
void GangApplyListPanel::drawList(const google::protobuf::RepeatedPtrField<protocol::GangApplyData>& applicants) {
    auto& view = root_.find<ScrollView>("ScrollView_apply");
    fitRows(view, applicants.size());
    int index = 0;
    for (const protocol::GangApplyData& applicant : applicants) {
        Layout& row = addRow(view, index, fmt::format("Panel_apply_{}", index + 1));
        const double middle = kRowHeight / 2;
        utils::addAt(row, utils::getOutlinedText(applicant.name(), 22, color::yellow), {20, middle}, anchor::kLeft);
        utils::addAt(row, utils::getOutlinedText(fmt::format("LV {}", applicant.level()), 22), {260, middle});
        // Works for both request types because each has a role id field. The id is copied, and
        // each button takes its own copy of the lambda, so nothing refers back to the reply or the
        // loop.
        const auto answer = [id = applicant.id()](auto request) {
            request.set_roleid(id);
            sendAndWait(request);
        };
        // Both buttons are placed from the right edge, so they follow the width of the view: in a
        // row 600 wide they stand at 370 and 510. The 140 between them leaves a gap of 36 at a
        // button width of 104.
        auto& refuse = utils::addAt(
            row, utils::getUniversalButton("拒绝", 22, [answer] { answer(protocol::GangRefuseRequest()); }),
            {row.contentSize().width - 230, middle});
        refuse.setName(fmt::format("Button_refuse_{}", index + 1));
        auto& agree =
            utils::addAt(row, utils::getUniversalButton("同意", 22, [answer] { answer(protocol::GangJoinRequest()); }),
                         {row.contentSize().width - 90, middle});
        agree.setName(fmt::format("Button_agree_{}", index + 1));
        for (Widget* button : {&refuse, &agree}) button->setContentSize({104, 46});
        ++index;
    }
}

// Both ranks come from the tapped row and settle the buttons at once, before the profile itself
// has been answered.
GangMemberInfoPanel::GangMemberInfoPanel(std::int64_t roleId, int targetAuthority, int myAuthority)
    : Screen("GangMemberInfoPanel", ORDER_DIALOG_LAYER),
      root_(addPanel("GUI/gang_member_info.ExportJson")),
      roleId_(roleId) {
    dispatcher().on(this, &GangMemberInfoPanel::onInfoCallback);
    dispatcher().on(this, &GangMemberInfoPanel::onAuthorityCallback);
    dispatcher().on(this, &GangMemberInfoPanel::onFireCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });

    auto& authorityButton = root_.find<Button>("Button_authority");
    // Rank changes belong to rank 3 and apply to ranks below it.
    authorityButton.setVisible(myAuthority == 3 && targetAuthority < 3);
    // The title names the step that a tap would take, so it also records the target's present
    // rank; onAuthorityCallback reads it back.
    authorityButton.setTitle(targetAuthority == 2 ? "降为成员" : "升副帮主");
    utils::onClick(authorityButton, [roleId] {
        protocol::GangChangeAuthorityRequest request;
        request.set_roleid(roleId);
        sendAndWait(request);
    });
    auto& fireButton = root_.find<Widget>("Button_fire");
    // The target must rank strictly lower: rank 2 can dismiss rank 1 but not another 2, and for
    // rank 1 the button never shows, as 1 < 1 fails.
    fireButton.setVisible(targetAuthority < myAuthority);
    utils::onClick(fireButton, [roleId] {
        protocol::GangFireRequest request;
        request.set_roleid(roleId);
        sendAndWait(request);
    });

    protocol::LookRoleInfoRequest request;
    request.set_roleid(roleId);
    sendAndWait(request);
}

void GangMemberInfoPanel::onInfoCallback(const Reply<protocol::LookRoleInfoResponse>& reply) {
    if (!succeeded(reply)) return;
    root_.find<Label>("Label_name").setText(reply->name());
    root_.find<Label>("Label_level").setText(std::to_string(reply->level()));
    root_.find<Label>("Label_power").setText(std::to_string(reply->power()));
    root_.find<Label>("Label_rank").setText(std::to_string(reply->rank()));
    root_.find<Label>("Label_generalCount").setText(std::to_string(reply->generalcount()));
    Widget& head = root_.find<Widget>("Image_head");
    // Old pictures are removed first, here and in the team slots, so a repeated reply does not
    // stack them.
    head.removeAllChildren();
    utils::addCentered(head, utils::getImage(fmt::format("figure/head/{}.png", reply->icon())));
    // Without a formation there is nothing to parse, and the slots keep what the layout gave them.
    if (reply->formation().empty()) return;
    const Team team = parseTeam(reply->formation());
    // Bounded on both sides: a team of 3 fills slots 1 to 3 and leaves the rest alone, a team of 7
    // stops at slot 5. Slots count from 1, so slot 1 shows team[0].
    for (int slot = 1; slot <= kTeamSlots && slot <= static_cast<int>(team.size()); ++slot) {
        const TeamEntry& entry = team[slot - 1];
        Widget& frame = root_.find<Widget>(fmt::format("Image_slot_{}", slot));
        frame.removeAllChildren();
        // A stored machine is drawn with a material icon; other entries use the general's icon,
        // with quality 1 when the entry has none.
        auto icon =
            entry.type == TeamEntry::kStoredMachine
                ? box::getMaterialIcon(entry.cfgId, false, true)
                : box::getGeneralIcon(entry.cfgId, entry.quality.value_or(1), {.withBadge = true, .withStars = true});
        Node& placed = utils::addCentered(frame, std::move(icon));
        // Attached to the icon, not the frame, and raised in z-order so that the icon's own parts
        // do not cover the level.
        utils::addAt(placed,
                     utils::getTextWidget({.content = fmt::format("LV{}", entry.level.value_or(1)),
                                           .fontSize = 20,
                                           .outLineColor = kBlack,
                                           .outLineSize = 1}),
                     {8, 14}, anchor::kLeft)
            .setZOrder(5);
    }
}

// The reply is not asked for the new rank: the button's title is flipped instead, so these strings
// must match those of the constructor. After a promotion from 1 to 2 it offers the demotion.
// Button_fire needs no update, since both ranks stay below the 3 that was needed to get here.
void GangMemberInfoPanel::onAuthorityCallback(const Reply<protocol::GangChangeAuthorityResponse>& reply) {
    if (!succeeded(reply)) return;
    auto& button = root_.find<Button>("Button_authority");
    button.setTitle(button.title() == "升副帮主" ? "降为成员" : "升副帮主");
    game().send(protocol::GangInitDataRequest());
}

// A dismissed member has no profile to show, so the screen closes; a refusal leaves it open.
void GangMemberInfoPanel::onFireCallback(const Reply<protocol::GangFireResponse>& reply) {
    if (!succeeded(reply)) return;
    game().send(protocol::GangInitDataRequest());
    close();
}

void screens::openGangMemberInfoPanel(std::int64_t roleId, int targetAuthority, int ownAuthority) {
    show<GangMemberInfoPanel>(roleId, targetAuthority, ownAuthority);
}

}  // namespace morvex
