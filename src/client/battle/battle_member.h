// One fighter: a general, a siege machine, a monster or a summon.
#pragma once

#include <deque>
#include <map>

#include "client/battle/battle_action.h"
#include "client/battle/battle_utils.h"
#include "client/battle/member_record.h"
#include "engine/animation/armature.h"

namespace engine {
class Widget;
class ProgressSprite;
}  // namespace engine

namespace morvex {

class Strip;

/// What the next basic attack is.
enum class AttackState { Normal = 1, Pierce = 2, Burst = 3 };

/// The values of `curAction` besides a skill's id.
inline constexpr int kStepping = -1;
inline constexpr int kBasicAttack = 0;

/// The x scale of a model.
inline constexpr double kFacingRight = 1;
inline constexpr double kFacingLeft = -1;

/// Its position is its feet. Skills, buffs and formulas work on the public fields. The class is split by concern into
/// the files named below.
class BattleMember : public engine::Node {
public:
    using MovementEvent = engine::Armature::MovementEvent;

    explicit BattleMember(Battle& battle) : battle(battle) {}

    // Building (battle_member.cpp)

    virtual void create(const MemberRecord& record);
    void createSummon(const MemberRecord& record, const BattleMember& summoner, double lifeTime);
    void showCommanderRing();
    /// The z-order of a unit that stands at that height: the lower, the further in front.
    static int orderAt(double y);

    /// The numbers of one of its passive skills as of now; nothing when it lacks the skill.
    std::optional<SkillNumbers> passive(int skillId) const;
    double healthShare() const { return attr.curHp / attr.hp; }

    // Who else is on the field (battle_member.cpp). Friends and enemies go by the unit's side of the moment.

    Units getAliveEnemy(Pick pick = Pick::Anyone) const;
    /// The unit itself is among its friends.
    Units getAliveFriend(Pick pick = Pick::Anyone) const;
    Units getDeadEnemy() const;
    Units getDeadFriend() const;
    Units getAllEnemy(Pick pick = Pick::Anyone) const;
    Units getAllFriend(Pick pick = Pick::Anyone) const;
    Units getAllAlive(Pick pick = Pick::Anyone) const;
    Units getAll(Pick pick = Pick::Anyone) const;

    // Its look on the field (field_dressing.cpp)

    /// A name that reads the same on screen whatever the scale of its unit.
    static std::unique_ptr<engine::Node> nameOf(const std::string& name, double unitScale);
    /// Where its name stands when nothing is in the way.
    Vec2 namePlace() const;
    /// Moves its drawing, bar and name aside from its feet as far as they must, to be wholly inside the window.
    void keepInFrame(double seconds);

    // Buffs and halos (member_states.cpp)

    /// Whether the unit accepts the buff, which then replaces one of the same id.
    bool addBuff(const BattleBuff& buff);
    void loseBuff(BattleBuff& buff);
    void clearAllBeBuff() { clearBuffs(BattleConfig::BE_BUFF); }
    void clearAllDeBuff() { clearBuffs(BattleConfig::DE_BUFF); }
    /// The buff or debuff of that id, if the unit holds it.
    BattleBuff* findBuff(int buffId) const;
    void obtainHalo(BattleHalo& halo);
    void loseHalo(BattleHalo& halo);

    // The action clock (member_clock.cpp)

    /// One period, which arms the next.
    virtual void runTimeLine();
    /// The upkeep of every tick of the fight.
    void checkRound();

    // Power and the super skill (member_power.cpp)

    void updatePower(double delta);
    /// Returns what was there to take.
    double stealPower(double amount);
    void onBuffPowerUp(double value, bool showNumber = false);
    virtual void onSkill();

    // The head on the bottom panel (member_head.cpp)

    virtual void openHeadClick(bool open);
    /// A ready head blinks and takes taps.
    void showSkillReady(bool ready);

    // Hit points (member_damage.cpp)

