/*
 * Reports a finished battle to the server with the request type that belongs to its category.
 * sendResultMessage picks the type and supplies a small function for the fields peculiar to it,
 * while send fills in the common part and posts the message. Where a request carries battle data,
 * both line-ups are copied into it unit by unit. The battle is only read, so its result, stars and
 * rewards must be settled before the call.
 */
#include "client/battle/result_message.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "proto/battle_result.pb.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace protocol;

// Copies the unit as it stands at the moment of the report, including its present model and the
// damage it has added up.
BattleMemberData reportOf(const BattleMember& unit) {
    BattleMemberData data;
    data.set_id(unit.id);
    data.set_figure(unit.curIcon);
    data.set_name(unit.name);
    *data.mutable_attributedata() = toAttributeData(unit.attr);
    // A summon holds no slot, so the field stays unset instead of carrying a 0.
    if (!unit.isSummonMember) data.set_sort(unit.location);
    data.set_level(unit.level);
    data.set_cfgid(unit.cfgId);
    data.set_cast(unit.casterOrder);
    data.set_generaltype(1);
    // The star is optional, and a unit without one leaves the field unset.
    if (unit.star) data.set_star(*unit.star);
    data.mutable_passthroughdata()->mutable_usedskill()->Add(unit.usedSkill.begin(), unit.usedSkill.end());
    data.set_ondamage(unit.totalOnDamage);
    return data;
}

BattleData reportOf(const Battle::Report& report) {
    BattleData data;
    data.set_mapid(0);
    data.set_id(report.id);
    // The report holds plain pointers that are dereferenced here, so the units must still be alive
    // when the message is built.
    for (const BattleMember* unit : report.attacker) *data.add_attacker() = reportOf(*unit);
    for (const BattleMember* unit : report.defender) *data.add_defender() = reportOf(*unit);
    return data;
}

/// Fills in the outcome, the stars and, where the message has them, the units; `addOwnFields` does the rest.
template <class Request, class Fill>
void send(const Battle& battle, Fill addOwnFields) {
    Request request;
    // The choice falls at compile time, by whether the message type has a win field. A type with
    // neither win nor result does not compile, so a new request cannot silently go out without its
    // outcome.
    if constexpr (requires { request.win(); }) {
        request.set_win(battle.result);
    } else {
        request.set_result(battle.result);
    }
    request.set_star(battle.star);
    if constexpr (requires { request.battledata(); }) *request.mutable_battledata() = reportOf(battle.battleData);
    // Runs after the common fields and before sending, so it can still replace any of them.
    addOwnFields(request);
    game().send(request);
}

// Every chest becomes an item of its own; two of the same kind are not merged.
void addChests(BattleResultRequest& request, const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) {
        ItemData& item = *request.add_itemlist();
        item.set_type(reward.type);
        item.set_cfgid(reward.cfgId);
        item.set_amount(reward.amount);
    }
}

}  // namespace

// A category without a case sends nothing. The lambdas may capture by reference because send calls
// them before it returns.
void sendResultMessage(const Battle& battle) {
    const BattleOptions& config = battle.config;
    // The parameter is generic since two different request types share these fields.
    const auto disputedGeneral = [&](auto& request) {
        request.set_battletype(battle.type);
        request.set_cfggeneralid(config.cfgGeneralId);
    };
    switch (battle.category) {
        case RECRUIT: return send<ZMBattleResultRequest>(battle, [](auto&) {});
        case UNIQUE: return send<ZMWYMJBattleResultRequest>(battle, disputedGeneral);
        case SOLUTION: return send<ZMWYMJFanJianResultRequest>(battle, disputedGeneral);
        case CAMP:
            return send<BattleResultRequest>(battle, [&](auto& request) {
                request.set_campid(config.campId);
                request.set_roundid(config.roundId);
                // The list grows as chests are granted, so those still lying on the field have to
                // be collected before this call to be reported.
                addChests(request, battle.reward);
            });
        case SINGEL_COUNTRY:
            return send<GangPersonalBattleResultRequest>(battle,
                                                         [&](auto& request) { request.set_cfgcityid(config.cityId); });
        case GANG_COUNTRY:
            return send<GangBattleResultRequest>(battle, [&](auto& request) {
                request.set_cfgcityid(config.cityId);
                request.set_buildingid(config.build);
            });
        case GANG_ROB:
            return send<GangRobResultRequest>(battle, [&](auto& request) {
                request.set_robid(config.robId);
                request.set_level(config.level);
            });
        case ARENA_RANK:
            return send<ArenaRankBattleResultRequest>(battle,
                                                      [&](auto& request) { request.set_animyid(config.animyId); });
        case ARENA_TEN:
            return send<ArenaTenBattleResultRequest>(battle,
                                                     [&](auto& request) { request.set_roundid(config.roundId); });
        case ARENA_CHALLENGE:
            return send<ArenaChallengeBattleResultRequest>(battle, [&](auto& request) {
                request.set_type(config.type);
                request.set_myroundid(config.myRound);
                request.set_animyroundid(config.animyRound);
                request.set_roleid(config.roleId);
            });
        case EVENT_BULLY:
            return send<BullyBattleResultRequest>(battle, [&](auto& request) { request.set_eventid(config.eventId); });
        case EVENT_GUARD:
            return send<GuardBattleResultRequest>(battle, [&](auto& request) {
                request.set_eventid(config.eventId);
                request.set_npcid(config.npcId);
            });
        case EVENT_BOSS:
            return send<BossBattleResultRequest>(battle, [&](auto& request) {
                request.set_eventid(config.eventId);
                request.set_ownerid(config.ownerId);
            });
    }
}

}  // namespace morvex
