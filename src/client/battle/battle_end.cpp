// How a fight is decided, wound up and closed.
#include "client/battle/battle.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_result.h"
#include "client/battle/pick_ups.h"
#include "client/battle/result_message.h"
#include "client/battle/skill_effect.h"
#include "client/error_code.h"
#include "client/game.h"
#include "engine/director.h"
#include "engine/scene/action.h"

namespace morvex {

/// After the fight has gone.
constexpr double kNoticeDelay = 0.1;

using namespace BattleConfig;

/// Long enough for the heartbeat to notice a lost connection, and for the result to go out again.
constexpr double kLongestWaitForAnswer = 65;

void Battle::checkBattleEnd() {
    const bool lost = attSize == 0 || runningTime <= 0;
    if (!lost && defSize != 0) return;
    isEnd = true;
    result = !lost;
    if (lost) return;
    const int losses = game().battleDeadCount += attDeadSize;
    star = losses == 0 ? 3 : losses == 1 ? 2 : 1;
}

void Battle::surrender() {
    if (isEnd) return;
    isEnd = true;
    result = false;
    endBattle(true);
}

void Battle::endBattle(bool givenUp) {
    timeScheduler.cancel();
    if (givenUp) return report();

    for (const auto& [index, unit] : heroAll) {
        if (unit->isDead) continue;
        unit->onBuffTreatment(*unit, unit->attr.autoHp);
        unit->onBuffPowerUp(unit->attr.autoMp);
        unit->clear();
    }
    for (const auto& [index, unit] : heroAll) createBattleData(*unit);
    clearField();
    for (const auto& [index, unit] : heroAll) unit->anWin();
    scheduleOnce(1, [this] { report(); });
}

/// A decided fight cannot be given up, so an answer that is lost or unreadable would hold the player in it for good.
void Battle::report() {
    sendResultMessage(*this);
    scheduleOnce(kLongestWaitForAnswer, [this] {
        if (BattleResult::isShown()) return;
        ShowError("SYSTEM_ERROR");
        abandon();
    });
}

void Battle::createBattleData(BattleMember& unit) {
    unit.totalOnDamage = unit.beginHp - unit.attr.curHp;
    (unit.side == SIDE_ATTACK ? battleData.attacker : battleData.defender).push_back(&unit);
}

void Battle::clearField() {
    setDimmed(false);
    curPhase = SCENE_FINISH;
    destroyEffects(effectList);
    for (const auto& halo : std::vector(haloList)) halo->loseEffect();
    for (const auto* table : {&powerTable, &rewardTable}) {
        for (const engine::Weak<PickUp>& lying : *table) {
            if (lying) lying->pickAll();
        }
    }
}

void Battle::endAnimation() {
    for (BattleMember* unit : hero[SIDE_ATTACK]) {
        if (unit->isDead) continue;
        unit->face(kFacingRight);
        unit->anWalk();
        unit->runAction(engine::act::moveBy(2.5, {1200, 0}));
    }
}

void Battle::abandon() {
    game().battleDeadCount = 0;
    close();
    media::restoreMusic();
}

void Battle::leave() {
    if (!isAlive()) return;
    destoryCallback();
    timeScheduler.cancel();
    // This empties `screens::shown().battleMain` too.
    engine::Scene* scene = engine::director().runningScene();
    removeFromParent();
    // What the fight brought is announced after its result card, once the fight has gone at the end of this frame.
    if (scene) engine::director().scheduler().after(*scene, kNoticeDelay, [] { game().refreshCity(); });
}

}  // namespace morvex
