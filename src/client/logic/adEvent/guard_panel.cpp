/*
 * Runs the fight against one bandit, whose data is copied in when the panel opens and stays fixed.
 * That copy gives the npc id for the requests and the army for the figure, while the server's
 * reply gives rewards and time left. The fight button leads through the picker to startFight, and
 * onBattle passes the answer to the shared fight code. The result updates the role and the
 * compound, and a win closes the panel.
 */
#include "client/logic/adEvent/guard_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/touch.h"
#include "proto/battle_result.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kRewardSlots = 2;

}  // namespace

GuardPanel::GuardPanel(std::int64_t eventId, protocol::GuardNpcData npc)
    : FightEventPanel("GuardPanel", "GUI/UI_Qiyushijian_5.ExportJson", ORDER_LOGIC_LAYER, eventId),
      npcData(std::move(npc)) {
    dispatcher().on(this, &GuardPanel::onBattle);
    dispatcher().on(this, &GuardPanel::onInit);
    writeTalk("此山是我开，此树是我栽，要想从此过，留下买路财！");
    utils::onClick(mainPanel.find<Widget>("Button_fight"),
                   [this] { openFormation({}, [this](UIFormation& picker) { startFight(picker); }); });
    lookAgain();
}

void GuardPanel::lookAgain() {
    protocol::GuardUIRequest request;
    request.set_eventid(eventId);
    request.set_npcid(npcData.id());
    game().send(request);
}

/// The figure is the bandit's own, from the compound's list, whatever the reply says.
void GuardPanel::onInit(const Reply<protocol::GuardUIResponse>& reply) {
    if (!succeeded(reply)) return takeEnding(reply.errorCode());
    std::vector<int> rewards;
    for (const protocol::EventReward& reward : reply->itemlist()) {
        // Rewards past the second are skipped, keeping the server's order.
        if (std::ssize(rewards) < kRewardSlots) rewards.push_back(tables::clampedInt(reward.cfgid()));
    }
    fillRewards(rewards);
    if (const auto* army = cfg().army.find(npcData.armyid())) {
        showFigure(army->figure);
    } else {
        cclog("the bandit %d's army %d has no row", npcData.id(), npcData.armyid());
    }
    startCountdown(reply->lefttime());
}

void GuardPanel::startFight(UIFormation& picker) {
    protocol::GuardBattleRequest request;
    request.set_battleid(0);
    setGeneralIds(request, picker.getSelectGenerals());
    // The battle request names the bandit alone; the event id goes only into the UI request and
    // the battle's own options.
    request.set_npcid(npcData.id());
    sendAndWait(request);
}

void GuardPanel::onBattle(const Reply<protocol::GuardBattleResponse>& reply) {
    // The npc id travels with the battle's options, to which showFight adds the event id.
    onFightStart(reply, BattleConfig::EVENT_GUARD, {.npcId = npcData.id()});
}

/// A beaten bandit leaves the compound with the panel; after a lost fight the panel stays for another try.
void GuardPanel::onBattleResultCallback(const Reply<protocol::GuardBattleResultResponse>& reply) {
    // Until the fight has ended there is no card, and neither the role nor the compound is
    // touched.
    if (!reply->isended()) return;
    const bool won = reply->result();
    BattleResult::show(won, reply->star(), BattleConfig::EVENT_GUARD, {.itemList = toRewards(reply->itemlist())}, *this,
                       [this, won] {
                           // The outcome is captured by value, since this runs when the card goes,
                           // after the reply's handler has returned.
                           if (won) close();
                       });
    game().takeRole(reply->roledata());
    // Runs after a loss too, and without waiting for the card to be dismissed.
    screens::refreshGangCompound();
}

void screens::openGuardPanel(std::int64_t eventId, const protocol::GuardNpcData& npc) {
    show<GuardPanel>(eventId, npc);
}

}  // namespace morvex
