/*
 * Draws the gauntlet from server replies and walks one team through its fights. An info or reset
 * reply redraws the opponents, the award, the boxes and the resets left. A run goes from the
 * picker through startRun() to a first request; each result then leads to the next round's request
 * or ends the run, which shows the outcome and asks for the state again. The handlers share the
 * chosen generals, the round kept by fight_ and the number of the box last tapped.
 */
#include "client/logic/arena/arena_ten_panel.h"

#include <fmt/format.h>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/tips/tips.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/arena.h"

namespace morvex {

using namespace engine;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

constexpr double kStripHeight = 40;

constexpr int kOpponents = rules::kGauntletOpponents;
constexpr int kBoxes = rules::kGauntletBoxes;
constexpr int kShineTag = 77;
constexpr Color kFallen{125, 125, 125};

}  // namespace

ArenaTenPanel::ArenaTenPanel() : ArenaTabPanel("GUI/arena_ten.ExportJson") {
    requestInfo();
    // Both replies carry the fields that updateData() reads, so one template draws either, and a
    // reset needs no info request after it.
    dispatcher().on(this, &ArenaTenPanel::onInitCallback<protocol::ArenaTenInfoResponse>);
    dispatcher().on(this, &ArenaTenPanel::onInitCallback<protocol::ArenaTenResetResponse>);
    dispatcher().on(this, &ArenaTenPanel::onBattleCallback);
    dispatcher().on(this, &ArenaTenPanel::onBattleResultCallback);
    dispatcher().on(this, &ArenaTenPanel::onAwardResultCallback);
    dispatcher().on(this, &ArenaTenPanel::onBoxResultCallback);
    game().finishGuideStep(GuideFinish::ArenaTenOpened);
}

// The tab

void ArenaTenPanel::requestInfo() const {
    game().send(protocol::ArenaTenInfoRequest());
}

template <class Body>
void ArenaTenPanel::onInitCallback(const Reply<Body>& reply) {
    if (succeeded(reply)) updateData(*reply);
}

// Runs again on the same widgets after each such reply, so the steps clear what an earlier pass
// added: portraits go with their frame's children, shines by their tag.
template <class Body>
void ArenaTenPanel::updateData(const Body& data) {
    showOpponents(data.arenadata(), data.killcount());
    showAward(data.isgetaward(), data.ischallenged(), data.killcount());
    showBoxes({data.isgetbox1(), data.isgetbox2(), data.isgetbox3()});
    utils::onClick(root_.find<Widget>("Button_reset"), [] { game().send(protocol::ArenaTenResetRequest()); });
    showResets(data.refreshcount());
}

template <class Opponents>
void ArenaTenPanel::showOpponents(const Opponents& opponents, std::int64_t killCount) {
    for (int i = 1; i <= kOpponents; ++i) {
        Node& frame = root_.find(fmt::format("Image_head{}", i));
        // Emptied before the size check, so that a frame without an opponent ends up bare and
        // doesn't keep an old portrait.
        frame.removeAllChildren();
        if (i > opponents.size()) continue;
        const protocol::ArenaTenData& opponent = opponents.Get(i - 1);
        ImageView& head = addCentered(frame, getImage(box::headImage(opponent.figure())));
        // Captured by value below: the tap comes after this pass of the loop, when the local is
        // gone.
        const Tips::Opponent card{
            .formation = opponent.formation(), .name = opponent.name(), .level = opponent.level()};
        utils::onClick(head, [card] { Tips::createChallengeFormation(Tips::OpponentKind::OneTeam, card); });
        const Size size = frame.contentSize();
        // The name and the level read on a strip across the portrait's foot, and the fallen mark on a plate of its
        // own over the middle, so that no line lies on another.
        addAt(frame, utils::getLayoutWidget({size.width - 8, kStripHeight}, "UI/bg_challenge_name.png"), {4, 4},
              anchor::kBottomLeft);
        addAt(frame, utils::getOutlinedText(opponent.name(), 18), {6, 5}, anchor::kBottomLeft);
        addAt(frame, utils::getOutlinedText(fmt::format(" LV {}", opponent.level()), 16, color::yellow), {6, 25},
              anchor::kBottomLeft);
        // With killCount 3 the opponents 1 to 3 go on to the grey tint and the fallen mark; from
        // the fourth on the frame is finished here.
        if (i > killCount) continue;
        head.setColor(kFallen);
        const Vec2 middle{size.width / 2, size.height / 2 + 2};
        addAt(frame, utils::getLayoutWidget({size.width - 16, 30}, "UI/bg_challenge_name.png"), middle);
        addAt(frame, utils::getOutlinedText("已阵亡", 24, color::red), middle);
    }
}

// One button plays three parts. While isGetAward is false it collects the award; after that it
// opens the picker or, if isChallenged is set, only tells the lord to reset first.
void ArenaTenPanel::showAward(bool isGetAward, bool isChallenged, std::int64_t killCount) {
    auto& get = root_.find<Button>("Button_get");
    root_.find("Panel_award").setVisible(!isGetAward);
    root_.find("Label_tip").setVisible(isGetAward);
    if (isGetAward) {
        get.setTitle("挑战");
        get.setImages(isChallenged ? "UI/btn_universal2_grey.png" : "UI/btn_universal2.png");
        if (isChallenged) return utils::onClick(get, [] { tips("请先重置"); });
        return utils::onClick(get, [this] { showFormation(); });
    }
    root_.find<Label>("Label_count").setText(std::to_string(killCount));
    // Stays null for no kills as well as for a count that the table lacks; both read 无, and the
    // button still collects.
    const tables::MultiKillRow* row = killCount > 0 ? cfg().multiKill.find(killCount) : nullptr;
    std::vector<tables::Award> awards;
    if (row)
        for (const auto* list : {&row->award1, &row->award2, &row->award3})
            awards.insert(awards.end(), list->begin(), list->end());
    root_.find<Label>("Label_award").setText(row ? awardsText(awards) : "无");
    get.setTitle("领取");
    get.setImages("UI/btn_universal2.png");
    utils::onClick(get, [] { game().send(protocol::ArenaTenAwardRequest()); });
}

