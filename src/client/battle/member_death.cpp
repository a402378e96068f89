// A unit's death, what it sets off, and its revival.
#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_buff.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/pick_ups.h"
#include "client/battle/skill_effect.h"
#include "client/battle/strip.h"
#include "client/battle/targets.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

using namespace BattleConfig;
namespace act = engine::act;

constexpr double kRevivalSeconds = 0.8;
/// The player's units get more for a kill, but he has to pick it up.
constexpr double kKillOrb = 250;
constexpr double kPowerPerKill = 200;
constexpr double kSoulReachGrids = 30;
constexpr engine::Color kFallenHead{99, 99, 99};

// Draws one entry by adding up the rates. With rates 0.2 and 0.3, a draw of 0.4 lies below 0.2 +
// 0.3 and takes the second; a draw of 0.7 lies beyond both and gives nothing.
const tables::ItemChestRow* rollChest(const tables::MonsterRow& monster) {
    const auto entries = cfg().getItemChestList(monster.itemChest);
    if (entries.empty()) return nullptr;
    const double drawn = battleUtils::uniform();
    double bound = 0;
    for (const tables::ItemChestRow* entry : entries) {
        bound += entry->rate;
        if (drawn < bound) return entry;
    }
    return nullptr;
}

}  // namespace

// Goes on only if fall() reports a final death, so a unit that is warded or about to revive brings
// no reward and does not enter the list of the dead.
void BattleMember::onDead(BattleMember& killer) {
    if (!fall()) return;
    rewardKiller(killer);
    if (!isSummonMember) battle.addDeadMember(side, *this);
    fadeAway();
    triggerDeathPassives(killer);
    // The death of a summon inside fall() can already have ended the battle. The two checks let
    // endBattle run from here only for the death that brings the end.
    if (!battle.isEnd) {
        battle.checkBattleEnd();
        if (battle.isEnd) battle.endBattle();
    }
    if (head) head->setColor(kFallenHead);
    media::playSound(heightInfo->deadeffect);
}

// Returns true only for a death that lasts. A ward is asked before anything changes, while a
// revival still goes through the whole fall and returns false afterwards.
bool BattleMember::fall() {
    if (isDead) return false;
    if (const BattleBuff* ward = findBuff(Buff::DEATH_CURE); ward && -attr.curHp < ward->value) return false;
    // Set before clear(), so that calls coming back to this unit from there find it dead and turn
    // away.
    isDead = true;
    isReviving = false;
    clear();
    // A summon may go with hit points left.
    attr.curHp = 0;
    BattleAction::updateBars(*this, -hpStrip->getHP());
    // Played after clear(), whose interruptAction may start the idle movement and would replace
    // this one.
    playIfPresent("die");

    // canAlive is used up in onResurrection, so a unit comes back once at most. The hit points are
    // fixed now, at the time of death.
    if (const auto revival = passive(Passive::kRevival); revival && canAlive) {
        scheduleOnce(kRevivalSeconds, [this, hp = std::floor(revival->buffValue1)] { onResurrection(hp); });
        return false;
    }
    // Goes through a copy, so that loseEffect may take halos off the battle's list meanwhile.
    for (const auto& halo : std::vector(battle.haloList)) {
        if (&halo->caster == this) halo->loseEffect();
    }
    return true;
}

void BattleMember::clear() {
    clearAllBeBuff();
    clearAllDeBuff();
    if (!isBuilding) setScale(MODEL_SCALE_COEF);
    // Ends the time line; without this a dead unit's next round would still be booked.
    mark->stopAllActions();
    canSuperSkill = false;
    showSkillReady(false);
    stopCurAction();
    interruptAction();
    destroyEffects(effectList);
    // Needed after interruptAction, which lets a ranged attack or some skills live on.
    activeAction.reset();
    // Summons do not outlive their master. Each counts as its own killer.
    for (BattleMember* summon : slaveMember) summon->onDead(*summon);
    removeChildByTag(kCommanderRingTag);
}

void BattleMember::onResurrection(double hp) {
    canAlive = false;
    isDead = false;
    playIfPresent("revive");
    // Set after the movement is started, so that a Start event from the revival itself is not
    // taken for a blow that cuts it short.
    isReviving = armature->hasMovement("revive");
    const double restored = std::clamp(hp, 0.0, attr.hp);
    // The bars take a difference, so this has to come before curHp is overwritten.
    BattleAction::updateBars(*this, restored - attr.curHp);
    attr.curHp = restored;
}

void BattleMember::rewardKiller(BattleMember& killer) {
    if (!killer.operation) return killer.updatePower(kPowerPerKill);
    PowerBall::drop(*this, killer, kKillOrb);
    if (battle.category == CAMP) dropTreasure(killer);
}

// Nothing drops if the unit has no monster row, if the draw misses the entries, or if the entry
// drawn has no item.
void BattleMember::dropTreasure(BattleMember& killer) {
    const tables::MonsterRow* monster = cfg().monster.find(id);
    const tables::ItemChestRow* entry = monster ? rollChest(*monster) : nullptr;
    if (entry && entry->itemId > 0) RewardItem::drop(*this, killer, {entry->type, entry->itemId, entry->amount});
}

void BattleMember::fadeAway() {
    const auto vanish = [this] {
        armature->stop();
        armature->removeAllChildren();
        setVisible(false);
    };
    runAction(act::sequence({act::fadeOut(isSummonMember ? 0.5 : 1.5), act::call(vanish)}));
}

// Runs when this unit is already marked dead. The killer, the living enemies and witnesses within
// reach on both sides may each profit, the killer possibly more than once.
void BattleMember::triggerDeathPassives(BattleMember& killer) {
    if (const auto gift = passive(Passive::kPartingGift)) healAFriend(std::floor(gift->buffValue1));
    if (const auto ward = killer.passive(Passive::kWardOnKill)) killer.raiseWard(std::floor(ward->buffValue1));
    for (BattleMember* enemy : getAliveEnemy()) {
        if (const auto heal = enemy->passive(Passive::kHealOnEnemyDeath))
            enemy->onBuffTreatment(*this, std::floor(heal->buffValue1));
    }
    const auto [friends, enemies] = battleUtils::calculateScopeTarget(*this, Pick::Anyone, Scope::all(kSoulReachGrids));
    for (BattleMember* witness : utils::combinationTable(friends, enemies)) {
        if (const auto souls = witness->passive(Passive::kSoulEater))
            witness->shihunValue += std::floor(souls->buffValue1);
    }
}

// The rounded share is 1 at full health and 0 below it, and min returns the first of equals. With
// shares of 1, 0.8 and 0.3, the friend at 0.8 is healed.
void BattleMember::healAFriend(double amount) {
    const Units friends = getAliveFriend();
    const auto wholeShare = [](const BattleMember* unit) { return std::floor(unit->healthShare()); };
    if (!friends.empty()) std::ranges::min(friends, {}, wholeShare)->onBuffTreatment(*this, amount);
}

void BattleMember::raiseWard(double share) {
    // A further kill renews the ward: the old shield goes first, so two do not lie on the model,
    // and the hits are set anew, not added.
    armature->removeChildByTag(EFFECT_INDEX_QICAI);
    if (auto shield = media::loop("212", GAF_TYPE_BUFF))
        armature->addChild(std::move(shield), kAboveModel, EFFECT_INDEX_QICAI);
    qcCount = kWardHits;
    qcValueMax = kWardHits * share;
}

}  // namespace morvex
