/*
 * Sends requests to the game server and holds the player's role and the state around it. send()
 * wraps a message in a typed envelope, encodes both with the dispatcher's codec and frames the
 * result for the connection. A new role is put in place before the HUD and the map refresh.
 */
#include "client/game.h"

#include <array>

#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/net/dispatcher.h"
#include "client/net/tcp.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/views.h"
#include "client/widgets/overlays.h"
#include "engine/director.h"
#include "proto/envelope.pb.h"

namespace morvex {
namespace {

/// Logging in and the polls never take the place of the player's own request.
constexpr std::array kNeverRemembered = {"Login",          "RoleCreate", "ServerPushData", "ReLogin",
                                         "GetChatMessage", "Heartbeat",  "CheckTask"};

}  // namespace

Game::Game() = default;
Game::~Game() = default;

void Game::send(const Message& request) {
    const Codec& codec = dispatcher().codec();
    protocol::ClientMessage envelope;
    envelope.set_type(messageType(request));
    envelope.set_body(codec.encode(request));
    const std::string frame = toFrame(codec.encode(envelope));
    // The request is remembered before the connection is looked at, so it is kept even when there
    // is none to send it.
    if (!utils::isObjInTable(kNeverRemembered, envelope.type())) {
        lastRequestType = envelope.type();
        lastRequest = frame;
        Wait::sent(envelope.type());
    }
    if (_connection) _connection->send(frame);
}

void sendAndWait(const Message& request) {
    game().send(request);
    // Comes after send(), which has by then noted the request through Wait::sent() unless its type
    // is in kNeverRemembered.
    Wait::showFor(messageType(request));
}

void Game::nameFrontScreen(std::string name) {
    viewName = std::move(name);
}

void Game::tapped() {
    if (role) playEffect("music/effect/click.ogg");
}

void Game::takeRole(const protocol::RoleData& roleData) {
    buildRole(roleData);
    refreshCity();
}

void Game::buildRole(const protocol::RoleData& roleData) {
    role = std::make_shared<Role>(roleData);
    // The exchange returns the old flag: false on the first call, true afterwards. A later call
    // replaces the role but leaves the lists, level and post below untouched.
    if (std::exchange(seeded_, true)) return;
    equipList = role->bag.equipment();
    generalList = role->generals;
    level = role->level;
    post = role->getPost(cfg());
}

void Game::refreshCity() {
    const screens::Shown& shown = screens::shown();
    if (shown.hud) shown.hud->refresh();
    if (shown.map) shown.map->refresh();
}

void Game::backToHud() {
    viewName = GuideConfig::REFER_LAYER_HUD;
    const screens::Shown& shown = screens::shown();
    if (isInBattle) {
        if (shown.worldMap) shown.worldMap->close();
    } else if (shown.hud) {
        // Closing is left to the HUD's scheduler, so a screen that calls this is not closed in the
        // middle of its own call.
        shown.hud->scheduleOnce(0, [this] { closeScreens(); });
    }
}

void Game::closeScreens() {
    for (engine::Node* child : engine::director().runningScene()->children()) {
        // Closing one screen may have closed another.
        const bool isOpen = child->isAlive() && child->isClosable();
        if (isOpen && child != screens::shown().hud.get() && child != screens::shown().map.get()) child->close();
    }
}

void Game::triggerGuide(GuideTrigger code, std::optional<int> value) {
    lastTriggerGuideCond = code;
    // Without a value, the one from an earlier trigger stays.
    if (value) lastTriggerGuideCondValue = std::to_string(*value);
}

void Game::finishGuideStep(GuideFinish code, std::optional<int> value) {
    lastFinishGuideCond = code;
    if (value) lastFinishGuideCondValue = std::to_string(*value);
}

}  // namespace morvex
