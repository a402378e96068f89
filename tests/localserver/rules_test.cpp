/*
 * Checks the rules beneath the handlers by calling them directly on a lord in a small world:
 * holdings, experience, the passing of time, unit power and skills, line-ups and the veteran lord.
 * The fixture adds a fresh lord for each test and keeps references to his role and first general,
 * so tests change the stored data in place and then read it back, often through described(). Time
 * is an argument of the calls, which lets tests move the clock forward or back without waiting.
 */
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/units.h"
#include "localserver/rules/veteran.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

using protocol::GeneralData;
using testing::ElementsAre;

// Catches Refusal alone, so any other exception still fails the test. An empty string means that
// the rule went through.
std::string refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

class ServerRulesTest : public testing::Test {
protected:
    // Worked out anew from the lord and the general at each call, so a value taken earlier does
    // not follow later changes.
    GeneralData described() const { return describeUnit(cfg, lord, general); }

    const tables::Config& cfg = testkit::packTables();
    World world;
    // The members from here on refer to one another and are initialised in the order they are
    // declared, so cfg and world must stay above lord, and lord above role and general.
    Lord& lord = addLord(cfg, world, "ann", "伯符", 1004, 0);
    protocol::RoleData& role = *lord.mutable_role();
    GeneralData& general = *role.mutable_generalsdata(0);
};

