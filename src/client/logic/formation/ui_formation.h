// The team picker of every battle and every defence: own generals, one hired guild helper, siege machines.
#pragma once

#include "client/logic/formation/team_row.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "client/widgets/tab_pairs.h"
#include "engine/ui/scroll_view.h"

namespace protocol {
class GangInitAllGuardResponse;
class GangRecallCityResponse;
}  // namespace protocol

namespace tables {
struct CityRow;
}

namespace morvex {

class UIFormation;

struct FormationOptions {
    std::string startBtnText;
    /// The preset. Members whom the lord no longer owns are dropped.
    Team formation;
    /// Sends the opener's request; the opener closes the picker when that succeeds.
    std::function<void(UIFormation&)> onStart;
    /// Whom `onStart` belongs to: it is not called once he is gone.
    engine::Weak<engine::Node> scope;
    /// Whether the tabs of the helpers and of the siege machines can be opened.
    bool helper = true;
    bool instrument = true;
    /// Above 0, own generals join only while the team is smaller.
    size_t limitMemberNum = 0;
    /// The city at stake. Generals who garrison one of its class must be recalled first.
    const tables::CityRow* cfgCity = nullptr;
    /// A boss event, which each general may fight once, and the lord who found it.
    std::int64_t eventId = 0;
    std::int64_t ownerId = 0;
    bool isFromGangBuilding = false;
    std::vector<std::int64_t> deadList;
};

/// `show<UIFormation>(FormationOptions{...})`
class UIFormation : public Screen {
public:
    explicit UIFormation(FormationOptions options);

    const Team& getFormation() const { return formation_; }
    /// In slot order, one for each entry.
    const std::vector<General>& getSelectGenerals() const { return members_; }
    /// The first thing that most openers ask: false, with an alert, for an empty team.
    bool requireMembers() const;

    void close() override;

private:
    enum class Tab { Generals, Helpers, Machines };

    void bindTabs();
    void selectTab(Tab tab);
    Tab tab() const { return tabs_.current().value_or(Tab::Generals); }
    void loadFormationGenerals();
    void loadAllGenerals();
    void loadAllMaterials();
    void loadAllHelpers(std::vector<General> helpers, std::vector<std::int64_t> deadList);
    void fillGrid(const std::vector<General>& members, void (UIFormation::*onTap)(GeneralFigure&));

    /// The look of the shown tab's cards follows from the team alone, and is worked out anew after every edit.
    void updateCards();
    void updateGeneralCard(GeneralFigure& card, size_t position) const;
    void updateHelperCard(GeneralFigure& card) const;
    void updateMachineCard(GeneralFigure& card) const;
    void updatePower() const;

    void onGeneralTapped(GeneralFigure& card);
    void onHelperTapped(GeneralFigure& card);
    void onMachineTapped(GeneralFigure& card);
    void offerRecall(GeneralFigure& card, const tables::CityRow& city);
    void hire(GeneralFigure& card);

    void addToFomation(const GeneralFigure& card, General member);
    void removeFromFomation(const GeneralFigure& teamCard);
    void bindTeamCard(GeneralFigure& teamCard);

    bool isFull() const { return formation_.size() >= kTeamSize; }
    bool holds(const General& member) const;
    bool holdsKindOf(const General& member) const;
    std::vector<const General*> freeMachinesLike(const General& machine) const;
    /// The city of the class at stake that the general garrisons, if any.
    const tables::CityRow* garrisonOf(const General& general) const;

    void onNetCallback(const Reply<protocol::GangInitAllGuardResponse>& reply);
    void onCityCallback(const Reply<protocol::GangRecallCityResponse>& reply);

    FormationOptions options_;
    engine::Widget& root_;
    engine::ScrollView& grid_;
    TeamRow row_;
    Team formation_;
    std::vector<General> members_;
    TabPairs<Tab> tabs_;
    std::vector<GeneralFigure*> cards_;
    std::vector<std::int64_t> unavailableHelpers_;
};

/// Fills `generalId1` to `generalId5` of a request, with 0 for an empty slot.
template <class Request>
void setGeneralIds(Request& request, const std::vector<General>& members) {
    const auto idAt = [&](size_t slot) { return slot < members.size() ? members[slot].id : 0; };
    request.set_generalid1(idAt(0));
    request.set_generalid2(idAt(1));
    request.set_generalid3(idAt(2));
    request.set_generalid4(idAt(3));
    request.set_generalid5(idAt(4));
}

}  // namespace morvex
