/*
 * Runs the bully event as a duel of one general. The constructor asks for the event, and the reply
 * brings the rewards, the time left and the army id that a battle request must carry. Starting
 * goes from the picker through startDuel to the server, and onBattle hands the answer to the
 * shared fight code. An ended result shows the card, and dismissing the card closes the panel.
 */
#include "client/logic/adEvent/bully_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/battle_result.pb.h"

namespace morvex {

using namespace engine;

BullyPanel::BullyPanel(std::int64_t eventId)
    : FightEventPanel("BullyPanel", "GUI/UI_Qiyushijian_1.ExportJson", ORDER_LOGIC_LAYER, eventId) {
    dispatcher().on(this, &BullyPanel::onBattle);
    dispatcher().on(this, &BullyPanel::onInit);
    writeTalk("在大爷我的地盘也敢撒野，找死！");
    // The helpers' tab stays shut, and the picker takes a single general.
    utils::onClick(mainPanel.find<Widget>("Button_fight"), [this] {
        openFormation({.helper = false, .limitMemberNum = 1}, [this](UIFormation& picker) { startDuel(picker); });
    });
    lookAgain();
}

void BullyPanel::lookAgain() {
    protocol::BullyUIRequest request;
    request.set_eventid(eventId);
    game().send(request);
}

void BullyPanel::onInit(const Reply<protocol::BullyUIResponse>& reply) {
    if (!succeeded(reply)) return takeEnding(reply.errorCode());
    std::vector<int> rewards;
    // Only the first reward is shown; an empty list clears the slots.
    if (reply->itemlist_size() > 0) rewards.push_back(tables::clampedInt(reply->itemlist(0).cfgid()));
    fillRewards(rewards);
    // Kept even when the table has no row for it: the row only supplies the figure, while the
    // battle request needs just the id.
    armyId = tables::clampedInt(reply->armyid());
    if (const auto* army = cfg().army.find(armyId)) {
        showFigure(army->figure);
    } else {
        cclog("the bully's army %d has no row", armyId);
    }
    startCountdown(reply->lefttime());
}

void BullyPanel::startDuel(UIFormation& picker) {
    if (picker.getSelectGenerals().size() > 1) return alert("只能选择一个武将上阵");
    // Without the bully's army the server would not know whom the general fights.
    if (armyId == 0) return cclog("the bully of the event %d has not shown his army yet", eventId);
    protocol::BullyBattleRequest request;
    request.set_battleid(0);
    // front() needs a team that is not empty. openFormation sees to that by calling requireMembers
    // before this method runs.
    request.set_generalid(picker.getSelectGenerals().front().id);
    request.set_armyid(armyId);
    sendAndWait(request);
}

void BullyPanel::onBattle(const Reply<protocol::BullyBattleResponse>& reply) {
    // takeEnding reacts only to the codes for an event that is over. The refusal still goes on to
    // onFightStart, which shows the error and starts no fight.
    if (!reply) takeEnding(reply.errorCode());
    onFightStart(reply, BattleConfig::EVENT_BULLY, {});
}

void BullyPanel::onBattleResultCallback(const Reply<protocol::BullyBattleResultResponse>& reply) {
    // A result that does not end the duel changes nothing, so the panel and the role stay as they
    // are.
    if (!reply->isended()) return;
    // Won or lost, the duel is over and the panel goes with the card.
    BattleResult::show(reply->result(), reply->star(), BattleConfig::EVENT_BULLY,
                       {.itemList = toRewards(reply->itemlist())}, *this, [this] { close(); });
    game().takeRole(reply->roledata());
}

void BullyPanel::close() {
    FightEventPanel::close();
    game().viewName = "HUDLayer";
}

void screens::openBullyPanel(std::int64_t eventId) {
    show<BullyPanel>(eventId);
}

}  // namespace morvex
