// The chat window: the world's and the guild's lines, newest on top, and a box to write in.
#pragma once

#include <vector>

#include "client/chat/chat_data.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"

namespace protocol {
class SendChatMessageResponse;
}

namespace engine {
class Node;
class ScrollView;
class TextField;
class Widget;
}  // namespace engine

namespace morvex {

class ChatLayer : public Screen {
public:
    /// A text of this many bytes or more is not sent.
    static constexpr size_t kLongestText = 120;
    /// Seconds between two sends of one window.
    static constexpr int kPause = 10;

    ChatLayer();

    /// Puts a row at the top of its channel's list.
    void addMessage(const ChatLine& line);
    void sendMsg();
    void close() override;

    int currentTag = ChatData::kWorldChannel;
    /// Whole seconds since this window's last send.
    int timesTamp = kPause;

private:
    struct List {
        engine::ScrollView* view;
        std::vector<engine::Node*> rows;
    };

    void selectTab(size_t index);
    void arrange(List& list);
    void onSendCallback(const Reply<protocol::SendChatMessageResponse>& reply);

    engine::Widget& root_;
    engine::TextField& inputBox;
    List worldList;
    List partyList;
    /// The pages of the two tabs.
    engine::Node& wordPanel;
    engine::Node& partyPanel;
    engine::Widget& sendButton;
    engine::Widget& closeBtn;
    /// The selected look and the button of the world tab, then of the guild tab.
    std::vector<engine::Widget*> tabs_;
    std::optional<size_t> selectedTab_;
    engine::Timer secondHandle;
};

}  // namespace morvex
