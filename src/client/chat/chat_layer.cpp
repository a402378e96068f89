/*
 * Shows chat lines in two tabbed lists and sends what the player types to the channel of the
 * selected tab. The constructor copies the store's history into the lists and then registers the
 * window in the globals, from where ChatData::addData() hands it further lines. Sending a text
 * makes no row by itself. The draft goes back to the store on closing, so it outlives the window.
 */
#include "client/chat/chat_layer.h"

#include "client/error_code.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "proto/chat.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kLineWidth = 730;
constexpr double kTitleGap = 20;
constexpr double kRowGap = 2;

std::unique_ptr<Widget> rowOf(const ChatLine& line) {
    auto row = std::make_unique<Widget>();
    row->setTouchEnabled(true);
    auto title = utils::getOutlinedText(line.title, 20, kChatTitleColor);
    const double titleWidth = title->contentSize().width;
    auto content = utils::getText(line.content, 20);
    content->setWrapWidth(std::max(1.0, kLineWidth - titleWidth));
    const Size text = content->textSize();
    // Title and text hang from the same top, so the taller of the two gives the row's height.
    row->setContentSize({titleWidth + kTitleGap + text.width, std::max(text.height, title->contentSize().height)});
    const double top = row->contentSize().height;
    utils::addAt(*row, std::move(title), {0, top}, anchor::kTopLeft);
    utils::addAt(*row, std::move(content), {titleWidth + kTitleGap, top}, anchor::kTopLeft);
    return row;
}

}  // namespace

ChatLayer::ChatLayer()
    : Screen("ChatLayer"),
      root_(addPanel("GUI/chat.ExportJson")),
      inputBox(root_.find<TextField>("InputBox")),
      worldList{&root_.find<ScrollView>("WorldList"), {}},
      partyList{&root_.find<ScrollView>("PartyList"), {}},
      wordPanel(root_.find("WorldPanel")),
      partyPanel(root_.find("PartyPanel")),
      sendButton(root_.find<Widget>("SendButton")),
      closeBtn(root_.find<Widget>("Button_close")) {
    dispatcher().on(this, &ChatLayer::onSendCallback);
    utils::onClick(closeBtn, [this] { close(); });
    utils::onClick(sendButton, [this] { sendMsg(); });
    for (const char* name :
         {"Button_unseal_select", "Button_unseal_unselect", "Button_equipMake_select", "Button_equipMake_unselect"}) {
        // Entries come in pairs: 0 and 1 for the world tab, 2 and 3 for the guild tab, with the
        // selected look first. The index arithmetic in selectTab() depends on this order.
        tabs_.push_back(&root_.find<Widget>(name));
    }
    for (size_t tab = 0; tab < 2; ++tab) {
        tabs_[2 * tab]->setVisible(false);
        utils::onClick(*tabs_[2 * tab + 1], [this, tab] { selectTab(tab); });
    }
    selectTab(0);
    secondHandle = schedule(1, [this] { ++timesTamp; });

    ChatData& store = chatData();
    inputBox.setText(store.draft);
    // The store holds the oldest line first and addMessage() puts a row on top, so replaying in
    // order leaves the newest uppermost.
    for (const auto* history : {&store.worldChatList(), &store.gangChatList()}) {
        for (const ChatLine& line : *history) addMessage(line);
    }
    globals().GlobalChatPanel = *this;
}

void ChatLayer::selectTab(size_t index) {
    // Nothing is selected yet on the constructor's call, so there is no earlier tab to restore.
    if (selectedTab_) {
        tabs_[2 * *selectedTab_ + 1]->setVisible(true);
        tabs_[2 * *selectedTab_]->setVisible(false);
    }
    selectedTab_ = index;
    tabs_[2 * index + 1]->setVisible(false);
    tabs_[2 * index]->setVisible(true);
    currentTag = index == 0 ? ChatData::kWorldChannel : ChatData::kGuildChannel;
    wordPanel.setVisible(index == 0);
    partyPanel.setVisible(index == 1);
}

void ChatLayer::addMessage(const ChatLine& line) {
    List& list = line.channel == ChatData::kWorldChannel ? worldList : partyList;
    Node& row = list.view->inner().addChild(rowOf(line));
    list.rows.insert(list.rows.begin(), &row);
    arrange(list);
}

/// Newest on top: the rows stand from the top down, as far apart as the gap, and the list starts at its top.
void ChatLayer::arrange(List& list) {
    double height = 0;
    for (const Node* row : list.rows) height += row->contentSize().height + kRowGap;
    const Size view = list.view->contentSize();
    // At least as high as the view, so that a few rows stand at its top: in a view of 300, two
    // rows of 24 start at 300 and 274.
    height = std::max(height, view.height);
    list.view->setInnerSize({view.width, height});
    double top = height;
    for (Node* row : list.rows) {
        row->place({10, top}, anchor::kTopLeft);
        top -= row->contentSize().height + kRowGap;
    }
    list.view->scrollToPercentVertical(0);
}

void ChatLayer::sendMsg() {
    const std::string text = inputBox.text();
    if (text.empty()) return tips("请输入文本");
    // The size is in bytes: of Chinese characters at three bytes each in UTF-8, 39 make 117 and
    // pass, while 40 make 120 and do not.
    if (text.size() >= kLongestText) return tips("超出长度限制");
    if (timesTamp < kPause) return tips("休息一下再发送吧");
    timesTamp = 0;
    protocol::SendChatMessageRequest request;
    request.set_channel(currentTag);
    request.set_content(text);
    game().send(request);
}

void ChatLayer::onSendCallback(const Reply<protocol::SendChatMessageResponse>& reply) {
    if (!reply) alert(ErrorCode(reply.errorCode()));
}

void ChatLayer::close() {
    // Without a parent, closing does nothing, so the stored draft and the view name stay as they
    // are.
    if (!parent()) return;
    chatData().draft = inputBox.text();
    secondHandle.cancel();
    // Members are used up to here; what follows touches only the game object, whatever becomes of
    // the window.
    Screen::close();
    game().viewName = "HUDLayer";
}

void screens::openChatLayer() {
    if (!globals().GlobalChatPanel) show<ChatLayer>();
}

}  // namespace morvex
