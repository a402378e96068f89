/*
 * Makes the scenes and hands them to the director. The login scene is kept and shown again, while
 * the others are made anew on each entry.
 */
#include "client/scene.h"

#include "client/screens.h"
#include "client/views.h"
#include "engine/director.h"

namespace morvex {

void SceneManager::enterLoginScene() {
    if (!loginScene) {
        loginScene = screens::makeLoginScene();
        loginScene->gotoLogin();
    }
    replaceScene(loginScene);
}

void SceneManager::enterMainScene() {
    auto next = screens::makeMainScene();
    // Taken before the move, which leaves `next` empty.
    mainScene = *next;
    replaceScene(std::move(next));
}

void SceneManager::enterGangWorldScene() {
    auto next = screens::makeWorldMapScene();
    // Without a map scene the present one stays.
    if (!next) return;
    gangWordScene = *next;
    replaceScene(std::move(next));
}

void SceneManager::enterLoadingScene(std::function<void()> onFinished) {
    replaceScene(screens::makeLoadingScene(std::move(onFinished)));
}

void SceneManager::replaceScene(std::shared_ptr<engine::Scene> next) {
    engine::director().replaceScene(std::move(next));
}

screens::Shown& screens::shown() {
    return scene().shown;
}

void SceneManager::endAll() {
    replaceScene(nullptr);
    // The manager holds the login scene itself, so replacing the shown scene does not end it.
    // Clearing the member lets a later entry make a new one.
    if (loginScene) engine::director().discard(std::exchange(loginScene, nullptr));
}

}  // namespace morvex
