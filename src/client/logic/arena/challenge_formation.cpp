/*
 * Collects one or three teams and hands itself to the caller through onStart; nothing is sent from
 * here. The grid holds the lord's generals, the row shows the team in hand, and team says which
 * entry of formation_ and members_ a tap changes. Those two entries and _formationGeneralFigure
 * run in the same order, so one place names the same general in all three. Choosing a mode throws
 * the teams away and loads the grid anew, while changing the team only rebuilds the row.
 */
#include "client/logic/arena/challenge_formation.h"

#include <fmt/format.h>

#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/game.h"
#include "client/model/role.h"
#include "client/text/strings.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/panel.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "rules/arena.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kCardSide = 120;
constexpr double kDown = 15;
/// The gaps between cards are 40 across and `kDown` down.
constexpr CardGrid kCards{
    .columns = 5, .pitch = {kCardSide + 40, kCardSide + kDown}, .first = {kCardSide / 2, kCardSide / 2}};
constexpr double kGridWidth = 770;
constexpr double kLeastHeight = 300;

constexpr struct {
    const char* selected;
    const char* unselected;
} kModeButtons[] = {{"Button_5_selected", "Button_5_unselected"}, {"Button_15_selected", "Button_15_unselected"}};

// A general that the table lacks counts as 0 and so stands ahead of those with a positive sort.
int priorityOf(const General& general) {
    const tables::GeneralRow* row = cfg().general.find(general.cfgGeneralId);
    return row ? row->sort : 0;
}

// When a ring is set up, the labels are the only store of stake and bout count. Text that is no
// number reads as 0.
int numberIn(const Label& label) {
    return static_cast<int>(toNumber(label.text()).value_or(0));
}

}  // namespace

// Members are initialised in the order of their declaration. The grid, the button and the labels
// are looked up in root_, so root_ has to stay declared before them.
ChallengeFormation::ChallengeFormation(ChallengeFormationOptions options)
    : Screen(ORDER_PRE_LAYER, WindowStack::StandsApart),
      options_(std::move(options)),
      root_(*utils::addCentered(*this, Panel::createByJson("GUI/challenge_formation.ExportJson")).root),
      grid_(root_.find<ScrollView>("ScrollView_generals")),
      btnStart(root_.find<Button>("Button_start")),
      labelMoney(root_.find<Label>("Label_money")),
      labelCount(root_.find<Label>("Label_count")) {
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (int mode = 1; mode <= 2; ++mode) {
        modes_.add(mode, root_.find<Widget>(kModeButtons[mode - 1].selected),
                   root_.find<Widget>(kModeButtons[mode - 1].unselected), [this, mode] { selectMode(mode); });
    }
    for (int k = 1; k <= 3; ++k) {
        utils::onClick(root_.find<Widget>(fmt::format("Button_team{}", k)), [this, k] {
            selectTeam(k);
            setStartButton();
        });
    }
    if (options_.type) {
        selectMode(*options_.type == 1 ? 1 : 2);
        // Hidden after selectMode(), whose modes_.show() works on the same buttons.
        for (const auto& buttons : kModeButtons) {
            root_.find(buttons.selected).setVisible(false);
            root_.find(buttons.unselected).setVisible(false);
        }
    } else {
        selectMode(1);
    }
    setUpSteppers();
}

int ChallengeFormation::getMoney() const {
    return numberIn(labelMoney);
}

int ChallengeFormation::getCount() const {
    return numberIn(labelCount);
}

// Covers all three teams; in one-team mode the second and third are empty, because loadGrid()
// clears them and team stays 1.
bool ChallengeFormation::isEmpty() const {
    return std::ranges::all_of(formation_, &Team::empty);
}

// Modes and teams

void ChallengeFormation::selectMode(int mode) {
    modes_.show(mode);
    loadGrid(mode);
}

