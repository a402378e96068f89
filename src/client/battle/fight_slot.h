// The fight that a screen starts from a start reply, one at a time: it takes the place of the fight on screen and of
// the team picker, and a refused later round takes the player out of the fight that is over.
#pragma once

#include "client/battle/battle_config.h"
#include "client/battle/battle_module.h"
#include "client/error_code.h"
#include "client/net/codec.h"
#include "engine/core/lifetime.h"

namespace engine {
class Node;
}

namespace protocol {
class BattleData;
}

namespace morvex {

class Battle;

/// Closes the waiting overlay, the fight on screen and the picker (if one is open), for a new fight or a reply's
/// outcome to take their place. The overlay goes first: a picker's closing may send a request, whose reply would
/// otherwise be the one to take it away.
void closeRunningFight(engine::Node* picker);

/// The fight of a fight kind's `pvp` flag.
constexpr BattleConfig::Type fightTypeOf(bool pvp) {
    return pvp ? BattleConfig::BATTLE_TYPE_PVP : BattleConfig::BATTLE_TYPE_PVE;
}

class FightSlot {
public:
    /// Shows the fight of a start reply in place of the running one and of the picker. `options.moduleObj` names the
    /// screen that hears the fight's result.
    Battle& start(BattleConfig::Type type, const protocol::BattleData& data, BattleConfig::Kind kind,
                  BattleOptions options, engine::Node* picker);
    /// The same with another battle id than the reply's: 0 where the result message names the fight otherwise.
    Battle& start(BattleConfig::Type type, const protocol::BattleData& data, BattleConfig::Kind kind,
                  std::int64_t battleId, BattleOptions options, engine::Node* picker);

    /// True for a refused start reply, whose error then shows. A refused later round leaves no fight to go on with:
    /// the finished one closes without a result card.
    template <class Body>
    bool refused(const Reply<Body>& reply) {
        if (succeeded(reply)) return false;
        abandon();
        return true;
    }
    /// Takes the player out of the slot's fight, if it is still there.
    void abandon();

    Battle* get() const { return battle_.get(); }
    explicit operator bool() const { return static_cast<bool>(battle_); }

private:
    engine::Weak<Battle> battle_;
};

/// A fight of several rounds: each round's start reply brings its fight, and each result but the last asks for the
/// next round, whose start reply shows it in place of the one that is over. A run starts at round 1, and ends with its
/// last result or a refusal.
class RoundFight : public FightSlot {
public:
    /// The round asked for or on screen, counted from 1.
    int round() const { return round_; }
    /// A new run's first round comes next.
    void begin() { round_ = 1; }

    /// As `FightSlot::refused`; a refusal ends the run.
    template <class Body>
    bool refused(const Reply<Body>& reply) {
        if (!FightSlot::refused(reply)) return false;
        begin();
        return true;
    }
    /// Whether a round's result ends the run. Otherwise the round is counted and the request that `nextRound` makes for
    /// the result's battle id goes out.
    template <class Result, class NextRound>
    bool isLast(const Result& result, NextRound&& nextRound) {
        if (result.isended()) {
            begin();
            return true;
        }
        ++round_;
        askNext(nextRound(result.battleid()));
        return false;
    }

private:
    void askNext(const Message& request);

    int round_ = 1;
};

}  // namespace morvex
