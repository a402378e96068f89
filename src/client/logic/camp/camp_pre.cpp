/*
 * Presents one stage and runs what can be done with it: fight, sweep or reset the daily count. A
 * fight goes from onFightTapped through the formation picker to startFight, then onBattle plays
 * each round that arrives and onBattleResultCallback either goes on or ends it in endFight.
 * battlePanel holds the round and generals the team for that whole path. After a fight, a sweep or
 * a reset the dialog asks for the campaign records again, which makes the chapter page redraw
 * itself.
 */
#include "client/logic/camp/camp_pre.h"

#include <set>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/icons/item_icons.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/sweep.h"
#include "client/logic/formation/ui_formation.h"
#include "client/net/dispatcher.h"
#include "client/text/strings.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/battle_result.pb.h"
#include "proto/camp.pb.h"
#include "rules/campaign.h"

namespace morvex {

using namespace engine;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

using rules::kRepeatedSweepVip;
constexpr size_t kDropsShown = 6;
constexpr double kIconPitch = 120;
constexpr double kListRefreshDelay = 1.5;

/// The middle of a place in a row of icons.
Vec2 placeIn(const Node& row, size_t place) {
    // Place 0 is centred at 60 and place 1 at 180.
    return {kIconPitch * (place + 0.5), row.contentSize().height / 2};
}

// The third battle of a stage stands for it: its army fills the enemy row, and its boss decides
// the drops. Each stage row therefore needs at least three entries in battleList.
const tables::ArmyRow& bossArmyOf(const tables::CampRow& stage) {
    return cfg().army.at(stage.battleList.at(2));
}

const tables::MonsterRow& bossOf(const tables::CampRow& stage) {
    return cfg().monster.at(bossArmyOf(stage).bossId.at(0));
}

}  // namespace

// The record may be null and is read only during construction. It must not be kept, because the
// list it points into is replaced when new records arrive.
CampPre::CampPre(const tables::CampRow& stage, const CampRecord* record)
    : Screen("CampPre", ORDER_PRE_LAYER), stage_(stage), root_(addPanel("GUI/camp_pre.ExportJson")) {
    setTag(2);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    auto& fight = root_.find<Widget>("Button_battle");
    utils::onClick(fight, [this] { onFightTapped(); });
    anchors().Btn_Camp_Pre_Start = fight;
    dispatcher().on(this, &CampPre::onBattle);
    dispatcher().on(this, &CampPre::onSaoDang);
    dispatcher().on(this, &CampPre::onResetBattleCount);

    root_.find<Label>("Label_title").setText(stage.battleName);
    root_.find<Label>("Label_description").setText(stage.description);
    root_.find<Label>("Label_energy").setText(std::to_string(stage.energy));
    showProgress(record);
    showEnemies();
    showDrops();
    game().finishGuideStep(GuideFinish::StageDialogOpened, stage.id);
}

void CampPre::close() {
    Screen::close();
    game().viewName = "CampList";
}

// The dialog

void CampPre::showProgress(const CampRecord* record) {
    root_.find("Panel_count").setVisible(!stage_.isMainLine());
    // The count is set even for main-line stages, whose panel is hidden, because onFightTapped
    // tests it for them as well. A stage without a record starts with its full daily number.
    showCount(record ? record->leftCount : stage_.dailyFights());
    utils::onClick(root_.find<Widget>("Button_reset"), [this] {
        protocol::ResetBattleCountRequest request;
        request.set_campid(stage_.id);
        game().send(request);
    });
    if (!record) return;
    root_.find("Label_uncleared").setVisible(false);
    addCentered(root_.find("Panel_star"), utils::createCampStar(record->star));
    // Sweeping is offered only once the stage has been won with full stars.
    if (record->star >= tables::kStageStars) showSweepGroup();
}

void CampPre::showCount(std::int64_t count) {
    fightsLeft_ = count;
    root_.find<Label>("Label_count").setText(std::to_string(count));
    // A reset is offered only for elite stages, and only when no fight is left.
    root_.find("Button_reset").setVisible(stage_.battleType == tables::kEliteStage && count <= 0);
}

void CampPre::showSweepGroup() {
    root_.find("Panel_sweep").setVisible(true);
    root_.find<Label>("Label_tickets").setText(std::to_string(bag::getItemCount(tables::kSweepTicket)));
    utils::onClick(root_.find<Widget>("Button_sweep"), [this] { requestSweep(stage_.id, 1, *this); });
    auto& repeated = root_.find<Button>("Button_sweepMany");
    repeated.setVisible(game().role->vip >= kRepeatedSweepVip);
    // The title and the request below both take their number from dailyFights, so they have to
    // change together.
    repeated.setTitle("扫荡" + getNumberText(stage_.dailyFights()) + "次");
    utils::onClick(repeated, [this] { requestSweep(stage_.id, stage_.dailyFights(), *this); });
}

