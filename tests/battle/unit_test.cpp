/*
 * Plays short staged battles and checks how one fighter moves, casts, takes damage and dies. A
 * test sets attributes or buffs directly on ally() and foe(), then either calls the fighter's own
 * methods, such as onDamage, or lets the driver pass battle time, and compares hit points, power
 * and the current action with worked numbers. ally() and foe() without an index mean the first of
 * each side. State builds up within a staging, so later expectations in a test include the damage
 * and power left by earlier steps.
 */
#include "client/battle/pick_ups.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "engine/scene/sprite.h"
#include "tests/battle/duel.h"

namespace morvex {
namespace {

using testing::ElementsAre;

class Unit : public Duel {
protected:
    /// Makes the first attacker 廖化, who has the super skill 1000 and the skill 1003, next to a defender.
    void stageVeteran(const std::string& cast, Type type = BATTLE_TYPE_PVP) {
        testkit::Member veteran = dummy();
        veteran.set_cast(cast);
        veteran.mutable_attributedata()->set_phyatk(100);
        for (const int skillId : {1000, 1003}) {
            protocol::SkillData& skill = *veteran.add_skilldata();
            skill.set_cfgskillid(skillId);
            skill.set_skilllevel(1);
            skill.set_isactive(true);
        }
        const testkit::Member enemy = dummy(type == BATTLE_TYPE_PVP ? 1001 : 3001);
        driver.start({{veteran, dummy()}, {enemy, enemy, enemy}, type});
        // With an empty order the veteran starts nothing of its own in the first two seconds, so
        // the order given in cast is still at its beginning when the test takes over.
        ally().casterOrder.clear();
        driver.wait(2);
        ally().casterOrder = cast;
        ally().setPosition(foe().position() - Vec2{100, 0});
    }

