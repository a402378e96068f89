/*
 * Draws the role's mails as a scrolling list and opens a tapped one in a dialog whose contents
 * depend on the mail's type. Reading, claiming and deleting only send a request; the reply
 * callbacks do the rest. A successful reply carries the whole role, which rebuild() stores before
 * it copies the mails into allItem and draws the list anew. The dialog is no part of that list, so
 * it survives a rebuild: a claim changes it in place through the weak references in reward and
 * btn_get, while a deletion closes it.
 */
#include "client/logic/mail/mail_panel.h"

#include <ranges>

#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "proto/mail.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kList{535, 540};
constexpr double kListTop = 110;
constexpr double kRowHeight = 165;
// The scrolled area is never shorter than four rows, 660 against the 540 in view, so even an empty
// list is taller than its frame.
constexpr size_t kLeastRows = 4;
constexpr Size kCard{436, 604};
constexpr Size kBody{410, 141};
constexpr double kLineStep = 35;
constexpr size_t kLeastLines = 5;
constexpr Size kGrid{410, 220};
constexpr double kCellRow = 135;
constexpr int kCellsInARow = 3;
constexpr Color kClaimedTint{99, 99, 99};
// The mail type whose reward text names an event to open, not items to claim.
constexpr int kInvitation = 3;
constexpr double kButtonScale = 0.85;

std::unique_ptr<Button> mailButton(const std::string& title, std::function<void()> onTap) {
    auto button = utils::getButtonWidget({.normalImage = "UI/btn_universal2.png",
                                          .enableImage = "UI/btn_universal2_grey.png",
                                          .text = {title, 24, kWhite, kBlack}});
    button->setScale(kButtonScale);
    utils::onClick(*button, std::move(onTap));
    return button;
}

void addSeparator(Node& card, double y) {
    // The line is stretched to 396, which leaves 20 free on either side of the card, and keeps the
    // height of its picture.
    auto& line = utils::addAt(card, utils::getImage("UI/line_3.png"), {kCard.width / 2, y});
    line.setContentSize({kCard.width - 40, line.contentSize().height});
}

std::unique_ptr<Layout> mailRow(const Mail& mail) {
    auto card = utils::getLayoutWidget({kList.width, 150}, "UI/bg_inner2.png");
    card->setTouchEnabled(true);
    auto& frame = utils::addAt(*card, utils::getImage("UI/box_110.png"), {80, 75});
    utils::addCentered(frame, utils::getImage("public/mail.png"));
    const Color text = mail.isRead ? color::gray : kWhite;
    utils::addAt(*card, utils::getOutlinedText(mail.title, 28, text), {150, 112}, anchor::kLeft);
    auto& label = utils::addAt(*card, utils::getOutlinedText("发件人", 28, mail.isRead ? color::gray : color::brown),
                               {150, 70}, anchor::kLeft);
    // The sender's name starts 8 after the measured end of the label: a label 84 wide, starting at
    // 150, puts the name at 242.
    utils::addAt(*card, utils::getOutlinedText(mail.senderName, 28, text), {158 + label.contentSize().width, 70},
                 anchor::kLeft);
    utils::addAt(*card, utils::getOutlinedText(utils::getDateStr(mail.sendTime), 24), {150, 30}, anchor::kLeft);
    return card;
}

}  // namespace

std::vector<Mail> MailPanel::listOrder(std::vector<Mail> mails) {
    // Sorting by time comes first, and the partition must be a stable one to keep that order
    // within both groups. Read mails of times 30 and 10 and unread ones of 20 and 5 are sorted to
    // 30, 20, 10, 5 and end as 20, 5, 30, 10.
    std::ranges::stable_sort(mails, std::greater{}, &Mail::sendTime);
    std::ranges::stable_partition(mails, [](const Mail& mail) { return !mail.isRead; });
    return mails;
}

std::vector<tables::Award> MailPanel::attachmentsOf(const Mail& mail) {
    std::vector<tables::Award> awards;
    // Pieces are parted by semicolons, id and count by a comma. "3,10;;7" gives one award, ten of
    // id 3: the empty piece is passed over silently and "7", having no comma, is logged.
    for (const auto piece : std::views::split(std::string_view(mail.reward), ';')) {
        const std::string_view text(piece.begin(), piece.end());
        if (text.empty()) continue;
        const auto comma = text.find(',');
        const auto id = comma == std::string_view::npos ? std::nullopt : tables::parseInt(text.substr(0, comma));
        const auto count = comma == std::string_view::npos ? std::nullopt : tables::parseInt(text.substr(comma + 1));
        if (!id || !count) {
            cclog("mail %d: the reward \"%s\" is not an id and a count", mail.id, std::string(text));
            continue;
        }
        awards.push_back({*id, *count});
    }
    return awards;
}

