// The boss attack and the guard event: the two random events that a whole team fights.
#include "localserver/handlers/ad_event_fights.h"

#include "localserver/rules/event_fights.h"
#include "localserver/rules/events.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/teams.h"
#include "localserver/world/society.h"
#include "proto/ad_event.pb.h"
#include "proto/battle_result.pb.h"
#include "proto/gang.pb.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::EventType;

constexpr int kTopStars = 3;

/// Each of the team who was sent out and is not reported standing at the end has fallen.
std::vector<int> fallenOf(const EventFight& fight, const BattleData& report) {
    std::vector<int> fallen;
    for (const int unitId : fight.unitids()) {
        const auto reported = std::ranges::find(report.attacker(), unitId, &BattleMemberData::id);
        if (reported == report.attacker().end() || !(reported->attributedata().curhp() > 0)) fallen.push_back(unitId);
    }
    return fallen;
}

int starsOf(bool won, std::size_t fallen) {
    return won ? std::max(1, kTopStars - static_cast<int>(fallen)) : 0;
}

void addPay(const std::vector<tables::Award>& pay, google::protobuf::RepeatedPtrField<ItemData>& items) {
    for (const tables::Award& award : pay) {
        ItemData& item = *items.Add();
        item.set_cfgid(award.id);
        item.set_amount(award.amount);
    }
}

void startFight(Context& context, const LineUp& team, const LineUp& foes, BattleData& battle, int battleId) {
    *battle.mutable_attacker() = team;
    *battle.mutable_defender() = foes;
    battle.set_id(battleId);
    EventFight& fight = *context.lord().mutable_recruit()->mutable_fight();
    *fight.mutable_team() = team;
    *fight.mutable_foes() = foes;
    for (const BattleMemberData& member : team) fight.add_unitids(member.id());
}

// The boss attack

/// The boss, brought up to now: gone ones dropped and the called lords who have arrived done with their fights.
BossState& bossFor(Context& context, int ownerId, int eventId) {
    World& world = context.world();
    dropGoneBosses(world, context.now);
    BossState& boss = bossOf(context.cfg, world, context.lord(), ownerId, eventId, context.now);
    settleCalls(context.cfg, world, boss, context.now, context.dice);
    return boss;
}

/// The boss of the lord's fight under way, which is fought out and counts even when the boss's time has run out
/// since it began. The called lords who arrived in its time are done with their fights first.
BossState& foughtBossOf(Context& context) {
    World& world = context.world();
    dropGoneBosses(world, context.now);
    const Lord& lord = context.lord();
    auto& bosses = *world.mutable_recruit()->mutable_bosses();
    const auto boss = std::ranges::find_if(bosses, [&](const BossState& boss) { return isFought(lord, boss); });
    require(boss != bosses.end(), "EVENT_HAS_CLOSE");
    settleCalls(context.cfg, world, *boss, std::min(context.now, boss->closesat()), context.dice);
    return *boss;
}

void showBoss(Context& context, const BossAttackUIRequest& request, BossAttackUIResponse& response) {
    const BossState& boss = bossFor(context, request.ownerid(), request.eventid());
    for (const int reward : kBossRewards) response.add_itemlist()->set_cfgid(reward);
    for (const BossFighter* fighter : rankingOf(boss)) {
        BossDamage& row = *response.add_damagedata();
        row.set_name(fighter->name());
        row.set_damage(fighter->damage());
    }
    response.set_lefttime(boss.closesat() - context.now);
}

/// Only the finder shares his boss, and only while it stands.
void share(Context& context, const BossAttackShareRequest& request, BossAttackShareResponse&) {
    BossState& boss = bossFor(context, request.ownerid(), request.eventid());
    require(context.role().roleid() == boss.ownerid(), "EVENT_BOSS_NOT_OWNER");
    require(boss.killerid() == 0, "EVENT_BOSS_HAS_DEAD");
    shareBoss(context.world(), boss, context.lord(), context.now, context.dice);
}