    /// What it starts at each of the next periods of its clock.
    std::vector<int> nextActions(int periods) {
        std::vector<int> actions;
        for (int i = 0; i < periods; ++i) {
            // One period lasts 2 seconds, so each wait yields one sample. -9 stands for a period
            // in which no action is running.
            driver.wait(2);
            actions.push_back(ally().curAction.value_or(-9));
        }
        return actions;
    }
};

TEST_F(Unit, GoesRoundItsCastOrderWhichTauntAndSilenceOnlyHoldUp) {
    stageVeteran("0,1,2,x");
    // The results repeat from the fourth period on: 0, 1003, 0, then 0 again. The trailing x
    // therefore takes up no period of its own.
    EXPECT_THAT(nextActions(3), ElementsAre(0, 1003, 0));
    // Of the samples at 2, 4 and 6 seconds, just the first falls within the 3 seconds of silence,
    // so 1003 comes at its usual place.
    put(Buff::SILENCE, ally(), {.time = 3});
    EXPECT_THAT(nextActions(3), ElementsAre(0, 1003, 0));

    // The taunting defender is put on the left, while the staging put the first defender on the
    // right. Facing left thus proves that the taunt picked the target.
    foe(2).setPosition(ally().position() - Vec2{150, 0});
    BattleBuff::create(Buff::SARCASM, foe(2), ally(), {});
    EXPECT_THAT(nextActions(1), ElementsAre(0));
    EXPECT_TRUE(ally().activeAction->referenceTtarget == &foe(2) && !ally().facesRight());
    kill(foe(2), ally());
    EXPECT_THAT(nextActions(1), ElementsAre(1003));
    // The dizziness covers the first of the two periods, which gives -9. The order then goes on
    // with the 0 that follows 1003; no entry is lost.
    put(Buff::DIZZY, ally(), {.time = 2});
    EXPECT_THAT(nextActions(2), ElementsAre(-9, 0));
}

TEST_F(Unit, StepsTowardsItsAimAndOutOfACrowdAndStopsWhenRooted) {
    // Drops the running action, starts a fresh basic attack with a newly chosen target and returns
    // where the unit stands 0.75 seconds later. The action has to be stored in activeAction before
    // its target is chosen.
    const auto step = [&] {
        ally().interruptAction();
        (ally().activeAction = BattleSkill::createAttack(ally()))->chooseTarget();
        driver.wait(0.75);
        return ally().position();
    };
    ally().setPositionX(200);
    // From 200 to 308 is 108 in 0.75 seconds, or 144 a second.
    EXPECT_EQ(step(), (Vec2{308, 300}));
    EXPECT_EQ(step(), (Vec2{308, 240}));  // it stood beside the third attacker
    ally().anBeAttacked();
    driver.step(5);
    EXPECT_EQ(ally().position(), (Vec2{308, 240}));
    driver.waitUntil("the attack", [&] { return ally().curAction == kBasicAttack; });
    EXPECT_EQ(ally().position(), (Vec2{524, 240}));

    ally().setPositionX(0);
    // A frozen unit keeps its place and holds no action, although step() has just given it one.
    put(Buff::FREEZE, ally());
    EXPECT_EQ(step().x, 0);
    EXPECT_FALSE(ally().curAction);
}

TEST_F(Unit, ABlowLandsOnItsFrameUnlessItIsBrokenOffAndAnArrowFliesOn) {
    for (const int model : {1001, 1006}) {
        for (const bool afterRelease : {false, true}) {
            stage({{dummy(model)}, {dummy()}});
            // Puts the target exactly at the unit's range from x 500, so that the attack needs no
            // approach.
            foe().setPositionX(500 + gridsToPixels(ally().range));
            ally().attr.phyAtk = 100;
            (ally().activeAction = BattleSkill::createAttack(ally()))->chooseTarget();
            if (afterRelease) driver.waitUntil("the frame event", [&] { return !ally().curAction; });
            // At the frame event the blow of 1001 has already taken its 100, while that of 1006 is
            // still on its way and has taken nothing.
            EXPECT_EQ(lost(foe()), afterRelease && model == 1001 ? 100 : 0);
            ally().interruptAction();
            driver.wait(1.5);
            // Breaking off before the frame event costs the whole blow and its 40 power. After the
            // event the interruption changes nothing: the hit of 1006 still arrives within the 1.5
            // seconds.
            EXPECT_EQ(std::pair(lost(foe()), ally().attr.curMp),
                      afterRelease ? std::pair(100.0, 40.0) : std::pair(0.0, 0.0));
            EXPECT_TRUE(battle().effectList.empty() && foe().effectList.empty());
        }
    }
}

TEST_F(Unit, ASuperSkillWaitsForTheTapAndTakesTheHighestCostItCanPay) {
    stageVeteran("", BATTLE_TYPE_PVE);
    // Power far above the highest cost is not enough by itself: 1.9 seconds later the skill is
    // still not ready and the head does not take touches.
    ally().updatePower(5000);
    driver.wait(1.9);
    EXPECT_FALSE(ally().canSuperSkill || ally().head->isTouchEnabled());

    const double plain = battleUtils::calculatePassiveSkillNumerical(ally(), 1000, 1).skillValue;
    // The costs paid are 1200, 1000 and 800, with bonuses 1.5, 1.25 and 1.0. With 1199 the 1200 is
    // out of reach, so 1000 is paid and 199 is left; 839 pays 800 and leaves 39.
    for (const auto& [power, left, bonus] : {std::tuple{1200, 0, 1.5}, {1199, 199, 1.25}, {839, 39, 1.0}}) {
        // updatePower adds to the current power, so the difference is passed to reach the wanted
        // total.
        ally().updatePower(power - ally().attr.curMp);
        const double before = lost(foe());
        driver.wait(0.5);
        driver.tap("Head_1");
        // The scale is 0.7 while the skill is being cast and returns to 0.5 afterwards.
        EXPECT_EQ(std::pair(ally().attr.curMp, ally().scale().x), std::pair(1.0 * left, 0.7));
        driver.wait(2);
        EXPECT_EQ(std::pair(lost(foe()) - before, ally().scale().x), std::pair(std::trunc(plain * bonus), 0.5));
    }
    EXPECT_EQ(game().lastFinishGuideCond, GuideFinish::SuperSkillUsed);

    ally().updatePower(800);
    // A silence limited by count, not by time, is used up by the automatic attempt to cast. That
    // attempt starts no action, and the super skill comes with the next period.
    put(Buff::SILENCE, ally(), {.count = 1});
    game().autoBattle = true;
    driver.wait(0.1);
    EXPECT_FALSE(ally().findBuff(Buff::SILENCE) || ally().curAction);
    driver.waitUntil(
        "the next period", [&] { return ally().curAction == 1000; }, 2.1);
}

TEST_F(Unit, ATapJustAfterADebuffLandsDoesNotLeaveItBusyForGood) {
    for (const auto debuff : {Buff::FROZEN, Buff::CHARM}) {
        stageVeteran("", BATTLE_TYPE_PVE);
        ally().updatePower(kPowerReady);
        driver.waitUntil("readiness", [&] { return ally().canSuperSkill; });
        // In a crowd it has to step aside first.
        if (debuff == Buff::CHARM) ally(2).setPosition(ally().position());
        put(debuff, ally(), {.time = 0.3});
        // Calls the tap's handler directly in the same moment as the debuff, after readiness was
        // reached, so the unit has had no time to react to the debuff.
        ally().onSkill();
        driver.wait(4);
        EXPECT_FALSE(ally().curAction) << debuff;
    }
}

TEST_F(Unit, AHitIsCounteredFirstAndReflectedOnlyByASurvivor) {
    foe().attr.atkBack = 1e6;
    foe().attr.phyAtk = 200;
    foe().attr.reacRate = 1;
    foe().attr.reacrDegree = 0.1;
    // The attacker loses 190 by the counter and 250 by reflection, which is 0.1 of the 2500
    // damage.
    foe().onDamage(ally(), DAMAGE_WITH_ARMOR, 2500);
    EXPECT_EQ(std::pair(lost(ally()), foe().attr.curMp), std::pair(190.0 + 250, 160.0));
    // 2500 and 9000 exceed the 10000 hit points, so this hit kills. The counter still adds 190 to
    // the 440, but the 900 that would be reflected does not come.
    foe().onDamage(ally(), DAMAGE_WITH_ARMOR, 9000);
    EXPECT_EQ(std::tuple(lost(ally()), foe().attr.curHp, foe().isDead), std::tuple(440.0 + 190, 0, true));
}

TEST_F(Unit, LifeStealTakesNoMoreThanWasLeftAndNothingForTheDead) {
    ally().attr.phyBlood = 201;
    wound(ally(), 9000);
    wound(foe(), 9800);
    // The target has 200 left, so a hit of 500 steals 200, not 500: 1000 + 200 = 1200.
    foe().onDamage(ally(), DAMAGE_WITH_ARMOR, 500);
    EXPECT_EQ(ally().attr.curHp, 1200);

    // Here the counter kills the attacker. Its stolen life must not lift it above 0, yet its own
    // hit of 500 still counts.
    foe(2).attr.atkBack = foe(2).attr.phyAtk = 1e6;
    foe(2).onDamage(ally(), DAMAGE_WITH_ARMOR, 500);
    EXPECT_EQ(std::tuple(ally().isDead, ally().attr.curHp, lost(foe(2))), std::tuple(true, 0, 500));
}

TEST_F(Unit, CriticalHitsAndKillsGivePowerAtOnceOrAsOrbs) {
    ally().attr.phyCrit = 1e6;
    foe().onDamage(ally(), DAMAGE_WITH_ARMOR, 1e6);
    // In this battle type the power for the critical hit and the kill arrives at once, without
    // orbs.
    EXPECT_EQ(ally().attr.curMp, 60 + 200);

    stageVeteran("", BATTLE_TYPE_PVE);
    ally().attr.phyCrit = 1e6;
    foe().onDamage(ally(), DAMAGE_WITH_ARMOR, 1e6);
    driver.wait(0.7);
    EXPECT_EQ(std::pair(ally().attr.curMp, game().lastTriggerGuideCond),
              std::pair(40.0, std::optional(GuideTrigger::PowerBallLanded)));
    // The position is read once, because the taps below take the orbs away that lie there.
    const Vec2 landing = anchors().Btn_Power_Ball->position();
    // The first tap adds 250 to the 40, the second adds 20, and the third finds no orb, so the
    // power stays at 310.
    for (const double power : {290, 310, 310}) {
        driver.tapAt(landing);
        EXPECT_EQ(ally().attr.curMp, power);
    }
    driver.wait(0.7);
    EXPECT_FALSE(driver.tryFind<PickUp>());
}

TEST_F(Unit, StatusTextsComeEveryHalfSecondAndReadTheRightWayRound) {
    for (const auto text : {StatusText::Critical, StatusText::Counter, StatusText::Miss}) foe().txtList.push_back(text);
    const auto texts = [&] { return battle().floatingTexts().children(); };
    BattleAction::onRunTxt(foe());
    driver.step(1);
    // A positive x in the world axis means that the text is not mirrored along with the fighter it
    // belongs to.
    EXPECT_GT(texts().at(0)->toWorldTransform().xAxis.x, 0);
    driver.wait(0.9);
    EXPECT_EQ(texts().size(), 1u);
    BattleAction::onRunTxt(ally());
    driver.wait(1);
    EXPECT_TRUE(texts().empty());
    BattleAction::onRunTxt(foe());
    EXPECT_EQ(dynamic_cast<engine::Sprite&>(*texts().at(0)).image(), "battle/action_txt/6.png");
}

TEST_F(Unit, OrbsLyingTogetherShowAsAFewUnderTheirCountAndATapTakesOne) {
    stageVeteran("", BATTLE_TYPE_PVE);
    // Fixed random draws make the ten orbs land together.
    driver.fixDraws(0.5);
    for (int i = 0; i < 10; ++i) PowerBall::drop(foe(), ally(), 20);
    driver.wait(0.7);
    const auto inSight = [&] {
        return std::ranges::count_if(driver.findAll<PowerBall>(),
                                     [](const PowerBall* orb) { return orb->isVisible(); });
    };
    EXPECT_EQ(inSight(), 3);
    EXPECT_TRUE(driver.shows("×10"));
    const double power = ally().attr.curMp;
    driver.tapAt(driver.findAll<PowerBall>().front()->worldBounds().center());
    driver.step(2);
    // Exactly one orb's 20 is added, although ten lie under the tap.
    EXPECT_EQ(ally().attr.curMp, power + 20);
    EXPECT_TRUE(driver.shows("×9") && !driver.shows("×10"));
    driver.wait(0.7);
    // With nine left, another orb has come into view, so again three show.
    EXPECT_EQ(inSight(), 3);
}

TEST_F(Unit, DeathIsRefusedOrUndoneOnceAndTheClockRunsAgain) {
    stage({{dummy()}, {dummy()}});
    const double revived = std::floor(teach(foe(), Passive::kRevival).buffValue1);
    // The first killing blow is refused: the unit stays alive at 0 hit points, even after the
    // buff's one second has run out.
    put(Buff::DEATH_CURE, foe(), {.value = 1, .time = 1});
    kill(foe(), ally());
    driver.wait(1.5);
    EXPECT_EQ(std::pair(foe().isDead, foe().attr.curHp), std::pair(false, 0.0));

    // Now the passive answers. The only defender is dead, but the battle must not end while its
    // revival is pending.
    wound(foe(), 1);
    EXPECT_TRUE(foe().isDead && !battle().isEnd);
    driver.wait(0.85);
    EXPECT_EQ(std::pair(foe().isDead, foe().attr.curHp), std::pair(false, revived));
    foe().casterOrder = "0";
    foe().anBeAttacked();
    driver.waitUntil(
        "an action", [&] { return foe().curAction.has_value(); }, 1);
    // The revival has been spent, so this death is final and decides the battle.
    kill(foe(), ally());
    EXPECT_TRUE(battle().isEnd && battle().result);
}

TEST_F(Unit, PassivesAnswerADeath) {
    const double gift = std::floor(teach(foe(), Passive::kPartingGift).buffValue1);
    const double ward = std::floor(teach(ally(), Passive::kWardOnKill).buffValue1);
    const double feast = std::floor(teach(ally(2), Passive::kHealOnEnemyDeath).buffValue1);
    const double souls = std::floor(teach(ally(2), Passive::kSoulEater).buffValue1);
    teach(ally(3), Passive::kSoulEater);
    // At x 219, which is 481 left of 700, this unit gains no soul from the death, while ally(2)
    // with the same passive does.
    ally(3).setPositionX(700 - 481);
    wound(ally(2), 5000);
    wound(foe(3), 5000);
    foe().attr.treatment = 1000;

    kill(foe(), ally());
    // Both heals are expected doubled; the dying unit's treatment of 1000 is the one raised here.
    EXPECT_EQ(std::pair(lost(foe(3)), lost(ally(2))), std::pair(5000 - 2 * gift, 5000 - 2 * feast));
    EXPECT_EQ(std::pair(ally(2).shihunValue, ally(3).shihunValue), std::pair(souls, 0.0));
    EXPECT_EQ(std::pair(ally().qcCount, ally().qcValueMax), std::pair(5, 5 * ward));
    // While the ward gained by the kill stands, a debuff is refused and put returns nothing
    // usable.
    EXPECT_FALSE(put(Buff::WEAK, ally()));
}

TEST_F(Unit, PassivesAnswerTheLossOfHitPoints) {
    const double perStep = teach(foe(), Passive::kFrenzy).skillValue;
    wound(foe(), 2700);
    // 2700 lost hit points count as 6 steps. After healing 2000, 700 are lost and 2 steps remain,
    // so the bonus is taken back and not just added.
    EXPECT_DOUBLE_EQ(foe().attr.phyAtk, 6 * perStep);
    foe().onBuffTreatment(foe(), 2000);
    EXPECT_DOUBLE_EQ(foe().attr.phyAtk, 2 * perStep);

    wound(foe(2), 2700);
    foe(2).attr.phyAtk = foe(2).attr.magAtk = 100;
    ally().setPositionX(790);
    const double thorns = std::trunc(teach(foe(2), Passive::kRetaliation).skillValue);
    put(Buff::SLOW_DOWN, foe(2));
    // This small loss sets off nothing. The 1900 below bring the total to 4800, and then the
    // passive both strikes the attacker and removes the slowdown.
    wound(foe(2), 200);
    EXPECT_TRUE(lost(ally()) == 0 && foe(2).findBuff(Buff::SLOW_DOWN));
    wound(foe(2), 1900);
    EXPECT_TRUE(lost(ally()) == thorns && !foe(2).findBuff(Buff::SLOW_DOWN));

    wound(ally(2), 5000);
    const double drained = std::floor(teach(ally(2), Passive::kDrain).skillValue * 1000);
    foe(3).onDamage(ally(2), DAMAGE_HOLY, 1000);
    // A direct hit by the owner itself drains nothing. Its buff damage does, and so does a hit by
    // a unit whose master it is, which makes two drains.
    EXPECT_EQ(lost(ally(2)), 5000);
    foe(3).onBuffDamage(ally(2), DAMAGE_HOLY, 1000);
    ally(3).master = &ally(2);
    foe(3).onDamage(ally(3), DAMAGE_HOLY, 1000);
    EXPECT_EQ(lost(ally(2)), 5000 - 2 * drained);
}

}  // namespace
}  // namespace morvex
