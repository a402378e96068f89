/*
 * Checks the arithmetic of a fight: damage, chances, skill numbers, choice of targets, scopes, and
 * the display of health and digits. Most tests set attributes on the units directly and call one
 * function, whose result follows from those values and the fixed draw. Where skill rows matter, a
 * test parses a small table over the current one, so the function reads just that row. The unit
 * positions set by the fixture give the expected aims and scopes.
 */
#include "client/battle/battle_halo.h"
#include "client/battle/strip.h"
#include "client/battle/targets.h"
#include "tests/battle/duel.h"

namespace morvex {
namespace {

using namespace battleUtils;
using testing::ElementsAre;

class Formulas : public Duel {};

TEST_F(Formulas, DamageGoesThroughDefenceShieldsAndCriticalFactor) {
    struct Case {
        const char* what;
        DamageType type;
        double value, defence, ignored, realAtk, shield;
        bool crit;
        double damage;
    };
    // The first case leaves 500 - 400 = 100 defence, and 1000 / 1.3 is 769. The critical factor
    // lies between 0.7 and 1.5; the draw of 0.5 gives 1.1, so the last case is 1000 / 1.3 * 2.1 =
    // 1615.
    const Case cases[] = {
        {"defence less what is ignored", DAMAGE_WITH_ARMOR, 1000, 500, 400, 0, 0, false, 769},
        {"negative defence lowers it too", DAMAGE_WITH_ARMOR, 1000, 0, 100, 0, 0, false, 812},
        {"true damage is added before the cut", DAMAGE_WITH_MAGIC, 100.5, 70, 70, 20.25, 0, false, 120},
        {"cut towards zero", DAMAGE_WITH_MAGIC, -2.7, 0, 0, 0, 0, false, -2},
        {"both shields come off", DAMAGE_WITH_ARMOR, 100, 0, 0, 0, 60, false, -20},
        {"holy meets neither, and stays uncut", DAMAGE_HOLY, 100.5, 900, 0, 5, 60, false, 105.5},
        {"a critical hit adds 0.7 to 1.5", DAMAGE_WITH_MAGIC, 1000, 100, 0, 0, 0, true, 1615},
    };
    for (const Case& c : cases) {
        const bool isMagic = c.type == DAMAGE_WITH_MAGIC;
        // The 9 and 77 go to the kind of defence that the case does not use, so a formula reading
        // the wrong pair gives a different result.
        ally().attr = {.realAtk = c.realAtk, .igAttDef = isMagic ? 9 : c.ignored, .igMagDef = isMagic ? c.ignored : 9};
        foe().attr = {.phyDef = isMagic ? 77 : c.defence, .magDef = isMagic ? c.defence : 77};
        // Both shields get the full amount, so 100 less twice 60 is -20: the result may go below
        // zero.
        foe().sunkDamage = foe().sunkPhyDamage = c.shield;
        EXPECT_EQ(calculateDamage(ally(), foe(), c.value, c.type, c.crit), c.damage) << c.what;
    }
}

TEST_F(Formulas, WardAndDamageHalosActOnEveryTypeOfDamage) {
    foe().qcCount = 5;
    foe().qcValueMax = 500;
    std::vector<double> taken;
    // 500 spread over 5 uses takes up to 100 from a hit. The 60 is swallowed whole and costs a
    // use, the 0 costs none, four hits of 300 drop to 200, and the last finds the ward used up.
    for (const double value : {60, 0, 300, 300, 300, 300, 300})
        taken.push_back(calculateDamage(ally(), foe(), value, DAMAGE_HOLY));
    EXPECT_THAT(taken, ElementsAre(0, 0, 200, 200, 200, 200, 300));
    // Each use brings 60 power, whatever amount it took off.
    EXPECT_EQ(foe().attr.curMp, 5 * 60);

    // Two halos multiply: 1001 * 0.8 * 0.8 is 640, while adding their values would give 600. The
    // result is whole, although holy damage is otherwise not cut.
    for (int i = 0; i < 2; ++i) BattleHalo::create(Halo::DAMAGE_HALO, 1198, foe(), {&foe()}, -0.2);
    EXPECT_EQ(calculateDamage(ally(), foe(), 1001, DAMAGE_HOLY), 640);
}

TEST_F(Formulas, EachChanceEndsWhereItsFormulaSays) {
    ally().level = 40;
    ally().attr = {.igAttDef = 500, .phyCrit = 5000, .magCrit = 1e9, .splitRate = 0.3};
    foe().attr = {.phyDef = 750, .dod = 300, .atkBack = 1000, .reacRate = 0.2};
    // The first entry negates the hit, since its chance is that of dodging. The huge magCrit shows
    // the cap of 0.75.
    const std::pair<double, std::function<bool()>> cases[] = {
        {300.0 / 540, [&] { return !calculateIsAttackSuccess(ally(), foe()); }},
        {0.625, [&] { return calculateIsCrit(ally(), foe(), DAMAGE_WITH_ARMOR); }},
        {0.75, [&] { return calculateIsCrit(ally(), foe(), DAMAGE_WITH_MAGIC); }},
        {1000.0 / 2050, [&] { return calculateIsReAttack(foe()); }},
        {0.2, [&] { return calculateIsShock(foe()); }},
        {0.3, [&] { return calculateIsSputter(ally()); }},
    };
    for (const auto& [chance, happens] : cases) {
        // A draw equal to the chance still succeeds, and the smallest step above it fails, which
        // pins each formula down from both sides.
        driver.fixDraws(chance);
        EXPECT_TRUE(happens()) << chance;
        driver.fixDraws(chance + 1e-6);
        EXPECT_FALSE(happens()) << chance;
    }

    // The lowest draw would let any chance succeed, so holy damage has no critical chance of its
    // own. The passive overrides that on counts divisible by four, 0 included.
    driver.fixDraws(0);
    EXPECT_FALSE(calculateIsCrit(ally(), foe(), DAMAGE_HOLY));
    teach(ally(), Passive::kEveryFourthCritical);
    for (const int count : {0, 1, 3, 4}) {
        ally().atkCount = count;
        EXPECT_EQ(calculateIsCrit(ally(), foe(), DAMAGE_HOLY), count % 4 == 0);
    }
}

TEST_F(Formulas, SkillRowsBecomeNumbersAndChances) {
    Tables::current().skill.parse(R"({"1": {"name": "", "paramId": 1, "paramVar1": 2, "paramVar2": 3, "paramVar3": 4,
        "paramVar4": 2, "paramVar5": 3, "buffPid": 1, "buffVar1": 5, "buffVar2": 6, "buffPid2": 2, "buffVar21": 0.5,
        "buffVar22": 1, "buffVar23": 7, "buffVar24": 37, "hitVar1": 0.01, "hitVar2": 0.5,
        "buffRatePid": 2, "buffRateVar1": 1, "buffRatear2": 20, "buffRateVar3": 0.25}})");
    ally().attr = {.intellect = 100, .agility = 1, .treatment = 40};
    // At level 10 the skill value is 2 * 100 intellect + 3 * 10 + 4 = 234. The first buff value is
    // 5 * 10 + 6 = 56, the second 0.5 * 40 treatment + 10 + 7 = 37.
    const SkillNumbers numbers = calculatePassiveSkillNumerical(ally(), 1, 10);
    EXPECT_EQ(std::tuple(numbers.skillValue, numbers.damageType, numbers.buffValue1, numbers.buffValue2),
              std::tuple(234, DAMAGE_HOLY, 56, 37));
    EXPECT_EQ(hitChance(*numbers.skillCfg, 10, 99), 0.6);
    // A skill of level 10 works fully on targets up to level 10 + 20 = 30. Each level above that
    // costs 0.25, and the chance stops at 0 instead of going negative.
    for (const auto& [level, chance] : {std::pair{30, 1.0}, {31, 0.75}, {40, 0.0}})
        EXPECT_EQ(debuffChance(*numbers.skillCfg, 10, level), chance);
    // Codes that stand for no attribute give 0 rather than an error.
    for (const int code : {-1, 0, 5, 38}) EXPECT_EQ(getAttributeValue(ally(), code), 0);
}