    /// A direct hit, which may be critical, be countered or reflected, and feed the attacker.
    void onDamage(BattleMember& attacker, DamageType kind, double value, std::optional<double> critFactor = {});
    /// A counter, a reflection or a splash, which does none of that.
    void onReDamage(BattleMember& attacker, DamageType kind, double value);
    /// Damage over time, or through a link. It gives the unit no power.
    void onBuffDamage(BattleMember& caster, DamageType kind, double value);
    void onBuffTreatment(const BattleMember& caster, double amount);

    // Death (member_death.cpp)

    virtual void onDead(BattleMember& killer);
    virtual void onResurrection(double hp);
    /// Ends all that the unit is doing or that is being done to it; at its death, or at the end of the fight.
    void clear();

    // Moving and the model (member_animation.cpp)

    double facing() const { return armature->scale().x; }
    bool facesRight() const { return facing() > 0; }
    /// A building never turns.
    void face(double facing);
    void turnRound() { face(-facing()); }
    /// An offset that is given for a unit facing right, as this one faces.
    Vec2 ahead(Vec2 offset) const { return {offset.x * facing(), offset.y}; }

    void stopCurAction() { action.cancel(); }
    /// Replaces what moves the unit. Afterwards a stepping unit chooses again, and a charmed one wanders on.
    void switchCurAction(const engine::Action& motion);
    void interruptAction();
    void anChaos();
    void unChaos();
    virtual void anIdle();
    virtual void anWalk();
    void anAttack();
    void anSkill(int skillId);
    void anBeAttacked();
    void anWin();

    // Identity

    Battle& battle;
    /// Its key in the fight's `heroAll`.
    int index = 0;
    std::int64_t id = 0;
    int cfgId = 0;
    std::string name;
    int level = 0;
    int type = 0;
    std::optional<int> star;
    int location = 0;
    /// The side that it fights for, which differs from the one that it was built on while it is dominated.
    BattleConfig::Side side = BattleConfig::SIDE_ATTACK;
    BattleConfig::Side homeSide = BattleConfig::SIDE_ATTACK;
    int icon = 0;
    int curIcon = 0;
    const tables::HeightRow* heightInfo = nullptr;
    bool isBuilding = false;
    bool isSummonMember = false;
    /// Whether the player casts its super skill.
    bool operation = true;
    std::vector<int> usedSkill;

    // Strength and skills

    Attributes attr;
    double range = 0;
    double beginHp = 0;
    double totalOnDamage = 0;
    std::string casterOrder;
    /// An entry of level 0 is a skill that it lacks.
    SkillEntry superSkill;
    std::array<SkillEntry, 3> activeSkills;
    std::map<int, SkillEntry> passiveSkill;

    // What it is doing

    bool isDead = false;
    bool canSuperSkill = false;
    /// Nothing while it is free, else `kStepping`, `kBasicAttack` or the skill that it casts.
    std::optional<int> curAction;
    /// The action under way, or the one chosen last.
    std::shared_ptr<BattleSkill> activeAction;
    /// What moves it.
    engine::Timer action;

    // Restored by each period of its clock. In between, the gates of the buffs only ever take permissions away.

    bool canAction = true;
    bool canAttck = true;
    bool canMove = true;
    bool canMagic = true;
    bool canAddBeBuf = true;
    bool canAddDeBuf = true;
    bool canPlay = true;
    bool canBeAttack = true;
    /// Set by a hit that takes hit points; only then may its basic attack splash.
    bool canSpurting = false;
    BattleConfig::Aim actionTargetType = BattleConfig::TARGET_ENEMY;

    // What acts on it

    OnePer<BattleConfig::BuffKind, std::map<int, std::shared_ptr<BattleBuff>>> buffList;
    std::vector<BattleHalo*> haloList;
    EffectList effectList;
    /// What its shields take off every hit.
    double sunkDamage = 0, sunkPhyDamage = 0, sunkMagDamage = 0;
    /// The status texts that wait to be shown, and the place of the next.
    std::vector<StatusText> txtList;
    size_t txtNum = 0;

    // The state of passive skills

