// A fight of dummies who stand where a test puts them and act only when it tells them to.
#pragma once

#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle_skill.h"
#include "tests/support/fight_driver.h"

namespace morvex {

using namespace BattleConfig;
using testkit::dummy;
using testkit::Fight;
using testkit::FightDriver;

class Duel : public testing::Test {
protected:
    Duel() { stage(); }

    /// Three against three in one row, at x 500, 400, 300 and 700, 800, 900. Every draw gives 0.5: hits land, and
    /// nothing that takes a rating happens.
    void stage(Fight fight = {{dummy(), dummy(), dummy()}, {dummy(), dummy(), dummy()}}) {
        driver.fixDraws(0.5);
        driver.startFighting(fight);
        for (const auto& [index, unit] : battle().heroAll) {
            const double back = 100.0 * unit->location;
            unit->setPosition({unit->side == SIDE_ATTACK ? 600 - back : 600 + back, 300});
        }
    }

    Battle& battle() { return driver.battle(); }
    BattleMember& ally(int slot = 1) { return driver.attacker(slot); }
    BattleMember& foe(int slot = 1) { return driver.defender(slot); }

    static double lost(const BattleMember& unit) { return unit.attr.hp - unit.attr.curHp; }
    std::vector<double> foesLost() { return {lost(foe(1)), lost(foe(2)), lost(foe(3))}; }
    static void wound(BattleMember& unit, double points) { unit.onBuffDamage(unit, DAMAGE_HOLY, points); }
    static void kill(BattleMember& unit, BattleMember& killer) { unit.onReDamage(killer, DAMAGE_HOLY, 1e6); }

    /// Gives the unit a passive skill, and returns its numbers.
    static SkillNumbers teach(BattleMember& unit, int skillId, int level = 10) {
        unit.passiveSkill[skillId] = {skillId, level, false};
        return *unit.passive(skillId);
    }

    BattleBuff* put(int buffId, BattleMember& unit, BuffTerms terms = {}) {
        BattleBuff::create(buffId, ally(), unit, terms);
        return unit.findBuff(buffId);
    }

    /// The landing of a basic attack of the first attacker.
    void attack(BattleMember& victim) {
        const auto blow = BattleSkill::createAttack(ally());
        blow->referenceTtarget = &victim;
        blow->calculateAttackDamage();
    }

    FightDriver driver;
};

}  // namespace morvex
