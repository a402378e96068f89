/*
 * Shows three opponents, the lord's rank and his defence team, and takes a challenge from the tap
 * to the result card. A tapped opponent passes two checks, the cooldown and the fights left; each
 * can be bought off, and the reply to the purchase opens the formation picker for the opponent
 * remembered in animyId. The picker's start button sends the battle request, the reply starts the
 * fight, and the result redraws the tab through updateRank, which the first listing uses as well.
 * Replies that carry the role hand it to the game before the team is redrawn, since updateFamation
 * reads it from there.
 */
#include "client/logic/arena/arena_rank_panel.h"

#include <fmt/format.h>

#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/arena/arena_record_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/tips/tips.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/text/formats.h"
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

// The layout numbers its rows from 1, while panelList and the reply's list count from 0.
constexpr int kRows = 3;

}  // namespace

ArenaRankPanel::ArenaRankPanel()
    : ArenaTabPanel("GUI/arena_rank.ExportJson"),
      labelRank(root_.find<Label>("Label_myRank")),
      labelCount(root_.find<Label>("Label_count")),
      integral(root_.find<Label>("Label_integral")),
      labelTime(root_.find<Label>("Label_time")) {
    dispatcher().on(this, &ArenaRankPanel::onInitCallback);
    dispatcher().on(this, &ArenaRankPanel::onFormationCallback);
    dispatcher().on(this, &ArenaRankPanel::onBattleCallback);
    dispatcher().on(this, &ArenaRankPanel::onResultCallback);
    dispatcher().on(this, &ArenaRankPanel::onCleanCallback);
    dispatcher().on(this, &ArenaRankPanel::onBuyCallback);
    for (int row = 1; row <= kRows; ++row) {
        panelList[row - 1] = &root_.find<Widget>(fmt::format("Panel_rank{}", row));
        // Hidden until the first reply, so no opponent can be tapped while cooldown and count hold
        // their starting values.
        panelList[row - 1]->setVisible(false);
    }
    labelTime.setText("");
    updateFamation();
    auto& formationButton = root_.find<Widget>("Button_formation");
    utils::onClick(formationButton, [this] { showFormation(); });
    anchors().Btn_Area_Formation = formationButton;
    utils::onClick(root_.find<Widget>("Button_change"), [this] { requestInfo(); });
    // A placeholder until updateRank has records to show.
    utils::onClick(root_.find<Widget>("Button_record"), [] {});
    sendAndWait(protocol::ArenaRankInfoRequest());
    // True means that no wait is running and a challenge may go ahead; startCoolDown sets it to
    // false for as long as the seconds run.
    coolDown = true;
    count = 0;
}

// The tab

void ArenaRankPanel::requestInfo() const {
    game().send(protocol::ArenaRankInfoRequest());
}

void ArenaRankPanel::onInitCallback(const Reply<protocol::ArenaRankInfoResponse>& reply) {
    if (succeeded(reply)) updateRank(*reply);
}

// Serves the listing and the battle result alike, so both messages must offer the same accessors
// for rows, rank, count, resets, cooldown and records. A field used here has to exist in both.
template <class Body>
void ArenaRankPanel::updateRank(const Body& data) {
    // Walks all three rows even when fewer opponents arrive: with two, row 3 gets null and shows
    // its empty state in place of the earlier opponent.
    for (int row = 1; row <= kRows; ++row)
        showRow(row, row <= data.arenadata_size() ? &data.arenadata(row - 1) : nullptr);
    labelRank.setText(std::to_string(data.myrank()));
    labelCount.setText(fmt::format("{}/{}", data.count(), rules::kRankFightsPerDay));
    integral.setText(fmt::format("我的积分：{}", data.integral()));
    count = data.count();
    resetCount = data.resetcount();
    startCoolDown(data.cooldown());
    records_.assign(data.arenarecorddata().begin(), data.arenarecorddata().end());
    utils::onClick(root_.find<Widget>("Button_record"),
                   [this] { show<ArenaRecordPanel>(records_, ArenaRecordPanel::Mode::Ranking); });
}