MailPanel::MailPanel() : Screen("MailPanel"), mainPanel(addPanel("GUI/mail.ExportJson")) {
    dispatcher().on(this, &MailPanel::onReadCallback);
    dispatcher().on(this, &MailPanel::onRewardCallback);
    dispatcher().on(this, &MailPanel::onDeleteCallback);
    // A copy of the role's mails, so it has to be taken again whenever the role is replaced, as
    // rebuild() does.
    allItem = game().role->mails;
    utils::onClick(mainPanel.find<Widget>("Button_close"), [this] { close(); });
    createMain();
}

void MailPanel::createMain() {
    // createMain() also runs after each successful reply, so the earlier list has to go before the
    // new one is laid over its place.
    if (scrollPanel) scrollPanel->removeFromParent();
    const std::vector<Mail> mails = listOrder(allItem);
    auto& list =
        utils::addAt(mainPanel, std::make_unique<ScrollView>(kList),
                     {mainPanel.contentSize().width / 2, mainPanel.contentSize().height - kListTop}, anchor::kTop);
    list.setBounceEnabled(true);
    const double height = kRowHeight * static_cast<double>(std::max(mails.size(), kLeastRows));
    list.setInnerSize({kList.width, height});
    scrollPanel = list;
    for (size_t i = 0; i < mails.size(); ++i) {
        // Heights count from the bottom, so the first row hangs 8 below the top of the inner area
        // and later ones 165 lower each. With two mails the area is 660 high and the rows hang
        // from 652 and 487.
        auto& row =
            utils::addAt(list.inner(), mailRow(mails[i]), {kList.width / 2, height - kRowHeight * i - 8}, anchor::kTop);
        row.setName(fmt::format("Mail_{}", mails[i].id));
        // The handler holds its own copy of the mail, because the sorted vector ends with this
        // method and allItem is replaced by every rebuild.
        utils::onClick(row, [this, mail = mails[i]] { createMailDialog(mail); });
    }
}

void MailPanel::createMailDialog(const Mail& mail) {
    // A mail that is already read sends nothing. For an unread one the reply comes to
    // onReadCallback, which redraws the list with the mail among the read ones and leaves this
    // dialog alone.
    if (!mail.isRead) {
        protocol::ReadMailRequest request;
        request.set_mailid(mail.id);
        sendAndWait(request);
    }
    auto card = utils::getLayoutWidget(kCard, "UI/bg_inner4.png");
    card->setTouchEnabled(true);
    auto& bar = utils::addAt(*card, utils::getLayoutWidget({413, 43}, "UI/bg_chat.png"), {kCard.width / 2, 566});
    utils::addCentered(bar, utils::getOutlinedText(mail.title, 36));
    addMailBody(*card, mail);
    if (mail.type == kInvitation) {
        addInvitation(*card, mail);
    } else {
        addAttachments(*card, mail);
    }
    mailDialog = show(Dialog::createByNode(std::move(card), {.mask = kClearMask}));
}

void MailPanel::addMailBody(Node& card, const Mail& mail) {
    const std::vector<std::string> lines = utils::getTableText(mail.content, 26, 300);
    auto& body = utils::addAt(card, std::make_unique<ScrollView>(kBody), {kCard.width / 2, 540}, anchor::kTop);
    // At least five lines are reckoned, 175 against the 141 in view. Each line is centred in its
    // step, so the first of five stands at 157.5.
    const double height = kLineStep * static_cast<double>(std::max(lines.size(), kLeastLines));
    body.setInnerSize({kBody.width, height});
    for (size_t i = 0; i < lines.size(); ++i) {
        utils::addAt(body.inner(), utils::getText(lines[i], 26, color::brown), {10, height - kLineStep * (i + 0.5)},
                     anchor::kLeft);
    }
    utils::addAt(card, utils::getText(mail.senderName, 26, color::brown), {kCard.width - 24, 382}, anchor::kRight);
    addSeparator(card, 358);
}

