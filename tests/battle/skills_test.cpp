/*
 * Checks what skills do to the units of a small staged duel. Most tests build a cast with `aim`,
 * which fixes caster, target and area by hand, then trigger its effect and compare lost hit
 * points, buffs or positions with the numbers the skill itself gives. Some call the effect
 * directly, others play the animation or projectile and let the clock run. `stage` sets up a fresh
 * duel, so a test that casts repeatedly without it builds on the state the last cast left. One
 * test instead lets the generals' own skills choose their targets and checks the outcome against
 * the table rows.
 */
#include "client/battle/battle_halo.h"
#include "client/battle/effects.h"
#include "client/battle/special_skills.h"
#include "client/battle/targets.h"
#include "engine/animation/frame_animation.h"
#include "tests/battle/duel.h"

namespace morvex {
namespace {

using testing::ElementsAre;

class Skills : public Duel {
protected:
    /// A cast of the first attacker, aimed at the first of the targets. `value` becomes its damage against a dummy.
    std::shared_ptr<BattleSkill> aim(int skillId, Units targets, double power = 0) {
        // Both kinds of attack are set alike, so the expected damage does not hang on which of
        // them a skill uses.
        ally().attr.phyAtk = ally().attr.magAtk = 100;
        auto skill = BattleSkill::create(ally(), skillId, 10, power);
        // The place and area are read from `targets` before the list is moved into the skill
        // further down; after the move it could no longer be relied on.
        skill->effectPos = targets.front()->position();
        skill->rect = battleUtils::areaAround(*skill->effectPos, skill->skillCfg->range, skill->skillCfg->rangeHeight);
        skill->target = std::move(targets);
        // The exact value is kept beside the whole one because some skills multiply it before the
        // fraction is cut off: with 10.6, a factor of 1.75 gives 18, but from 10 it would give 17.
        exact = skill->numbers().skillValue * skill->powerBonus();
        value = std::trunc(exact);
        return skill;
    }

