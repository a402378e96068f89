/*
 * Runs the boss event's panel, where the server holds the state and each view of it is asked for
 * anew. The constructor binds the handlers and sends the first UI request; its reply fills
 * rewards, ranking and countdown. The fight button opens the team picker, whose start sends the
 * battle request, and the reply to that goes to the shared fight code. When a battle result comes
 * back the panel asks again, so the ranking follows the fight. The event id and the owner id
 * together name the boss in its requests.
 */
#include "client/logic/adEvent/boss_attack_panel.h"

#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/scroll_view.h"
#include "proto/battle_result.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kBossFigure = 1021;
constexpr double kWarMeritScale = 1.5;
constexpr double kRowSpacing = 50;
constexpr Size kPlate = {300, 40};

}  // namespace

BossAttackPanel::BossAttackPanel(std::int64_t eventId, std::int64_t ownerId)
    : FightEventPanel("BossAttackPanel", "GUI/UI_Qiyushijian_3.ExportJson", ORDER_BATTLE_CITY_LOGIC_LAYER, eventId),
      ownerId(ownerId) {
    dispatcher().on(this, &BossAttackPanel::onBattle);
    // The handlers are bound before lookAgain sends the first request at the end of the
    // constructor.
    dispatcher().on(this, &BossAttackPanel::onInit);
    dispatcher().on(this, &BossAttackPanel::onShare);
    writeTalk("一群找死的家伙，谁能阻挡我西凉铁骑的步伐");
    showFigure(kBossFigure);
    utils::onClick(mainPanel.find<Widget>("Button_share"), [this] {
        protocol::BossAttackShareRequest request;
        request.set_eventid(this->eventId);
        request.set_ownerid(this->ownerId);
        game().send(request);
    });
    // The picker marks the generals who fell against this boss, and keeps them out.
    utils::onClick(mainPanel.find<Widget>("Button_fight"), [this] {
        openFormation({.eventId = this->eventId, .ownerId = this->ownerId},
                      [this](UIFormation& picker) { startFight(picker); });
    });
    // Until the first reply comes, the list is laid out empty at its least height.
    drawRanking({});
    // A virtual call from a constructor reaches this class's own override. The base constructors
    // could not make it, as the method is pure virtual there.
    lookAgain();
}

void BossAttackPanel::lookAgain() {
    protocol::BossAttackUIRequest request;
    request.set_eventid(eventId);
    request.set_ownerid(ownerId);
    game().send(request);
}

void BossAttackPanel::onInit(const Reply<protocol::BossAttackUIResponse>& reply) {
    if (!succeeded(reply)) return takeEnding(reply.errorCode());
    std::vector<int> rewards;
    for (const protocol::EventReward& reward : reply->itemlist()) rewards.push_back(tables::clampedInt(reward.cfgid()));
    // Rewards past the third are dropped, in the order the server sent them.
    if (rewards.size() > 3) rewards.resize(3);
    fillRewards(rewards, kWarMeritScale);
    drawRanking(reply->damagedata());
    startCountdown(reply->lefttime());
}

void BossAttackPanel::drawRanking(const google::protobuf::RepeatedPtrField<protocol::BossDamage>& damageData) {
    auto& list = mainPanel.find<ScrollView>("ScrollView_rank");
    list.inner().removeAllChildren();
    const int rows = std::max(kLeastRankRows, damageData.size());
    const Size view = list.contentSize();
    // The inner area is never lower than the view. With 6 entries it needs 300; with 2 it still
    // reserves 4 rows, 200, though plates are added for real entries only.
    list.setInnerSize({view.width, std::max(view.height, kRowSpacing * rows)});
    // Rows are placed by their centres from the top down: at an inner height of 300 the first is
    // at 275, the next at 225.
    double y = list.innerSize().height - kRowSpacing / 2;
    for (const protocol::BossDamage& row : damageData) {
        auto& plate = utils::addAt(list, utils::getLayoutWidget(kPlate, "UI/bg_inner_qiyu3.png"), {view.width / 2, y});
        utils::addAt(plate, utils::getOutlinedText(row.name(), 22, color::gray), {16, kPlate.height / 2},
                     anchor::kLeft);
        utils::addAt(plate, utils::getOutlinedText(std::to_string(row.damage()), 22, color::red),
                     {kPlate.width - 16, kPlate.height / 2}, anchor::kRight);
        y -= kRowSpacing;
    }
    list.scrollToPercentVertical(0);
}

void BossAttackPanel::onShare(const Reply<protocol::BossAttackShareResponse>& reply) {
    if (succeeded(reply)) tips("分享成功");
}

void BossAttackPanel::startFight(UIFormation& picker) {
    protocol::BossBattleRequest request;
    request.set_battleid(0);
    setGeneralIds(request, picker.getSelectGenerals());
    request.set_eventid(eventId);
    request.set_ownerid(ownerId);
    sendAndWait(request);
}

void BossAttackPanel::onBattle(const Reply<protocol::BossBattleResponse>& reply) {
    // Only the owner id is given here, because showFight adds the event id and the other settings
    // that event fights share.
    onFightStart(reply, BattleConfig::EVENT_BOSS, {.ownerId = ownerId});
}

/// Won or lost, the panel stays for the next fight, and asks again what the boss has left.
void BossAttackPanel::onBattleResultCallback(const Reply<protocol::BossBattleResultResponse>& reply) {
    // Without an ended fight there is no card to show and no role to take over, but the boss is
    // still asked about below.
    if (reply->isended()) {
        BattleResult::show(reply->result(), reply->star(), BattleConfig::EVENT_BOSS,
                           {.itemList = toRewards(reply->itemlist())}, *this);
        game().buildRole(reply->roledata());
    }
    lookAgain();
}

void BossAttackPanel::close() {
    FightEventPanel::close();
    // The name to go back to depends on whether the bzCity screen is up, as the panel can be
    // closed with or without it.
    game().viewName = screens::shown().bzCity ? "AreaMapLayer" : "HUDLayer";
}

void screens::openBossAttackPanel(std::int64_t eventId, std::int64_t ownerId) {
    show<BossAttackPanel>(eventId, ownerId);
}

}  // namespace morvex
