// The unique famous generals: eight on a turning ring, befriended with gifts, and won by a challenge when no lord holds
// them or by a persuasion from the lord who does.
#pragma once

#include <deque>
#include <optional>

#include "client/battle/battle_config.h"
#include "client/battle/battle_module.h"
#include "client/battle/fight_slot.h"
#include "client/logic/recruit/unique_ring.h"
#include "client/model/general.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/battle_result.pb.h"
#include "proto/recruit.pb.h"

namespace engine {
class Button;
}

namespace tables {
struct GeneralRow;
}

namespace morvex {

class Battle;
class Dialog;
class UIFormation;

class GeneralWYMJPanel : public Screen, public BattleModule {
public:
    GeneralWYMJPanel();

    /// Asks for the list again; the ring keeps its turn.
    void reload();
    const std::vector<protocol::UniqueGeneralEntry>& generals() const { return generalList; }
    int front() const { return ring_.front(); }

    void onBattleResultCallback(const Reply<protocol::ZMWYMJBattleResultResponse>& reply) override;

private:
    // The ring (general_wymj_panel.cpp)
    void initUI();
    void addDragArea();
    void backButtonClicked();
    void onDrag(engine::TouchPhase phase, const engine::Touch& touch);
    void showFrontControls(bool shown);
    void drawEntry(engine::Widget& widget, const protocol::UniqueGeneralEntry& entry);
    void drawMaster(engine::Widget& widget, const std::string& name);
    void queueFigures();
    void loadNextFigure();
    void addFigure(engine::Widget& widget, const std::string& model, const std::string& masterName);
    void playFrontVoice() const;
    void onNetCallback(const Reply<protocol::ZMWYMJUIResponse>& reply);

    // The info dialog and its gifts (general_wymj_dialog.cpp)
    void viewButtonClicked(const protocol::UniqueGeneralEntry& entry, const protocol::UniqueMaster& master);
    void fillInfo(engine::Widget& panel, const tables::GeneralRow& general, const protocol::UniqueGeneralEntry& entry,
                  const protocol::UniqueMaster& master);
    void createBall(int favour);
    void openFavourHelp();
    void onActionTapped(int entryId, const protocol::UniqueMaster& master);
    void sendGift(int index, int entryId);
    void onSwornCallback(const Reply<protocol::GeneralSwornResponse>& reply);
    void updateGeneralFavorability(int favour);
    protocol::UniqueGeneralEntry* entryOf(int entryId);

    // The fights (general_wymj_fights.cpp)
    void fightButtonClicked(int entryId);
    void solutionButtonClicked(int entryId);
    void openFormation(bool persuasion);
    void startFight(UIFormation& picker, bool persuasion);
    template <class Request>
    Request lineUpRequest() const;
    void onFightNetCallback(const Reply<protocol::ZMWYMJBattleResponse>& reply);
    void onSolutionNetCallback(const Reply<protocol::ZMWYMJFanJianResponse>& reply);
    void onSolutionResultNetCallback(const Reply<protocol::ZMWYMJFanJianResultResponse>& reply);
    void showResult(bool won, int star, int award, BattleConfig::Kind kind, const protocol::RoleData& role);
    void updateGeneralData();

    engine::Widget& root_;
    UniqueRing ring_;
    engine::Widget* scrollView = nullptr;
    std::vector<protocol::UniqueGeneralEntry> generalList;
    /// Of each ring widget: its light and its "结交" button, which only the front one shows.
    std::array<engine::Weak<engine::Node>, UniqueRing::kPlaces> lights_, befriendButtons_;
    /// The ring widgets whose figures are still to load, in turn.
    std::deque<int> figureQueue_;

    engine::Weak<engine::Widget> viewPanel;
    engine::Weak<Dialog> messageDialog;
    engine::Weak<engine::Button> btnBattle;
    int favGeneralId = 0;
    int sworn = 0;

    engine::Weak<UIFormation> formation;
    std::vector<General> generals_;
    int djtId = 0;
    int cfgGeneralId = 0;
    FightSlot battlePanel;
};

}  // namespace morvex
