/*
 * Serves three map events, the general for sale, the treasure cave and the street bully, and
 * prepares the events of a veteran lord. Each event has one accessor that looks the event up by id
 * and type, takes its stored state and fills that state on first use, so the panel and the later
 * purchase, opening or duel work from the same roll. A duel spans two requests: the start writes a
 * fight record into the lord, and the result is accepted only against that record. Whatever
 * finishes an event also marks it ended, which hides it from later lookups by type.
 */
#include "localserver/handlers/ad_events.h"

#include "localserver/handlers/ad_event_fights.h"
#include "localserver/rules/event_fights.h"
#include "localserver/rules/event_offers.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/units.h"
#include "localserver/world/society.h"
#include "proto/ad_event.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/general_sale.h"
#include "tables/lists.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::EventType;

// A won duel reports full stars whatever the fight was like; a lost one reports 0.
constexpr int kDuelStars = 3;

// Takes the first event of the type that has not ended, in the order of the lord's list. With none
// it throws, so callers never see an id of 0.
int openEventIdOf(const Lord& lord, EventType type) {
    for (const AdEventData& event : lord.role().adevent()) {
        if (event.type() == static_cast<int>(type) && event.status() != tables::kEventEnded) return event.id();
    }
    throw Refusal("EVENT_NOT_FOUND");
}

// The general for sale

EventState& saleOf(Context& context, int eventId) {
    // The event itself is not needed here, only the lookup by id and type, which runs before any
    // state is touched.
    openEventOf(context.lord(), eventId, EventType::kGeneralForSale);
    EventState& state = stateOf(context.lord(), eventId);
    // The offer is made once and then kept. Without this test the general and his stars could
    // change between the panel and the purchase.
    if (!state.has_generalcfgid()) makeSaleOffer(context.cfg, state);
    return state;
}

void showSale(Context& context, const MakeGeneralUIRequest& request, MakeGeneralUIResponse& response) {
    const EventState& state = saleOf(context, request.eventid());
    MakeGeneralOffer& offer = *response.mutable_general();
    offer.set_cfgid(state.generalcfgid());
    offer.set_star(state.star());
    offer.set_name(context.cfg.general.at(state.generalcfgid()).name);
    response.set_lefttime(leftTimeOf(context.lord(), request.eventid(), context.now));
}

/// He follows his new lord, so the event ends with the purchase.
void buyGeneral(Context& context, const MakeGeneralRequest& request, MakeGeneralResponse&) {
    // A copy, not a reference: the calls below all change the lord who holds the state.
    const EventState state = saleOf(context, request.eventid());
    // Payment comes first. If it throws, no general is handed over and the event stays open.
    spend(context.lord(), {tables::kIngots, rules::salePrice(state.star())});
    takeGeneralOnSale(context.cfg, context.lord(), state.generalcfgid(), state.star());
    endEvent(context.lord(), request.eventid());
}

// The treasure cave

EventState& caveOf(Context& context, int eventId) {
    openEventOf(context.lord(), eventId, EventType::kTreasureCave);
    EventState& state = stateOf(context.lord(), eventId);
    // An empty list means that nobody has looked into the cave yet. Later calls must find the same
    // chests, because their places are part of the ids that the client sends back.
    if (state.chests_size() == 0) fillCave(state, context.dice);
    return state;
}

// A template because the panel and the opening answer with different message types that carry the
// same chest list and time left.
template <class Response>
void listChests(Context& context, int eventId, Response& response) {
    const EventState& state = caveOf(context, eventId);
    for (int i = 0; i < state.chests_size(); ++i) {
        const CaveChestState& chest = state.chests(i);
        CaveChest& shown = *response.add_itemlist();
        // Places count from 1 and take the last decimal digit: the third chest of event 12 gets
        // 123. `openChest` splits it again into 12 and 3, so a cave can't hold more than nine
        // chests under this scheme.
        shown.set_id(eventId * 10 + i + 1);
        shown.set_cfgid(chest.cfgid());
        shown.set_amount(chest.amount());
        shown.set_status(chest.opened() ? 1 : 0);
        shown.set_position(i + 1);
    }
    response.set_lefttime(leftTimeOf(context.lord(), eventId, context.now));
}

void showCave(Context& context, const TreasureCaveUIRequest& request, TreasureCaveUIResponse& response) {
    listChests(context, request.eventid(), response);
}

