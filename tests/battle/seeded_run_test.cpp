// Random line-ups of the real generals, fought to the end.
#include <gmock/gmock.h>

#include <set>

#include "client/base/cfg.h"
#include "client/game.h"
#include "proto/battle_result.pb.h"
#include "tests/support/fight_driver.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using namespace testkit;

// What one fight leaves behind: the last report the server received, and the fighting time used
// up, not the time left.
struct Outcome {
    protocol::ArenaTenBattleResultRequest report;
    double seconds;
};

// The fixture gathers movement names over all fights of one test. Each test gets a new fixture, so
// nothing carries over between tests.
class SeededRun : public testing::Test {
protected:
    /// Every general once, dealt into fights of five against five.
    static std::vector<Fight> deal(engine::Random& dice) {
        std::vector<int> pool;
        for (const tables::GeneralRow& row : cfg().general) pool.push_back(row.id);
        // Ten make a fight and the division rounds down, so up to nine are left undealt: 47
        // generals would give four fights and leave seven out.
        std::vector<Fight> fights(pool.size() / 10);
        // Even turns fill the attackers and odd ones the defenders. Turn 23 goes to fight 2, on
        // the defending side.
        for (size_t dealt = 0; dealt < fights.size() * 10; ++dealt) {
            const auto picked = pool.begin() + dice.between(0, pool.size() - 1);
            Fight& fight = fights[dealt / 10];
            (dealt % 2 ? fight.defenders : fight.attackers).push_back(general(*picked));
            // Taking the pick out of the pool is what keeps a general from being dealt twice.
            pool.erase(picked);
        }
        return fights;
    }

    Outcome play(const Fight& fight, int seed) {
        // Seeded before the start, so that draws made while the battle is set up repeat as well.
        engine::director().random().seed(seed);
        game().battleDeadCount = 0;
        // Read before the fight, so that exactly one new report can be demanded of it.
        const size_t before = reports().size();
        Battle& battle = driver.start(fight);
        // Goes frame by frame instead of waiting, because `watch` would miss movements and broken
        // values between two looks.
        while (!battle.isEnd) {
            engine::director().step();
            for (const auto& [index, unit] : battle.heroAll) watch(*unit);
        }
        driver.wait(1.5);
        EXPECT_EQ(reports().size(), before + 1);
        // Base values are compared only for a battle that reached this phase.
        if (battle.curPhase == SCENE_FINISH) {
            for (const MemberRecord& record : battle.attackUnit) expectBase(driver.attacker(record.location), record);
            for (const MemberRecord& record : battle.defendUnit) expectBase(driver.defender(record.location), record);
        }
        return {reports().back(), kFightSeconds - battle.runningTime};
    }

    void watch(const BattleMember& unit) {
        movements.insert(unit.armature->currentMovement());
        const Attributes& attr = unit.attr;
        // Stated as what must hold and then negated, so a NaN, for which every comparison is
        // false, is caught too. Throwing ends the test at the first bad frame.
        if (!(attr.curHp >= 0 && attr.curHp <= attr.hp && attr.curMp >= 0 && attr.curMp <= kPowerFull))
            throw std::runtime_error(
                fmt::format("{} has {} hit points and {} power", unit.name, attr.curHp, attr.curMp));
    }

    // By the end, whatever buffs and halos added must have been taken off again, so the unit
    // matches the record it entered with.
    static void expectBase(const BattleMember& unit, const MemberRecord& record) {
        SCOPED_TRACE(unit.name);
        const protocol::AttributeData now = toAttributeData(unit.attr), base = toAttributeData(record.attr);
        // Walks the message's fields by reflection, so a new attribute is covered without a change
        // here. `GetDouble` demands a double field; one of another type has to be skipped first.
        for (int i = 0; i < now.GetDescriptor()->field_count(); ++i) {
            const auto* field = now.GetDescriptor()->field(i);
            const bool isFrenzied = field->name() == "phyAtk" && unit.passiveSkill.contains(Passive::kFrenzy);
            if (field->name().starts_with("cur") || isFrenzied) continue;
            // Bonuses added and removed again leave rounding errors, hence a tolerance instead of
            // equality.
            EXPECT_NEAR(now.GetReflection()->GetDouble(now, field), base.GetReflection()->GetDouble(base, field), 1e-6)
                << field->name();
        }
        EXPECT_EQ(std::tuple(unit.side, unit.range, unit.haloList.size()), std::tuple(record.side, record.range, 0));
    }

    std::vector<protocol::ArenaTenBattleResultRequest> reports() {
        return driver.server().requestsOf<protocol::ArenaTenBattleResultRequest>();
    }

    FightDriver driver;
    std::set<std::string> movements;
};

TEST_F(SeededRun, EveryFightEndsSoundlyAndBetweenThemEverySkillIsCast) {
    // Separate from the director's generator, which `play` reseeds, so the deals do not depend on
    // how the fights went.
    engine::Random dice(7);
    std::vector<double> lengths;
    for (int round = 0; round < 2; ++round) {
        // The number of lengths so far serves as the seed: 0 for the first fight, 1 for the next,
        // on through both rounds.
        for (const Fight& fight : deal(dice)) lengths.push_back(play(fight, lengths.size()).seconds);
    }
    std::ranges::sort(lengths);
    // After sorting, the middle entry is the median, so a few very short or long fights do not
    // fail the test.
    EXPECT_THAT(lengths[lengths.size() / 2], testing::AllOf(testing::Ge(20), testing::Le(50)));
    EXPECT_LT(lengths.back(), kFightSeconds);

    // With full power, as in a later round, even those who fall first get to cast their super skills.
    std::vector<Fight> charged = deal(dice);
    charged.push_back({{general(1001)}, {machine(2007), machine(2014), machine(2021), machine(2070)}});
    for (Fight& fight : charged) {
        for (auto* side : {&fight.attackers, &fight.defenders}) {
            for (Member& member : *side) member.mutable_attributedata()->set_curmp(kPowerFull);
        }
        play(fight, 1);
    }
    // Works both ways: an active skill must have been seen in some fight, and a passive one must
    // never play a movement.
    for (const tables::SkillRow& row : cfg().skill)
        EXPECT_EQ(movements.contains(fmt::format("skill{}", row.id)), row.isActive) << row.id;
}

TEST_F(SeededRun, TheSameSeedGivesTheSameReport) {
    const auto reportOf = [&](int seed) { return play(evenFight(), seed).report.SerializeAsString(); };
    const std::string first = reportOf(3);
    // Shows that the seed matters at all. The repeat of seed 3 comes after this fight, so anything
    // left over from it would show up as a difference.
    EXPECT_NE(reportOf(4), first);
    EXPECT_EQ(reportOf(3), first);
}

}  // namespace
}  // namespace morvex