TEST_F(Formulas, RowsChooseTheirTargetsAndAim) {
    // Each defender leads in one attribute, so the attribute sorts each have a single possible
    // winner.
    foe(1).attr.intellect = foe(2).attr.strength = foe(3).attr.agility = 9;
    wound(foe(2), 1);
    wound(foe(3), 9000);
    struct Case {
        const char* row;
        // Compared in order as well: with the direction reversed, 23 comes before 22.
        std::vector<int> indexes;
        double aimX;
    };
    const Case cases[] = {
        {R"("sortTargetBy": 1)", {21}, 700},
        {R"("sortTargetBy": 1, "sortDirection": 1)", {23}, 900},
        {R"("sortTargetBy": 2)", {22}, 800},  // any wound counts the same
        {R"("sortTargetBy": 3, "sortDirection": 1)", {21}, 700},
        {R"("sortTargetBy": 4, "sortDirection": 1)", {22}, 800},
        {R"("sortTargetBy": 5, "sortDirection": 1)", {23}, 900},
        {R"("sortTargetBy": 6)", {22}, 800},
        {R"("sortTargetBy": 7, "rangeType": 2, "range": 25, "rangeHeight": 1)", {21}, 500},
        {R"("sortDirection": 1, "rangeType": 2, "range": 12.5, "rangeHeight": 0)", {23, 22}, 900},
        {R"("target": 2, "rangeType": 3)", {11, 12, 13}, 400},
        {R"("target": 4, "rangeType": 3)", {11, 12, 13, 21, 22, 23}, 700},
        {R"("target": 3)", {11}, 500},
    };
    for (const Case& c : cases) {
        // The doubled braces come out of the formatting as single ones, and each case replaces the
        // skill table with its own row 1.
        Tables::current().skill.parse(fmt::format(R"({{"1": {{"name": "", {}}}}})", c.row));
        const TargetChoice choice = chooseTargets(cfg().skill.at(1), ally()).value();
        std::vector<int> indexes;
        for (const BattleMember* unit : choice.units) indexes.push_back(unit->index);
        EXPECT_EQ(std::pair(indexes, choice.aim.x), std::pair(c.indexes, c.aimX)) << c.row;
    }
}

