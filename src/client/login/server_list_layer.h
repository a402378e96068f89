// After the log-in: the account, the chosen game server, and the way into it.
#pragma once

#include "client/net/account_reply.h"
#include "client/widgets/screen.h"

namespace engine {
class Label;
class Widget;
}  // namespace engine

namespace morvex {

class ServerListLayer : public Screen {
public:
    explicit ServerListLayer(const AccountReply& reply);

    /// Nothing while the list is open. Only a choice closes it.
    void showPageDownList();
    /// The place in the list counts from 1.
    void closePageDownList(size_t place);
    void enterGame();

private:
    void fillHeader(engine::Node& header) const;
    std::unique_ptr<engine::Widget> makeRow(size_t place);

    std::optional<ServerEntry> lastServer;
    std::vector<ServerEntry> serverList;
    std::optional<ServerEntry> selectServer;
    engine::Node& mainPanel;
    engine::Widget& enterBtn;
    engine::Widget& choosePanel;
    engine::Label& labelPassport;
    engine::Label& labelServerName;
    engine::Weak<engine::Node> chooseServerPanel;
};

}  // namespace morvex
