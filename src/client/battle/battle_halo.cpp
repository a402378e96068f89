/*
 * Runs the auras of a fight, which can change an attribute of their members or strike them on a
 * timer. `create` applies the effect and then puts the halo on the fight's `haloList`, the shared
 * list that holds it. `updateTarget` counts its time and, for a halo with a range, compares the
 * units near the caster with `target`. Units join through `addMember` and leave through their own
 * `loseHalo`, so that an applied change is undone once. `loseEffect` stops the timer, releases the
 * members and takes the halo off the list.
 */
#include "client/battle/battle_halo.h"

#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/base/log.h"
#include "client/battle/attribute_change.h"
#include "client/battle/battle.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/targets.h"
#include "engine/director.h"

namespace morvex {
namespace {

using namespace Halo;

struct HaloRule {
    int id;
    AttributeChange change;
};

/// The damage formula reads `DAMAGE_HALO`, and `MO_WEI` strikes; neither changes an attribute.
constexpr HaloRule kRules[] = {
    {PHY_ATTACK, {&Attributes::phyAtk}},
    {MAG_ATTACK, {&Attributes::magAtk}},
    {PHY_CRIT, {&Attributes::phyCrit}},
    {MAG_CRIT, {&Attributes::magCrit}},
    {PHY_BLOOD, {&Attributes::phyBlood}},
    {MAG_BLOOD, {&Attributes::magBlood}},
    {PHY_DEFEND, {&Attributes::phyDef}},
    {MAG_DEFEND, {&Attributes::magDef}},
    // `atkSpeed` is the time between actions, so a positive value slows the members.
    {ATTACK_SPEED, {&Attributes::atkSpeed, AttributeChange::TimesOnePlus}},
    {DOD, {&Attributes::dod}},
    {AUTO_MP, {&Attributes::autoMp}},
};

// An id without a rule gets a default `AttributeChange`. Joining and leaving both look the change
// up here, so what is undone matches what was applied.
AttributeChange changeOf(int haloId) {
    const auto rule = std::ranges::find(kRules, haloId, &HaloRule::id);
    return rule == std::end(kRules) ? AttributeChange{} : rule->change;
}

}  // namespace

Members Halo::calculateHaloTargetType(int actionId) {
    if (actionId == 1066 || actionId == 1110 || actionId == 1182) return Members::Enemies;
    return actionId == 1040 ? Members::EnemiesAndCaster : Members::FriendsAndCaster;
}

BattleHalo::BattleHalo(int id, int actionId, BattleMember& caster, double value, double leftTime)
    : id(id), actionId(actionId), caster(caster), value(value), config(cfg().halo.at(id)), leftTime(leftTime) {}

void BattleHalo::create(int id, int actionId, BattleMember& caster, const Units& members, double value, double leftTime,
                        double checkTime) {
    // Nothing would end a halo that the fight's last blow makes.
    if (caster.battle.isEnd) return;
    // The shared pointer has to exist before `takeEffect`, which calls `shared_from_this` for the
    // timer. `make_shared` could not reach the private constructor.
    const std::shared_ptr<BattleHalo> halo(new BattleHalo(id, actionId, caster, value, leftTime));
    halo->takeEffect(members, checkTime);
    caster.battle.haloList.push_back(halo);
}

void BattleHalo::takeEffect(const Units& members, double checkTime) {
    if (config.effect > 0) startAnPlay();
    if (checkTime > 0) {
        // The callback's `self` keeps the halo alive for as long as the timer holds it. A beat
        // that falls in a pause is dropped, not made up later.
        strikeTimer_ = engine::director().scheduler().every(caster, checkTime, [self = shared_from_this()] {
            if (!self->caster.battle._pause) self->triggerEffect();
        });
    }
    for (BattleMember* unit : members) addMember(*unit);
}

// A `leftTime` of 0 never runs out. With 5 and steps of 0.5, the tenth call brings `time` to 5 and
// ends the halo before membership is looked at.
void BattleHalo::updateTarget(double dt) {
    if (leftTime > 0) {
        time += dt;
        if (time >= leftTime) return loseEffect();
    }
    if (config.rangeType <= 0) return;
    const Units inReach = unitsInReach();
    for (BattleMember* unit : inReach) addMember(*unit);
    // Walks a copy, since `loseHalo` leads to `removeMember`, which erases from `target` itself.
    for (BattleMember* member : Units(target)) {
        if (!utils::isObjInTable(inReach, member)) member->loseHalo(*this);
    }
}

Units BattleHalo::unitsInReach() const {
    const Members targetType = calculateHaloTargetType(actionId);
    const auto near = battleUtils::calculateScopeTarget(caster, Pick::Anyone, Scope::all(config.range));
    Units units = targetType == Members::FriendsAndCaster ? near.friends : near.enemies;
    if (targetType != Members::Enemies) units.push_back(&caster);
    return units;
}

void BattleHalo::addMember(BattleMember& unit) {
    if (utils::isObjInTable(target, &unit)) return;
    unit.obtainHalo(*this);
    target.push_back(&unit);
    changeOf(id).apply(unit.attr, value);
}

void BattleHalo::removeMember(BattleMember& unit) {
    // A unit that is no longer a member stops here, so its attribute is not undone twice.
    if (std::erase(target, &unit) == 0) return;
    cclog("失去%s", config.name);
    changeOf(id).undo(unit.attr, value);
}

void BattleHalo::loseEffect() {
    // Leaving `haloList` may drop the last other owner, so `self` keeps the object alive until
    // this method returns.
    const auto self = shared_from_this();
    strikeTimer_.cancel();
    endAnPlay();
    for (BattleMember* member : Units(target)) member->loseHalo(*this);
    std::erase(caster.battle.haloList, self);
}

void BattleHalo::triggerEffect() {
    if (id != MO_WEI) return;
    for (BattleMember* member : Units(target)) {
        // An earlier strike of this round may have ended the halo, or the fight.
        if (strikeTimer_.isArmed()) member->onBuffDamage(caster, BattleConfig::DAMAGE_WITH_MAGIC, value);
    }
}

void BattleHalo::startAnPlay() {
    auto aura = media::loop(std::to_string(actionId), GAF_TYPE_SKILL);
    if (!aura) return cclog("光环%d不存在特效", id);
    aura->setPosition(caster.ahead(toVec2(config.startOffset)));
    aura->setScale(Vec2{config.needMirror ? caster.facing() : 1, 1} * (1 / BattleConfig::MODEL_SCALE_COEF));
    effect = caster.armature->addChild(std::move(aura), kAboveModel);
}

void BattleHalo::endAnPlay() {
    if (effect) effect->removeFromParent();
}

}  // namespace morvex