void ChallengeFormation::loadGrid(int mode) {
    type = mode;
    team = 1;
    // The raw card pointers are dropped together with the widgets they point to, for the row here
    // and for the grid below.
    for (GeneralFigure* card : _formationGeneralFigure) card->removeFromParent();
    _formationGeneralFigure.clear();
    row_.emplace(root_);
    for (Team& each : formation_) each.clear();
    for (auto& each : members_) each.clear();
    grid_.removeAllChildren();
    generalFigures_.clear();

    std::vector<General> generals;
    for (const General* general : game().role->getAllGenerals()) generals.push_back(*general);
    // Strongest first; equals keep the order in which the role lists them.
    std::ranges::stable_sort(generals, std::greater(), &General::power);
    for (int k = 1; k <= 3; ++k) root_.find(fmt::format("Button_team{}", k)).setVisible(mode == 2);
    if (mode == 2) selectTeam(1);

    const size_t rows = kCards.rows(generals.size());
    // Three rows need 3 * 120 + 2 * 15 = 390, and one row is raised to 300. Without the test for
    // 0, rows - 1 would wrap round, as rows is unsigned.
    const double height = std::max(rows * kCardSide + kDown * (rows > 0 ? rows - 1 : 0), kLeastHeight);
    grid_.setInnerSize({kGridWidth, height});
    grid_.setBounceEnabled(height > grid_.contentSize().height);
    grid_.scrollToPercentVertical(0);
    for (size_t i = 0; i < generals.size(); ++i) {
        GeneralFigure& card =
            utils::addAt(grid_, std::make_unique<GeneralFigure>(generals[i]), kCards.centre(i, height));
        utils::onClick(card, [this, &card] { onCardTapped(card); });
        generalFigures_.push_back(&card);
    }
    setStartButton();
    updatePower();
}

// Reads type and team, so it has to run again after either changes. With three teams the button
// leads from team 1 to 2 and from 2 to 3, and starts only on the third.
void ChallengeFormation::setStartButton() {
    const char* ready = options_.type ? "UI/btn_kaizhan.png" : "UI/btn_ready.png";
    if (type == 2 && team < 3) {
        btnStart.setImages("UI/btn_next.png");
        return utils::onClick(btnStart, [this] {
            selectTeam(team + 1);
            setStartButton();
        });
    }
    btnStart.setImages(ready);
    // A scope that is gone and one that was never given both test false, so hasScope records at
    // binding time which it was: onStart is skipped only for a lost scope.
    utils::onClick(btnStart, [this, hasScope = bool(options_.scope)] {
        if (options_.scope || !hasScope) options_.onStart(*this);
    });
}

// Shows team k without changing its contents: the row's cards are made afresh from members_, which
// keeps each team while another is on view.
void ChallengeFormation::selectTeam(int k) {
    team = k;
    for (GeneralFigure* card : _formationGeneralFigure) card->removeFromParent();
    _formationGeneralFigure.clear();
    row_.emplace(root_);
    for (const General& member : members_[k - 1]) {
        GeneralFigure& slotCard = row_->append(std::make_unique<GeneralFigure>(member));
        utils::onClick(slotCard, [this, &slotCard] { removeGeneral(slotCard); });
        _formationGeneralFigure.push_back(&slotCard);
    }
    for (int each = 1; each <= 3; ++each) {
        auto& button = root_.find<Button>(fmt::format("Button_team{}", each));
        button.setImages(each == k ? "UI/btn_duiwu1.png" : "UI/btn_duiwu.png");
        auto& label = root_.find<Label>(fmt::format("Label_team{}", each));
        TextStyle style = label.style();
        style.color = each == k ? color::yellow : color::gray;
        style.shadow = each == k;
        label.setStyle(style);
    }
    updatePower();
}

// The team

void ChallengeFormation::markCard(GeneralFigure& card, bool taken) const {
    if (!taken) return card.statusChange(false);
    if (type == 1) return card.statusChange(true);
    // The mark carries the number of the current team, so it has to be set while that team is in
    // hand.
    card.statusChange(true, true, team);
}

