// Random play against a server that misbehaves, over every screen: each episode goes straight to a few screens dealt
// to it, as a player follows a HUD button or a notice, and plays on from each.
// MORVEX_SOAK_MINUTES sets the game time of a run, MORVEX_SOAK_SEED its first seed.
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <typeindex>
#include <unordered_set>

#include "client/base/globals.h"
#include "client/game.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/overlays.h"
#include "engine/graphics/draw_list.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "localserver/rules/features.h"
#include "localserver/world/society.h"
#include "tests/support/new_player.h"
#include "tests/support/screen_openings.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

using namespace engine;

constexpr int kEpisodeMinutes = 3;
constexpr int kLanes = 4;
/// The game time of a run unless MORVEX_SOAK_MINUTES says otherwise.
constexpr int kDefaultMinutes = 4 * kLanes * kEpisodeMinutes;
/// A lost connection is noticed by the fifth heartbeat without an answer.
constexpr double kRecoverySeconds = 65;
/// Beyond the longest delay of a reply.
constexpr double kSettlingSeconds = 10;
constexpr double kWayHomeSeconds = 600;
constexpr int kLeader = 3;

int setting(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

/// A run plays whole episodes, at least one, and no less than the time it is given.
int episodesIn(int minutes) {
    return std::max(1, (minutes + kEpisodeMinutes - 1) / kEpisodeMinutes);
}

int episodesOfThisRun() {
    return episodesIn(setting("MORVEX_SOAK_MINUTES", kDefaultMinutes));
}

/// The class names of the screens, tabs and scenes that were shown, over every episode of a run.
using Reached = std::set<std::string>;

/// One lord's visit. Everything in it follows from the seed, which also picks who plays and how bad the server is.
/// Most visits are the veteran's, who can open every screen; one in four is a novice's, one in eight from a new lord
/// on.
class Episode : public testkit::GameDriver {
public:
    explicit Episode(int seed, Reached* reached = nullptr)
        : random_(seed),
          account_(seed % 4 == 1 ? "novice" : localserver::kVeteran),
          garbles_(seed % 4 >= 2),
          reached_(reached) {
        seed % 8 == 1 ? testkit::logInByTaps(*this, account_) : logInAs(account_, testkit::Tutorial::Ahead);
        if (playsTheVeteran()) guildId_ = server().lord(account_).role().gangid();
    }

    bool playsTheVeteran() const { return account_ == localserver::kVeteran; }

    /// With a sound server, from the bare city, as a player would follow a button or a notice there.
    void goStraightTo(const testkit::ScreenOpening& opening) {
        if (!isHome()) findTheWayHome();
        const bool rejoins = bringBackToAGuild();
        // A garbled reply may have left any lord in the client, and a screen shown for him proves nothing.
        if (rejoins || garbles_) {
            server().pushNow();
            wait(0.5);
        }
        if (testing::Test::HasFatalFailure()) return;
        try {
            opening.open();
            waitUntil(opening.screen, [&] { return isShown(opening.screen); });
        } catch (const std::exception& problem) {
            ADD_FAILURE() << opening.name << ": " << problem.what() << "; " << describe();
        }
        noteWhatIsShown();
    }

    /// The play may have taken the veteran out of his guild, or broken it up, and the guild's screens are for its
    /// members: he goes back at its head, or founds it anew.
    bool bringBackToAGuild() {
        if (!playsTheVeteran() || server().lord(account_).role().gangid() != 0) return false;
        bool founded = false;
        server().edit(account_, [&](localserver::Context& context) {
            if (localserver::findGuild(context.world(), guildId_)) return;
            localserver::kGuild.prepareVeteran(context.cfg, context.world(), context.lord(), context.now);
            guildId_ = context.role().gangid();
            founded = true;
        });
        if (!founded) testkit::putInGuild(server(), account_, guildId_, kLeader);
        return true;
    }

    void playUnderFaults(double seconds) {
        misbehaves_ = true;
        server().scriptAll([this](const std::string& type) { return decide(type); });
        for (const double end = elapsed_ + seconds; elapsed_ < end;) {
            if (random_.uniform() < 0.002) {
                server().cutConnections();
                mayBeCut_ = true;
            }
            act();
        }
        misbehaves_ = false;
    }

    /// With a sound server again, no overlay stays, and taps alone lead back to the bare city.
    void findTheWayHome() {
        wait(std::exchange(mayBeCut_, false) ? kRecoverySeconds : kSettlingSeconds);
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
        if (type == "Heartbeat") mayBeCut_ = true;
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
        if (choice < 0.15 && misbehaves_) {
            pressOn();
        } else if (choice < 0.65) {
            tapAWidget();
        } else if (choice < 0.8) {
            tapAt(anywhere());
        } else if (choice < 0.92) {
            drag(anywhere(), anywhere(), 0.1);
        } else if (choice < 0.93) {
            director().input().insertText(pick({"a", "汉", "\xff"}));
        } else if (misbehaves_) {
            // Quitting is no way home, and if he always quit he would never get far.
            pressBack();
            if (shows("是否退出游戏") && random_.uniform() < 0.9)
                tapAt(findAll<Button>().back()->worldBounds().center());
        }
        step(random_.between(1, 30));
        director().draw(frame_);
        if (director().hasEnded()) return comeBack();
        noteWhatIsShown();
    }

    void noteWhatIsShown() {
        if (!reached_) return;
        const auto note = [this](const Node& node) {
            if (seenTypes_.insert(typeid(node)).second) reached_->insert(node.className());
        };
        note(scene());
        for (const Node* node : shownNodes()) note(*node);
    }

    /// Chance alone would seldom get as far as a fight, and give most up at once.
    void pressOn() {
        if (screens::shown().battleMain) return wait(3);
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

    /// Prefers the layer in front, where taps have an effect, and among its widgets those tapped least so far, so that
    /// the play goes on to the screens behind the buttons instead of tapping the same few again. The rows of a long
    /// list (`Head_1` to `Head_35`) count as one widget, or the list would hold him for good. A widget out of sight,
    /// such as a building at the far end of the city, is dragged into view as a player would.
    void tapAWidget() {
        constexpr int kLongList = 10;
        struct Spot {
            Vec2 point;
            std::string key;
            std::string row;
        };
        std::vector<Spot> spots;
        std::map<std::string, int> rows;
        const std::vector<Node*> layers = scene().children();
        const std::vector<Widget*> widgets = findAll<Widget>();
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            const std::string layerName = (*layer)->className();
            for (const Widget* widget : widgets) {
                if (!widget->isTouchEnabled() || !widget->isInside(**layer)) continue;
                const std::string& name = widget->name();
                std::string row = layerName + "/" + name.substr(0, name.find_last_not_of("0123456789") + 1);
                ++rows[row];
                spots.push_back({widget->worldBounds().center(), layerName + "/" + name, std::move(row)});
            }
            // The figures of the random events on the maps answer taps too, though they are no widgets.
            for (Node* figure : findAll<Node>()) {
                if (figure->tag() < TAG_EVENT_BULLY || figure->tag() > TAG_EVENT_TREASURE_CAVE) continue;
                if (!figure->isShown() || !figure->isInside(**layer)) continue;
                const Node* touched =
                    figure->tag() == TAG_EVENT_TREASURE_CAVE ? figure->tryFind("Portal_touch") : figure;
                if (!touched) continue;
                const std::string key = layerName + "/event" + std::to_string(figure->tag());
                spots.push_back({touched->worldBounds().center(), key, key});
                ++rows[key];
            }
            // The HUD and the city under it are one screen.
            if (!spots.empty() && *layer != screens::shown().hud.get() && random_.uniform() < 0.7) break;
        }
        if (spots.empty()) return tapAt(anywhere());
        std::vector<double> weights;
        for (Spot& spot : spots) {
            const int length = rows[spot.row];
            if (length > kLongList) spot.key = spot.row;
            const double taps = taps_[spot.key];
            weights.push_back(1 / ((1 + taps) * (1 + taps) * (length > kLongList ? length : 1)));
        }
        double draw = random_.uniform() * std::accumulate(weights.begin(), weights.end(), 0.0);
        std::size_t chosen = 0;
        while (chosen + 1 < spots.size() && (draw -= weights[chosen]) > 0) ++chosen;
        const Spot& spot = spots[chosen];
        const bool inSight = Rect{{}, kDesignSize}.contains(spot.point);
        // Bringing a widget into view may take a few drags, and one that never comes is left in the end.
        taps_[spot.key] += inSight ? 1 : 0.25;
        if (inSight) return tapAt(spot.point);
        const Vec2 middle{kDesignSize.width / 2, kDesignSize.height / 2};
        const Vec2 towards{std::clamp(middle.x - spot.point.x, -middle.x * 0.9, middle.x * 0.9),
                           std::clamp(middle.y - spot.point.y, -middle.y * 0.9, middle.y * 0.9)};
        drag(middle, middle + towards, 0.3);
    }

    bool isShown(const std::string& screen) const {
        return std::ranges::any_of(shownNodes(), [&](const Node* node) { return node->className() == screen; });
    }

    const char* pick(std::vector<const char*> choices) { return choices[random_.between(0, choices.size() - 1)]; }

    bool isHome() const {
        return screens::shown().hud && std::ranges::all_of(scene().children(), [](const Node* layer) {
                   return layer == screens::shown().hud.get() || layer == screens::shown().map.get() ||
                          !layer->isVisible();
               });
    }

    std::string describe() const {
        std::string layers;
        for (const Node* layer : scene().children()) layers += layer->className() + " ";
        screenshot("soak_failure");
        return layers + "after " + game().lastRequestType +
               fmt::format(", showing {}", fmt::join(visibleTexts(), " | "));
    }

    Random random_;
    std::string account_;
    bool garbles_;
    bool misbehaves_ = false;
    /// The guild that the veteran leads when he comes, or the last that he founded.
    int guildId_ = 0;
    /// Whether the connection may have been lost since the last way home, which the client is slow to notice.
    bool mayBeCut_ = false;
    double elapsed_ = 0;
    DrawList frame_;
    Reached* reached_;
    std::unordered_set<std::type_index> seenTypes_;
    /// How often each widget, by its layer and name, has been tapped.
    std::map<std::string, double> taps_;
};

/// Numbers the veterans' episodes one after another, so that those of any sixteen seeds in a row take twelve numbers in
/// a row.
int veteranNumber(int seed) {
    constexpr int kInCycle[] = {0, -1, 1, 2};
    return 3 * (seed / 4) + kInCycle[seed % 4];
}
constexpr int kVeteransInARun = kDefaultMinutes / kEpisodeMinutes * 3 / 4;

/// The screens that the episode goes to straight. Between them the veterans' episodes of a default run go to every
/// screen; a novice goes to a few of those that he can open.
std::vector<testkit::ScreenOpening> dealtOpenings(Episode& episode, int seed) {
    std::vector<testkit::ScreenOpening> openings = testkit::screenOpenings(
        episode, [&](tables::EventType type) { return testkit::openEvent(episode, localserver::kVeteran, type); });
    std::ranges::move(testkit::warOpenings(episode), std::back_inserter(openings));
    std::vector<testkit::ScreenOpening> dealt;
    if (episode.playsTheVeteran()) {
        for (size_t i = veteranNumber(seed) % kVeteransInARun; i < openings.size(); i += kVeteransInARun)
            dealt.push_back(openings[i]);
        return dealt;
    }
    std::erase_if(openings, [](const testkit::ScreenOpening& opening) { return !opening.anyLord; });
    for (size_t i = seed % 7; i < openings.size(); i += 7) dealt.push_back(openings[i]);
    return dealt;
}

void playAnEpisode(int seed, Reached* reached = nullptr) {
    // Printed first, since a sanitizer's report ends the program.
    fmt::print(stderr, "MORVEX_SOAK_SEED={}\n", seed);
    Episode episode(seed, reached);
    const std::vector<testkit::ScreenOpening> dealt = dealtOpenings(episode, seed);
    for (const testkit::ScreenOpening& opening : dealt) {
        episode.goStraightTo(opening);
        if (testing::Test::HasFailure()) break;
        episode.playUnderFaults(kEpisodeMinutes * 60.0 / dealt.size());
        episode.findTheWayHome();
        if (testing::Test::HasFailure()) break;
    }
    episode.forgiveGarbledData();
}

class SoakTest : public testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomPlayUnderServerFaultsEndsBackInTheCity) {
    const int episodes = episodesOfThisRun();
    for (int i = GetParam(); i < episodes && !HasFailure(); i += kLanes) {
        playAnEpisode(setting("MORVEX_SOAK_SEED", 0) + i);
    }
}