    // Both belong to the latest `aim`; a second cast overwrites them, so compare before aiming
    // again.
    double exact = 0;
    double value = 0;
};

TEST_F(Skills, ABasicAttackIsOneOfFiveBlows) {
    // `prepare` runs after the common setup, so it can override it, and the duel is new for each
    // blow.
    const auto blow = [&](const std::function<void()>& prepare) {
        stage();
        ally().attr.phyAtk = 100;
        ally().atkGrowth = 20;
        ally().shihunValue = 3;
        prepare();
        attack(foe());
        return foesLost();
    };
    // 100 attack, 20 growth and 3 from `shihunValue` make 123. The growth is used up by the blow,
    // as the next line checks.
    EXPECT_THAT(blow([] {}), ElementsAre(123, 0, 0));
    EXPECT_EQ(ally().atkGrowth, 0);
    // The neighbour takes half of the bare 100, not of the 123 that the target loses.
    EXPECT_THAT(blow([&] { ally().attr.splitRate = ally().attr.splitDegree = 0.5; }), ElementsAre(123, 50, 0));
    EXPECT_THAT(blow([&] { put(Buff::IMMUNE_PHY, foe()); }), ElementsAre(0, 0, 0));
    EXPECT_THAT(blow([&] { teach(foe(), Passive::kEvasion, 1000); }), ElementsAre(0, 0, 0));
    // This blow leaves growth and `shihunValue` out: 100 for the target and 0.3 of that for the
    // other two.
    EXPECT_THAT(blow([&] { ally().atkState = AttackState::Pierce, ally().miYanValue = 0.3; }),
                ElementsAre(100, 30, 30));

    // A copy of the row with a small area, so the stance reaches the second foe but not the third.
    tables::SkillRow stance = cfg().skill.at(1305);
    stance.range = 0;
    stance.rangeHeight = 12.5;
    EXPECT_THAT(blow([&] { put(Buff::MODEL_ZHAN_MO, ally(), {.value = 0.4, .config = &stance}); }),
                ElementsAre(100, 40, 0));
    // Unlike the plain blow, the one struck in a stance leaves the growth unspent.
    EXPECT_EQ(ally().atkGrowth, 20);
    EXPECT_THAT(blow([&] { put(Buff::MODEL_WU_SHUANG, ally(), {.config = &stance}); }), ElementsAre(100, 100, 0));

    SkillNumbers burst;
    // The passive is taught inside `prepare`, since staging would wipe it out earlier, and its
    // numbers are handed out for the check. Waiting out its time readies the burst, which a single
    // attack spends.
    const auto struck = blow([&] { driver.wait((burst = teach(ally(), Passive::kBurst)).time); });
    EXPECT_EQ(std::pair(struck[0], ally().atkState), std::pair(std::trunc(burst.skillValue), AttackState::Normal));
}

TEST_F(Skills, AttackPassivesAddDamageAndDebuffsByTheirChances) {
    // Passive, the draw at which its debuff still lands, and the debuff. The limit itself counts
    // as a success: 0.3 causes bleeding and 0.3005 does not. The two passives at 0.999 succeed on
    // the higher draw too.
    const std::tuple<int, double, Buff::Id> cases[] = {{Passive::kHeavyBlow, 0.999, Buff::DIZZY},
                                                       {Passive::kMagicBreaker, 0.999, Buff::MAGIC_PENETRATION},
                                                       {Passive::kBleedChance, 0.3, Buff::BLEEDING},
                                                       {Passive::kStunChance, 0.25, Buff::DIZZY}};
    for (const auto& [passive, chance, debuff] : cases) {
        stage();
        ally().attr.phyAtk = 100;
        const SkillNumbers numbers = teach(ally(), passive);
        // The extra damage sits in a different number depending on the passive, and the bleeding
        // one adds none.
        const double bonus = passive == Passive::kHeavyBlow     ? numbers.buffValue1
                             : passive == Passive::kBleedChance ? 0
                                                                : numbers.skillValue;
        driver.fixDraws(chance);
        attack(foe());
        EXPECT_TRUE(foe().findBuff(debuff) && lost(foe()) == std::trunc(100 + bonus)) << passive;
        driver.fixDraws(chance + 0.0005);
        // A second foe takes this attack, as the first already carries the debuff.
        attack(foe(2));
        EXPECT_EQ(foe(2).findBuff(debuff) != nullptr, chance > 0.9) << passive;
    }
}

TEST_F(Skills, AHitPassesOverTheImmuneAndRollsOnceForItsDebuffs) {
    put(Buff::IMMUNE_MAG, foe(2));
    // So high a level keeps the debuff off, but not the damage.
    foe(3).level = 200;
    aim(1004, {&foe(1), &foe(2), &foe(3)}, 1200)->actionEffectNormal();
    EXPECT_THAT(foesLost(), ElementsAre(value, 0, value));
    EXPECT_TRUE(foe(1).findBuff(Buff::DIZZY) && !foe(2).findBuff(Buff::DIZZY) && !foe(3).findBuff(Buff::DIZZY));

    const auto halo = aim(1324, {&ally(1), &ally(2)}, 1000);
    for (int frame = 0; frame < 2; ++frame) halo->actionEffectNormal();
    // Two frames add the bonus twice. The factor 1.25 comes from casting with 1000 power.
    EXPECT_DOUBLE_EQ(ally(2).attr.dod, 2 * 1.25 * halo->numbers().buffValue1);
}

TEST_F(Skills, StrikesOfTheirOwn) {
    struct Case {
        int skillId;
        // Hit points taken off before the cast; the check subtracts them again from what the foe
        // has lost.
        double woundedBy;
        /// What the first two defenders lose, from the skill's exact value.
        std::function<std::pair<double, double>(double)> losses;
        // Left empty, it means that the foe must end up with no debuff at all.
        std::optional<Buff::Id> debuff = {};
        double endsAtX = 700;
    };
    const auto plain = [](double v) { return std::pair(std::trunc(v), 0.0); };
    const auto none = [](double) { return std::pair(0.0, 0.0); };
    // Skill 1051 turns between 7000 and 7100 lost: at 7000 it deals its plain value, at 7100 it
    // takes the remaining 2900 of 10000. Skill 1075 deals 1.75 times its value to a foe that has
    // lost 7500. Skill 1068 hits the first foe twice, and each hit is cut to whole points on its
    // own.
    const Case cases[] = {
        {1035, 0, plain, Buff::DIZZY},
        {1043, 0, plain, {}, 564},
        {1049, 0, plain},
        {1049, 5000, plain, Buff::CHARM},
        {1051, 7000, plain},
        {1051, 7100, [](double) { return std::pair(2900.0, 0.0); }},
        {1053, 0, plain, Buff::SILENCE},
        {1063, 0, plain, {}, 860},
        {1068, 0, [](double v) { return std::pair(2 * std::trunc(v), std::trunc(v)); }},
        {1075, 7500, [](double v) { return std::pair(std::trunc(1.75 * v), 0.0); }, Buff::DIZZY},
        {1095, 0, none, Buff::SLOW_DOWN, 860},
        {1098, 0, plain, Buff::DIZZY},
        {1155, 0,
         [&](double v) {
             // Looked up when the check runs, by which time the loop has staged a new duel and
             // taught the passive.
             return std::pair(std::trunc(v), std::floor(ally().passive(Passive::kCleave)->buffValue1 * v));
         }},
        {1180, 0, [](double v) { return std::pair(std::trunc(v + 50), 0.0); }},
        {1190, 0, none},
        {1089, 0, none, Buff::BLEEDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skillId);
        stage();
        // Puts the second foe 20 pixels from the first, near enough to catch what spreads.
        foe(2).setPositionX(720);
        // This is the 50 that skill 1180 adds to its value; the other rows show no trace of it.
        ally().shihunValue = 50;
        teach(ally(), Passive::kCleave);
        wound(foe(), c.woundedBy);
        aim(c.skillId, {&foe()})->actionEffectNormal();
        EXPECT_EQ(std::pair(lost(foe()) - c.woundedBy, lost(foe(2))), c.losses(exact));
        EXPECT_TRUE(c.debuff ? foe().findBuff(*c.debuff) != nullptr : foe().buffList[DE_BUFF].empty());
        // Gives a push or pull time to finish before the position is read.
        driver.wait(0.2);
        if (c.debuff != Buff::CHARM) {
            EXPECT_EQ(foe().position().x, c.endsAtX);
        }
    }
}

TEST_F(Skills, SomeServeTheirCasterOrHisFriends) {
    auto skill = aim(1053, {&ally(2)}, 1200);
    skill->actionEffectNormal();
    // On a friend the skill gives power and does no harm; cast at a foe, it silences. The factor
    // is 1.5 at 1200 power.
    EXPECT_EQ(std::pair(ally(2).attr.curMp, lost(ally(2))), std::pair(1.5 * skill->numbers().buffValue1, 0.0));

    aim(1190, {&ally(2)})->actionEffectNormal();
    EXPECT_EQ(std::pair(ally(2).attr.phyAtk, ally(2).attr.magAtk), std::pair(exact, exact));

    (skill = aim(1067, {&ally(3)}, 1000))->actionEffectNormal();
    EXPECT_EQ(ally().atkGrowth, 1.25 * skill->numbers().buffValue2);

    (skill = aim(1171, {&foe(1), &foe(2)}))->actionEffectNormal();
    // `atkSpeed` is divided, so a lower number means faster: from 2, a bonus of 0.25 would leave
    // 1.6.
    EXPECT_DOUBLE_EQ(ally().attr.atkSpeed, 2 / (1 + skill->numbers().buffValue1));

    // Wounded first, so that the healing has something to restore and is not cut off at full
    // health.
    wound(ally(), 5000);
    (skill = aim(1195, {&foe()}))->actionEffectNormal();
    // The 10 is the skill level that `aim` casts with.
    EXPECT_EQ(lost(ally()), 5000 - std::floor((skill->skillCfg->buffVar1 * 10 + skill->skillCfg->buffVar2) * exact));

    foe(3).updatePower(7);
    aim(1125, {&foe(3)})->actionTouchEffectNormal(foe(3));
    // The 7 points of power change hands and no hit points are lost.
    EXPECT_EQ(std::tuple(ally().attr.curMp, foe(3).attr.curMp, lost(foe(3))), std::tuple(7, 0, 0));
}

TEST_F(Skills, DrawsDecideExtraTargetsAndDurations) {
    // The count includes the unit aimed at, so a cast gains two, one or no further targets. Draws
    // of 0.2 and 0.5 still fall on the generous side of their limits.
    for (const auto& [drawn, targets] : {std::pair{0.03, 3u}, {0.2, 3u}, {0.5, 2u}, {0.6, 1u}}) {
        driver.fixDraws(drawn);
        for (const auto& skill : {aim(1220, {&foe(2)}), aim(1221, {&ally()})}) {
            skill->actionEffectNormal();
            EXPECT_EQ(skill->target.size(), targets) << drawn;
        }
    }
    // Draws at the limits: 0.25 already gives three seconds, while 0.75 still gives two. The foe
    // is not staged anew, so a shorter freeze also has to replace a longer one.
    for (const auto& [drawn, seconds] : {std::pair{0.24, 4}, {0.25, 3}, {0.75, 2}, {0.76, 1}}) {
        driver.fixDraws(drawn);
        aim(1116, {&foe()})->actionEffectNormal();
        for (const auto id : {Buff::FREEZE, Buff::SILENCE}) EXPECT_EQ(foe().findBuff(id)->leftTime, seconds) << drawn;
    }
}

TEST_F(Skills, CastersAndTargetsAreMovedWithinTheField) {
    struct Case {
        int skillId;
        // Positions at the start, after 0.2 seconds and after 0.4, which tells a dash that stays
        // from one that returns.
        double from, afterAFifth, to;
    };
    // Skill 1089 moves 256 pixels, from 500 to 756, but from 1100 it stops at the field's limit of
    // 1184. On the left the limit is 96, where 1117 turns back.
    const Case dashes[] = {{1022, 500, 500, 500},    {1039, 500, 928, 928}, {1089, 500, 756, 756},
                           {1089, 1100, 1184, 1184}, {1091, 500, 756, 500}, {1117, 200, 96, 200},
                           {1140, 428, 728, 928},    {1003, 500, 500, 500}};
    for (const Case& c : dashes) {
        // The caster stays the same through the loop, so place and facing are set again; 1140
        // leaves him turned round.
        ally().setPositionX(c.from);
        ally().face(kFacingRight);
        aim(c.skillId, {&foe(1), &foe(2)})->startDisplacement();
        driver.wait(0.2);
        EXPECT_NEAR(ally().position().x, c.afterAFifth, 1e-6) << c.skillId;
        driver.wait(0.2);
        EXPECT_NEAR(ally().position().x, c.to, 1e-6) << c.skillId;
        EXPECT_EQ(ally().facesRight(), c.skillId != 1140);
    }

    // A pull brings the foe from 900 to 724 but leaves one at 720 alone. A knock-back adds 96
    // pixels, or less where 1184 cuts it short.
    const std::tuple<int, Displacement, double, double> shoves[] = {
        {1048, Displacement::Pull, 900, 724},      {1048, Displacement::Pull, 720, 720},
        {1048, Displacement::KnockBack, 700, 796}, {1087, Displacement::KnockBack, 1100, 1184},
        {1087, Displacement::Pull, 900, 900},      {1003, Displacement::KnockBack, 700, 700}};
    for (const auto& [skillId, displacement, from, to] : shoves) {
        foe().setPositionX(from);
        aim(skillId, {&foe()})->actionEffectNormal(displacement);
        driver.wait(0.2);
        EXPECT_EQ(foe().position().x, to) << skillId;
    }
}

TEST_F(Skills, SummonsReplaceTheirEarlierSelvesRunOutAndAreNeverCounted) {
    ally().summoningMember = {{.id = 7, .icon = 3001, .attr = ally().attr},
                              {.id = 8, .icon = 3002, .attr = ally().attr}};
    const auto escort = aim(1119, {&ally()});
    escort->actionEffectNormal();
    // A reference, so it shows the current summons after later casts too.
    const Units& summons = ally().slaveMember;
    EXPECT_EQ(std::pair(summons.at(0)->position(), summons.at(1)->position()),
              std::pair(Vec2{580, 332}, Vec2{580, 268}));
    driver.wait(escort->skillCfg->time - 0.1);
    // Three attackers and two summons; once the skill's time is up, only the three remain.
    EXPECT_EQ(ally().getAliveFriend().size(), 5u);
    driver.wait(0.1);
    EXPECT_EQ(ally().getAliveFriend().size(), 3u);

    // A second cast replaces the first pair, so five are alive and not seven.
    for (int cast = 0; cast < 2; ++cast) aim(1035, {&foe()})->actionEffectNormal();
    EXPECT_EQ(std::pair(ally().getAliveFriend().size(), summons.back()->position().x), std::pair(size_t{5}, 956.0));
    // The summons go with their master, leaving two. `heroAll` keeps them all the same: six
    // fighters and three casts of two make 12.
    kill(ally(), foe());
    EXPECT_EQ(std::tuple(ally().getAliveFriend().size(), battle().attSize, battle().heroAll.size()),
              std::tuple(2, 2, 12));
}

TEST_F(Skills, EffectsStrikeOnTheirListedFramesButNotOnTheLast) {
    aim(1020, {&foe()})->outActionEffectPlay();
    driver.wait(2);
    // Three strikes, each cut to whole points, so it is three times `value` and not the exact
    // value tripled.
    EXPECT_EQ(lost(foe()), 3 * value);

    // Its later stages stand 320 and 400 pixels ahead, and each reaches 64 pixels to either side.
    stage();
    aim(1180, {&foe()})->outActionEffectPlay();
    driver.wait(4);
    EXPECT_THAT(foesLost(), ElementsAre(value, value, value));

    aim(1027, {&foe()})->outActionEffectPlay();
    // Killing the target in mid-effect has to clear the effect from the battle's list and from the
    // target's.
    kill(foe(), ally());
    EXPECT_TRUE(battle().effectList.empty() && foe().effectList.empty());

    stage();
    // The count is read from the animation, so the row below lists its real last frame.
    const int frames = engine::FrameAnimation("gaf/skill/2/2.gaf").frameCount();
    Tables::current().skill.parse(fmt::format(R"({{"1003": {{"name": "", "skillEffects": 2, "blowPoint": "1,{}",
        "paramId": 1, "paramVar3": 10, "paramVar5": 3}}}})",
                                              frames));
    aim(1003, {&foe()})->outActionEffectPlay();
    driver.wait(2);
    // Frame 1 strikes for 10; a strike on the last frame as well would make it 20.
    EXPECT_EQ(lost(foe()), 10);
}

