/*
 * Follows chat from the server's message to the rows on screen. ChatData turns messages into
 * lines, keeps a bounded history for each channel and queues lines for the ticker on the HUD,
 * while the chat panel lists the histories. Some tests feed replies straight into
 * screens::addChatData(); others send text and wait until the server's answer brings it back. The
 * ticker and the pause between sends depend on time, so the lengths of the waits are part of what
 * is checked.
 */
#include <gmock/gmock.h>

#include "client/chat/chat_data.h"
#include "client/chat/chat_layer.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/views.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "proto/chat.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

constexpr char kLord[] = "谈客";

struct ChatTest : testing::Test, testkit::GameDriver {
    ChatTest() { logInAs(kLord); }

    // The contents are numbered from 1, so a test can tell which lines a full history has dropped.
    // An empty sender leaves the field unset.
    static protocol::GetChatMessageResponse batch(int count, const std::string& sender, int channel = 1) {
        protocol::GetChatMessageResponse reply;
        for (int i = 1; i <= count; ++i) {
            protocol::ChatMessage& message = *reply.add_message();
            message.set_channel(channel);
            message.set_content(fmt::format("第{}句", i));
            if (!sender.empty()) message.mutable_sender()->set_name(sender);
        }
        return reply;
    }
    engine::Node& strip() { return *screens::shown().hud->Chat_bg; }
    // Goes through the list's own rows instead of the screen, so a row scrolled out of sight
    // counts too. The text of a part has to match as a whole.
    bool rowShows(const std::string& list, const std::string& text) {
        for (const engine::Node* row : find<engine::ScrollView>(list).inner().children()) {
            for (const engine::Node* part : row->children()) {
                if (part->shownText() == text) return true;
            }
        }
        return false;
    }
    void send(const std::string& text) {
        type("InputBox", text);
        tap("SendButton");
    }
};

TEST(ChatLines, KeepSenderAndContentApart) {
    protocol::ChatMessage message;
    message.set_channel(1);
    // The brackets here and in the name are the same as those that frame the title; neither text
    // may be cut at them.
    message.set_content("攻城]时]间");
    message.mutable_sender()->set_name("[魏]曹操]");
    const auto line = ChatData::lineOf(message);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->title, "[世界] [[魏]曹操]]");
    EXPECT_EQ(line->content, "攻城]时]间");

    // A message without a sender is shown as the system's, and a channel other than the two known
    // ones gives no line at all.
    message.clear_sender();
    message.set_channel(2);
    EXPECT_EQ(ChatData::lineOf(message)->title, "[帮派] [系统]");
    message.set_channel(3);
    EXPECT_FALSE(ChatData::lineOf(message));
}

TEST_F(ChatTest, TheTickerShowsALineASecondAndTheHistoriesKeepTheirLast) {
    screens::addChatData(batch(3, "路人]甲"));
    EXPECT_TRUE(chatData().isTicking());
    for (const char* content : {"第1句", "第2句", "第3句"}) {
        wait(1);
        EXPECT_TRUE(strip().isVisible());
        EXPECT_TRUE(shows(content)) << content;
        EXPECT_TRUE(shows("[世界] [路人]甲]"));
    }
    screenshot("chat_ticker");
    // Slightly more than the last line's second, after which the strip has to be gone.
    wait(1.05);
    EXPECT_FALSE(strip().isVisible());

    // A line too long for one row wraps, and the strip grows so that every row of it shows whole.
    protocol::GetChatMessageResponse wrapping = batch(1, "许怀兰");
    wrapping.mutable_message(0)->set_content("擂台摆好了，五万奖金，欢迎各路英雄来攻。");
    screens::addChatData(wrapping);
    wait(1);
    const engine::Rect inside{{0, 0}, strip().contentSize()};
    for (const engine::Node* part : strip().children()) {
        // center() is half the size, so twice that, added to the origin, is the far corner. With
        // both corners inside, the whole part is.
        const engine::Rect box = part->boundingBox();
        EXPECT_TRUE(inside.contains(box.origin) && inside.contains(box.origin + box.size.center() * 2))
            << part->shownText();
    }
    // The first part is a single row high, so more than twice its height takes a third row.
    EXPECT_GT(strip().children().back()->contentSize().height, 2 * strip().children().front()->contentSize().height)
        << "three rows";
    screenshot("chat_ticker_wrapped");
    wait(1.05);
    screens::addChatData(batch(1, "乙"));
    wait(1);
    EXPECT_EQ(strip().contentSize().height, 40) << "a line of one row shrinks it back";
    wait(1.05);
    EXPECT_FALSE(strip().isVisible());
    EXPECT_FALSE(chatData().isTicking());

    screens::addChatData(batch(35, "乙"));
    screens::addChatData(batch(80, "丙", 2));
    const auto& world = chatData().worldChatList();
    ASSERT_EQ(world.size(), ChatData::kHistory);
    // Five world lines came before this batch. The oldest go first, so those five and the first
    // six of the batch are dropped, leaving 7 to 35, which is 29 lines.
    EXPECT_EQ(world.front().content, "第7句");
    EXPECT_EQ(world.back().content, "第35句");
    EXPECT_EQ(chatData().gangChatList().size(), ChatData::kHistory);
    EXPECT_EQ(chatData().tickerQueue().size(), ChatData::kTickerQueue);
    EXPECT_EQ(chatData().tickerQueue().front().content, "第21句");

    tap("Btn_chat");
    EXPECT_EQ(find<engine::ScrollView>("WorldList").inner().children().size(), ChatData::kHistory);
    EXPECT_TRUE(rowShows("WorldList", "第35句"));
    screens::addChatData(batch(1, "丁"));
    // An open list gains a row without losing its oldest, so it becomes one longer than the
    // history it was filled from.
    EXPECT_EQ(find<engine::ScrollView>("WorldList").inner().children().size(), ChatData::kHistory + 1);
    // Whatever its name says, this button brings up the gang's list.
    tap("Button_equipMake_unselect");
    EXPECT_TRUE(rowShows("PartyList", "第80句"));
    screenshot("chat_guild_tab");
}

