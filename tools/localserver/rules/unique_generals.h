// The unique famous generals, whom one lord at most holds: favour and its gifts, popularity, masters, and the fights
// by which a lord wins one, a challenge of a general nobody holds or a persuasion of one from his master.
#pragma once

#include <vector>

#include "localserver/rules/dice.h"
#include "localserver/rules/units.h"
#include "rules/unique_generals.h"

namespace localserver {

using rules::kFavourToFight;
using rules::kFightStamina;
constexpr int kTopFavour = 440;
constexpr int kFavourLostInDefeat = 10;
constexpr int kGiftsADay = 10;
constexpr int kPersuasionsADay = 3;

/// The platform entries of the unique generals, in id order: one for each place on the ring.
std::vector<const tables::DianJiangTaiRow*> uniqueEntries(const tables::Config& cfg);
/// Refuses an entry that is not a unique general's with REQUEST_PARAM_INVALID.
const tables::DianJiangTaiRow& uniqueEntryOf(const tables::Config& cfg, int djtId);

int favourOf(const RecruitLord& share, int generalCfgId);
/// Kept within 0 and the top.
void setFavour(RecruitLord& share, int generalCfgId, int favour);

struct Gift {
    tables::Award cost;
    int favour;
};
/// Gift 1 is bought with silver, gift 2 with ingots and counts double.
Gift giftOf(int index);

/// Nothing until someone has first looked at the ring of this world; see `settlePopularity`.
int popularityOf(const World& world, int generalCfgId);
/// Gives each unique general of the world a starting popularity, drawn once: what the world's own lords think of him.
void settlePopularity(const tables::Config& cfg, World& world, Dice& dice);
void addPopularity(World& world, int generalCfgId, int amount);

/// The armies of a challenge, round after round: his guards first, the general himself with his last guards at the
/// end. They are the rows 5100000 + 10 × (his id − 1000) + round of `cfg_army`.
std::vector<int> challengeArmies(const tables::Config& cfg, int generalCfgId);
/// A held general's power as his master has him; one whom no lord holds, as he waits in the challenge's last round.
int uniquePower(const tables::Config& cfg, const World& world, int generalCfgId);

/// Whom a persuasion fights: the master's defence team, and the general himself, in place of its last member when the
/// team is full.
LineUp mastersTeam(const tables::Config& cfg, const Lord& master, int generalCfgId);
/// Favour with the general strengthens those who try to persuade him: a tenth more for every 100.
void strengthen(LineUp& team, int favour);

/// A unique general fights harder for a lord who holds him the more that lord has won his favour, by the same
/// measure as `strengthen`.
void strengthenHeld(const tables::Config& cfg, const Lord& lord, protocol::GeneralData& general);

/// The general leaves his master for the lord, at his level (no higher than the lord's), star and skills; what he wore
/// stays with the master. Null when the master no longer holds him.
const protocol::GeneralData* changeMaster(Lord& master, Lord& lord, int generalCfgId);

/// The stars of a won fight: three, less one for each member who fell, and at least one.
int starsOf(const UniqueFight& fight);

}  // namespace localserver
