/*
 * Puts buffs and halos on units of a three-against-three fight and checks what they change, how
 * long they last and what remains once they end. The table-driven tests go through expectChange,
 * which runs a start and an end action and compares the unit's attributes after both. The
 * time-driven ones put an effect on, move the driver's clock forward and read the losses. The
 * fixture fixes the random draws, so expected figures are exact. Units are reused within a test,
 * so rounds that compare against a starting state remove their effects first.
 */
#include "client/battle/battle_halo.h"
#include "client/battle/buff_trigger.h"
#include "client/battle/strip.h"
#include "client/widgets/color.h"
#include "tests/battle/duel.h"

namespace morvex {
namespace {

using namespace Buff;
using A = Attributes;
using testing::ElementsAre;

class Buffs : public Duel {};
class Halos : public Duel {};

/// An attribute of 8 under a value of 0.5.
struct Change {
    int id;
    // The attributes the effect may touch. An empty list demands that the effect leaves every
    // attribute as it was.
    std::vector<double A::*> fields;
    double changed;
};

// The fields are set to 8 before base is copied, so the last comparison demands that the 8 comes
// back. Whole attribute sets are compared, not just the listed fields, so a change to an unlisted
// attribute fails too.
void expectChange(const Change& change, A& attr, const std::function<void()>& start, const std::function<void()>& end) {
    for (const auto field : change.fields) attr.*field = 8;
    const A base = attr;
    A expected = base;
    for (const auto field : change.fields) expected.*field = change.changed;
    start();
    EXPECT_TRUE(attr == expected) << change.id;
    end();
    EXPECT_TRUE(attr == base) << change.id;
}

TEST_F(Buffs, EachChangesOnlyItsAttributesNeverStacksAndLeavesNothing) {
    // With a value of 0.5, entries add or subtract it: 8 becomes 8.5 or 7.5. Three speed entries
    // scale instead: ATK_SPEED_DOWN halves 8 to 4, MOVE_SPEED_UP gives 8 * 1.5 = 12, and
    // ATTACK_SPEED_UP divides by 1.5.
    const std::vector<Change> changes = {
        {ARMOR_PENETRATION, {&A::phyDef}, 7.5},
        {MAGIC_PENETRATION, {&A::magDef}, 7.5},
        {SLOW_DOWN, {&A::moveSpeed}, 7.5},
        {WEAK, {&A::phyAtk}, 7.5},
        {EXILE, {&A::magDef}, 7.5},
        {CURE_DEGREE_DOWN, {&A::treatment}, 7.5},
        {MAG_ATT_DOWN, {&A::magAtk}, 7.5},
        {PHY_CRIT_DOWN, {&A::phyCrit}, 7.5},
        {MAG_CRIT_DOWN, {&A::magCrit}, 7.5},
        {PHY_BLOOD_DOWN, {&A::phyBlood}, 7.5},
        {MAG_BLOOD_DOWN, {&A::magBlood}, 7.5},
        {ATK_SPEED_DOWN, {&A::atkSpeed}, 4},
        {DEFEND_DOWN, {&A::phyDef, &A::magDef}, 7.5},
        {PHY_ATT_UP, {&A::phyAtk}, 8.5},
        {MAG_ATT_UP, {&A::magAtk}, 8.5},
        {PHY_CRIT_UP, {&A::phyCrit}, 8.5},
        {PHY_BLOOD_UP, {&A::phyBlood}, 8.5},
        {ARMOR_UP, {&A::phyDef}, 8.5},
        {MAGIC_UP, {&A::magDef}, 8.5},
        {DOD_UP, {&A::dod}, 8.5},
        {MOVE_SPEED_UP, {&A::moveSpeed}, 12},
        {ATTACK_SPEED_UP, {&A::atkSpeed}, 8 / 1.5},
        {CURE_DEGREE_UP, {&A::treatment}, 8.5},
        {MAG_CRIT_UP, {&A::magCrit}, 8.5},
        {MAG_BLOOD_UP, {&A::magBlood}, 8.5},
        {MODEL_WU_SHUANG, {&A::hp, &A::curHp}, 8.5},
    };
    // The loop walks the configured table, not the list above, so a row added to the configuration
    // stops the test here until someone decides what it should change.
    ASSERT_EQ(cfg().buff.size(), 57u);
    for (const tables::BuffRow& row : cfg().buff) {
        // This one is checked in the test of periods below, where it adds to curMp.
        if (row.id == POWER_CURE) continue;
        const auto listed = std::ranges::find(changes, row.id, &Change::id);
        // The second put must not add a second 0.5. The permission is reopened first because an
        // IMMUNE row can leave it closed, and a debuff refused for that reason would look like one
        // without effect.
        const auto putTwice = [&] {
            foe().canAddDeBuf = true;
            for (int i = 0; i < 2; ++i) put(row.id, foe(), {.value = 0.5});
        };
        // A row may land in either list, so both are emptied.
        const auto clearAll = [&] {
            foe().clearAllBeBuff();
            foe().clearAllDeBuff();
        };
        // A row without an entry gets an empty field list, so it must not alter the attributes at
        // all.
        expectChange(listed == changes.end() ? Change{row.id} : *listed, foe().attr, putTwice, clearAll);
        EXPECT_TRUE(foe().armature->children().empty() && !foe().childByTag(row.id)) << row.id;
        // The shields are kept outside attr, where expectChange cannot see them.
        EXPECT_EQ(foe().sunkDamage + foe().sunkPhyDamage + foe().sunkMagDamage, 0) << row.id;
    }
}

// Plain reverse arithmetic would not do here. A speed of 9 less 3 is 6, times 1.5 is 9; adding the
// 3 back first gives 12, and dividing by 1.5 ends at 8 instead of 9.
TEST_F(Buffs, SpeedsComeBackWhateverTheFactorsAndTheirOrder) {
    put(SLOW_DOWN, foe(), {.value = 3});
    put(MOVE_SPEED_UP, foe(), {.value = 0.5});
    foe().clearAllDeBuff();
    // A value of -1 turns the factor 1 + value into 0, which no later multiplication or division
    // can undo. The buff returned by put is dereferenced, so each of these must really be on the
    // unit.
    for (const auto& [id, value] : {std::pair{ATK_SPEED_DOWN, 1.0}, {MOVE_SPEED_UP, -1.0}, {ATTACK_SPEED_UP, -1.0}})
        foe().loseBuff(*put(id, foe(), {.value = value}));
    // The attack speed halo scales by 1 + value as well, so -1 is its zero factor.
    BattleHalo::create(Halo::ATTACK_SPEED, 1317, ally(), {&foe()}, -1);
    battle().haloList.back()->loseEffect();
    EXPECT_DOUBLE_EQ(foe().attr.atkSpeed, 2);
    EXPECT_DOUBLE_EQ(foe().attr.moveSpeed, 9);
}

// Tries each gate with each configured buff: three passes against a buff with three uses show both
// whether the permission closes and whether the uses run out.
TEST_F(Buffs, GatesBlockAndCountAsListed) {
    using namespace BuffTrigger;
    struct Gate {
        void (*pass)(BattleMember&);
        bool BattleMember::*permission;
        // The first list closes the permission and spends a use per pass, onlyBlock closes it
        // without spending, and onlyCount spends without closing. MUZZLE, for example, stops
        // attacks but is still there after three of them, while PHY_ATT_UP is used up and stops
        // none.
        std::vector<int> blockAndCount, onlyBlock = {}, onlyCount = {};
    };
    const Gate gates[] = {
        {triggerBeforePlay, &BattleMember::canPlay, {FROZEN, PETROCHEMICAL, DEFORMATION}},
        {triggerBeforeAction, &BattleMember::canAction, {DIZZY, SLEEP, CHARM, FROZEN, PETROCHEMICAL, DEFORMATION}},
        {triggerBeforeAttack, &BattleMember::canAttck, {CHARM, DEFORMATION, EXILE}, {MUZZLE}, {PHY_ATT_UP}},
        {triggerBeforeMagic, &BattleMember::canMagic, {CHARM, SILENCE, DEFORMATION, CURSE, SARCASM}},
        {triggerBeforeMove, &BattleMember::canMove, {FREEZE}, {MUZZLE}},
        {triggerBeforeSelectAttackTarget, &BattleMember::canBeAttack, {EXILE}},
        {triggerBeforeAddBuff, &BattleMember::canAddDeBuf, {IMMUNE}},
    };
    for (const Gate& gate : gates) {
        for (const tables::BuffRow& row : cfg().buff) {
            foe().canAddDeBuf = true;
            // Null means that the unit holds no such buff after the put, so there is nothing to
            // count for this row.
            if (!put(row.id, foe(), {.count = 3})) continue;
            // Reopened after the put, so that what is read below is the work of this gate and not
            // of the put or of an earlier row.
            foe().*gate.permission = true;
            for (int i = 0; i < 3; ++i) gate.pass(foe());
            const auto in = [&](const std::vector<int>& ids) { return std::ranges::count(ids, row.id) > 0; };
            // The banishment's own gate restores the permission once it has used the debuff up.
            if (row.id != EXILE) {
                EXPECT_EQ(foe().*gate.permission, !in(gate.blockAndCount) && !in(gate.onlyBlock)) << row.id;
            }
            EXPECT_EQ(!foe().findBuff(row.id), in(gate.blockAndCount) || in(gate.onlyCount)) << row.id;
            // A buff that the gate did not use up would otherwise still be there for the next row
            // and gate.
            if (BattleBuff* left = foe().findBuff(row.id)) foe().loseBuff(*left);
        }
    }
}

// The two uses outlast the refused WEAK and the accepted MODEL_ZHAN_MO, and end with ARMOR_UP.
TEST_F(Buffs, ImmunityIsUsedByEveryBuffAndRefusesDebuffsUntilTheNextPeriod) {
    put(IMMUNE, foe(), {.count = 2});
    EXPECT_FALSE(put(WEAK, foe()));
    EXPECT_TRUE(put(MODEL_ZHAN_MO, foe()) && foe().findBuff(IMMUNE));
    EXPECT_TRUE(put(ARMOR_UP, foe()) && !foe().findBuff(IMMUNE));
    // The refusal outlives IMMUNE itself: the permission stays closed until time has moved on.
    EXPECT_FALSE(put(WEAK, foe()));
    driver.wait(2);
    EXPECT_TRUE(put(WEAK, foe()));

    // At this point the unit holds WEAK as a debuff and two buffs, so each of the two list checks
    // has something to remove.
    put(PURIFICATION, foe());
    EXPECT_TRUE(foe().buffList[DE_BUFF].empty());
    put(DEPORTATION, foe());
    EXPECT_TRUE(foe().buffList[BE_BUFF].empty());
    // A dead unit takes no buff, not even a helpful one.
    kill(foe(), ally());
    EXPECT_FALSE(put(MODEL_WU_SHUANG, foe()));
}

TEST_F(Buffs, LengthsComeFromSummingTenthsAndStandStillInAPause) {
    // A tick is a tenth of a second, or six steps. Ten tenths added as doubles come to
    // 0.9999999999999999, so one second needs an eleventh, while twenty come to just over 2. One
    // more tick on top gives 12 and 21. The buff must survive step 71 and be gone at step 72.
    for (const auto& [seconds, ticks] : {std::pair{1, 12}, {2, 21}}) {
        put(WEAK, foe(), {.time = 1.0 * seconds});
        driver.step(6 * ticks - 1);
        EXPECT_TRUE(foe().findBuff(WEAK));
        driver.step();
        EXPECT_FALSE(foe().findBuff(WEAK));
    }

    // The pause lasts longer than the poison's two seconds, so a clock that kept running would
    // show. Afterwards two strikes of 10 still follow.
    put(POISONING, foe(), {.value = 10, .time = 2, .period = 1});
    battle().pauseAll();
    driver.wait(5);
    battle().resumeAll();
    EXPECT_EQ(lost(foe()), 0);
    driver.wait(5);
    EXPECT_EQ(lost(foe()), 20);
}

TEST_F(Buffs, PeriodsStrikeOrHealUntilTheUsesRunOut) {
    foe().attr.phyDef = 1000;
    foe().attr.magDef = 500;
    // Leaves room below the maximum, without which the healing cases could not show their full
    // amount.
    wound(foe(), 5000);
    // Totals of three uses of 100. Armour 1000 lets a quarter through, so BLEEDING takes 3 * 25 =
    // 75; magic defence 500 lets 0.4 through, so POISONING takes 3 * 40 = 120. CALCINATION meets
    // no defence, and the two cures act just once.
    const std::tuple<Id, double, double> cases[] = {
        {BLEEDING, -75, 0}, {POISONING, -120, 0}, {CURSE, -120, 0},  {MUZZLE, -120, 0},    {CALCINATION, -300, 0},
        {ADD_HP, 300, 0},   {ADD_POWER, 0, 300},  {HP_CURE, 100, 0}, {POWER_CURE, 0, 100}, {SLOW_DOWN, 0, 0}};
    for (const auto& [id, hp, power] : cases) {
        // Taken anew for each case, because the losses and gains of earlier cases stay on the
        // unit.
        const A before = foe().attr;
        // Three uses a tenth apart are over well within 0.6 seconds, while the length of 10 is far
        // off, so it is the count that ends the effect.
        put(id, foe(), {.value = 100, .time = 10, .count = 3, .period = 0.1});
        driver.wait(0.6);
        EXPECT_EQ(std::pair(foe().attr.curHp - before.curHp, foe().attr.curMp - before.curMp), std::pair(hp, power))
            << id;
    }
}

TEST_F(Buffs, DeepenedDamageAndLinksPassAlongAndARingOfLinksEnds) {
    put(DAMAGE_DEGREE_UP, ally(), {.value = 0.25, .count = 1});
    put(CASTER_DAMAGE_LINK, foe(), {.value = 0.3});
    // Created directly, since put always makes the first attacker the caster and this link has to
    // start from the first defender.
    BattleBuff::create(CASTER_DAMAGE_LINK, foe(), foe(2), {.value = 0.5});
    foe().attr.phyDef = 500;
    // 800 deepened by 0.25 is 1000. The link passes on 0.3 of that, 300, which armour 500 cuts to
    // 120, and the second link passes on half of it, 60.
    ally().onReDamage(foe(3), DAMAGE_WITH_ARMOR, 800);
    EXPECT_EQ(lost(ally()), 1000);
    EXPECT_THAT(foesLost(), ElementsAre(120, 60, 0));

    // Each hop doubles the loss, 10 to 20 to 40, so the ring grows instead of fading out and has
    // to be ended by something else.
    for (const auto& [from, to] : {std::pair{&ally(2), &ally(3)}, {&ally(3), &ally(2)}}) {
        BattleBuff::create(CASTER_DAMAGE_LINK, *from, *to, {.value = 2});
        put(DEATH_CURE, *to, {.value = 1});
    }
    wound(ally(2), 10);
    EXPECT_EQ(std::pair(ally(2).attr.curHp, ally(3).attr.curHp), std::pair(0.0, 0.0));
    // The depth counter must be unwound completely, however the ring ended.
    EXPECT_EQ(battle().linkDepth, 0);
}

TEST_F(Buffs, StancesStoneAndDominationChangeTheUnitAndChangeItBack) {
    const double reach = foe().range;
    put(MODEL_ZHAN_MO, foe());
    EXPECT_EQ(std::pair(foe().range, foe().armature->color()), std::pair(reach + 20, color::red));
    // Stone hides the red of the stance beneath it. Removing the stone has to bring back red, not
    // the default white, so the colour must follow from the buffs still present.
    put(PETROCHEMICAL, foe());
    EXPECT_TRUE(foe().armature->color() == color::gray && foe().armature->isMovementPaused());
    foe().clearAllDeBuff();
    EXPECT_TRUE(foe().armature->color() == color::red && !foe().armature->isMovementPaused());
    foe().clearAllBeBuff();
    EXPECT_EQ(std::pair(foe().range, foe().armature->color()), std::pair(reach, color::white));

    put(DOMINANT, foe());
    EXPECT_EQ(foe().getAliveEnemy(), (Units{&foe(2), &foe(3)}));
    EXPECT_TRUE(foe().facesRight() && foe().master == &ally());
    // A dominated unit fights for the attackers but still counts as a loss of its own side:
    // defSize drops to 2 and attSize stays 3.
    kill(foe(), foe(2));
    EXPECT_EQ(std::pair(battle().attSize, battle().defSize), std::pair(3, 2));

    put(CHARM, foe(2), {.time = 3});
    driver.wait(1.5);
    // The unit stood at 800, so the charm has moved it 64 away from the attackers.
    EXPECT_EQ(foe(2).position().x, 864);
    driver.wait(3);
    EXPECT_EQ(foe(2).armature->currentMovement(), "idle");
}

TEST_F(Halos, EachChangesOnlyItsAttributeUntilItEnds) {
    using namespace Halo;
    const Change changes[] = {{PHY_ATTACK, {&A::phyAtk}, 8.5},
                              {MAG_ATTACK, {&A::magAtk}, 8.5},
                              {PHY_CRIT, {&A::phyCrit}, 8.5},
                              {MAG_CRIT, {&A::magCrit}, 8.5},
                              {PHY_BLOOD, {&A::phyBlood}, 8.5},
                              {MAG_BLOOD, {&A::magBlood}, 8.5},
                              {PHY_DEFEND, {&A::phyDef}, 8.5},
                              {MAG_DEFEND, {&A::magDef}, 8.5},
                              {ATTACK_SPEED, {&A::atkSpeed}, 12},
                              {DAMAGE_HALO},
                              {DOD, {&A::dod}, 8.5},
                              {AUTO_MP, {&A::autoMp}, 8.5},
                              {MO_WEI}};
    for (const Change& change : changes) {
        expectChange(
            change, foe().attr,
            [&] {
                // The same unit is listed twice on purpose; a halo applied once per entry would
                // give 9 instead of 8.5.
                BattleHalo::create(change.id, 1010, ally(), {&foe(), &foe()}, 0.5);
            },
            [&] { battle().haloList.back()->loseEffect(); });
    }
    EXPECT_TRUE(battle().haloList.empty() && foe().haloList.empty() && ally().armature->children().empty());
}

TEST_F(Halos, OneThatFollowsItsCasterStrikesWhoeverIsNearUntilItsTimeIsUp) {
    const double reach = gridsToPixels(cfg().halo.at(Halo::MO_WEI).range);
    // The caster stands at 500, so the first defender is exactly on the edge of the reach, which
    // still counts, and the second is one pixel beyond it.
    foe(1).setPositionX(500 + reach);
    foe(2).setPositionX(501 + reach);
    // The unit handed in stands at 900 and is never hurt: the strikes go by who is near at that
    // moment, not by this list.
    BattleHalo::create(Halo::MO_WEI, 1040, ally(), {&foe(3)}, 100, 1, 0.45);
    driver.wait(0.5);
    EXPECT_THAT(foesLost(), ElementsAre(100, 0, 0));
    // The strike costs the caster 100 as well, but not its friend.
    EXPECT_EQ(std::pair(lost(ally()), lost(ally(2))), std::pair(100.0, 0.0));

    // The two defenders change roles between the strikes, so the second strike must look for its
    // targets again.
    foe(1).setPositionX(1000);
    foe(2).setPositionX(600);
    driver.wait(0.5);
    EXPECT_THAT(foesLost(), ElementsAre(100, 100, 0));
    EXPECT_EQ(battle().haloList.size(), 1u);
    driver.wait(0.1);
    EXPECT_TRUE(battle().haloList.empty());
}

TEST_F(Halos, PassivesRaiseThemWhenTheFightBeginsAndTheyFallWithTheirCaster) {
    const std::tuple<int, double A::*, bool> cases[] = {
        {1010, &A::phyDef, true}, {1034, &A::magCrit, true}, {1046, &A::phyAtk, true},   {1066, &A::phyDef, false},
        {1070, &A::magAtk, true}, {1110, &A::magDef, false}, {1145, &A::phyBlood, true}, {1170, &A::phyCrit, true},
        {1174, &A::autoMp, true}, {1182, &A::phyAtk, false}};
    for (const auto& [skillId, field, onFriends] : cases) {
        driver.start({{dummy(), dummy()}, {dummy()}});
        // Taught before the walk-in is over, so that the passive is there when the fighting begins
        // and raises its halo.
        const double value = teach(ally(), skillId).buffValue1;
        driver.wait(2);
        // The sign of the value tells the side: a gain goes to friends, a loss to enemies.
        EXPECT_EQ(value > 0, onFriends) << skillId;
        EXPECT_EQ(std::pair(ally(2).attr.*field, foe().attr.*field),
                  onFriends ? std::pair(value, 0.0) : std::pair(0.0, value))
            << skillId;
        // The second attacker lives on, so the fight continues, and it is the caster's death that
        // takes the halo away.
        kill(ally(), foe());
        EXPECT_EQ(ally(2).attr.*field + foe().attr.*field, 0) << skillId;
    }
}

}  // namespace
}  // namespace morvex