TEST_F(Skills, EveryGeneralsCastsDeliverWhatTheirRowsPromise) {
    // The first is left out of the test. The second takes power instead of hit points, so it is
    // not expected to wound.
    constexpr int kCharge = 1160, kPowerTheft = 1125;
    for (const tables::GeneralRow& general : cfg().general) {
        for (const int skillId : general.skills) {
            const tables::SkillRow& row = cfg().skill.at(skillId);
            if (!row.isActive || skillId == kCharge) continue;
            SCOPED_TRACE(skillId);
            stage({{dummy(general.id), dummy()}, {dummy(), dummy()}});
            // So low a draw makes effects that depend on a chance come off.
            driver.fixDraws(0.01);
            ally().setPositionX(600);
            // The log is searched from here on, so a buff added by an earlier cast cannot pass for
            // this one's.
            const size_t logged = driver.log().size();
            (ally().activeAction = BattleSkill::create(ally(), skillId, 50))->chooseTarget();
            // Effects can outlast the caster's action, so both must be over before losses are
            // read.
            driver.waitUntil("the end of the cast", [&] {
                return !ally().curAction && battle().effectList.empty() && foe().effectList.empty();
            });

            const SpecialSkill& special = specialSkill(skillId);
            const bool strikes = (special.strike || special.touch) && row.paramId > 0 && skillId != kPowerTheft;
            if (strikes && row.target != tables::SkillTarget::kFriends) {
                EXPECT_GT(lost(foe(1)) + lost(foe(2)), 0);
            }
            for (const int id : {row.buffId, row.buffId2}) {
                // An id may name a halo, which must then be in the battle exactly once, or a buff.
                // Buffs are sought in the log because they may have run out by now; ids of zero or
                // below ask for nothing.
                if (cfg().halo.find(id)) {
                    EXPECT_EQ(std::ranges::count(battle().haloList, id, &BattleHalo::id), 1);
                } else if (id > 0) {
                    EXPECT_THAT(driver.log().substr(logged), testing::HasSubstr(fmt::format("添加buff{}", id)));
                }
            }
        }
    }
}