void ArenaTenPanel::showBoxes(const std::array<bool, 3>& shut) {
    for (int i = 1; i <= kBoxes; ++i) {
        auto& box = root_.find<Widget>(fmt::format("Button_award{}", i));
        box.removeChildByTag(kShineTag);
        if (shut[i - 1]) {
            box.setColor(color::gray);
            const int kills = rules::killsForBox(i);
            utils::onClick(box, [kills] { tips(fmt::format("达到{}连斩可激活该宝箱奖励", kills)); });
            continue;
        }
        box.setColor(color::white);
        // onBoxResultCallback() turns touch off on an opened box, so a redraw that finds the box
        // open has to turn it back on.
        box.setTouchEnabled(true);
        ImageView& shine = addCentered(box, getImage("UI/light_shine.png"));
        shine.setTag(kShineTag);
        shine.setZOrder(-1);
        // Each action is half a turn, so two of them make a full one.
        shine.runAction(act::repeatForever(act::rotateBy(2, 180)));
        utils::onClick(box, [this, i] {
            // Kept for the reply, whose handler dims the box by this number.
            boxId = i;
            protocol::ArenaTenBoxRequest request;
            request.set_index(i);
            game().send(request);
        });
    }
}

void ArenaTenPanel::showResets(std::int64_t refreshCount) {
    const tables::VipRow* vip = cfg().vip.find(game().role->vip);
    // Without a VIP row nothing is allowed, so 0 of 0 counts as spent. With 3 allowed and 1 used
    // the label reads 2/3 in white; with 3 used, 0/3 in red.
    const int allowed = vip ? vip->multikillReset : 0;
    auto& label = root_.find<Label>("Label_refreshCount");
    label.setText(fmt::format("今日剩余重置次数：{}/{}", allowed - refreshCount, allowed));
    const bool spent = refreshCount >= allowed;
    label.setTextColor(spent ? color::red : color::white);
    // The grey look is all: the button still asks, and the server decides.
    root_.find<Button>("Button_reset").setImages(spent ? "UI/btn_universal_grey.png" : "UI/btn_universal.png");
}

// A run

void ArenaTenPanel::showFormation() {
    _uiFormation = show<UIFormation>(FormationOptions{
        .startBtnText = "开始\n挑战", .onStart = [this](UIFormation& picker) { startRun(picker); }, .scope = *this});
}

void ArenaTenPanel::startRun(UIFormation& picker) {
    if (!picker.requireMembers()) return;
    // Kept apart from the picker, since later rounds send the same team.
    generals = picker.getSelectGenerals();
    fight_.begin();
    // Battle id 0 opens the run; later requests carry the id that isLast() hands over. begin()
    // comes first, because the request reads the round from fight_.
    sendAndWait(roundRequest(0));
}

protocol::ArenaTenBattleRequest ArenaTenPanel::roundRequest(std::int64_t battleId) const {
    protocol::ArenaTenBattleRequest request;
    request.set_battleid(battleId);
    // The opponent of the run's fight, 1 to 10.
    request.set_roundid(fight_.round());
    setGeneralIds(request, generals);
    return request;
}

void ArenaTenPanel::onBattleCallback(const Reply<protocol::ArenaTenBattleResponse>& reply) {
    if (fight_.refused(reply)) return;
    fight_.start(BattleConfig::BATTLE_TYPE_PVP, reply->battledata(), BattleConfig::ARENA_TEN,
                 {.moduleObj = this, .curRound = fight_.round(), .roundId = fight_.round()}, _uiFormation.get());
}

void ArenaTenPanel::onBattleResultCallback(const Reply<protocol::ArenaTenBattleResultResponse>& reply) {
    // A refusal closes the fight by itself.
    if (!succeeded(reply)) return;
    // While rounds remain this ends the handler, so the outcome shows only after the last fight.
    // The lambda makes the next round's request from the battle id it is given.
    if (!fight_.isLast(*reply, [this](std::int64_t battleId) { return roundRequest(battleId); })) return;
    BattleResult::show(reply->result(), reply->star(), BattleConfig::ARENA_TEN);
    retake(reply->roledata());
}

void ArenaTenPanel::onAwardResultCallback(const Reply<protocol::ArenaTenAwardResponse>& reply) {
    // The button isn't changed here: the info reply that retake() asks for redraws it.
    if (succeeded(reply)) retake(reply->roledata());
}

void ArenaTenPanel::onBoxResultCallback(const Reply<protocol::ArenaTenBoxResponse>& reply) {
    if (!succeeded(reply)) return;
    // Takes the lord without asking for the state again, which is why the box is dimmed by hand
    // below.
    game().takeRole(reply->roledata());
    // boxId is 0 until a box has been tapped, and no widget is looked up for that.
    if (boxId >= 1 && boxId <= kBoxes) {
        auto& box = root_.find<Widget>(fmt::format("Button_award{}", boxId));
        box.setColor(color::gray);
        box.setTouchEnabled(false);
        box.removeChildByTag(kShineTag);
    }
    tips(fmt::format("获得{}*{}", utils::getItemName(reply->cfgid()), reply->amount()));
    // What the box held stays in sight until a tap.
    Tips::createGains({{tables::clampedInt(reply->cfgid()), reply->amount()}});
}

}  // namespace morvex