// Null stands for an empty row: its own label shows and the opponent's widgets hide. The old head
// is removed in either case, or heads would pile up in the frame with each refresh.
void ArenaRankPanel::showRow(int row, const protocol::ArenaData* opponent) {
    Widget& panel = *panelList.at(row - 1);
    panel.setVisible(true);
    panel.find("Label_none").setVisible(!opponent);
    Node& frame = panel.find("Image_head");
    frame.removeAllChildren();
    for (const char* name : {"Label_name", "Label_rank", "Label_level", "Label_fightPower", "Label_points",
                             "Button_challenge", "Image_head"})
        panel.find(name).setVisible(opponent != nullptr);
    if (!opponent) return;
    ImageView& head = addCentered(frame, getImage(box::headImage(opponent->figure())));
    // The card is filled with values because the pointer leads into the reply, while the tap comes
    // later. The same holds for opponentId below.
    const Tips::Opponent card{.formation = opponent->formation(),
                              .name = opponent->name(),
                              .level = tables::clampedInt(opponent->level()),
                              .figure = tables::clampedInt(opponent->figure()),
                              .rank = opponent->rank(),
                              .points = opponent->integral(),
                              .power = opponent->power()};
    utils::onClick(head, [card] { Tips::createChallengeFormation(Tips::OpponentKind::Ranked, card); });
    panel.find<Label>("Label_name").setText(opponent->name());
    panel.find<Label>("Label_rank").setText(fmt::format("排名：{}", opponent->rank()));
    panel.find<Label>("Label_level").setText(fmt::format("等级：{}", opponent->level()));
    panel.find<Label>("Label_fightPower").setText(fmt::format("战力：{}", opponent->power()));
    panel.find<Label>("Label_points").setText(fmt::format("积分：{}", opponent->integral()));
    const std::int64_t opponentId = opponent->roleid();
    utils::onClick(panel.find<Widget>("Button_challenge"), [this, opponentId] { onChallengeTapped(opponentId); });
}

// Ends the ticking and clears the text but leaves coolDown alone; the caller decides whether
// fights are open.
void ArenaRankPanel::stopCoolDown() {
    countdown_.cancel();
    labelTime.setText("");
}

void ArenaRankPanel::startCoolDown(std::int64_t seconds) {
    // A refresh may arrive while an earlier countdown is ticking, so that one is stopped first;
    // otherwise the time of the former reply could still stand on the label.
    stopCoolDown();
    if (seconds <= 0) {
        coolDown = true;
        return;
    }
    coolDown = false;
    // The count lives outside the lambda so that it carries over from tick to tick. With 2 seconds
    // the ticks write 2, 1 and 0, and the third also clears the label and reopens the challenges.
    auto remaining = std::make_shared<int>(seconds);
    countdown_ = labelTime.schedule(1, [this, remaining] {
        labelTime.setText("冷却时间：" + utils::timeFormat(*remaining));
        if (*remaining <= 0) {
            stopCoolDown();
            coolDown = true;
        }
        --*remaining;
    });
}

// Redraws the defence team from the role, so it must run after takeRole to show a change. It also
// refreshes the formation member, which both pickers start from.
void ArenaRankPanel::updateFamation() {
    formation = parseTeam(game().role->arenaFormation);
    for (size_t slot = 0; slot < kTeamSize; ++slot) {
        Node& frame = root_.find(fmt::format("Image_general{}", slot + 1));
        frame.removeAllChildren();
        // Reached after the frame is cleared, so a slot past the end of a shortened team ends up
        // empty.
        if (slot >= formation.size()) continue;
        const TeamEntry& entry = formation[slot];
        // An entry without quality is drawn with quality 1, and one without a level reads LV1.
        addCentered(frame, box::getGeneralIcon(entry.cfgId, entry.quality.value_or(1),
                                               {.bare = false, .withBadge = true, .withStars = true}));
        addAt(frame, utils::getOutlinedText(fmt::format("LV{}", entry.level.value_or(1)), 20), {8, 22},
              anchor::kBottomLeft);
    }
    auto& power = root_.find<Label>("Label_power");
    TextStyle style = power.style();
    style.shadow = true;
    power.setStyle(style);
    power.setText(std::to_string(game().role->power));
}

// Challenges

void ArenaRankPanel::onChallengeTapped(std::int64_t opponentId) {
    // Stored before the checks because a purchase answers later and its reply names no opponent
    // here: onCleanCallback and onBuyCallback open the picker for this id.
    animyId = opponentId;
    if (!coolDown) {
        // The price depends on resetCount from the last refresh, so the amount shown is as recent
        // as that reply.
        const std::int64_t price = rules::coolDownClearPrice(resetCount);
        return confirm(
            fmt::format("冷却时间未到,是否消耗{}元宝消除冷却进入战斗", price),
            [] { game().send(protocol::ArenaRankCleanCoolDownRequest()); }, this);
    }
    // Looked at only when no cooldown is running, so a lord held back by both is asked about the
    // cooldown first.
    if (count == 0) {
        return confirm(
            fmt::format("挑战次数不足,是否消耗{}购买一次挑战次数", rules::kRankFightPrice),
            [] { game().send(protocol::ArenaRankBuyCountRequest()); }, this);
    }
    showBattleFormation(opponentId);
}