TEST_F(Skills, AZoneDeepensDamageWhileOneStandsInIt) {
    const auto zone = aim(1033, {&foe()});
    const auto deepened = [&] {
        // Each call uses up 0.1 seconds, which the wait further down has to allow for.
        driver.wait(0.1);
        return std::pair(foe(1).findBuff(Buff::DAMAGE_DEGREE_UP) != nullptr,
                         foe(2).findBuff(Buff::DAMAGE_DEGREE_UP) != nullptr);
    };
    foe(2).setPositionX(1200);
    zone->outActionEffectPlay();
    EXPECT_EQ(deepened(), std::pair(true, false));
    // The foes trade places: the one who leaves must lose the buff and the one who enters must
    // gain it.
    foe(1).setPositionX(1200);
    foe(2).setPositionX(700);
    EXPECT_EQ(deepened(), std::pair(false, true));
    // Two calls have taken 0.2 seconds, so this reaches the end of the zone's time and the next
    // call looks just after it.
    driver.wait(zone->skillCfg->time - 0.2);
    EXPECT_EQ(deepened(), std::pair(false, false));
    EXPECT_TRUE(battle().effectList.empty());
}

TEST_F(Skills, ProjectilesStrikeEachUnitThatTheyTouchOnce) {
    foe(3).setPositionX(1184);
    aim(1083, {&foe(1), &foe(3)})->outTouchEffectPlay();
    driver.wait(0.5);
    // The second foe is not among the targets and loses nothing.
    EXPECT_THAT(foesLost(), ElementsAre(value, 0, value));

    // The straight shot climbs towards the right edge, so these two stand in its way.
    stage();
    ally().setPosition({900, 240});
    foe(1).setPosition({1100, 300});
    foe(2).setPosition({1180, 300});
    aim(1056, {&foe(2), &foe(1)})->outTouchEffectPlay();
    driver.wait(0.3);
    // The first in the list of targets takes the full value, the other 0.8 of the exact one, cut
    // to whole points.
    EXPECT_THAT(foesLost(), ElementsAre(std::trunc(0.8 * exact), value, 0));

    // The target now stands behind the caster at the far left. Whatever shot is still there after
    // a long stretch must not have flown off without end.
    foe(3).setPositionX(0);
    aim(1056, {&foe(3)})->outTouchEffectPlay();
    driver.step(5);
    for (const auto* shot : driver.findAll<engine::FrameAnimation>()) EXPECT_LT(shot->position().length(), 2000);

    stage({{dummy(1006)}, {dummy(), dummy(), dummy()}});
    ally().attr.phyAtk = 100;
    teach(ally(), Passive::kBouncingShot);
    const auto arrow = BattleSkill::createAttack(ally());
    // The arrow starts at the third foe and hits each foe once. It ends on the first, as the
    // reference moves along with every bounce.
    arrow->referenceTtarget = &foe(3);
    effects::anBallisticEffect(*arrow);
    driver.wait(0.5);
    EXPECT_THAT(foesLost(), ElementsAre(100, 100, 100));
    EXPECT_TRUE(arrow->referenceTtarget == &foe(1) && battle().effectList.empty());
}

}  // namespace
}  // namespace morvex