    AttackState atkState = AttackState::Normal;
    /// The basic attacks that it has begun.
    int atkCount = 0;
    /// Added to its next basic attack.
    double atkGrowth = 0;
    /// Gathered from the deaths around it.
    double shihunValue = 0;
    /// The share of a piercing attack that the other enemies take.
    double miYanValue = 0;
    /// The hits that its ward still softens, and what it takes off all of them together.
    int qcCount = 0;
    double qcValueMax = 0;

    // Summoning

    /// Whose drain feeds on this unit's hits.
    BattleMember* master = nullptr;
    Units slaveMember;
    std::vector<MemberRecord> summoningMember;

    // Its nodes. They are hidden rather than removed, so none of these is ever left dangling.

    engine::Armature* armature = nullptr;
    engine::Node* nameLabel = nullptr;
    Strip* hpStrip = nullptr;
    /// How far its drawing, bar and name stand aside from its feet, so that all of it stays inside the window.
    double frameShift = 0;
    /// Where its feet stood at the last frame.
    std::optional<Vec2> lastFeet;
    /// Its action clock is this marker's travel along the fight's time line.
    engine::Node* mark = nullptr;
    /// Only the player's units have these two.
    engine::Widget* head = nullptr;
    Strip* headHp = nullptr;

protected:
    /// Takes over the record's identity, attributes and skills.
    void initWithData(const MemberRecord& record);
    /// The model with its name and health bar, scaled and facing the enemy.
    void createModel();

    virtual void createHead();
    /// The head with its bars, standing at a point of the head panel and bound to nothing.
    void buildHead(Vec2 position);

    /// Takes the highest cost that the power covers, and returns it.
    double payForSuperSkill();
    void castSuperSkill(double cost);

    /// Drops the unit unless something holds it up. Returns whether it is gone for good, its halos with it.
    bool fall();
    void fadeAway();
    void triggerDeathPassives(BattleMember& killer);

    virtual void callFunc(MovementEvent event, const std::string& movement);
    /// Frees the unit after a skill's movement.
    void finishCast();
    void playIfPresent(const std::string& movement);

private:
    void learnSkills(const std::vector<SkillEntry>& entries);
    void initLife();
    void walkIn();
    engine::Action chargeIn();

    void updateBuff(const BattleBuff& buff);
    void clearBuffs(BattleConfig::BuffKind kind);

    void clearRound();
    void checkActionState();
    void doAction();
    std::shared_ptr<BattleSkill> calculateActiveAction();
    void refillActionQueue();
    void onWholeSecond(int elapsed);

    void checkSuperSkill();
    void showPower();

    double damageFrom(const BattleMember& attacker, DamageType kind, double value, bool isCrit = false,
                      std::optional<double> critFactor = {});
    void loseHp(double damage, bool isCrit = false);
    void gainHp(double amount);
    void rewardCritical(BattleMember& attacker);
    void strikeBack(BattleMember& attacker, DamageType kind, double value);
    void stealLife(double amount);
    void drain(double damage);
    void gainPowerFrom(double damage);
    void updateFrenzy();
    void retaliate();
    bool isOutOfHp() const;

    void rewardKiller(BattleMember& killer);
    void dropTreasure(BattleMember& killer);
    void healAFriend(double amount);
    void raiseWard(double share);

    void frameCallFunc(const std::string& event);
    void onAttackFrame(const std::string& event);
    void onSkillFrame(const std::string& event);
    void rallyFriends();
    void afterFlinch(bool looped);
    void idleOrWalk();
    bool mayPlay();

    /// The skill with which a unit charges onto the field instead of walking.
    static constexpr int kChargeSkill = 1160;
    static constexpr int kCommanderRingTag = 50;

    std::deque<std::shared_ptr<BattleSkill>> actionQueue;
    /// False once it has revived.
    bool canAlive = true;
    bool isReviving = false;
    /// The twentieths of its hit points whose loss its frenzy has been credited with.
    double violentCount = 0;
    /// In seconds. A summon dies when the first reaches the second, unless that is 0.
    double existTime = 0, existMaxTime = 0;
    std::array<engine::ProgressSprite*, 3> powerBalls{};
    engine::Weak<engine::Node> skillTip;
};

}  // namespace morvex
