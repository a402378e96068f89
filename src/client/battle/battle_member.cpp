/*
 * Builds a fighter from its record, brings it onto the field and answers who stands with or
 * against it. `create` reads the record, makes the model and starts the entrance, while
 * `createSummon` leaves the entrance out and stands the unit idle at once. The model needs the
 * icon, side and height row that `initWithData` sets, so the record always comes first. The
 * queries read the fight's `hero` and `deadHero` by the unit's current `side`, so a change of side
 * swaps its friends and enemies.
 */
#include "client/battle/battle_member.h"

#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_media.h"
#include "client/battle/buff_trigger.h"
#include "client/battle/strip.h"
#include "client/widgets/factories.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

using namespace BattleConfig;
namespace act = engine::act;

/// The wall and the two towers of the first battle.
constexpr std::array kBuildings = {5000109, 5000110, 5000111};
constexpr double kChargePixels = 610;
/// A charging unit runs up to the field's edge at the pace of a walk-in of this many cells.
constexpr double kChargePaceGrids = 18;

Units livingOf(const Units& units, Pick pick, const BattleMember* except = nullptr) {
    Units living;
    living.reserve(units.size());
    for (BattleMember* unit : units) {
        if (unit->isDead || unit == except) continue;
        // Runs before `canBeAttack` is read, so a change that the trigger makes to the flag
        // already counts in this choice.
        if (pick == Pick::Attackable) BuffTrigger::triggerBeforeSelectAttackTarget(*unit);
        if (pick == Pick::Anyone || unit->canBeAttack) living.push_back(unit);
    }
    return living;
}

Units unitsOf(const std::map<int, BattleMember*>& byIndex) {
    Units units;
    for (const auto& [index, unit] : byIndex) units.push_back(unit);
    return units;
}

}  // namespace

// A unit at y 200 gets an order 100 higher than one at y 300, and so is drawn over it.
int BattleMember::orderAt(double y) {
    return static_cast<int>(engine::kDesignSize.height - y);
}

void BattleMember::create(const MemberRecord& record) {
    initWithData(record);
    createModel();
    walkIn();
    operation = side == SIDE_ATTACK && battle.type != BATTLE_TYPE_PVP;
    if (side == SIDE_ATTACK) createHead();
}

void BattleMember::createSummon(const MemberRecord& record, const BattleMember& summoner, double lifeTime) {
    // Set before `initWithData`, because `learnSkills` takes the first entry as the super skill
    // unless this flag is up. `beginHp` is cleared afterwards, since `initWithData` fills it from
    // the record.
    isSummonMember = true;
    initWithData(record);
    beginHp = 0;
    master = summoner.master;
    existMaxTime = lifeTime;
    operation = false;
    createModel();
    anIdle();
}

void BattleMember::initWithData(const MemberRecord& record) {
    id = record.id;
    cfgId = record.cfgId;
    name = record.name;
    level = record.level;
    type = record.type;
    star = record.star;
    location = record.location;
    side = homeSide = record.side;
    icon = curIcon = record.icon;
    heightInfo = &cfg().height.at(curIcon);
    isBuilding = utils::isObjInTable(kBuildings, cfgId);
    usedSkill = record.usedSkill;
    attr = record.attr;
    range = record.range;
    beginHp = attr.curHp;
    casterOrder = record.cast;
    summoningMember = record.derivative;
    learnSkills(record.skillData);
}

// The first entry is the super skill, except for a summon, and the next three go by position. A
// passive or level 0 entry still uses up its slot: if a passive, a level 0 and an active entry
// follow the super skill, `activeSkills[0]` and `[1]` stay empty and `[2]` is filled. Entries
// beyond the third slot are ignored.
void BattleMember::learnSkills(const std::vector<SkillEntry>& entries) {
    auto entry = entries.begin();
    if (!isSummonMember && entry != entries.end()) superSkill = *entry++;
    for (size_t slot = 0; slot < activeSkills.size() && entry != entries.end(); ++slot, ++entry) {
        if (entry->skillLevel == 0) continue;
        (entry->isActive ? activeSkills[slot] : passiveSkill[entry->cfgSkillId]) = *entry;
    }
}