/// The leader comes with the hit points that the earlier fights left him; a unit that fell against him stays out.
void startBossFight(Context& context, const BossBattleRequest& request, BossBattleResponse& response) {
    BossState& boss = bossFor(context, request.ownerid(), request.eventid());
    require(boss.killerid() == 0, "EVENT_BOSS_HAS_DEAD");
    Lord& lord = context.lord();
    const auto record = std::ranges::find(boss.fighters(), lord.role().roleid(), &BossFighter::roleid);
    const std::vector<int> unitIds = teamOf(request);
    for (const int unitId : unitIds) {
        const bool fell = record != boss.fighters().end() && std::ranges::count(record->fallen(), unitId) > 0;
        require(unitId == 0 || !fell, "REQUEST_PARAM_INVALID");
    }
    const LineUp team = hireLineUp(context.cfg, context.world(), lord, unitIds);
    LineUp foes = armyOf(context.cfg, boss.armyid());
    foes.rbegin()->mutable_attributedata()->set_curhp(boss.hp());
    lord.mutable_recruit()->clear_fight();
    startFight(context, team, foes, *response.mutable_battledata(), boss.eventid());
    EventFight& fight = *lord.mutable_recruit()->mutable_fight();
    fight.set_eventid(boss.eventid());
    fight.set_ownerid(boss.ownerid());
    fight.set_armyid(boss.armyid());
}

/// What the fight did to the leader counts, whether it was won or lost, and so does who fell.
void endBossFight(Context& context, const BossBattleResultRequest& request, BossBattleResultResponse& response) {
    const EventFight fight = context.lord().recruit().fight();
    require(fight.eventid() != 0 && fight.eventid() == request.eventid() && fight.ownerid() == request.ownerid(),
            "REQUEST_PARAM_INVALID");
    BossState& boss = foughtBossOf(context);
    const BattleMemberData& leader = *fight.foes().rbegin();
    const double before = leader.attributedata().curhp();
    double after = before;
    if (request.result()) {
        after = 0;
    } else {
        const auto& reported = request.battledata().defender();
        const auto report = std::ranges::find(reported, leader.id(), &BattleMemberData::id);
        if (report != reported.end()) after = std::clamp(report->attributedata().curhp(), 0.0, before);
    }
    Lord& lord = context.lord();
    const bool standing = boss.killerid() == 0;
    const int damage = standing ? strike(context.world(), boss, lord, before - after) : 0;
    const bool felled = standing && boss.killerid() == lord.role().roleid();
    const std::vector<int> fallen = fallenOf(fight, request.battledata());
    BossFighter& record = fighterOf(boss, lord);
    for (const int unitId : fallen) {
        if (std::ranges::count(record.fallen(), unitId) > 0 || !findUnit(lord, unitId)) continue;
        record.add_fallen(unitId);
        EventBossUsedGeneral& mark = *context.role().add_eventbossusedgeneral();
        mark.set_eventid(boss.eventid());
        mark.set_generalid(unitId);
        mark.set_ownerid(boss.ownerid());
    }
    const std::vector<tables::Award> pay = bossPay(damage, felled);
    grant(context.cfg, lord, pay);
    response.set_isended(true);
    response.set_result(request.result());
    response.set_star(starsOf(request.result(), fallen.size()));
    addPay(pay, *response.mutable_itemlist());
    lord.mutable_recruit()->clear_fight();
}

// The guard event

int openGuardOf(const Lord& lord) {
    for (const AdEventData& event : lord.role().adevent()) {
        if (event.type() == static_cast<int>(EventType::kGuard) && event.status() != tables::kEventEnded)
            return event.id();
    }
    throw Refusal("EVENT_NOT_FOUND");
}

/// The bandits come into the compound of his guild, so a lord without one meets none.
EventState& compoundOf(Context& context, int eventId) {
    require(context.role().gangid() != 0, "GANG_NOT_EXSIT");
    openEventOf(context.lord(), eventId, EventType::kGuard);
    EventState& state = stateOf(context.lord(), eventId);
    if (state.bandits_size() == 0) fillCompound(context.cfg, state, context.role().level());
    return state;
}