/// Every screen, tab, dialog and map of the game, by their class names.
const std::vector<std::string> kReachedScreens = {
    // The road into the city, which a new lord's episodes take by taps
    "LoginScene",
    "ServerListLayer",
    "CreateLayer",
    "BattleGuide",
    // The city and its HUD
    "MainScene",
    "HUDLayer",
    "MapLayer",
    "ChatLayer",
    "RoleInfoLayer",
    "TextPanel",
    "ExchangeDialog",
    "CongratulationPanel",
    // The campaign and its fights
    "CampList",
    "CampPre",
    "UIFormation",
    "SaodangPanel",
    "Battle",
    "BattleResult",
    // Generals and their things
    "GeneralPanel",
    "GeneralAttributePanel",
    "RoleBagPanel",
    "GeneralSkillPanel",
    "BagPanel",
    "PropUsePanel",
    "SellPropDialog",
    "AtlasPanel",
    "AtlasEquipPanel",
    "AtlasGeneralPanel",
    "AtlasMaterialPanel",
    "AtlasWayPanel",
    "SmithyPanel",
    "UnsealPanel",
    "EquipComposePanel",
    "KitsMeterPanel",
    "GemComposePanel",
    "MaterialPanel",
    // Recruiting
    "GeneralRecruitPanel",
    "GeneralWYMJPanel",
    // The arena
    "ArenaPanel",
    "ArenaRankPanel",
    "ArenaTenPanel",
    "ArenaChallengePanel",
    "ArenaRecordPanel",
    "ChallengeFormation",
    // The guild
    "GangPanel",
    "GangMemberPanel",
    "GangMemberInfoPanel",
    "GangApplicationPanel",
    "GangCreatePanel",
    "GangApplyListPanel",
    "GangBuildingPanel",
    "GangHallPanel",
    "GangSkillPanel",
    "GangAngelPanel",
    "GangWareHousePanel",
    "GangGuardPanel",
    "GangMyGuardPanel",
    // The territory war
    "WorldMapScene",
    "WorldMapLayer",
    "AreaMapLayer",
    "CityMapLayer",
    "BuildingDef",
    "GangBuildingDef",
    // Events
    "BullyPanel",
    "MakeGeneralPanel",
    "BossAttackPanel",
    "TreasureCavePanel",
    "GuardPanel",
    // Services and gifts
    "ShopPanel",
    "TaskPanel",
    "MailPanel",
    "SignInPanel",
    "VipPanel",
    "FirstPayPanel",
    "TurntablePanel",
    "ServerOpenActivityPanel",
    "FuncLayer",
};

