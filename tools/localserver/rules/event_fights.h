// The random events that are fought by a whole team: the boss that a lord finds and shares, and the bandits who break
// into his guild's compound.
//
// A boss belongs to the world, not to its finder: he and the lords whom he invites fight it in turn, each of them
// wearing down the one pool of hit points of its leader, until it falls or its time is up. The ranking is the damage
// that each of them has done to the leader. Every unit of a lord may fight a boss until it falls against it. The
// server's own lords whom the finder calls come one after the other and fight it with their defence teams.
#pragma once

#include "localserver/options.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/units.h"

namespace localserver {

// The boss attack

/// Awards of a fight with a boss that did `damage` to its leader; the blow that fells it brings ingots besides.
std::vector<tables::Award> bossPay(int damage, bool felled);
/// What the boss's panel shows as its rewards.
inline constexpr std::array kBossRewards = {tables::kWarMerit, tables::kSilver, tables::kIngots};

/// The boss of the finder's event. Made when it is first asked for, while the event is open, from the finder's level.
/// Refuses EVENT_NOT_FOUND for a boss that neither the lord found nor was invited to, or that is not there, and
/// EVENT_HAS_CLOSE for one whose time is up.
BossState& bossOf(const tables::Config& cfg, World& world, const Lord& lord, int ownerId, int eventId, Millis now);
/// Whether the lord holds an invitation to that boss.
bool isInvited(const Lord& lord, int ownerId, int eventId);

/// The fighters from the most damage down; those who did as much in the order of their first fight.
std::vector<const BossFighter*> rankingOf(const BossState& boss);
BossFighter& fighterOf(BossState& boss, const Lord& lord);
/// Takes `damage` off the leader's hit points and adds it to the fighter's; a boss left without any falls, and its
/// finder's event ends. Returns the damage that counted.
int strike(World& world, BossState& boss, const Lord& fighter, double damage);

/// Invites guild mates who are players by mail, and calls up to three of the server's own lords (guild mates first,
/// then those nearest the finder's level) who have not been called before.
void shareBoss(World& world, BossState& boss, const Lord& finder, Millis now, Dice& dice);
/// The called lords whose time has come fight the boss, each of them once.
void settleCalls(const tables::Config& cfg, World& world, BossState& boss, Millis now, Dice& dice);
/// Whether the lord's fight under way is one against that boss.
bool isFought(const Lord& lord, const BossState& boss);
/// Drops the bosses whose time is up, the invitations to them and the marks of the units that fell against them. A
/// boss that a lord is fighting stays, past its time, until the fight's result has come (for ten minutes at most).
void dropGoneBosses(World& world, Millis now);

// The guard event

constexpr int kBandits = 3;
/// The bandits of a guard event, by the level of the lord who met it.
void fillCompound(const tables::Config& cfg, EventState& state, int lordLevel);
/// Guild contribution and silver for beating a bandit of that army.
std::vector<tables::Award> banditPay(int armyId);

}  // namespace localserver
