/*
 * Shows the account and the chosen game server, and connects to that server on a tap. The
 * constructor copies the last server and the list out of the reply, then picks the last server, or
 * the first of the list if there is none. Opening the list builds one row per server, and a tap on
 * a row hands its place to `closePageDownList`, which changes `selectServer`. `enterGame` reads
 * that same member, so the server named on the label is the one that gets connected.
 */
#include "client/login/server_list_layer.h"

#include <fmt/core.h>

#include "client/game.h"
#include "client/login/title_page.h"
#include "client/text/strings.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/panel.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr size_t kShownPassportBytes = 10;
constexpr double kBadgeGap = 45;

// Any status other than `kHot` gets the smooth picture.
const char* statusBadge(const ServerEntry& server) {
    return server.status == ServerEntry::kHot ? "UI/hot.png" : "UI/smooth.png";
}

/// Empty for none, and for a number of the account server's that this client has no picture for.
std::string markBadge(const ServerEntry& server) {
    // Mark 3 gives "UI/mark3.png". The name is used only if the mark is above 0 and a loaded sheet
    // has that frame.
    const std::string image = fmt::format("UI/mark{}.png", server.mark);
    return server.mark > 0 && director().spriteFrames().exists(image) ? image : "";
}

}  // namespace

// The initialisers build on each other: `selectServer` needs `lastServer` and `serverList`, and
// the widgets are looked up in `mainPanel`, so the members must stay declared in this order. The
// test for an empty list keeps `front()` from being called on it; with no last server either,
// `selectServer` stays empty.
ServerListLayer::ServerListLayer(const AccountReply& reply)
    : Screen("ServerListLayer"),
      lastServer(reply.last_login_server),
      serverList(reply.server_list),
      selectServer(lastServer || serverList.empty() ? lastServer : serverList.front()),
      mainPanel(addTitlePage(*this, "GUI/enter_game.ExportJson")),
      enterBtn(mainPanel.find<Widget>("Button_4")),
      choosePanel(mainPanel.find<Widget>("Panel_choose")),
      labelPassport(mainPanel.find<Label>("Label_passport")),
      labelServerName(mainPanel.find<Label>("Label_server_name")) {
    utils::onClick(enterBtn, [this] { enterGame(); });
    auto& sparks = mainPanel.add<FrameAnimation>("gaf/others/daanniu.gaf");
    sparks.setPosition(enterBtn.position());
    sparks.startLooping();
    utils::onClick(choosePanel, [this] { showPageDownList(); });

    game().shortPassport = cutToBytes(reply.username, kShownPassportBytes);
    labelPassport.setText(game().shortPassport);
    // With neither a last server nor a list there is nothing to name, so the label and the petals
    // are left out. The button is already wired, but `enterGame` returns at once.
    if (!selectServer) {
        tips("服务器故障");
        return;
    }
    labelServerName.setText(selectServer->name);
    addPetals(mainPanel);
}

void ServerListLayer::showPageDownList() {
    // Nothing here resets this weak reference. Opening the list a second time relies on it turning
    // empty once the panel has been removed.
    if (chooseServerPanel) return;
    chooseServerPanel = utils::addCentered(*this, Panel::createByJson("GUI/choose_server.ExportJson"));
    fillHeader(chooseServerPanel->find("Panel_13"));
    auto& list = chooseServerPanel->find<ListView>("ListView_server");
    for (size_t place = 1; place <= serverList.size(); ++place) list.pushBack(makeRow(place));
}

void ServerListLayer::fillHeader(Node& header) const {
    auto& text = header.find<Label>("Label_last_server");
    text.setText(lastServer ? "最近登录：" + lastServer->name : "最近登录：无");
    if (!lastServer) return;
    // The badge goes into the label's parent, because the label's box and position count in the
    // parent's coordinates. A label that ends at x 300 gets its badge at 345.
    utils::addAt(*text.parent(), utils::getImage(statusBadge(*lastServer)),
                 {text.boundingBox().right() + kBadgeGap, text.position().y});
}

// `place` must lie between 1 and the size of the list, since the index is not checked here. The
// loop in `showPageDownList` passes just those.
std::unique_ptr<Widget> ServerListLayer::makeRow(size_t place) {
    const ServerEntry& server = serverList[place - 1];
    auto row = loadLayout("GUI/server_row.ExportJson");
    if (const std::string mark = markBadge(server); !mark.empty()) row->find<ImageView>("Image_mark").setImage(mark);
    row->find<Label>("Label_name").setText(server.name);
    row->find<ImageView>("Image_status").setImage(statusBadge(server));
    // Compares ids, so the row of the current choice is marked even though `selectServer` is a
    // copy and not an entry of the list.
    row->find("Panel_selected").setVisible(selectServer && server.id == selectServer->id);
    utils::onClick(*row, [this, place] { closePageDownList(place); });
    return row;
}

// `at` throws for a place outside the list. Place 0 wraps round to the largest index and throws
// too.
void ServerListLayer::closePageDownList(size_t place) {
    selectServer = serverList.at(place - 1);
    labelServerName.setText(selectServer->name);
    if (chooseServerPanel) chooseServerPanel->removeFromParent();
}

void ServerListLayer::enterGame() {
    if (!selectServer) return;
    game().lastServer = *selectServer;
    game().connect(selectServer->ip, selectServer->port);
}

}  // namespace morvex