/// A chest's id is its event's id and its place. Each one opened raises the price of the next, and the last one
/// opened ends the event.
void openChest(Context& context, const TreasureCaveOpenRequest& request, TreasureCaveOpenResponse& response) {
    const int eventId = request.itemid() / 10;
    const int place = request.itemid() % 10;
    // A place of 0, as in id 120, belongs to no chest. The check must precede `mutable_chests`,
    // which doesn't tolerate an index out of range.
    require(place >= 1 && place <= kCaveChests, "EVENT_CAVE_ITEM_NOT_FOUND");
    EventState& state = caveOf(context, eventId);
    CaveChestState& chest = *state.mutable_chests(place - 1);
    require(!chest.opened(), "EVENT_CAVE_ITEM_NOT_FOUND");
    AdEventData& event = openEventOf(context.lord(), eventId, EventType::kTreasureCave);
    // The event's status doubles as the price step. After two openings it is 3, so the third chest
    // costs `chestPrice(3)`.
    spend(context.lord(), {tables::kIngots, chestPrice(event.status())});
    grant(context.cfg, context.lord(), {chest.cfgid(), chest.amount()});
    chest.set_opened(true);
    // Counted after the chest is marked, so the one just opened is included.
    const int opened = static_cast<int>(std::ranges::count(state.chests(), true, &CaveChestState::opened));
    // The answer is built before the status changes, because `listChests` looks the event up
    // through `openEventOf` again and the last chest ends the event on the next line.
    listChests(context, eventId, response);
    event.set_status(opened >= kCaveChests ? tables::kEventEnded : opened + 1);
}

// The street bully

EventState& bullyOf(Context& context, int eventId) {
    openEventOf(context.lord(), eventId, EventType::kBully);
    EventState& state = stateOf(context.lord(), eventId);
    // The bully is made for the lord's level at the first look and does not change when the lord
    // levels up afterwards.
    if (!state.has_armyid()) makeBully(context.cfg, state, context.role().level(), context.dice);
    return state;
}

// Shows the stored reward amount, the same figure that `endDuel` pays.
void showBully(Context& context, const BullyUIRequest& request, BullyUIResponse& response) {
    const EventState& state = bullyOf(context, request.eventid());
    EventReward& reward = *response.add_itemlist();
    reward.set_cfgid(tables::kIngots);
    reward.set_amount(state.rewardamount());
    response.set_armyid(state.armyid());
    response.set_lefttime(leftTimeOf(context.lord(), request.eventid(), context.now));
}

/// The start names no event: the lord has one bully at a time.
void startDuel(Context& context, const BullyBattleRequest& request, BullyBattleResponse& response) {
    const int eventId = openEventIdOf(context.lord(), EventType::kBully);
    const EventState& state = bullyOf(context, eventId);
    // The army must be the one on the panel, so a request made for another bully is refused.
    require(request.armyid() == state.armyid(), "REQUEST_PARAM_INVALID");
    BattleData& battle = *response.mutable_battledata();
    *battle.mutable_attacker() = lineUpOf(context.cfg, context.lord(), {tables::clampedInt(request.generalid())});
    // The duel is one against one; a general who yields no unit in the line-up is refused here.
    require(battle.attacker_size() == 1, "REQUEST_PARAM_INVALID");
    *battle.mutable_defender() = armyOf(context.cfg, state.armyid());
    battle.set_id(eventId);
    EventFight& fight = *context.lord().mutable_recruit()->mutable_fight();
    // The record is written only after both checks, so a refused start leaves an earlier one
    // alone. Clearing it first matters because `add_unitids` appends, and the general of an
    // earlier duel would remain in the list.
    fight.Clear();
    fight.set_eventid(eventId);
    fight.set_armyid(state.armyid());
    fight.add_unitids(request.generalid());
}

/// The bully of the duel under way. A duel started in time is fought out and counts, even when the event's time
/// has run out meanwhile.
const EventState& duelledBullyOf(Context& context, int eventId) {
    foughtEventOf(context.lord(), eventId, EventType::kBully);
    return stateOf(context.lord(), eventId);
}

/// A beaten bully pays and leaves; a lost duel may be fought again while the event lasts.
void endDuel(Context& context, const BullyBattleResultRequest& request, BullyBattleResultResponse& response) {
    const EventFight& fight = context.lord().recruit().fight();
    // An absent record reads as event 0, so a message that names event 0 would match it without
    // the second test.
    require(fight.eventid() == request.eventid() && fight.eventid() != 0, "REQUEST_PARAM_INVALID");
    const EventState state = duelledBullyOf(context, request.eventid());
    response.set_isended(true);
    response.set_result(request.result());
    response.set_star(request.result() ? kDuelStars : 0);
    if (request.result()) {
        grant(context.cfg, context.lord(), {tables::kIngots, state.rewardamount()});
        ItemData& item = *response.add_itemlist();
        item.set_cfgid(tables::kIngots);
        item.set_amount(state.rewardamount());
        endEvent(context.lord(), request.eventid());
    }
    // Cleared after a win and after a loss alike. A repeated result message then finds event 0 and
    // is refused, so the reward is paid once per started duel.
    context.lord().mutable_recruit()->clear_fight();
}

