// The scene manager: log-in scene, main city and world map, and the screens that the running one shows.
#pragma once

#include <functional>
#include <memory>

#include "client/base/current.h"
#include "client/screens.h"
#include "engine/core/lifetime.h"

namespace engine {
class Scene;
}

namespace morvex {

class LoginView;

class SceneManager : public Current<SceneManager> {
public:
    /// The first call makes the scene and shows its account form; later ones show the same scene as it was left.
    void enterLoginScene();
    void enterMainScene();
    void enterGangWorldScene();
    void enterLoadingScene(std::function<void()> onFinished);

    /// At once, without a transition.
    void replaceScene(std::shared_ptr<engine::Scene> next);
    /// Ends every scene, the held log-in scene too.
    void endAll();

    /// Held for the rest of the run.
    std::shared_ptr<LoginView> loginScene;
    engine::Weak<engine::Scene> mainScene;
    engine::Weak<engine::Scene> gangWordScene;
    screens::Shown shown;
};

inline SceneManager& scene() {
    return SceneManager::current();
}

}  // namespace morvex
