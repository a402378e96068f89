/*
 * Owns the client's long-lived objects in one struct and ties their lifetime to the Client.
 * start() hands the update scene to the scene manager once all of them exist.
 */
#include "client/client.h"

#include "client/base/cfg.h"
#include "client/base/gaf_manager.h"
#include "client/base/globals.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/native_entry.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "engine/director.h"
#include "engine/scene/layer.h"
#include "native/sdk_helper.h"

namespace morvex {

/// The director comes last, so that the nodes, which go with it, can use all the rest to their end.
struct Client::Parts {
    Parts(const Settings& settings, Calendar calendar)
        : config(settings),
          log(settings.logFile, settings.logToConsole),
          nativeSide({.qjLogin = qjLogin, .loginFail = loginFail, .exitGame = exitGame}, settings.devicePassport),
          director({.installFolder = settings.installDir,
                    .writableFolder = settings.dataDir,
                    .font = DEFAULT_FONT,
                    .calendar = std::move(calendar)}) {
        game.useSdk = settings.useSdk;
    }

    // Members are built in this order, whatever the initializer list says, and destroyed in
    // reverse. Config and log therefore exist before the rest and outlast it.
    Config config;
    Log log;
    Tables tables;
    Dispatcher dispatcher;
    Game game;
    Globals globals;
    GuideAnchors anchors;
    GafManager gafCache;
    SceneManager scenes;
    my::NativeSide nativeSide;
    engine::Director director;
};

Client::Client(const Settings& settings, Calendar calendar)
    : parts_(std::make_unique<Parts>(settings, std::move(calendar))) {}

Client::~Client() {
    // The scenes end while all parts still exist; parts_ itself is destroyed after this body.
    parts_->scenes.endAll();
}

void Client::start() {
    // Covers making the scene as well as switching to it, so an exception from either is reported.
    try {
        scene().replaceScene(screens::makeUpdateScene());
    } catch (const std::exception& error) {
        engine::reportFault(error);
        throw;
    }
}

const my::NativeSide& Client::nativeSide() const {
    return parts_->nativeSide;
}

}  // namespace morvex
