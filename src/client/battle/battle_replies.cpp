// How the server's answer to a result message reaches the screen that started the fight.
#include "client/battle/battle.h"
#include "client/error_code.h"
#include "client/net/dispatcher.h"
#include "proto/battle_result.pb.h"

namespace morvex {
namespace {

using namespace protocol;

/// The survivors have a head start before the next round is asked for.
constexpr double kWalkOffSeconds = 2;

// Takes the five reply types whose callbacks share one name. For the two types below, overload
// resolution prefers the plain functions to this template, which leads them to the callbacks with
// names of their own.
template <class Body>
void handOver(BattleModule& screen, const Reply<Body>& reply) {
    screen.onBattleResultCallback(reply);
}

void handOver(BattleModule& screen, const Reply<GangPersonalBattleResultResponse>& reply) {
    screen.onPersonalGangBattleResult(reply);
}

void handOver(BattleModule& screen, const Reply<GangBattleResultResponse>& reply) {
    screen.onGangBattleResult(reply);
}

}  // namespace

// A refusal ends here, so `handOver` receives only replies that carry a body, as the screens are
// promised.
template <class Body>
void Battle::onCallBack(const Reply<Body>& reply) {
    if (!reply) {
        ShowError(reply.errorCode());
        return abandon();
    }
    // The reply is captured by copy because this may run seconds later, when the reference is no
    // longer valid. The screen is looked up at that moment too: one that closed during the wait
    // counts as gone, and the fight is abandoned.
    const auto callScreen = [this, reply] {
        BattleModule* screen = config.moduleObj.get();
        screen ? handOver(*screen, reply) : abandon();
    };
    // The screen hears at once when the server calls the fight ended or `result` is not set.
    // Otherwise the animation ends first and the screen is called two seconds later.
    if (reply->isended() || !result) return callScreen();
    endAnimation();
    scheduleOnce(kWalkOffSeconds, callScreen);
}

template <class Body>
void Battle::onOthersReply(const Reply<Body>& reply) {
    if (!reply) abandon();
}

// No message name is passed along: the body type of each handler is all that tells the dispatcher
// which reply it takes.
void Battle::registCallback() {
    Dispatcher& replies = dispatcher();
    replies.on(this, &Battle::onCallBack<BattleResultResponse>);
    replies.on(this, &Battle::onCallBack<ZMWYMJBattleResultResponse>);
    replies.on(this, &Battle::onCallBack<GangPersonalBattleResultResponse>);
    replies.on(this, &Battle::onCallBack<GangBattleResultResponse>);
    replies.on(this, &Battle::onCallBack<BullyBattleResultResponse>);
    replies.on(this, &Battle::onCallBack<GuardBattleResultResponse>);
    replies.on(this, &Battle::onCallBack<BossBattleResultResponse>);

    // Their screens take these, but a refusal must not leave the player in the fight.
    replies.on(this, &Battle::onOthersReply<ZMBattleResultResponse>);
    replies.on(this, &Battle::onOthersReply<ZMWYMJFanJianResultResponse>);
    replies.on(this, &Battle::onOthersReply<GangRobResultResponse>);
    replies.on(this, &Battle::onOthersReply<ArenaRankBattleResultResponse>);
    replies.on(this, &Battle::onOthersReply<ArenaTenBattleResultResponse>);
    replies.on(this, &Battle::onOthersReply<ArenaChallengeBattleResultResponse>);
}

void Battle::destoryCallback() {
    Dispatcher& replies = dispatcher();
    replies.un<BattleResultResponse>();
    replies.un<ZMWYMJBattleResultResponse>();
    replies.un<GangPersonalBattleResultResponse>();
    replies.un<GangBattleResultResponse>();
    replies.un<BullyBattleResultResponse>();
    replies.un<GuardBattleResultResponse>();
    replies.un<BossBattleResultResponse>();
}

}  // namespace morvex
