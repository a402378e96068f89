// The chat store: the last lines of each channel for the chat window, and the HUD's ticker, one line a second.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/lifetime.h"
#include "engine/core/scheduler.h"

namespace protocol {
class ChatMessage;
class GetChatMessageResponse;
}  // namespace protocol

namespace engine {
class Node;
}

namespace morvex {

class HudView;

/// The colour of a line's channel and sender.
inline constexpr engine::Color kChatTitleColor{248, 226, 150};

/// A line as it is shown: who and where, then what. The two stay apart, so a name may hold any character.
struct ChatLine {
    int channel = 0;
    /// The channel's label, a blank and the sender's label: "[世界] [曹孟德]".
    std::string title;
    std::string content;
};

class ChatData {
public:
    /// Lines kept of each channel.
    static constexpr size_t kHistory = 29;
    /// Lines waiting for the ticker; beyond that the oldest give way, since the ticker shows one a second.
    static constexpr size_t kTickerQueue = 60;
    static constexpr int kWorldChannel = 1, kGuildChannel = 2;

    /// Null for a channel that is neither.
    static std::optional<ChatLine> lineOf(const protocol::ChatMessage& message);

    /// Files each line, hands it to an open chat window, and makes sure the ticker runs while there is a HUD.
    void addData(const protocol::GetChatMessageResponse& reply);
    /// Stops the ticker; its queue and the strip stay as they are.
    void stopSchedule();

    const std::deque<ChatLine>& worldChatList() const { return worldChatList_; }
    const std::deque<ChatLine>& gangChatList() const { return gangChatList_; }
    const std::deque<ChatLine>& tickerQueue() const { return Global_SMS_Content; }
    bool isTicking() const { return chatScheduler.isArmed(); }

    /// What the player had typed when the chat window last closed.
    std::string draft;

private:
    void startTicker(HudView& hud);
    void tick();

    std::deque<ChatLine> worldChatList_;
    std::deque<ChatLine> gangChatList_;
    std::deque<ChatLine> Global_SMS_Content;
    engine::Timer chatScheduler;
    engine::Weak<HudView> tickerHud_;
};

/// Made on first use; lives as long as the client.
ChatData& chatData();

/// The ticker's look of a line on a strip: the title in gold, the content beside it, wrapped to what is left.
void drawChatLine(engine::Node& strip, const ChatLine& line, double width);

}  // namespace morvex