TEST_F(Formulas, AScopeFollowsItsCentresSideAndLeavesOutTheBanished) {
    const auto around = [](BattleMember& centre, Scope scope, Pick pick = Pick::Anyone) {
        const UnitsBySide found = calculateScopeTarget(centre, pick, scope);
        return std::pair(found.friends, found.enemies);
    };
    // Ahead means towards the centre's opponents: to the right for an attacker, to the left for a
    // defender. The centre itself is not listed among its friends.
    EXPECT_EQ(around(ally(), {.ahead = 12.5}), std::pair(Units{}, Units{&foe()}));
    EXPECT_EQ(around(foe(), {.ahead = 12.5}), std::pair(Units{}, Units{&ally()}));
    EXPECT_EQ(around(foe(), {.ahead = -9, .behind = 7}), std::pair(Units{&foe(2)}, Units{}));

    put(Buff::EXILE, foe(2));
    kill(foe(3), ally());
    // Without a restriction the banished unit is found and the dead one is not. The next line
    // turns both around: Attackable drops the banished, and includeDead lets the dead in.
    EXPECT_EQ(around(foe(), Scope::wholeField()).first, Units{&foe(2)});
    EXPECT_EQ(around(foe(), {.fullWidth = true, .includeDead = true}, Pick::Attackable).first, Units{&foe(3)});
}

TEST_F(Formulas, TheHealthBarAndTheDigits) {
    Strip bar;
    bar.hpStripWithData(50, 100);
    // The comma runs the change first and then reads the bar. The changes build on each other, so
    // their order matters.
    const auto after = [&](auto change) { return change(), bar.getHP(); };
    // 50 plus 80 stops at the maximum of 100. Raising the maximum by 20 lifts the value too, while
    // lowering it takes nothing off.
    EXPECT_EQ(after([&] { bar.updateHP(80); }), 100);
    EXPECT_EQ(after([&] { bar.updateHPMax(20); }), 120);
    EXPECT_EQ(after([&] { bar.updateHPMax(-20); }), 120);
    // Reaching exactly 0 stays 0; the second argument replaces the value only when it would fall
    // below zero, as in the next line.
    EXPECT_EQ(after([&] { bar.updateHP(-120, 7); }), 0);
    EXPECT_EQ(after([&] { bar.updateHP(-1, 7); }), 7);

    const auto panel = BattleAction::getNumPanel(305, BattleAction::Digits::Critical);
    std::vector<std::pair<std::string, double>> glyphs;
    for (auto* child : panel->children())
        glyphs.emplace_back(static_cast<engine::Sprite*>(child)->image(), child->position().x);
    EXPECT_EQ(glyphs, (decltype(glyphs){{"battle/num_crit/-.png", 0},
                                        {"battle/num_crit/3.png", 55},
                                        {"battle/num_crit/0.png", 85},
                                        {"battle/num_crit/5.png", 115}}));
    EXPECT_EQ(BattleAction::getNumPanel(0, BattleAction::Digits::Hurt)->contentSize(), (engine::Size{40, 40}));
}

}  // namespace
}  // namespace morvex
