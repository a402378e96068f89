// The two fights for a unique general: a challenge, round after round until he himself is beaten, and a persuasion,
// one fight against his master's team. A won fight makes the lord his master on the ring.
#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/recruit/general_wymj_panel.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/widgets/dialog.h"

namespace morvex {

using namespace engine;

void GeneralWYMJPanel::fightButtonClicked(int entryId) {
    // Set before the picker opens, since lineUpRequest reads it once the player has confirmed a
    // team.
    djtId = entryId;
    openFormation(false);
}

void GeneralWYMJPanel::solutionButtonClicked(int entryId) {
    if (messageDialog) messageDialog->close();
    djtId = entryId;
    openFormation(true);
}

void GeneralWYMJPanel::openFormation(bool persuasion) {
    // The handle is kept so that the picker can be passed on to the battle when the server's reply
    // starts it. The flag is captured by value and decides which of the two requests startFight
    // sends.
    formation = show<UIFormation>(
        FormationOptions{.startBtnText = "开始\n战斗",
                         .onStart = [this, persuasion](UIFormation& picker) { startFight(picker, persuasion); },
                         .scope = *this,
                         .helper = false,
                         .instrument = false});
}

// Both kinds of fight send the entry and the chosen generals in the same fields, so one template
// serves both. It reads generals_, which startFight must have filled. Being defined in this source
// file, it can be instantiated only here.
template <class Request>
Request GeneralWYMJPanel::lineUpRequest() const {
    Request request;
    request.set_djtid(djtId);
    setGeneralIds(request, generals_);
    return request;
}

void GeneralWYMJPanel::startFight(UIFormation& picker, bool persuasion) {
    if (!picker.requireMembers()) return;
    // Stored rather than passed along, because each further round of a challenge sends the same
    // team again from onBattleResultCallback.
    generals_ = picker.getSelectGenerals();
    if (persuasion) return sendAndWait(lineUpRequest<protocol::ZMWYMJFanJianRequest>());
    auto request = lineUpRequest<protocol::ZMWYMJBattleRequest>();
    // Zero goes with the first round; later rounds send the battle id from the result before them.
    request.set_battleid(0);
    sendAndWait(request);
}

void GeneralWYMJPanel::onFightNetCallback(const Reply<protocol::ZMWYMJBattleResponse>& reply) {
    if (battlePanel.refused(reply)) return;
    cfgGeneralId = tables::clampedInt(reply->cfggeneralid());
    battlePanel.start(fightTypeOf(reply->ispvp()), reply->battledata(), BattleConfig::UNIQUE,
                      {.moduleObj = this, .cfgGeneralId = cfgGeneralId}, formation.get());
}

// Keeps a challenge going: while the result says it has not ended, the next round is requested
// with the same entry and team, and its reply comes in through onFightNetCallback again. The
// result is shown once, after the last round.
void GeneralWYMJPanel::onBattleResultCallback(const Reply<protocol::ZMWYMJBattleResultResponse>& reply) {
    if (reply->isended())
        return showResult(reply->result(), tables::clampedInt(reply->star()), tables::clampedInt(reply->award()),
                          BattleConfig::UNIQUE, reply->roledata());
    auto request = lineUpRequest<protocol::ZMWYMJBattleRequest>();
    request.set_battleid(reply->battleid());
    game().send(request);
}

void GeneralWYMJPanel::onSolutionNetCallback(const Reply<protocol::ZMWYMJFanJianResponse>& reply) {
    if (!succeeded(reply)) return;
    cfgGeneralId = tables::clampedInt(reply->cfggeneralid());
    // A persuasion is one fight against a lord's team, so its type is fixed here, whereas a
    // challenge takes it from the reply's ispvp.
    battlePanel.start(BattleConfig::BATTLE_TYPE_PVP, reply->battledata(), BattleConfig::SOLUTION, 0,
                      {.moduleObj = this, .cfgGeneralId = cfgGeneralId}, formation.get());
}

void GeneralWYMJPanel::onSolutionResultNetCallback(const Reply<protocol::ZMWYMJFanJianResultResponse>& reply) {
    // The fight itself hears of a refusal too, and closes once its error has shown.
    if (!succeeded(reply)) return;
    showResult(reply->result(), tables::clampedInt(reply->star()), tables::clampedInt(reply->award()),
               BattleConfig::SOLUTION, reply->roledata());
}

void GeneralWYMJPanel::showResult(bool won, int star, int award, BattleConfig::Kind kind,
                                  const protocol::RoleData& role) {
    BattleResult::show(won, star, kind, {.award = award}, *this);
    // The role is taken before updateGeneralData, which writes the lord's name and id from it into
    // the list.
    game().takeRole(role);
    if (won) updateGeneralData();
}

void GeneralWYMJPanel::updateGeneralData() {
    const Role& lord = *game().role;
    // Entry i belongs to ring widget i + 1, so the loop stops at the shorter of the list and the
    // ring.
    for (std::size_t i = 0; i < generalList.size() && i < UniqueRing::kPlaces; ++i) {
        protocol::UniqueGeneralEntry& entry = generalList[i];
        const auto* row = cfg().dianJiangTai.find(entry.id());
        if (!row || row->generalId != cfgGeneralId) continue;
        entry.mutable_master()->set_name(lord.name);
        entry.mutable_master()->set_roleid(lord.id);
        // If the figure has not loaded yet, drawMaster draws no name; addFigure does so later with
        // the name just stored in the entry.
        drawMaster(ring_.widget(static_cast<int>(i) + 1), lord.name);
    }
}

}  // namespace morvex
