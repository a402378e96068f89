/*
 * Sorts incoming chat messages into bounded queues and feeds a strip in the HUD from one of them.
 * addData() turns a message into a line, passes it to an open chat window, and files it both for
 * the ticker and in its channel's history. The ticker stops by itself when its queue is empty or
 * its HUD is no longer the one shown, and a later addData() can start it again.
 */
#include "client/chat/chat_data.h"

#include "client/base/globals.h"
#include "client/chat/chat_layer.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/factories.h"
#include "engine/ui/label.h"
#include "proto/chat.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kTickerWidth = 360;
/// The strip's height for a line of one row, and the room below its last row.
constexpr double kTickerHeight = 40;
constexpr double kTickerFoot = 14;
constexpr double kTickSeconds = 1;
constexpr double kTitleGap = 6;

void keepLast(std::deque<ChatLine>& lines, const ChatLine& line, size_t most) {
    lines.push_back(line);
    while (lines.size() > most) lines.pop_front();
}

}  // namespace

std::optional<ChatLine> ChatData::lineOf(const protocol::ChatMessage& message) {
    const int channel = tables::clampedInt(message.channel());
    if (channel != kWorldChannel && channel != kGuildChannel) return std::nullopt;
    const std::string sender = message.has_sender() ? "[" + message.sender().name() + "]" : "[系统]";
    return ChatLine{.channel = channel,
                    .title = (channel == kWorldChannel ? "[世界] " : "[帮派] ") + sender,
                    .content = message.content()};
}

void ChatData::addData(const protocol::GetChatMessageResponse& reply) {
    for (const protocol::ChatMessage& message : reply.message()) {
        const std::optional<ChatLine> line = lineOf(message);
        // An unknown channel drops this message alone; the rest of the reply is still filed.
        if (!line) continue;
        if (globals().GlobalChatPanel) globals().GlobalChatPanel->addMessage(*line);
        keepLast(Global_SMS_Content, *line, kTickerQueue);
        keepLast(line->channel == kWorldChannel ? worldChatList_ : gangChatList_, *line, kHistory);
    }
    // Without a line to show, a ticker would only stop at its first tick.
    if (!chatScheduler.isArmed() && !Global_SMS_Content.empty() && screens::shown().hud)
        startTicker(*screens::shown().hud);
}

void ChatData::stopSchedule() {
    chatScheduler.cancel();
}

void ChatData::startTicker(HudView& hud) {
    if (!hud.Chat_bg) return;
    tickerHud_ = hud;
    chatScheduler = hud.Chat_bg->schedule(kTickSeconds, [this] { tick(); });
}

void ChatData::tick() {
    // The last line stays up for one interval, until this tick finds the queue empty and hides the
    // strip.
    if (Global_SMS_Content.empty()) {
        chatScheduler.cancel();
        if (tickerHud_ && tickerHud_->Chat_bg) tickerHud_->Chat_bg->setVisible(false);
        return;
    }
    // The queue is left alone here, so its lines wait for a ticker on the HUD shown next.
    if (!tickerHud_ || tickerHud_.get() != screens::shown().hud.get() || !tickerHud_->Chat_bg)
        return chatScheduler.cancel();
    Node& strip = *tickerHud_->Chat_bg;
    strip.setVisible(true);
    // A copy, because pop_front() destroys the element that a reference would still point to.
    const ChatLine line = Global_SMS_Content.front();
    Global_SMS_Content.pop_front();
    strip.removeAllChildren();
    // The previous line may have made the strip taller, and drawChatLine() hangs its parts from
    // the current height.
    strip.setContentSize({strip.contentSize().width, kTickerHeight});
    drawChatLine(strip, line, kTickerWidth);
    // A line of several rows makes the strip taller, upwards, so that each row shows whole.
    double rows = 0;
    for (const Node* part : strip.children()) rows = std::max(rows, part->contentSize().height);
    // Parts 52 high need 52 + 14 = 66, so the strip grows by 26 and its parts move up as far;
    // parts up to 26 high fit the usual 40.
    const double extra = std::max(0.0, rows + kTickerFoot - kTickerHeight);
    strip.setContentSize({strip.contentSize().width, kTickerHeight + extra});
    for (Node* part : strip.children()) part->setPositionY(part->position().y + extra);
}

void drawChatLine(Node& strip, const ChatLine& line, double width) {
    const double top = strip.contentSize().height;
    auto& title =
        utils::addAt(strip, utils::getOutlinedText(line.title, 20, kChatTitleColor), {0, top}, anchor::kTopLeft);
    auto content = utils::getText(line.content, 20);
    // With a width of 360 and a title of 150, 204 are left; a title that fills the strip still
    // leaves a wrap width of 1.
    content->setWrapWidth(std::max(1.0, width - title.contentSize().width - kTitleGap));
    utils::addAt(strip, std::move(content), {title.contentSize().width + kTitleGap, top}, anchor::kTopLeft);
}

ChatData& chatData() {
    if (!globals().GlobalChatData) globals().GlobalChatData = std::make_shared<ChatData>();
    return *globals().GlobalChatData;
}

void screens::addChatData(const protocol::GetChatMessageResponse& reply) {
    chatData().addData(reply);
}

void screens::stopChatTicker() {
    chatData().stopSchedule();
}

}  // namespace morvex
