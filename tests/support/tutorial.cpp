#include "tests/support/tutorial.h"

#include "client/base/globals.h"
#include "client/game.h"
#include "client/logic/guide/user_guide.h"
#include "client/logic/guide/user_guide_layer.h"
#include "client/logic/guide/user_tip_layer.h"
#include "client/screens.h"
#include "tests/support/new_player.h"

namespace testkit {

using namespace morvex;

namespace {

constexpr double kGlance = 0.3;
constexpr double kPatience = 600;
/// The last guide of the first stages: the rewards of their tasks, once the lord is to play the campaign on his own.
constexpr int kLastGuide = 23;
/// How long he reads a narrator's line, in which what he did before may still be playing out.
constexpr double kReading = 2.5;

engine::Node& layerInFront(const Driver& driver) {
    std::vector<engine::Node*> layers = driver.scene().children();
    std::erase_if(layers, [](const engine::Node* layer) { return !layer->isVisible(); });
    return *layers.back();
}

}  // namespace

void followGuideUntil(GameDriver& driver, const std::string& what, const std::function<bool()>& condition,
                      const std::function<void(int)>& onStep) {
    for (double waited = 0; !condition() && waited < kPatience; waited += kGlance) {
        engine::Node& front = layerInFront(driver);
        const auto* pointer = dynamic_cast<const UserGuideLayer*>(&front);
        if (pointer || dynamic_cast<const UserTipLayer*>(&front)) {
            if (onStep) onStep(userGuide().currentStep()->id);
            if (!pointer) driver.wait(kReading);
            driver.tapAt(pointer ? pointer->spot() : kEmptyCorner);
        } else if (front.zOrder() == ORDER_BATTLE_RESULT || front.zOrder() == ORDER_CONGRATULATION_LAYER) {
            // A new general's reveal goes only by its own button.
            const engine::Node* button = front.tryFind("Button_close");
            driver.tapAt(button ? button->worldBounds().center() : kEmptyCorner);
        }
        driver.wait(kGlance);
    }
    driver.waitUntil(what, condition, 0);
}

void playTutorial(GameDriver& driver, const std::string& account, const std::function<void(int)>& onStep) {
    logInByTaps(driver, account);
    enterAndReadStory(driver);
    followGuideUntil(
        driver, "the second story", [] { return game().viewName == "TextPanel"; }, onStep);
    playFirstBattle(driver);
    createLord(driver, "刘玄德");
    followGuideUntil(
        driver, "the tutorial's end", [] { return screens::checkGuideHasFinish(kLastGuide); }, onStep);
}

}  // namespace testkit