void ArenaRankPanel::showFormation() {
    _uiFormation = show<UIFormation>(FormationOptions{.startBtnText = "完成\n布置",
                                                      .formation = formation,
                                                      .onStart =
                                                          [](UIFormation& picker) {
                                                              // With no members picked nothing is sent and the
                                                              // picker stays open; after a sent request it is
                                                              // onFormationCallback that closes it.
                                                              if (!picker.requireMembers()) return;
                                                              protocol::ArenaSaveFormationRequest request;
                                                              setGeneralIds(request, picker.getSelectGenerals());
                                                              sendAndWait(request);
                                                          },
                                                      .scope = *this,
                                                      .helper = false});
    game().finishGuideStep(GuideFinish::ArenaDefencePickerOpened);
}

// Starts from the defence team, yet what is picked here goes only into the battle request; neither
// the role nor the formation member changes.
void ArenaRankPanel::showBattleFormation(std::int64_t opponentId) {
    _uiFormation = show<UIFormation>(FormationOptions{.startBtnText = "开始\n挑战",
                                                      .formation = formation,
                                                      .onStart =
                                                          [this, opponentId](UIFormation& picker) {
                                                              if (!picker.requireMembers()) return;
                                                              protocol::ArenaRankBattleRequest request;
                                                              request.set_animyid(opponentId);
                                                              setGeneralIds(request, picker.getSelectGenerals());
                                                              sendAndWait(request);
                                                              // Sets the id to the opponent this picker was opened
                                                              // for, since onBattleCallback passes animyId to the
                                                              // fight.
                                                              animyId = opponentId;
                                                          },
                                                      .scope = *this,
                                                      .helper = false});
}

void ArenaRankPanel::onFormationCallback(const Reply<protocol::ArenaSaveFormationResponse>& reply) {
    if (!succeeded(reply)) return;
    if (_uiFormation) _uiFormation->close();
    // The role must be replaced before updateFamation, which would otherwise draw the team saved
    // earlier.
    game().takeRole(reply->roledata());
    updateFamation();
}

void ArenaRankPanel::onBattleCallback(const Reply<protocol::ArenaRankBattleResponse>& reply) {
    if (!succeeded(reply)) return;
    // The fight's battle id stays 0: the result message names the opponent instead.
    fight_.start(BattleConfig::BATTLE_TYPE_PVP, reply->battledata(), BattleConfig::ARENA_RANK, 0,
                 {.moduleObj = this, .animyId = animyId}, _uiFormation.get());
}

void ArenaRankPanel::onResultCallback(const Reply<protocol::ArenaRankBattleResultResponse>& reply) {
    // A refusal closes the fight by itself.
    if (!succeeded(reply)) return;
    // The rows and the team are redrawn from the card's callback. It holds its own copy of the
    // reply handle because it runs after this method has its turn with the message.
    BattleResult::show(reply->result(), reply->star(), BattleConfig::ARENA_RANK,
                       {.integral = reply->integraladd(), .copper = reply->copper(), .gold = reply->gold()}, *this,
                       [this, reply] {
                           updateRank(*reply);
                           updateFamation();
                       });
    // What the fight brought is his at once, however the card is left.
    game().takeRole(reply->roledata());
}

void ArenaRankPanel::onCleanCallback(const Reply<protocol::ArenaRankCleanCoolDownResponse>& reply) {
    if (!succeeded(reply)) return;
    // The ticking ends before the flag is set: a countdown left running would go on writing the
    // remaining time over an open challenge.
    stopCoolDown();
    coolDown = true;
    game().takeRole(reply->roledata());
    showBattleFormation(animyId);
}

void ArenaRankPanel::onBuyCallback(const Reply<protocol::ArenaRankBuyCountResponse>& reply) {
    if (!succeeded(reply)) return;
    // The offer to buy appears only at count 0, so one purchased fight makes it 1. Label and count
    // are set by hand, since this reply does not pass through updateRank; without the count, the
    // next tap would offer the purchase again.
    labelCount.setText(fmt::format("1/{}", rules::kRankFightsPerDay));
    game().takeRole(reply->roledata());
    showBattleFormation(animyId);
    count = 1;
}

}  // namespace morvex