void MailPanel::addAttachments(Node& card, const Mail& mail) {
    const std::vector<tables::Award> awards = attachmentsOf(mail);
    // Cleared before the early return too, so that no cell of a mail shown earlier stays in the
    // list that tintAttachments() walks.
    reward.clear();
    if (awards.empty()) {
        // With nothing to lose, the mail is deleted without the question that askToDelete() puts.
        utils::addAt(card, mailButton("删除", [this, id = mail.id] { deleteMail(id); }), {kCard.width / 2, 50});
        return;
    }
    utils::addAt(card, utils::getText("附件", 26, color::brown), {24, 334}, anchor::kLeft);
    auto& grid = utils::addAt(card, std::make_unique<ScrollView>(kGrid), {kCard.width / 2, 314}, anchor::kTop);
    // Rounds up to whole rows and keeps at least four: 13 awards make (13 + 2) / 3 = 5 rows, 2
    // awards still get 4.
    const size_t rows = std::max<size_t>((awards.size() + kCellsInARow - 1) / kCellsInARow, 4);
    const double height = kCellRow * static_cast<double>(rows);
    grid.setInnerSize({kGrid.width, height});
    for (size_t i = 0; i < awards.size(); ++i) {
        // Columns are centred at one, three and five sixths of the width, about 68, 205 and 342.
        // The fifth award, i = 4, falls in the middle column of the second row.
        const Vec2 centre{kGrid.width / 6 * static_cast<double>(2 * (i % kCellsInARow) + 1),
                          height - kCellRow * static_cast<double>(i / kCellsInARow) - kCellRow / 2};
        auto& cell = utils::addAt(grid.inner(), utils::getImage("UI/box_110.png"), centre);
        auto& icon = utils::addCentered(cell, box::getMoneyIcon(awards[i].id).picture);
        utils::onClick(icon, [id = awards[i].id] { Tips::createItem(id); });
        utils::addAt(cell, utils::getOutlinedText(std::to_string(awards[i].amount), 20), {100, 14}, anchor::kRight);
        reward.push_back(cell);
    }
    if (mail.isGetAttachment) tintAttachments();

    auto& get = utils::addAt(card,
                             mailButton("领取",
                                        [this, mail] {
                                            if (mail.isGetAttachment) return tips("你已经提取过附件了");
                                            getAttachment(mail.id);
                                        }),
                             {kCard.width / 3, 50});
    get.setName("Button_get");
    if (mail.isGetAttachment) {
        get.setBright(false);
        get.setTouchEnabled(false);
    }
    // Kept so that onRewardCallback can grey the button once the claim succeeds.
    btn_get = get;
    utils::addAt(card, mailButton("删除", [this, id = mail.id] { askToDelete(id); }), {kCard.width * 2 / 3, 50});
}

void MailPanel::addInvitation(Node& card, const Mail& mail) {
    addSeparator(card, 300);
    utils::addAt(card,
                 mailButton("前往",
                            [this, mail] {
                                // The dialog and then the mailbox are closed before the text is
                                // read, so a text that names no event still leaves the player
                                // outside the mailbox, with a line in the log.
                                if (mailDialog) mailDialog->close();
                                close();
                                const auto numbers = tables::parseLists(mail.reward);
                                if (!numbers || numbers->size() < 2) {
                                    return cclog("mail %d: the invitation \"%s\" names no event", mail.id, mail.reward);
                                }
                                // The first number of each of the first two lists goes to the
                                // panel; further numbers are ignored.
                                screens::openBossAttackPanel((*numbers)[0].at(0), (*numbers)[1].at(0));
                            }),
                 {kCard.width / 2, 50});
}

void MailPanel::askToDelete(std::int64_t mailId) {
    // The mail is looked up afresh, as the dialog may be older than allItem. Once its attachments
    // have been claimed, the same dialog deletes without asking.
    const auto mail = std::ranges::find(allItem, mailId, &Mail::id);
    if (mail == allItem.end()) return alert("已经删除了");
    if (mail->isGetAttachment) return deleteMail(mailId);
    confirm(
        "是否放弃附件？", [this, mailId] { deleteMail(mailId); }, this);
}

void MailPanel::deleteMail(std::int64_t mailId) {
    protocol::DeleteMailRequest request;
    request.set_mailid(mailId);
    sendAndWait(request);
}

void MailPanel::getAttachment(std::int64_t mailId) {
    protocol::GetAttachmentRewardRequest request;
    request.set_mailid(mailId);
    sendAndWait(request);
}

void MailPanel::rebuild(const protocol::RoleData& roleData) {
    // The role must be stored before the mails are copied from it, and allItem filled before
    // createMain() sorts and draws it.
    game().takeRole(roleData);
    allItem = game().role->mails;
    createMain();
}

void MailPanel::tintAttachments() {
    for (const auto& cell : reward) {
        // The references are weak: cells of a dialog that is gone are skipped.
        if (!cell) continue;
        cell->setColor(kClaimedTint);
        // Colours the icon and the amount, which are separate children of the frame.
        for (Node* child : cell->children()) child->setColor(kClaimedTint);
    }
}

void MailPanel::onReadCallback(const Reply<protocol::ReadMailResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (reply) {
        rebuild(reply->roledata());
    } else {
        alert(ErrorCode(reply.errorCode()));
    }
}

void MailPanel::onDeleteCallback(const Reply<protocol::DeleteMailResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (reply) {
        if (mailDialog) mailDialog->close();
        // Dropped together with the dialog, since its mail is no longer in the list.
        mailDialog = {};
        rebuild(reply->roledata());
    } else {
        alert(ErrorCode(reply.errorCode()));
    }
}

void MailPanel::onRewardCallback(const Reply<protocol::GetAttachmentRewardResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    if (reply) {
        tips("领取成功");
        rebuild(reply->roledata());
        // The dialog stays open, so the cells and the button are brought to the state that
        // addAttachments() gives a claimed mail. The button is tested first because the player may
        // have closed the dialog before the reply came.
        tintAttachments();
        if (btn_get) {
            btn_get->setBright(false);
            btn_get->setTouchEnabled(false);
        }
    } else {
        alert(ErrorCode(reply.errorCode()));
    }
}

void screens::openMailPanel() {
    show<MailPanel>();
}

}  // namespace morvex
