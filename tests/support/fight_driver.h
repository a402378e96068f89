// Stages fights on an empty scene, for a lord who is logged in.
#pragma once

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "proto/battle_data.pb.h"
#include "tests/support/game_driver.h"
#include "tests/support/tables.h"

namespace testkit {

using Member = protocol::BattleMemberData;

struct Fight {
    std::vector<Member> attackers;
    std::vector<Member> defenders;
    morvex::BattleConfig::Type type = morvex::BattleConfig::BATTLE_TYPE_PVP;
    morvex::BattleConfig::Kind kind = morvex::BattleConfig::ARENA_TEN;
    int id = 0;
    /// A later round, which needs no loading screen.
    morvex::BattleOptions options{.curRound = 2, .roundId = 2};
};

/// A general as the server would send him, without equipment and with his skills at his level.
Member general(int cfgId, int level = 50, int star = 3);
Member machine(int cfgId);
Member monster(int cfgId, int level);
/// A general who has 10,000 hit points and nothing else, and who does nothing by himself.
Member dummy(int cfgId = 1001);
/// Five against five, with blades, arrows, spells, summons and halos on both sides.
Fight evenFight();

/// The server swallows result messages unless a test scripts their replies.
class FightDriver : public GameDriver {
public:
    /// The client reads the given tables in place of the pack's.
    explicit FightDriver(const TableTexts& replaced = {});

    /// Closes the fight before, and shows this one.
    morvex::Battle& start(const Fight& fight);
    /// The same, and waits until the walk-in is over.
    morvex::Battle& startFighting(const Fight& fight);
    morvex::Battle& battle() const { return *battle_; }
    /// Slots count from 1.
    morvex::BattleMember& attacker(int slot = 1) const { return *battle().heroAll.at(10 + slot); }
    morvex::BattleMember& defender(int slot = 1) const { return *battle().heroAll.at(20 + slot); }

    /// From now on every draw of chance gives this.
    void fixDraws(double value);

private:
    engine::Weak<morvex::Battle> battle_;
};

}  // namespace testkit