/// A bandit's id is his event's and his place among its bandits.
GuardBandit& banditOf(EventState& state, int eventId, int npcId) {
    const int place = npcId - eventId * 10;
    require(npcId / 10 == eventId && place >= 1 && place <= state.bandits_size(), "EVENT_NOT_FOUND");
    GuardBandit& bandit = *state.mutable_bandits(place - 1);
    require(!bandit.beaten(), "EVENT_NOT_FOUND");
    return bandit;
}

void listBandits(Context& context, const GuardInitRequest& request, GuardInitResponse& response) {
    const EventState& state = compoundOf(context, request.eventid());
    for (int i = 0; i < state.bandits_size(); ++i) {
        const GuardBandit& bandit = state.bandits(i);
        GuardNpcData& npc = *response.add_guardnpc();
        npc.set_id(request.eventid() * 10 + i + 1);
        npc.set_armyid(bandit.armyid());
        npc.set_pos(bandit.pos());
        npc.set_status(bandit.beaten() ? 1 : 0);
    }
}

void showBandit(Context& context, const GuardUIRequest& request, GuardUIResponse& response) {
    EventState& state = compoundOf(context, request.eventid());
    const GuardBandit& bandit = banditOf(state, request.eventid(), request.npcid());
    for (const tables::Award& award : banditPay(bandit.armyid())) {
        EventReward& reward = *response.add_itemlist();
        reward.set_cfgid(award.id);
        reward.set_amount(award.amount);
    }
    response.set_lefttime(leftTimeOf(context.lord(), request.eventid(), context.now));
}

void startGuardFight(Context& context, const GuardBattleRequest& request, GuardBattleResponse& response) {
    const int eventId = openGuardOf(context.lord());
    EventState& state = compoundOf(context, eventId);
    const int armyId = banditOf(state, eventId, request.npcid()).armyid();
    Lord& lord = context.lord();
    const LineUp team = hireLineUp(context.cfg, context.world(), lord, teamOf(request));
    lord.mutable_recruit()->clear_fight();
    startFight(context, team, armyOf(context.cfg, armyId), *response.mutable_battledata(), request.npcid());
    EventFight& fight = *lord.mutable_recruit()->mutable_fight();
    fight.set_eventid(eventId);
    fight.set_npcid(request.npcid());
    fight.set_armyid(armyId);
}

/// A beaten bandit pays and leaves; the last one to leave ends the event. A lost fight may be fought again.
void endGuardFight(Context& context, const GuardBattleResultRequest& request, GuardBattleResultResponse& response) {
    const EventFight fight = context.lord().recruit().fight();
    require(fight.eventid() != 0 && fight.eventid() == request.eventid() && fight.npcid() == request.npcid(),
            "REQUEST_PARAM_INVALID");
    // A fight started in time is fought out and counts, even when the event's time has run out meanwhile.
    require(context.role().gangid() != 0, "GANG_NOT_EXSIT");
    foughtEventOf(context.lord(), request.eventid(), EventType::kGuard);
    EventState& state = stateOf(context.lord(), request.eventid());
    GuardBandit& bandit = banditOf(state, request.eventid(), request.npcid());
    response.set_isended(true);
    response.set_result(request.result());
    response.set_star(starsOf(request.result(), fallenOf(fight, request.battledata()).size()));
    if (request.result()) {
        const std::vector<tables::Award> pay = banditPay(bandit.armyid());
        grant(context.cfg, context.lord(), pay);
        addPay(pay, *response.mutable_itemlist());
        bandit.set_beaten(true);
        if (std::ranges::all_of(state.bandits(), &GuardBandit::beaten)) endEvent(context.lord(), request.eventid());
    }
    context.lord().mutable_recruit()->clear_fight();
}

}  // namespace

void addEventFightHandlers(Router& router) {
    router.on<BossAttackUIRequest>(showBoss);
    router.on<BossAttackShareRequest>(share);
    router.on<BossBattleRequest>(startBossFight);
    router.on<BossBattleResultRequest>(endBossFight);
    router.on<GuardInitRequest>(listBandits);
    router.on<GuardUIRequest>(showBandit);
    router.on<GuardBattleRequest>(startGuardFight);
    router.on<GuardBattleResultRequest>(endGuardFight);
}

}  // namespace localserver