TEST(SoakRunTest, ARunOfAnyLengthPlaysWholeEpisodesAndAtLeastOne) {
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {12, 4}, {13, 5}, {48, 16}};
    for (const auto& [minutes, episodes] : cases) EXPECT_EQ(episodesIn(minutes), episodes) << minutes;
}

/// The veterans' episodes of a default run are dealt every screen between them, so a shorter or a longer run says
/// nothing of the reach.
TEST(SoakReachTest, ADefaultRunReachesEveryScreenOfItsList) {
    if (episodesOfThisRun() != episodesIn(kDefaultMinutes)) {
        GTEST_SKIP() << "MORVEX_SOAK_MINUTES asks for a run other than the default one";
    }
    Reached reached;
    const int episodes = episodesOfThisRun();
    for (int i = 0; i < episodes; ++i) playAnEpisode(setting("MORVEX_SOAK_SEED", 0) + i, &reached);
    std::vector<std::string> missed;
    for (const std::string& screen : kReachedScreens) {
        if (!reached.contains(screen)) missed.push_back(screen);
    }
    EXPECT_THAT(missed, testing::IsEmpty()) << fmt::format("reached {}", fmt::join(reached, " "));
}

/// The episodes are dealt out to four lanes, which CTest runs side by side.
INSTANTIATE_TEST_SUITE_P(Lanes, SoakTest, testing::Range(0, 4));

}  // namespace
}  // namespace morvex