void ChallengeFormation::onCardTapped(GeneralFigure& card) {
    Team& current = formation_[team - 1];
    if (current.size() >= kTeamSize) return row_->flash();
    const General& general = *card.general;
    const TeamEntry entry{
        .ownerId = 0, .type = TeamEntry::kPicked, .value = general.id, .priority = priorityOf(general)};
    const auto standsBehind = [&](const TeamEntry& other) { return other.priority > entry.priority; };
    // The first member with a higher priority gives the place, so a newcomer goes behind its
    // equals: a 20 added to 10, 20, 30 lands at place 2. The row and the three lists all insert
    // there, which removeGeneral() relies on.
    const size_t place = std::ranges::find_if(current, standsBehind) - current.begin();
    GeneralFigure& slotCard = row_->insert(place, std::make_unique<GeneralFigure>(general), card);
    utils::onClick(slotCard, [this, &slotCard] { removeGeneral(slotCard); });
    _formationGeneralFigure.insert(_formationGeneralFigure.begin() + place, &slotCard);
    current.insert(current.begin() + place, entry);
    members_[team - 1].insert(members_[team - 1].begin() + place, general);
    updatePower();
    markCard(card, true);
}

void ChallengeFormation::removeGeneral(const GeneralFigure& slotCard) {
    // Read before anything is removed; slotCard isn't used once the row has dropped it.
    const size_t place = row_->placeOf(slotCard);
    Team& current = formation_[team - 1];
    if (place >= current.size()) return;
    const std::int64_t generalId = current[place].value;
    // Finds the grid card of the same general by id, to take its mark off and to hand it to the
    // row, which gets null if there is none.
    const auto home = std::ranges::find_if(
        generalFigures_, [&](const GeneralFigure* card) { return card->general && card->general->id == generalId; });
    if (home != generalFigures_.end()) markCard(**home, false);
    row_->remove(place, home == generalFigures_.end() ? nullptr : *home);
    _formationGeneralFigure.erase(_formationGeneralFigure.begin() + place);
    current.erase(current.begin() + place);
    members_[team - 1].erase(members_[team - 1].begin() + place);
    updatePower();
}

// Counts the current team alone, so the number changes with the team.
void ChallengeFormation::updatePower() {
    std::int64_t power = 0;
    for (const General& member : members_[team - 1]) power += member.power;
    row_->showPower(power);
}

// Stake and bout count

void ChallengeFormation::setUpSteppers() {
    constexpr const char* kSteppers[] = {"Button_money_minus", "Button_money_plus", "Button_count_minus",
                                         "Button_count_plus"};
    // An attacker can't change the terms, so the steppers go and the labels show the options. For
    // a new ring the labels start from the layout's text.
    if (options_.type) {
        for (const char* stepper : kSteppers) root_.find(stepper).setVisible(false);
        labelMoney.setText(std::to_string(options_.money));
        labelCount.setText(std::to_string(options_.count));
        return;
    }
    // Both step by the least.
    using namespace rules;
    // Plus stops at the most, minus at the least. A held plus repeats at half the interval of a
    // held minus.
    bindStepper("Button_money_plus", labelMoney, kLeastStake, kMostStake, 0.05);
    bindStepper("Button_money_minus", labelMoney, -kLeastStake, kLeastStake, 0.1);
    bindStepper("Button_count_plus", labelCount, kLeastBouts, kMostBouts, 0.05);
    bindStepper("Button_count_minus", labelCount, -kLeastBouts, kLeastBouts, 0.1);
}

void ChallengeFormation::bindStepper(const std::string& button, Label& label, int step, int bound, double repeat) {
    const auto apply = [&label, step, bound] {
        const int moved = numberIn(label) + step;
        // The sign of the step picks the side of the bound: at 95, a step of 10 with the bound 100
        // gives 105 and is cut to 100.
        label.setText(std::to_string(step > 0 ? std::min(moved, bound) : std::max(moved, bound)));
    };
    utils::onLongClick(root_.find<Widget>(button), {.onHold =
                                                        [this, apply, repeat, &label] {
                                                            // One timer serves all four steppers, so a new hold
                                                            // ends whatever still repeats.
                                                            repeat_.cancel();
                                                            repeat_ = label.schedule(repeat, apply);
                                                        },
                                                    .onRelease = [this] { repeat_.cancel(); },
                                                    .onTap = apply});
}

}  // namespace morvex
