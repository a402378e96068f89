/*
 * Checks mail from three sides: the panel's static rules, the local server's claim rule on a bare
 * lord, and the whole game driven by taps against that server. The driven tests share one
 * logged-in lord and look mails up by title in the server's data, because the list's widgets are
 * named by mail id. After a tap that sends a request they wait for the reply, since the checks
 * that follow read what the answer brought, and then compare the client's copy of the lord with
 * the server's.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/logic/mail/mail_panel.h"
#include "client/net/dispatcher.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/veteran.h"
#include "proto/mail.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/tables.h"

namespace morvex {
namespace {

struct MailTest : testing::Test, testkit::GameDriver {
    MailTest() { logInAs(localserver::kVeteran); }

    // Returns 0 when no mail bears the title, which the tests read as "deleted"; of two mails with
    // one title, the first in the server's order is taken.
    int idOf(const std::string& title) {
        for (const auto& mail : server().lord(localserver::kVeteran).role().maildata()) {
            if (mail.title() == title) return mail.id();
        }
        return 0;
    }
    void openMail(const std::string& title) {
        tap(fmt::format("Mail_{}", idOf(title)));
        waitForReply();
    }
    // Mails are compared by number only, and items starting from the client's bag: each one it
    // holds must have the server's amount.
    void expectSameLord() {
        const auto& served = server().lord(localserver::kVeteran);
        EXPECT_EQ(game().role->copper, served.role().copper());
        EXPECT_EQ(game().role->gold, served.role().gold());
        EXPECT_EQ(game().role->mails.size(), static_cast<size_t>(served.role().maildata_size()));
        for (const Item& item : game().role->bag.items) {
            EXPECT_EQ(item.amount, localserver::amountOf(served, item.cfgId)) << item.cfgId;
        }
    }
};

TEST(MailRules, UnreadMailsComeFirstAndABrokenRewardLosesOnlyItsPiece) {
    Mail readToday, unreadYesterday, unreadToday;
    readToday.id = 1, readToday.isRead = true, readToday.sendTime = 2000;
    unreadYesterday.id = 2, unreadYesterday.sendTime = 1000;
    unreadToday.id = 3, unreadToday.sendTime = 2100;
    const auto order = MailPanel::listOrder({readToday, unreadYesterday, unreadToday});
    // The read mail was sent at 2000, later than the unread one of 1000, yet comes last: being
    // unread outranks time, and among the unread 2100 precedes 1000.
    EXPECT_THAT(order, testing::ElementsAre(testing::Field(&Mail::id, 3), testing::Field(&Mail::id, 2),
                                            testing::Field(&Mail::id, 1)));

    Mail mail;
    // Split at the semicolons this gives "1,500", an empty piece, "abc,2", "10012,3" and a lone
    // "2"; the two with a numeric id and a count survive, in their order.
    mail.reward = "1,500;;abc,2;10012,3;2";
    EXPECT_EQ(MailPanel::attachmentsOf(mail), (std::vector<tables::Award>{{1, 500}, {10012, 3}}));
    mail.reward = "";
    EXPECT_TRUE(MailPanel::attachmentsOf(mail).empty());
}

TEST(MailServer, AClaimGivesEachPieceItsOwnCountOnce) {
    const tables::Config& cfg = testkit::packTables();
    localserver::Lord lord;
    protocol::MailData& mail = *lord.mutable_role()->add_maildata();
    mail.set_id(5);
    // Silver, ingots, a prop and an equipment piece, no two counts alike and none like an id.
    mail.set_reward("1,500;2,30;10012,3;20112,2");
    localserver::claimAttachment(cfg, lord, 5);
    const auto held = [&] {
        return std::vector<std::int64_t>{lord.role().copper(), lord.role().gold(), localserver::amountOf(lord, 10012),
                                         localserver::amountOf(lord, 20112)};
    };
    EXPECT_EQ(held(), (std::vector<std::int64_t>{500, 30, 3, 2}));
    EXPECT_TRUE(lord.role().maildata(0).isgetattachment());
    try {
        localserver::claimAttachment(cfg, lord, 5);
        ADD_FAILURE() << "a second claim";
    } catch (const localserver::Refusal& refusal) {
        EXPECT_STREQ(refusal.what(), "MAIL_REWARD_HAS_GET");
    }
    // A refused claim must leave the balances alone, so the same four numbers are expected again.
    EXPECT_EQ(held(), (std::vector<std::int64_t>{500, 30, 3, 2}));
}

TEST_F(MailTest, ReadClaimAndDeleteEachKindOfMail) {
    tap("Btn_you_jian");
    EXPECT_EQ(game().viewName, "MailPanel");
    screenshot("mail_list");

    openMail("军饷发放");
    EXPECT_EQ(server().requestsOf<protocol::ReadMailRequest>().size(), 1u);
    EXPECT_TRUE(std::ranges::find(game().role->mails, idOf("军饷发放"), &Mail::id)->isRead);
    screenshot("mail_attachments");
    const int gold = game().role->gold;
    tap("Button_get");
    waitForReply();
    EXPECT_TRUE(shows("领取成功"));
    EXPECT_EQ(game().role->gold, gold + 100);
    EXPECT_FALSE(find<engine::Widget>("Button_get").isBright());
    expectSameLord();
    wait(1.1);
    tapText("删除");
    waitForReply();
    EXPECT_EQ(idOf("军饷发放"), 0);
    expectSameLord();

    openMail("天下大势");
    EXPECT_FALSE(shows("领取"));
    tapText("删除");
    waitForReply();
    EXPECT_EQ(idOf("天下大势"), 0);

    // This mail still has its attachment, so deleting it asks first: cancelling keeps it,
    // confirming drops it. The claimed mail and the one with nothing attached went without a
    // question.
    openMail("欢迎主公");
    tapText("删除");
    EXPECT_TRUE(shows("是否放弃附件？"));
    tapText("取消");
    EXPECT_NE(idOf("欢迎主公"), 0);
    tapText("删除");
    tapText("确定");
    waitForReply();
    EXPECT_EQ(idOf("欢迎主公"), 0);
    expectSameLord();

    openMail("战场捷报");  // read and claimed: nothing to ask the server
    // The three mails opened earlier made three requests, so a count still at 3 after the fourth
    // shows that this one sent none.
    EXPECT_EQ(server().requestsOf<protocol::ReadMailRequest>().size(), 3u);
    EXPECT_FALSE(find<engine::Widget>("Button_get").isBright());
    tapAt(testkit::kEmptyCorner);

    openMail("讨伐邀请");
    EXPECT_FALSE(shows("删除"));
    screenshot("mail_invitation");
    tapText("前往");
    waitForText("剩余时间：");
    EXPECT_EQ(tryFind<MailPanel>(), nullptr);
    EXPECT_EQ(game().viewName, "BossAttackPanel");
}

TEST_F(MailTest, TheListAndTheGridKeepFourRowsAtLeastAndPutThreeCellsInARow) {
    server().edit(localserver::kVeteran, [](localserver::Context& context) {
        auto& mails = *context.role().mutable_maildata();
        // Keeps the first two mails, so the lord must have at least two for the count to be valid.
        mails.DeleteSubrange(2, mails.size() - 2);
        protocol::MailData& seven = *mails.Mutable(0);
        seven.set_type(1);
        seven.set_isgetattachment(false);
        // The seven pieces share id 1 and differ in count, so a grid that merged equal ids would
        // show one cell instead of seven.
        seven.set_reward("1,1;1,2;1,3;1,4;1,5;1,6;1,7");
        seven.set_content("军饷已到。");
    });
    server().pushNow();
    wait(0.3);
    tap("Btn_you_jian");
    const auto scrollOf = [&](engine::Size size) -> engine::ScrollView& {
        for (engine::ScrollView* view : findAll<engine::ScrollView>()) {
            if (view->contentSize() == size) return *view;
        }
        fail("no such list");
    };
    EXPECT_EQ(scrollOf({535, 540}).innerSize().height, 165 * 4);  // two mails, four rows
    openMail(server().lord(localserver::kVeteran).role().maildata(0).title());
    EXPECT_EQ(scrollOf({410, 141}).innerSize().height, 35 * 5);  // one line, five lines' height
    engine::ScrollView& grid = scrollOf({410, 220});
    EXPECT_EQ(grid.innerSize().height, 135 * 4);
    std::map<double, int> cellsByRow;
    // The negated y makes the ordered map run from the top row down, which puts the short row
    // last: 7 cells give 3, 3 and 1. Cells of one row must have exactly the same y to be counted
    // together.
    for (const engine::Node* cell : grid.inner().children()) ++cellsByRow[-cell->position().y];
    std::vector<int> rows;
    for (const auto& [y, cells] : cellsByRow) rows.push_back(cells);
    EXPECT_THAT(rows, testing::ElementsAre(3, 3, 1));
}

TEST_F(MailTest, TheServerRefusesASecondClaimAndAMailThatIsGone) {
    tap("Btn_you_jian");
    for (const auto& [id, code] : std::vector<std::pair<int, std::string>>{
             {idOf("战场捷报"), "附件已领取"}, {idOf("天下大势"), "不存在附件"}, {99999, "邮件不存在"}}) {
        // Sent without the panel, whose claim button is dimmed for a claimed mail and which offers
        // no claim for a mail without attachment. The answer's dialog is dismissed before the next
        // request goes out.
        protocol::GetAttachmentRewardRequest request;
        request.set_mailid(id);
        game().send(request);
        waitForText(code);
        tapText("确定");
    }
}

}  // namespace
}  // namespace morvex