// The ready-made lord

/// An invitation that leads to no boss is dropped.
void dropDeadInvitations(const World& world, Lord& lord) {
    auto& mails = *lord.mutable_role()->mutable_maildata();
    const auto leadsNowhere = [&](const MailData& mail) {
        if (mail.type() != kInvitationMail) return false;
        // The mail's reward text holds two lists of one number each: the event id, then the role
        // id of the boss's owner. Text of another shape, or an owner who can't be found, counts as
        // leading nowhere.
        const auto ids = tables::parseLists(mail.reward());
        const bool named = ids && ids->size() == 2 && (*ids)[0].size() == 1 && (*ids)[1].size() == 1;
        const Lord* owner = named ? findRole(world, (*ids)[1][0]) : nullptr;
        if (!owner) return true;
        const int eventId = (*ids)[0][0];
        return std::ranges::none_of(owner->role().adevent(), [&](const AdEventData& event) {
            return event.id() == eventId && event.type() == static_cast<int>(EventType::kBossAttack) &&
                   event.status() != tables::kEventEnded;
        });
    };
    mails.erase(std::remove_if(mails.begin(), mails.end(), leadsNowhere), mails.end());
}

// Needs three server lords of level 30 or more: the first finds the boss, and all three strike it.
// With fewer, no boss is opened and no invitation is sent.
void inviteToAServerBoss(const tables::Config& cfg, World& world, Lord& lord, Millis now, Dice& dice) {
    std::vector<int> strong;
    for (const Lord* other : serverLords(world)) {
        if (other->role().level() >= 30) strong.push_back(other->role().roleid());
    }
    if (strong.size() < 3) return;
    Lord& finder = roleOf(world, strong[0]);
    const int eventId = openEvent(finder, EventType::kBossAttack, 1, now).id();
    BossState& boss = bossOf(cfg, world, finder, finder.role().roleid(), eventId, now);
    // Read once before the strikes, so that the three shares refer to the same figure: of 100000
    // hit points they are 18000, 11000 and 7000.
    const double hp = boss.hp();
    strike(world, boss, finder, hp * 0.18);
    strike(world, boss, roleOf(world, strong[1]), hp * 0.11);
    strike(world, boss, roleOf(world, strong[2]), hp * 0.07);
    shareBoss(world, boss, finder, now, dice);
    sendInvitation(lord, now, eventId, finder.role().roleid(), finder.role().name());
}

}  // namespace

void prepareEventsForVeteran(const tables::Config& cfg, World& world, Lord& lord, Millis now) {
    for (const EventType type : {EventType::kBully, EventType::kGeneralForSale, EventType::kBossAttack,
                                 EventType::kGuard, EventType::kTreasureCave}) {
        openEvent(lord, type, 1, now);
    }
    dropDeadInvitations(world, lord);
    // Seeded with the role id, so the same lord gets the same sequence of rolls each time.
    Dice dice(static_cast<std::uint32_t>(lord.role().roleid()));
    inviteToAServerBoss(cfg, world, lord, now, dice);
}

// Writes only into the outgoing `role` message; the lord's own stored events stay as they are.
// Ended sales keep the figure they have.
void showSaleFigures(const tables::Config& cfg, const Lord& lord, protocol::RoleData& role) {
    for (AdEventData& event : *role.mutable_adevent()) {
        if (event.type() == static_cast<int>(EventType::kGeneralForSale) && event.status() != tables::kEventEnded)
            event.set_figure(cfg.general.at(saleGeneralOf(cfg, lord, event.id())).icon);
    }
}

void addAdEventHandlers(Router& router) {
    router.on<MakeGeneralUIRequest>(showSale);
    router.on<MakeGeneralRequest>(buyGeneral);
    router.on<TreasureCaveUIRequest>(showCave);
    router.on<TreasureCaveOpenRequest>(openChest);
    router.on<BullyUIRequest>(showBully);
    router.on<BullyBattleRequest>(startDuel);
    router.on<BullyBattleResultRequest>(endDuel);
    addEventFightHandlers(router);
}

}  // namespace localserver
