// Random play against a server that misbehaves.
// MORVEX_SOAK_MINUTES sets the game time of a run, MORVEX_SOAK_SEED its first seed.
#include <gmock/gmock.h>

#include <cstdlib>

#include "client/game.h"
#include "client/globals.h"
#include "client/scene.h"
#include "client/views.h"
#include "client/widgets/overlays.h"
#include "engine/graphics/draw_list.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "tests/support/new_player.h"

namespace morvex {
namespace {

using namespace engine;

constexpr int kEpisodeMinutes = 3;
/// A lost connection is noticed by the fifth heartbeat without an answer.
constexpr double kRecoverySeconds = 65;
constexpr double kWayHomeSeconds = 600;

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

/// One lord's visit. Everything in it follows from the seed, which also picks who plays and how bad the server is.
class Episode : public testkit::GameDriver {
public:
    explicit Episode(int seed)
        : random_(seed), account_(seed % 2 == 0 ? localserver::kVeteran : "novice"), garbles_(seed % 4 >= 2) {
        const bool hasNoLordYet = seed % 8 == 1 || seed % 8 == 7;
        hasNoLordYet ? testkit::logInByTaps(*this, account_) : logInAs(account_, testkit::Tutorial::Ahead);
    }

    void playUnderFaults(double seconds) {
        misbehaves_ = true;
        server().scriptAll([this](const std::string& type) { return decide(type); });
        for (const double end = elapsed_ + seconds; elapsed_ < end;) {
            if (random_.uniform() < 0.002) server().cutConnections();
            act();
        }
        misbehaves_ = false;
    }

    /// With a sound server again, no overlay stays, and taps alone lead back to the bare city.
    void findTheWayHome() {
        wait(kRecoverySeconds);
        ASSERT_FALSE(Wait::isShown() || scene().childByTag(ORDER_CONNECT)) << describe();
        for (const double end = elapsed_ + kWayHomeSeconds; !isHome();) {
            ASSERT_LT(elapsed_, end) << "no way back to the city from " << describe();
            const Node* closeButton = tryFind("Button_close");
            if (closeButton && random_.uniform() < 0.5) tapAt(closeButton->worldBounds().center());
            if (!isHome()) act();
        }
    }

    /// A garbled body may name pictures and rows that do not exist; those faults are the ones to be survived.
    void forgiveGarbledData() {
        if (garbles_) takeFaults();
    }

protected:
    void beforeStep() override {
        elapsed_ += kStepSeconds;
        GameDriver::beforeStep();
    }

private:
    localserver::Script decide(const std::string& type) {
        // A refused poll shows an alert, and one every few seconds would keep the play from going anywhere.
        const bool isPoll = type == "GetChatMessage" || type == "Heartbeat";
        if (!misbehaves_ || random_.uniform() > (isPoll ? 0.01 : 0.3)) return {};
        switch (random_.between(0, garbles_ ? 3 : 1)) {
            case 0: return {.errorCode = pick({"SYSTEM_ERROR", "PHYSICAL_NOT_ENOUGH", "CODE_OF_A_LATER_SERVER"})};
            case 1: return {.delay = random_.between(300, 8000)};
            case 2: return {.body = ""};
            default: return {.mutate = [this](std::string& frame) { garbleBody(frame); }};
        }
    }

    void garbleBody(std::string& frame) {
        protocol::ClientMessage envelope;
        envelope.ParseFromString(frame.substr(4));
        std::string& body = *envelope.mutable_body();
        for (int i = random_.between(1, 6); i > 0 && !body.empty(); --i) {
            body[random_.between(0, body.size() - 1)] ^= static_cast<char>(1 << random_.between(0, 7));
        }
        frame = frame.substr(0, 4) + envelope.SerializeAsString();
    }

    void act() {
        const double choice = random_.uniform();
        if (choice < 0.2 && misbehaves_) {
            pressOn();
        } else if (choice < 0.65) {
            tapAt(somewhereOnAWidget());
        } else if (choice < 0.85) {
            tapAt(anywhere());
        } else if (choice < 0.98) {
            drag(anywhere(), anywhere(), 0.1);
        } else if (choice < 0.99) {
            director().input().insertText(pick({"a", "汉", "\xff"}));
        } else if (misbehaves_) {
            // Quitting is no way home, and if he always quit he would never get far.
            pressBack();
            if (shows("是否退出游戏") && random_.uniform() < 0.9)
                tapAt(findAll<Button>().back()->worldBounds().center());
        }
        step(random_.between(1, 30));
        director().draw(frame_);
        if (director().hasEnded()) comeBack();
    }

    /// Chance alone would seldom get as far as a fight, and give most up at once.
    void pressOn() {
        if (game().battleMain) return wait(3);
        for (const char* name : {"Button_start", "Button_battle", "Button_100101", "Panel_building_11", "Button_4"}) {
            if (const Node* button = tryFind(name)) return tapAt(button->worldBounds().center());
        }
    }

    void comeBack() {
        const bool misbehaved = std::exchange(misbehaves_, false);
        restartClient();
        logInAs(account_);
        misbehaves_ = misbehaved;
    }

    Vec2 anywhere() { return {random_.uniform() * kDesignSize.width, random_.uniform() * kDesignSize.height}; }

    /// Prefers the layer in front, where taps have an effect.
    Vec2 somewhereOnAWidget() {
        std::vector<Vec2> spots;
        const std::vector<Node*> layers = scene().children();
        const std::vector<Widget*> widgets = findAll<Widget>();
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            for (const Widget* widget : widgets) {
                if (!widget->isTouchEnabled() || !widget->isInside(**layer)) continue;
                const Vec2 spot = widget->worldBounds().center();
                if (Rect{{}, kDesignSize}.contains(spot)) spots.push_back(spot);
            }
            if (!spots.empty() && random_.uniform() < 0.7) break;
        }
        return spots.empty() ? anywhere() : spots[random_.between(0, spots.size() - 1)];
    }

    const char* pick(std::vector<const char*> choices) { return choices[random_.between(0, choices.size() - 1)]; }

    bool isHome() const {
        return game().hud && std::ranges::all_of(scene().children(), [](const Node* layer) {
                   return layer == game().hud.get() || layer == game().map.get() || !layer->isVisible();
               });
    }

    std::string describe() const {
        std::string layers;
        for (const Node* layer : scene().children()) layers += layer->className() + " ";
        screenshot("soak_failure");
        return layers + "after " + game().lastRequestType;
    }

    Random random_;
    std::string account_;
    bool garbles_;
    bool misbehaves_ = false;
    double elapsed_ = 0;
    DrawList frame_;
};

class SoakTest : public testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomPlayUnderServerFaultsEndsBackInTheCity) {
    constexpr int kLanes = 4;
    const int episodes = setting("MORVEX_SOAK_MINUTES", kLanes * kEpisodeMinutes) / kEpisodeMinutes;
    for (int i = GetParam(); i < episodes && !HasFailure(); i += kLanes) {
        const int seed = setting("MORVEX_SOAK_SEED", 0) + i;
        // Printed first, since a sanitizer's report ends the program.
        fmt::print(stderr, "MORVEX_SOAK_SEED={}\n", seed);
        Episode episode(seed);
        episode.playUnderFaults(kEpisodeMinutes * 60);
        episode.findTheWayHome();
        episode.forgiveGarbledData();
    }
}

/// The episodes are dealt out to four lanes, which CTest runs side by side.
INSTANTIATE_TEST_SUITE_P(Lanes, SoakTest, testing::Range(0, 4));

}  // namespace
}  // namespace morvex