TEST_F(ChatTest, ALineSentComesBackThroughThePollAndOtherLordsTalkToo) {
    tap("Btn_chat");
    EXPECT_EQ(game().viewName, "ChatLayer");
    tapText("发送");
    EXPECT_TRUE(shows("请输入文本"));
    wait(1.1);
    // These characters take three bytes each in UTF-8: forty make 120 and are refused, thirty-nine
    // make 117 and go.
    send("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");  // 120 bytes
    EXPECT_TRUE(shows("超出长度限制"));
    wait(1.1);
    const std::string line = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九";  // 117
    send(line);
    waitUntil("the line's return", [&] { return rowShows("WorldList", line); });
    // The box keeps its text after a send, so the next tap is refused for the pause and not for an
    // empty line.
    EXPECT_EQ(find<engine::TextField>("InputBox").text(), line);
    tapText("发送");
    EXPECT_TRUE(shows("休息一下再发送吧"));
    wait(1.1);

    tap("Button_close");
    EXPECT_EQ(globals().GlobalChatPanel.get(), nullptr);
    tap("Btn_chat");
    // The panel was destroyed on closing, so the text has to be kept somewhere outside it.
    EXPECT_EQ(find<engine::TextField>("InputBox").text(), line);
    tap("Button_equipMake_unselect");
    send("帮里有人吗");
    waitForText("尚未加入帮派");
    tapText("确定");

    // Nothing is sent to cause this line; it arrives in its own time, hence the long limit of 120.
    waitUntil(
        "a line of another lord",
        [] {
            return std::ranges::any_of(chatData().worldChatList(), [](const ChatLine& said) {
                return said.title.find(kLord) == std::string::npos;
            });
        },
        120);
    tap("Button_unseal_unselect");
    screenshot("chat_world_tab");
}

TEST_F(ChatTest, ASendWantsTextBelow120BytesAndTenSecondsSinceTheLastAndSaysWhichFirst) {
    tap("Btn_chat");
    const auto sent = [&] { return server().requestsOf<protocol::SendChatMessageRequest>().size(); };
    std::string chinese;
    for (int i = 0; i < 39; ++i) chinese += "字";
    constexpr double kReach = 0.3;  // for a line sent to reach the server
    struct Case {
        double after;  // seconds since the send before
        std::string text, tip;
    };
    // Bytes, not characters: 39 characters and two letters are 119 bytes and go, three letters are 120. Within the
    // pause an empty or a long text is named first; a refused send does not begin the pause again.
    for (const Case& row :
         {Case{kReach, chinese + "ab", ""}, Case{1.1, "", "请输入文本"}, Case{1.1, chinese + "abc", "超出长度限制"},
          Case{6.7, "好", "休息一下再发送吧"}, Case{1.15, "好", ""}, Case{10.05, std::string(119, 'a'), ""},
          Case{10.05, std::string(120, 'a'), "超出长度限制"}}) {
        SCOPED_TRACE(row.text.size());
        // The row before has already waited kReach after its send, so that part is taken off here.
        wait(row.after - kReach);
        const std::size_t before = sent();
        send(row.text);
        wait(kReach);
        EXPECT_EQ(sent(), before + (row.tip.empty() ? 1 : 0));
        if (!row.tip.empty()) {
            EXPECT_TRUE(shows(row.tip));
        }
    }
    // The longest line that goes comes back whole.
    waitUntil("the longest line's return", [] {
        return std::ranges::any_of(chatData().worldChatList(),
                                   [](const ChatLine& said) { return said.content == std::string(119, 'a'); });
    });
    wait(1.2);
    type("InputBox", std::string(119, 'a'));
    screenshot("chat_longest_line");
}

TEST_F(ChatTest, TheServerRefusesBrokenTextAndCutsALongLineBetweenCharacters) {
    tap("Btn_chat");
    protocol::SendChatMessageRequest request;
    request.set_channel(1);
    request.set_content("\xe4\xb8");  // the first two bytes of a character
    // Sending the request directly goes round the panel, whose own length check would stop the
    // long line below.
    game().send(request);
    waitForText("请求参数错误");
    tapText("确定");

    std::string longLine;
    for (int i = 0; i < 130; ++i) longLine += "字";
    request.set_content(longLine);
    game().send(request);
    waitUntil("the cut line", [] {
        return std::ranges::any_of(chatData().worldChatList(),
                                   [](const ChatLine& said) { return said.title.find(kLord) != std::string::npos; });
    });
    const auto said = std::ranges::find_if(
        chatData().worldChatList(), [](const ChatLine& line) { return line.title.find(kLord) != std::string::npos; });
    // Of 130 characters, 390 bytes, the first 119 remain, which is 357 bytes and ends on a whole
    // character.
    EXPECT_EQ(said->content, longLine.substr(0, 119 * 3));
}

}  // namespace
}  // namespace morvex