TEST_F(ServerRulesTest, GrantingAndSpending) {
    // The two awards of 10023 join in one stack of 5, and the largest int of silver stops at
    // 999'999'999 instead of overflowing. General 1004, whom the lord already has, leaves
    // fragments of himself.
    grant(cfg, lord, {{10023, 2}, {20111, 1}, {10023, 3}, {tables::kSilver, 2'147'483'647}, {1004, 1}, {2001, 2}});
    EXPECT_EQ(amountOf(lord, 10023), 5);
    EXPECT_EQ(role.bagdata().items(1).type(), 2);
    EXPECT_EQ(role.copper(), 999'999'999);
    EXPECT_GT(amountOf(lord, cfg.general.at(1004).upItem), 0);
    EXPECT_EQ(role.generalsdata_size(), 5);

    EXPECT_EQ(refusalOf([&] { spend(lord, {10023, 6}); }), "ITEM_AMOUNT_NOT_ENOUGH");
    EXPECT_EQ(refusalOf([&] { spend(lord, {tables::kStamina, role.physical() + 1}); }), "PHYSICAL_NOT_ENOUGH");
    // A negative amount has to be refused, since taking away -5 would add 5.
    EXPECT_EQ(refusalOf([&] { spend(lord, {tables::kIngots, -5}); }), "NUM_WRONG");
    EXPECT_EQ(refusalOf([&] { grant(cfg, lord, {19999, 1}); }), "CONFIGURE_ERROR");
    // Taking all 5 works only because the refused request for 6 took none. The emptied stack
    // leaves the bag, so 20111 moves from place 1 to place 0.
    spend(lord, {10023, 5});
    EXPECT_EQ(role.bagdata().items(0).cfgid(), 20111);
}

TEST_F(ServerRulesTest, ExperienceBecomesLevelsUpToTheCaps) {
    // The rows for levels 2 and 3 hold what reaching those levels costs, so this sum lifts a lord
    // of level 1 to level 3 with 1 point over.
    grant(cfg, lord, {tables::kExperience, cfg.exp.at(2).playerExp + cfg.exp.at(3).playerExp + 1});
    EXPECT_THAT((std::array{role.level(), role.exp(), role.physical()}), ElementsAre(3, 1, 160));
    // Under a lord of level 3 the general stops at 15. His experience stays at the full cost of
    // level 16, and the surplus is lost.
    grantGeneralExp(cfg, lord, general, 9'999'999);
    EXPECT_THAT((std::array{general.level(), general.exp()}), ElementsAre(15, cfg.exp.at(16).generalExp));

    // The lord has to rise first, because his level holds the general's down. At 75 neither keeps
    // any experience.
    grant(cfg, lord, {tables::kExperience, 9'999'999});
    grantGeneralExp(cfg, lord, general, 9'999'999);
    EXPECT_THAT((std::array{role.level(), role.exp(), general.level(), general.exp()}), ElementsAre(75, 0, 75, 0));
}

// Steps share one clock. The second counts two whole periods and carries the odd 5 over, so the
// third gains its point at exactly 3 periods. After the cap is reached at 100 periods + 5,
// counting restarts there, and 101 periods is 5 short of the next point. Stamina above the cap, as
// with 500, is neither raised nor cut.
TEST_F(ServerRulesTest, StaminaReturnsWithTime) {
    const struct {
        int set;
        Millis now;
        int expected;
    } steps[] = {
        {100, kStaminaPeriod - 1, 100},   {100, 2 * kStaminaPeriod + 5, 102},
        {102, 3 * kStaminaPeriod, 103},   {103, 100 * kStaminaPeriod + 5, 120},
        {110, 101 * kStaminaPeriod, 110},               // the time at the cap did not count
        {500, 200 * kStaminaPeriod, 500}, {50, 0, 50},  // the clock was set back
        {50, kStaminaPeriod, 51},
    };
    for (const auto& step : steps) {
        role.set_physical(step.set);
        catchUp(cfg, lord, step.now, 0);
        EXPECT_EQ(role.physical(), step.expected) << step.now;
    }
}

TEST_F(ServerRulesTest, DailyCountsEndAtLocalMidnight) {
    const auto campaign = testkit::tablesWith(
        {{"cfg_camp",
          R"({"100101": {"mapId": 1001, "mapName": "", "battleName": "", "battleType": 3, "energy": 6}})"}});
    // A third of a day ahead, local midnight falls at two thirds of kDay. The calls below stand
    // one tick before it and exactly on it.
    constexpr Millis kOffset = kDay / 3;
    catchUp(*campaign, lord, 0, kOffset);
    role.set_buyphycount(2);
    role.add_campdata()->set_id(100101);
    catchUp(*campaign, lord, kDay - kOffset - 1, kOffset);
    EXPECT_THAT((std::array{role.buyphycount(), role.campdata(0).leftcount()}), ElementsAre(2, 0));
    catchUp(*campaign, lord, kDay - kOffset, kOffset);
    EXPECT_THAT((std::array{role.buyphycount(), role.campdata(0).leftcount()}), ElementsAre(0, 3));
}

TEST_F(ServerRulesTest, EveryImprovementAddsPower) {
    const auto wear = [&](int bag) {
        protocol::KitData& kit = *role.add_kitsdata();
        kit.set_index(bag);
        kit.set_cfgid(30000);
    };
    // The improvements pile up in this order, each measured against the power the previous ones
    // left, so every entry must add something on its own.
    const std::pair<const char*, std::function<void()>> improvements[] = {
        {"level", [&] { general.set_level(20); }},
        {"star", [&] { general.set_star(3); }},
        {"weapon", [&] { setEquipment(general, 1, 20113); }},
        {"unsealing", [&] { role.set_unseallevel(0, 50); }},
        {"skill", [&] { general.add_skilldata()->set_skilllevel(5); }},
        {"kit of his type", [&] { wear(1); }},
        {"kit for everyone", [&] { wear(4); }},
    };
    for (const auto& [name, improve] : improvements) {
        const int before = described().power();
        improve();
        EXPECT_GT(described().power(), before) << name;
    }
    const int power = described().power();
    // A kit in bag 2 and the unsealing at place 1 do not concern this general, so his power must
    // stay exactly equal.
    wear(2);
    role.set_unseallevel(1, 50);
    EXPECT_EQ(described().power(), power);
}

TEST_F(ServerRulesTest, BonusesReachTheAttributeTheyName) {
    const protocol::AttributeData bare = described().attributedata();
    setEquipment(general, 3, 20315);
    setEquipment(general, 6, 20625);
    const protocol::AttributeData worn = described().attributedata();
    EXPECT_EQ(worn.hp() - bare.hp(), cfg.equip.at(20315).bonuses[1].var);
    EXPECT_EQ(worn.curhp(), worn.hp());
    // Compared as a total and not as a difference, unlike hp, so nothing but the piece itself may
    // contribute.
    EXPECT_EQ(worn.atkback(), cfg.equip.at(20315).bonuses[3].var);
    EXPECT_EQ(worn.treatment(), cfg.equip.at(20625).bonuses[2].var);
}

TEST_F(ServerRulesTest, SkillsOpenWithLevelAndAFullKitBagRaisesOne) {
    const auto levels = [&] {
        std::vector<int> found;
        // Needs a name of its own: before C++23, looping over described().skilldata() directly
        // would leave the loop reading a temporary already destroyed.
        const GeneralData shown = described();
        for (const auto& skill : shown.skilldata()) found.push_back(skill.skilllevel());
        return found;
    };
    general.set_level(14);
    EXPECT_THAT(levels(), ElementsAre(1, 0, 0, 0));
    general.set_level(30);
    // The single stored entry sets the first skill's level. The description still shows four
    // skills, the others following from the general's level.
    general.add_skilldata()->set_skilllevel(7);
    const auto kinds = *cfg.getKitsConditionList(1);
    // The levels are checked before each kit is added, so the skill must not rise while any kind
    // is still lacking. Kind 1 gives kit 5 * 1 + 29999 = 30004.
    for (const int kind : kinds) {
        EXPECT_THAT(levels(), ElementsAre(7, 1, 1, 0));
        protocol::KitData& kit = *role.add_kitsdata();
        kit.set_index(1);
        kit.set_cfgid(5 * kind + 29999);
    }
    EXPECT_THAT(levels(), ElementsAre(8, 1, 1, 0));
    EXPECT_EQ(described().skilldata(0).exskilllevel(), 1);
}

TEST_F(ServerRulesTest, LineUpTakesOnlyHisOwnUnitsOnce) {
    const int own = general.id();
    const int machine = addUnit(cfg, lord, 2008)->id();
    // Zeros are empty places and are skipped, so five places yield two members, in the order
    // given.
    const LineUp members = lineUpOf(cfg, lord, {0, own, 0, machine, 0});
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].attributedata().hp(), described().attributedata().hp());
    EXPECT_EQ(members[1].generaltype(), 2);

    // Adding a second lord to the same world must leave the fixture's reference to the first one
    // valid, since it is used again below.
    const int stranger = addLord(cfg, world, "bob", "子龙", 1018, 0).role().generalsdata(0).id();
    EXPECT_EQ(refusalOf([&] { lineUpOf(cfg, lord, {own, stranger}); }), "GENERAL_NOT_FOUND");
    EXPECT_EQ(refusalOf([&] { lineUpOf(cfg, lord, {own, own}); }), "REQUEST_PARAM_INVALID");
    EXPECT_EQ(refusalOf([&] { lineUpOf(cfg, lord, {0, 0}); }), "REQUEST_PARAM_INVALID");
}

TEST_F(ServerRulesTest, EveryRowMakesAMemberThatCanFight) {
    std::vector<protocol::BattleMemberData> members;
    // Empties the roster so that the starting general is not there already when his row is added.
    // From here on, the fixture's general no longer stands for him.
    role.clear_generalsdata();
    for (const auto& row : cfg.general) addUnit(cfg, lord, row.id)->set_level(tables::kTopLevel);
    for (const auto& row : cfg.material) addUnit(cfg, lord, row.id);
    for (const GeneralData& unit : role.generalsdata()) members.push_back(memberOf(cfg, lord, unit));
    for (const auto& row : cfg.monster) members.push_back(monsterOf(cfg, row.id, 1));

    int summons = 0;
    for (const auto& member : members) {
        EXPECT_TRUE(member.attributedata().curhp() > 0 && member.attributedata().atkspeed() > 0) << member.name();
        for (const auto& summon : member.derivative()) summons += summon.figure() > 0;
    }
    // Without a summon that has a figure, the sum above would have checked nothing.
    EXPECT_GT(summons, 0);
}

TEST_F(ServerRulesTest, VeteranHasEverythingButStillSomethingToWin) {
    const protocol::RoleData veteran = snapshotOf(cfg, addVeteran(cfg, world, "veteran", 0), 0);
    const auto owns = [&](const auto& row) {
        return std::ranges::count(veteran.generalsdata(), row.id, &GeneralData::cfgid) > 0;
    };
    // Some general must be lacking, and below, more than 80 campaigns are open but not all of
    // them.
    EXPECT_FALSE(std::ranges::all_of(cfg.general, owns));
    EXPECT_TRUE(std::ranges::any_of(cfg.material, owns));
    EXPECT_THAT(veteran.campdata_size(), testing::AllOf(testing::Gt(80), testing::Lt(std::ssize(cfg.camp))));
    EXPECT_THAT(equipmentOf(veteran.generalsdata(0)), testing::Each(testing::Gt(0)));
}

}  // namespace
}  // namespace localserver