void CampPre::showEnemies() {
    const tables::ArmyRow& army = bossArmyOf(stage_);
    Node& row = root_.find("Panel_enemies");
    for (int i = 0; i < army.count; ++i) {
        // Each position of the army is shown by the first monster in its list.
        const tables::MonsterRow& monster = cfg().monster.at(army.npcIds.at(i).at(0));
        Node& frame = addAt(row, getImage(box::getItemBox(monster.quality)), placeIn(row, i));
        addCentered(frame, getImage(box::headImage(monster.figure))).setScale(11.0 / 12);
    }
    // The boss follows the ordinary enemies: with a count of 3 they take places 0 to 2 and the
    // boss place 3. Its frame comes from the monster's quality, its portrait from the army's
    // figure.
    Node& frame = addAt(row, getImage(box::getGeneralBox(bossOf(stage_).quality)), placeIn(row, army.count));
    addCentered(frame, getImage(box::headImage(army.figure)));
    addAt(frame, getImage("UI/mark_boss.png"), {frame.contentSize().width / 2, 12});
}

void CampPre::showDrops() {
    std::vector<const tables::ItemChestRow*> drops = cfg().getItemChestList(bossOf(stage_).itemChest);
    // The size is limited by what is there, since a larger resize would fill the vector with null
    // pointers. The cut comes before the filter below, so a currency or a repeat among the first
    // six makes the row shorter.
    drops.resize(std::min(drops.size(), kDropsShown));
    Node& row = root_.find("Panel_drops");
    std::set<int> shown;
    for (const tables::ItemChestRow* drop : drops) {
        // insert reports whether the item is new, and the set has already grown when the place is
        // worked out. Items 7, 7 and 9 thus land in places 0 and 1 without a gap.
        if (!tables::isCurrency(drop->itemId) && shown.insert(drop->itemId).second)
            addItemIcon(row, drop->itemId, placeIn(row, shown.size() - 1));
    }
}

// The fight

void CampPre::onFightTapped() {
    if (fightsLeft_ <= 0) return tips("挑战次数不足");
    if (game().role->physical < stage_.energy) return tips("体力不足");
    formation = show<UIFormation>(FormationOptions{.startBtnText = "开始\n战斗",
                                                   .formation = parseTeam(game().role->defaultFormation),
                                                   .onStart = [this](UIFormation& picker) { startFight(picker); },
                                                   .scope = *this});
}

void CampPre::startFight(UIFormation& picker) {
    if (!picker.requireMembers()) return;
    // The team is kept here so that the requests for later rounds can be built without the picker.
    generals = picker.getSelectGenerals();
    // begin comes before roundRequest, which reads the round from battlePanel.
    battlePanel.begin();
    sendAndWait(roundRequest(0));
}

// Builds the request for the current round. The first is sent with a battle id of 0; later ones
// carry the id that battlePanel passes in.
protocol::BattleRequest CampPre::roundRequest(std::int64_t battleId) const {
    protocol::BattleRequest request;
    request.set_battleid(battleId);
    request.set_roundid(battlePanel.round());
    request.set_campid(stage_.id);
    setGeneralIds(request, generals);
    return request;
}

void CampPre::onBattle(const Reply<protocol::BattleResponse>& reply) {
    if (battlePanel.refused(reply)) return;
    const protocol::BattleData& data = reply->battledata();
    battlePanel.start(BattleConfig::BATTLE_TYPE_PVE, data, BattleConfig::CAMP,
                      {.moduleObj = this,
                       .curRound = battlePanel.round(),
                       .roundId = battlePanel.round(),
                       .totalRound = data.totalround(),
                       .treasureNum = tables::clampedInt(data.treasurenum()),
                       .campId = stage_.id},
                      formation.get());
}

void CampPre::onBattleResultCallback(const Reply<protocol::BattleResultResponse>& reply) {
    // isLast gets a way to build the next round's request, because only this dialog knows the
    // stage and the team. The fight is closed only after the last round.
    if (battlePanel.isLast(*reply, [this](std::int64_t battleId) { return roundRequest(battleId); })) endFight(reply);
}

void CampPre::endFight(const Reply<protocol::BattleResultResponse>& reply) {
    // The callback runs after this method has returned, so it holds its own copy of the reply.
    // After a defeat it stops early and the dialog stays open for another try; a victory triggers
    // the guide and closes it.
    const auto onDismissed = [this, reply] {
        shopOpen(reply->shop2open(), reply->shop3open());
        if (!reply->result()) return;
        game().triggerGuide(GuideTrigger::StageWon, stage_.id);
        close();
    };
    BattleResult::show(reply->result(), reply->star(), BattleConfig::CAMP,
                       {.campId = stage_.id, .itemList = toRewards(reply->itemlist())}, *this, onDismissed);
    game().takeRole(reply->roledata());
    scheduleOnce(kListRefreshDelay, [] { game().send(protocol::InitCampRequest()); });
}

// Sweeping and resetting

void CampPre::onSaoDang(const Reply<protocol::SaoDangResponse>& reply) {
    if (!succeeded(reply)) return;
    // The result is shown before the dialog closes, while stage_ can still be read.
    showSweep(*reply, stage_.id);
    close();
    game().send(protocol::InitCampRequest());
}

void CampPre::onResetBattleCount(const Reply<protocol::ResetBattleCountResponse>& reply) {
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    game().send(protocol::InitCampRequest());
    // The dialog stays open after a reset and does not listen for the campaign records itself, so
    // it puts the count back to the daily number here. That also hides the reset button again.
    showCount(stage_.dailyFights());
}

}  // namespace morvex
