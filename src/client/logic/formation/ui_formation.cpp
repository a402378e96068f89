/*
 * Lets the player put a team together from a grid of generals, hired helpers or machines. A tab
 * fills the grid, a tap on a card runs the checks of its tab, and addToFomation or
 * removeFromFomation then changes the team. The team is kept three times over, as entries, as
 * members and as cards in the row, and the same index must mean the same member in all three.
 * After each change the whole grid is marked anew and the power is summed again.
 */
#include "client/logic/formation/ui_formation.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/gang_guard.pb.h"

namespace morvex {

using namespace engine;
using tables::UnitType;

namespace {

/// In the order of `Tab`.
constexpr struct {
    const char* selected;
    // Takes the tap that opens the tab, and is dimmed when the options do not offer it.
    const char* unselected;
} kTabButtons[] = {{"Button_all_selected", "Button_all_unselected"},
                   {"Button_helper_selected", "Button_helper_unselected"},
                   {"Button_qx_selected", "Button_qx_unselected"}};

// Six cards of 120 with five gaps of 15 take 795, which fits the grid width of 800.
constexpr size_t kColumns = 6;
constexpr double kCardSide = 120;
constexpr double kGap = 15;
/// Leaves room for the price line.
constexpr double kHelperRowGap = 35;
constexpr char kNoMachines[] = "主公尚无器械，可到军械库打造";
constexpr Size kLeastGrid{800, 440};
// Lets updateCards find the caption of the last pass and drop it, as captions would otherwise pile
// up on a card.
constexpr int kCaptionTag = 20;

bool contains(const std::vector<std::int64_t>& ids, std::int64_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Machines are looked up in a table of their own. A member without a row gets 0 and so stands
// ahead of those with a positive value.
int priorityOf(const General& member) {
    const tables::UnitRow* row = cfg().general.find(member.cfgGeneralId);
    if (member.type == UnitType::kMachine) row = cfg().material.find(member.cfgGeneralId);
    return row ? row->sort : 0;
}

void sortByPower(std::vector<General>& members) {
    std::ranges::stable_sort(members, std::greater(), &General::power);
}

// Without a running event the id is not positive, and no one counts as fallen against a boss.
bool hasFoughtBoss(const General& general, std::int64_t ownerId, std::int64_t eventId) {
    return eventId > 0 && game().role->hasFallenAgainstBoss(ownerId, eventId, general.id);
}

void addCaption(Node& card, const std::string& text, int size, Vec2 position, Vec2 anchor) {
    auto caption = getCardCaption(text, size, color::red);
    caption->place(position, anchor);
    card.addChild(std::move(caption), 11, kCaptionTag);
}

}  // namespace

UIFormation::UIFormation(FormationOptions options)
    : Screen("UIFormation", ORDER_PRE_LAYER),
      options_(std::move(options)),
      root_(addPanel("GUI/formation.ExportJson")),
      grid_(root_.find<ScrollView>("ScrollView_generals")),
      row_(root_) {
    // The team must be loaded before bindTabs fills the first grid, because the cards are marked
    // by who is already a member.
    loadFormationGenerals();
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    auto& start = root_.find<Button>("Button_start");
    start.setTitle(options_.startBtnText);
    // Remembers whether a scope was given at all. One that was given and has since ended makes the
    // button do nothing, while a picker without a scope can start at any time.
    utils::onClick(start, [this, hasScope = bool(options_.scope)] {
        if (options_.scope || !hasScope) options_.onStart(*this);
    });
    bindTabs();
    dispatcher().on(this, &UIFormation::onNetCallback);
    dispatcher().on(this, &UIFormation::onCityCallback);
    anchors().Btn_Formation_Start = start;
    anchors().Formation_Layer = *this;
    game().finishGuideStep(GuideFinish::FormationOpened);
}

bool UIFormation::requireMembers() const {
    if (formation_.empty()) alert("请选择武将上阵");
    return !formation_.empty();
}

void UIFormation::close() {
    // A picker that has already left the screen ignores a second close, so the panel behind is
    // reloaded once.
    if (!parent()) return;
    Screen::close();
    screens::reloadGeneralWYMJPanel();
}

// The tabs

void UIFormation::bindTabs() {
    for (const auto& [tab, isOpen] :
         {std::pair{Tab::Generals, true}, {Tab::Helpers, options_.helper}, {Tab::Machines, options_.instrument}}) {
        const auto& buttons = kTabButtons[static_cast<int>(tab)];
        auto& button = root_.find<Widget>(buttons.unselected);
        // The lambda keeps its own copy of the tab, since the list that the loop reads is gone by
        // the time of a tap.
        tabs_.add(tab, root_.find<Widget>(buttons.selected), button, [this, tab = tab] { selectTab(tab); });
        button.setTouchEnabled(isOpen);
        button.setBright(isOpen);
    }
    selectTab(Tab::Generals);
}

// The new tab is set first, because filling and marking the grid depend on it. The list of cards
// is emptied along with the grid, as it holds plain pointers to the grid's children. The helpers'
// grid stays empty until their reply arrives.
void UIFormation::selectTab(Tab tab) {
    tabs_.show(tab);
    grid_.removeAllChildren();
    cards_.clear();
    switch (tab) {
        case Tab::Generals: return loadAllGenerals();
        case Tab::Helpers: return game().send(protocol::GangInitAllGuardRequest());
        case Tab::Machines: return loadAllMaterials();
    }
}

void UIFormation::loadAllGenerals() {
    std::vector<General> generals;
    for (const General* general : game().role->getAllGenerals()) generals.push_back(*general);
    sortByPower(generals);
    fillGrid(generals, &UIFormation::onGeneralTapped);
}

void UIFormation::loadAllHelpers(std::vector<General> helpers, std::vector<std::int64_t> deadList) {
    unavailableHelpers_ = std::move(deadList);
    // A helper of the lord's own level stays; only higher ones are left out.
    std::erase_if(helpers, [](const General& helper) { return helper.level > game().role->level; });
    sortByPower(helpers);
    fillGrid(helpers, &UIFormation::onHelperTapped);
}

void UIFormation::loadAllMaterials() {
    std::vector<General> kinds;
    for (const General* machine : game().role->getAllMaterials()) {
        // One card stands for all machines of a kind, so the first of each kind is enough here.
        // How many are free is worked out when the card is marked.
        if (std::ranges::count(kinds, machine->cfgGeneralId, &General::cfgGeneralId) == 0) kinds.push_back(*machine);
    }
    std::ranges::stable_sort(kinds, {}, priorityOf);
    fillGrid(kinds, &UIFormation::onMachineTapped);
    if (kinds.empty()) {
        utils::addAt(grid_, utils::getText(kNoMachines, 24), {kLeastGrid.width / 2, kLeastGrid.height / 2},
                     anchor::kCenter);
    }
}

void UIFormation::fillGrid(const std::vector<General>& members, void (UIFormation::*onTap)(GeneralFigure&)) {
    const bool isHire = tab() == Tab::Helpers;
    const double rowPitch = kCardSide + (isHire ? kHelperRowGap : kGap);
    // Rounds up, so 7 members take 2 rows. Four rows of generals are 4 * 135 - 15 = 525 high,
    // while three would need 390 and get the least height of 440.
    const size_t rows = (members.size() + kColumns - 1) / kColumns;
    // The last row of helpers needs its gap too, for the prices.
    const double height = std::max(rows * rowPitch - (isHire ? 0 : kGap), kLeastGrid.height);
    // Cleared here as well as in selectTab, because a second reply with helpers can arrive while
    // the first is on show.
    grid_.removeAllChildren();
    cards_.clear();
    grid_.setInnerSize({kLeastGrid.width, height});
    grid_.setBounceEnabled(height > grid_.contentSize().height);
    grid_.scrollToPercentVertical(0);
    GeneralFigure::prefetch(members);
    for (size_t i = 0; i < members.size(); ++i) {
        // Heights count from the bottom, so rows are taken off the top. In a grid 525 high, card 7
        // is in column 1 of row 1 and gets x = 135 + 60 = 195 and y = 525 - 135 - 60 = 330.
        const Vec2 centre{i % kColumns * (kCardSide + kGap) + kCardSide / 2,
                          height - i / kColumns * rowPitch - kCardSide / 2};
        GeneralFigure& card = utils::addAt(grid_, std::make_unique<GeneralFigure>(members[i], isHire), centre);
        utils::onClick(card, [this, onTap, &card] { (this->*onTap)(card); });
        cards_.push_back(&card);
    }
    updateCards();
}

// The state of the cards

bool UIFormation::holds(const General& member) const {
    // Compares the member's own id, whereas holdsKindOf also finds another member of the same
    // kind.
    return std::ranges::count(members_, member.id, &General::id) > 0;
}

bool UIFormation::holdsKindOf(const General& member) const {
    return std::ranges::count(members_, member.cfgGeneralId, &General::cfgGeneralId) > 0;
}

// A machine is free when it is neither in the team nor on the dead list.
std::vector<const General*> UIFormation::freeMachinesLike(const General& machine) const {
    std::vector<const General*> machines = game().role->getMaterialByCfgId(machine.cfgGeneralId);
    std::erase_if(machines, [this](const General* one) { return holds(*one) || contains(options_.deadList, one->id); });
    return machines;
}

// Gives the city that the general defends, or null. The options must name a city, whose class
// decides which pair of lists is searched. Defenders and cities belong together by index, and a
// general who is not found gets an index past the end. With defenders 11 and 12 but a single city,
// general 12 has index 1 and gives null as well.
const tables::CityRow* UIFormation::garrisonOf(const General& general) const {
    if (!options_.cfgCity || options_.cfgCity->id <= 0) return nullptr;
    const Role& role = *game().role;
    const bool isCounty = options_.cfgCity->cityClass == 1;
    const std::vector<std::int64_t>& defenders = isCounty ? role.gangPersonalDefenders : role.gangPublicDefenders;
    const std::vector<int>& cities = isCounty ? role.gangPersonalDefenderCity : role.gangPublicDefenderCity;
    const size_t place = std::ranges::find(defenders, general.id) - defenders.begin();
    return place < std::min(defenders.size(), cities.size()) ? findRow(cfg().city, cities[place]) : nullptr;
}

void UIFormation::updateCards() {
    for (size_t position = 0; position < cards_.size(); ++position) {
        GeneralFigure& card = *cards_[position];
        card.removeChildByTag(kCaptionTag);
        switch (tab()) {
            case Tab::Generals: updateGeneralCard(card, position); break;
            case Tab::Helpers: updateHelperCard(card); break;
            case Tab::Machines: updateMachineCard(card); break;
        }
    }
}

void UIFormation::updateGeneralCard(GeneralFigure& card, size_t position) const {
    const General& general = *card.general;
    const bool isTaken = holdsKindOf(general);
    const bool isGarrisoned = garrisonOf(general);
    const bool isDead = contains(options_.deadList, general.id);
    // The dead list counts even for a member of the team, but a fall against the boss counts only
    // for a general who is neither taken nor in a garrison.
    const bool isFallen =
        isDead || (!isTaken && !isGarrisoned && hasFoughtBoss(general, options_.ownerId, options_.eventId));

    // The second value is false when this very general is in the team, and true when another of
    // the same kind takes the place.
    card.statusChange(isTaken || isGarrisoned, !holds(general));
    // A general in a garrison stays enabled although marked, since a tap on the card is what
    // offers the recall.
    card.enable(!isTaken && !isFallen);
    if (isDead && !isTaken) {
        for (Node* part : card.children()) part->setColor(color::gray);
    }
    if (isFallen) addCaption(card, "已阵亡", 26, {kCardSide / 2, 62}, anchor::kCenter);

    const std::array guided = {&anchors().Formation_General_Btn1, &anchors().Formation_General_Btn2,
                               &anchors().Formation_General_Btn3};
    // The guide may point only at cards that can be picked at once. A blocked card among the first
    // three leaves its anchor as it was.
    if (position < guided.size() && !isTaken && !isGarrisoned && !isFallen) *guided[position] = card;
}

void UIFormation::updateHelperCard(GeneralFigure& card) const {
    const General& helper = *card.general;
    // Goes by the list that came with the helpers, not by the dead list of the options.
    card.statusChange(holdsKindOf(helper) || contains(unavailableHelpers_, helper.id), !holds(helper));
}

void UIFormation::updateMachineCard(GeneralFigure& card) const {
    // With three owned, one in the team and one on the dead list, the caption reads 1/3.
    const size_t count = freeMachinesLike(*card.general).size();
    const size_t owned = game().role->getMaterialByCfgId(card.general->cfgGeneralId).size();
    card.statusChange(count == 0);
    // Those still free of those owned, so that a kind whose every machine has joined the team reads as such.
    addCaption(card, fmt::format("{}/{}", count, owned), 20, {kCardSide - 8, 8}, anchor::kBottomRight);
}

void UIFormation::updatePower() const {
    std::int64_t power = 0;
    for (const General& member : members_) power += member.power;
    row_.showPower(power);
}

// Picking

void UIFormation::onGeneralTapped(GeneralFigure& card) {
    // With a full team the recall is not offered, and the tap goes on to the checks below. A limit
    // of 0 or less means that none is set here.
    if (const tables::CityRow* city = garrisonOf(*card.general); city && !isFull()) return offerRecall(card, *city);
    if (options_.limitMemberNum > 0 && formation_.size() >= options_.limitMemberNum)
        return tips(fmt::format("只允许上阵{}个", options_.limitMemberNum));
    addToFomation(card, *card.general);
}

void UIFormation::offerRecall(GeneralFigure& card, const tables::CityRow& city) {
    protocol::GangRecallCityRequest request;
    request.set_isfromgangbuilding(options_.isFromGangBuilding);
    request.set_generalid(card.general->id);
    request.set_citytype(city.cityClass > 1 ? 2 : 1);
    // The general joins as soon as the player agrees, without waiting for the reply. The request
    // is copied into the lambda, and the card is passed to confirm as the scope because the lambda
    // refers to it.
    const auto recall = [this, &card, request] {
        addToFomation(card, *card.general);
        game().send(request);
    };
    confirm("该武将正在驻守" + city.cityName + ",是否召回该武将？", recall, &card);
}

void UIFormation::onHelperTapped(GeneralFigure& card) {
    const auto onOk = [this, &card] { hire(card); };
    confirm(fmt::format("是否花费{}银两来雇佣此帮派帮手？", hirePriceOf(*card.general)), onOk, &card);
}

// Checked once the player has agreed, as the team may have changed since the tap. Copper equal to
// the price is enough, and none is taken off here.
void UIFormation::hire(GeneralFigure& card) {
    if (isFull()) return tips("队伍已满");
    if (std::ranges::count(members_, UnitType::kHelper, &General::type) > 0) return tips("只能雇佣一个帮手");
    if (game().role->copper < hirePriceOf(*card.general)) return tips("银两不足");
    addToFomation(card, *card.general);
}

void UIFormation::onMachineTapped(GeneralFigure& card) {
    // The machine on the card may already be in the team, so the first free one of its kind joins
    // in its place. With none free the tap does nothing.
    const std::vector<const General*> machines = freeMachinesLike(*card.general);
    if (!machines.empty()) addToFomation(card, *machines.front());
}

// The team

void UIFormation::loadFormationGenerals() {
    for (const TeamEntry& entry : options_.formation) {
        const General* member = game().role->findGeneralById(entry.value);
        // Skips members whom the role no longer has, repeated ones and those beyond a full team,
        // so fewer may stand here than were passed in.
        if (!member || holds(*member) || isFull()) continue;
        const bool isStored = entry.type == TeamEntry::kStoredGeneral || entry.type == TeamEntry::kStoredMachine;
        // A stored entry is drawn from its own data and any other from the general as he is now.
        // The power comes from the current general in both cases.
        bindTeamCard(row_.append(isStored ? std::make_unique<GeneralFigure>(cardConfigOf(entry))
                                          : std::make_unique<GeneralFigure>(*member)));
        formation_.push_back(entry);
        members_.push_back(*member);
    }
    updatePower();
}

void UIFormation::bindTeamCard(GeneralFigure& teamCard) {
    // The place is looked up at the time of the tap, because it shifts as others join or leave.
    utils::onClick(teamCard, [this, &teamCard] { removeFromFomation(teamCard); });
}

void UIFormation::addToFomation(const GeneralFigure& card, General member) {
    if (isFull()) return row_.flash();
    // Passes the size that the team is about to have, as the member is not in it yet.
    game().finishGuideStep(GuideFinish::TeamMemberAdded, static_cast<int>(formation_.size()) + 1);
    const TeamEntry entry{.value = member.id, .priority = priorityOf(member), .cfgId = member.cfgGeneralId};
    const auto standsBehind = [&](const TeamEntry& other) { return other.priority > entry.priority; };
    // The new member goes before the first one of higher priority and so behind its equals: 20
    // joins 10, 20, 30 at index 2.
    const size_t place = std::ranges::find_if(formation_, standsBehind) - formation_.begin();

    bindTeamCard(row_.insert(place, std::make_unique<GeneralFigure>(member), card));
    formation_.insert(formation_.begin() + place, entry);
    // The member is moved from last, since the entry and the new card are made from it above.
    members_.insert(members_.begin() + place, std::move(member));
    updateCards();
    updatePower();
}

void UIFormation::removeFromFomation(const GeneralFigure& teamCard) {
    const size_t place = row_.placeOf(teamCard);
    // A card that is fading out is no longer in the row, so a further tap on it ends here.
    if (place >= members_.size()) return;
    const General& member = members_[place];
    // Looks for the card to fly back to. Machines share one card per kind and are matched by kind,
    // others by their own id. When another tab is open there may be no such card, and the leaving
    // one rises instead.
    const auto home = std::ranges::find_if(cards_, [&](const GeneralFigure* card) {
        return member.type == UnitType::kMachine ? card->general->cfgGeneralId == member.cfgGeneralId
                                                 : card->general->id == member.id;
    });
    row_.remove(place, home == cards_.end() ? nullptr : *home);
    // Erased only now, because the search above still reads the member in place.
    formation_.erase(formation_.begin() + place);
    members_.erase(members_.begin() + place);
    updateCards();
    updatePower();
}

// Replies

void UIFormation::onNetCallback(const Reply<protocol::GangInitAllGuardResponse>& reply) {
    // A reply that comes after the player has changed tabs is dropped, or the helpers would
    // replace the grid now on show.
    if (!succeeded(reply) || tab() != Tab::Helpers) return;
    loadAllHelpers(std::vector<General>(reply->generaldata().begin(), reply->generaldata().end()),
                   {reply->deadlist().begin(), reply->deadlist().end()});
}

void UIFormation::onCityCallback(const Reply<protocol::GangRecallCityResponse>& reply) {
    if (!succeeded(reply)) return;
    // The role must be taken over before the cards are marked, since garrisons are read from it.
    game().takeRole(reply->roledata());
    updateCards();
}

}  // namespace morvex
