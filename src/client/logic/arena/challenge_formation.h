// The team picker of the challenge ring: one team ("5V5") or three ("15V15") of the lord's generals and, when he sets
// up a ring, its stake and bout count. It only collects; its start button calls the caller.
#pragma once

#include <array>

#include "client/logic/formation/team_row.h"
#include "client/model/team.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "engine/core/scheduler.h"
#include "engine/ui/scroll_view.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace morvex {

class ChallengeFormation;

struct ChallengeFormationOptions {
    /// Absent for setting up the lord's own ring; 1 to attack a one-team ring, anything else a three-team ring.
    std::optional<int> type;
    /// When attacking: the ring's pool, and the number that the count label shows.
    std::int64_t money = 0;
    std::int64_t count = 0;
    std::function<void(ChallengeFormation&)> onStart;
    /// Whom `onStart` belongs to: it is not called once he is gone.
    engine::Weak<engine::Node> scope;
};

/// `show<ChallengeFormation>(ChallengeFormationOptions{...})`. Writes no view name.
class ChallengeFormation : public Screen {
public:
    using Teams = std::array<Team, 3>;

    explicit ChallengeFormation(ChallengeFormationOptions options);

    const Teams& getFormation() const { return formation_; }
    /// 1 or 2.
    int getChallengeType() const { return type; }
    /// The stake and the bout count, as their labels show them.
    int getMoney() const;
    int getCount() const;
    bool isEmpty() const;

private:
    void selectMode(int mode);
    void loadGrid(int mode);
    void selectTeam(int k);
    void setStartButton();
    void onCardTapped(GeneralFigure& card);
    void removeGeneral(const GeneralFigure& slotCard);
    void markCard(GeneralFigure& card, bool taken) const;
    void updatePower();
    void setUpSteppers();
    void bindStepper(const std::string& button, engine::Label& label, int step, int bound, double repeat);

    ChallengeFormationOptions options_;
    engine::Widget& root_;
    engine::ScrollView& grid_;
    engine::Button& btnStart;
    engine::Label& labelMoney;
    engine::Label& labelCount;
    Teams formation_;
    std::array<std::vector<General>, 3> members_;
    std::vector<GeneralFigure*> generalFigures_;
    std::vector<GeneralFigure*> _formationGeneralFigure;
    std::optional<TeamRow> row_;
    int type = 1;
    int team = 1;
    engine::Timer repeat_;
    /// The 5V5 and 15V15 buttons; a ring whose mode is set shows neither.
    TabPairs<int> modes_;
};

}  // namespace morvex
