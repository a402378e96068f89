// The recruit platform, the unique famous generals and the random map events.
#include "rules/recruit.h"
#include "localserver/handlers/ad_events.h"
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/unique_generals.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/platform.h"
#include "proto/recruit.pb.h"

namespace localserver {
namespace {

using namespace protocol;

// Bound for the hand that a challenge may state.
constexpr int kHands = 4;

// An empty platform means that none has been drawn since the day began, so the first request that
// needs it draws it. Handlers take the platform from here, or they might meet an empty one.
RecruitLord& platformOf(Context& context) {
    RecruitLord& share = *context.lord().mutable_recruit();
    if (share.platform_size() == 0) drawPlatform(context.cfg, share, context.dice);
    return share;
}

bool owns(const Lord& lord, int generalCfgId) {
    return std::ranges::count(lord.role().generalsdata(), generalCfgId, &GeneralData::cfgid) > 0;
}

void initPlatform(Context& context, const ZMInitUIRequest&, ZMInitUIResponse& response) {
    const RecruitLord& share = platformOf(context);
    response.set_refreshcount(share.refreshcount());
    response.set_freecount(share.freecount());
    response.mutable_djtid()->Add(share.platform().begin(), share.platform().end());
    response.set_challengecount(share.challengecount());
}

// Free refreshes go first. `refreshcount` counts only the paid ones, so a free refresh does not
// change the price of the next paid one.
void refreshPlatform(Context& context, const ZMRefreshGeneralRequest&, ZMRefreshGeneralResponse& response) {
    RecruitLord& share = platformOf(context);
    if (share.freecount() > 0) {
        share.set_freecount(share.freecount() - 1);
    } else {
        // Priced by the paid refreshes before this one, hence ahead of the count.
        spend(context.lord(), {tables::kIngots, rules::refreshPrice(share.refreshcount())});
        share.set_refreshcount(share.refreshcount() + 1);
    }
    drawPlatform(context.cfg, share, context.dice);
    response.set_refreshcount(share.refreshcount());
    response.set_freecount(share.freecount());
    response.mutable_djtid()->Add(share.platform().begin(), share.platform().end());
}

/// A round that is played again neither counts nor costs.
void challenge(Context& context, const ZMBattleRequest& request, ZMBattleResponse& response) {
    // Called for its check alone: the hand is not passed on, and the dice decide the round.
    statedCount(request.index(), kHands);
    RecruitLord& share = platformOf(context);
    // He may challenge only a general who stands on his own platform now, whatever id the client
    // sends.
    require(std::ranges::count(share.platform(), request.djtid()) > 0, "REQUEST_PARAM_INVALID");
    const tables::GeneralRow& general = context.cfg.general.at(context.cfg.dianJiangTai.at(request.djtid()).generalId);
    const std::optional<int> limit = rules::challengeLimit(context.role().vip());
    // No value means no limit. With a limit of 5, the challenge is refused once 5 have been
    // counted.
    require(!limit || share.challengecount() < *limit, "RECRUIT_COUNT_NOT_ENOUGH");

    const HandResult result = playHand(context.dice);
    response.set_result(static_cast<int>(result));
    // Must come before `haswon` is set below, so that a first win is still judged as one by a lord
    // who has not won.
    if (!isPlayedAgain(result, share.haswon())) {
        // No value means a free round; the price depends on the rounds counted before this one.
        if (const auto cost = rules::challengeCost(share.challengecount())) spend(context.lord(), *cost);
        share.set_challengecount(share.challengecount() + 1);
    }
    if (result == HandResult::kWin) {
        share.set_haswon(true);
        // Ownership is looked up before the grant, since the winnings depend on whether he already
        // has this general.
        const tables::Award award = winningsOf(general, owns(context.lord(), general.id), context.dice);
        grant(context.cfg, context.lord(), award);
        response.mutable_award()->set_cfgid(award.id);
        response.mutable_award()->set_amount(award.amount);
    }
    // A lost round earns a free refresh, which `refreshPlatform` uses before asking for ingots.
    if (result == HandResult::kLose) share.set_freecount(share.freecount() + 1);
    response.set_freecount(share.freecount());
    response.set_challengecount(share.challengecount());
}

void addRecruitHandlers(Router& router) {
    router.on<ZMInitUIRequest>(initPlatform);
    router.on<ZMRefreshGeneralRequest>(refreshPlatform);
    router.on<ZMBattleRequest>(challenge);
    addAdEventHandlers(router);
    addUniqueGeneralHandlers(router);
}

/// The platform changes every morning, and unused free refreshes go with the old one.
void beginRecruitDay(const tables::Config&, Lord& lord) {
    RecruitLord& share = *lord.mutable_recruit();
    // Only emptied here; `platformOf` draws the new one when it is first needed.
    share.clear_platform();
    // With the counts back at zero, the prices of refreshes and challenges start over, as does the
    // tally held against the challenge limit.
    share.set_refreshcount(0);
    share.set_freecount(0);
    share.set_challengecount(0);
    beginUniqueGeneralsDay(share);
}

}  // namespace

// The map events and unique generals have no feature of their own here: their handlers, new day
// and veteran's start run through this one.
const Feature kRecruit = {
    .addHandlers = addRecruitHandlers,
    .beginDay = beginRecruitDay,
    .describe = [](const tables::Config& cfg, const Lord& lord, Millis,
                   protocol::RoleData& role) { showSaleFigures(cfg, lord, role); },
    .prepareVeteran =
        [](const tables::Config& cfg, World& world, Lord& lord, Millis now) {
            prepareEventsForVeteran(cfg, world, lord, now);
            prepareUniqueGeneralsForVeteran(cfg, world, lord);
        },
};

}  // namespace localserver