void BattleMember::createModel() {
    if (!isBuilding) setScale(MODEL_SCALE_COEF);
    armature = &add<engine::Armature>(std::to_string(curIcon));
    armature->setMovementListener([this](MovementEvent event, const std::string& played) { callFunc(event, played); });
    armature->setFrameListener([this](const std::string& event) { frameCallFunc(event); });
    face(side == SIDE_ATTACK ? kFacingRight : kFacingLeft);

    nameLabel = &battle.names().addChild(nameOf(name, isBuilding ? 1 : MODEL_SCALE_COEF));
    initLife();
}

void BattleMember::initLife() {
    hpStrip = &add<Strip>();
    hpStrip->hpStripWithData(attr.curHp, attr.hp);
    hpStrip->place({0, heightInfo->height}, engine::anchor::kBottom);
}

void BattleMember::walkIn() {
    const double distance = side == SIDE_ATTACK ? gridsToPixels(battle.attToGrid) : -gridsToPixels(battle.defToGrid);
    const bool charges = activeSkills[0].cfgSkillId == kChargeSkill;
    if (!charges) anWalk();
    const engine::Action entrance = charges ? chargeIn() : act::moveBy(Battle::enterTime, {distance, 0});
    action = runAction(act::sequence({entrance, act::call([this] { anIdle(); })}));
}

// The run-up and the charge share `enterTime`, so a charging unit's entrance lasts as long as a
// walking one's. If the edge is as far off as `kChargePaceGrids` cells are wide, the run-up takes
// half of that time; a unit that starts on the edge spends none on it.
engine::Action BattleMember::chargeIn() {
    const double edge = side == SIDE_ATTACK ? 0 : engine::kDesignSize.width;
    const double runUp = std::abs(position().x - edge);
    const double runUpSeconds = Battle::enterTime * runUp / (runUp + gridsToPixels(kChargePaceGrids));
    return act::sequence({act::moveTo(runUpSeconds, {edge, position().y}),
                          act::call([this] { playIfPresent(fmt::format("skill{}", kChargeSkill)); }),
                          act::moveBy(Battle::enterTime - runUpSeconds, ahead({kChargePixels, 0}))});
}

void BattleMember::showCommanderRing() {
    if (auto ring = media::loop("tongshuaijiaodi", GAF_TYPE_BATTLE))
        addChild(std::move(ring), -1, kCommanderRingTag).setScale(1 / MODEL_SCALE_COEF);
}

std::optional<SkillNumbers> BattleMember::passive(int skillId) const {
    const auto found = passiveSkill.find(skillId);
    if (found == passiveSkill.end()) return {};
    return battleUtils::calculatePassiveSkillNumerical(*this, skillId, found->second.skillLevel);
}

Units BattleMember::getAliveEnemy(Pick pick) const {
    return livingOf(battle.hero[opposite(side)], pick, this);
}

Units BattleMember::getAliveFriend(Pick pick) const {
    return livingOf(battle.hero[side], pick);
}

Units BattleMember::getDeadEnemy() const {
    return unitsOf(battle.deadHero[opposite(side)]);
}

Units BattleMember::getDeadFriend() const {
    return unitsOf(battle.deadHero[side]);
}

// `pick` filters the living only; the dead are added whatever it says.
Units BattleMember::getAllEnemy(Pick pick) const {
    return utils::combinationTable(getAliveEnemy(pick), getDeadEnemy());
}

Units BattleMember::getAllFriend(Pick pick) const {
    return utils::combinationTable(getAliveFriend(pick), getDeadFriend());
}

Units BattleMember::getAllAlive(Pick pick) const {
    return utils::combinationTable(getAliveFriend(pick), getAliveEnemy(pick));
}

// Passes the enemies first, where `getAllAlive` passes the friends first, so the two differ in
// more than the dead.
Units BattleMember::getAll(Pick pick) const {
    return utils::combinationTable(getAllEnemy(pick), getAllFriend(pick));
}

}  // namespace morvex
