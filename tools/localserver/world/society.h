// The other lords and the guilds of the world: what the feature handlers read of them and the few changes they make.
//
// Lords. The lords whom the server plays are ordinary `Lord` records in `World.lords`, beside the players' lords, so
// every rule of `rules/` (units, holdings, teams, guards) works on them as on a player's. They differ in that
//   - their role ids are below those of players (`isServerPlayed`), and their passport is one that no account can have;
//   - they never log in: the world's life (`world/life.h`) acts for them;
//   - their defence team, fought in the arena and in raids, is `role.arenaFormation`, a team text as the server stores
//     one for a player (`setDefenceTeam`, the same for a player's lord). Garrisons and rings keep unit ids. Whatever a
//     lord stores for others to fight keeps only his own units, and `storedLineUp` rebuilds it from his roster when it
//     is fought; `teamCardText` writes what an opponent's card shows of it.
// A lord is found by role id with `findRole`, whoever plays him; `serverLords` lists the server's own.
//
// Guilds are `World.society.guilds` (`save/society.proto`): members with authorities, the five buildings, funds,
// materials, announcement and join requests. A member's `role.gangId` always names his guild: change membership only
// through `foundGuild`, `joinGuild` and `leaveGuild`, which keep the two in step. These apply the guild rules that
// every screen shows (member cap 2 × hall level + 6, funds cap 2000 × warehouse level, materials 20000 × warehouse
// level, durability 100 × level, level 12 at most); who may do what is the guild feature's own rule.
//
// The arena: `World.society.ladder` is the ranking arena's order, role ids from the top; `rings` are the challenge
// rings that lords have set up; `challenges` are the fights that the world's lords started against players' lords,
// for the records. The cities of the territory war that someone owns, challenges or garrisons are
// `World.society.cities`.
//
// Text that one lord writes for others to read goes through `sharedText` first.
//
// A handler reads through `context.view()` and changes through `context.world()`, as it does for the lord:
//     const Lord& opponent = roleOf(context.view(), request.animyid());
//     LineUp defenders = defenceLineUp(context.cfg, opponent);
//     swapRanks(context.world(), context.role().roleid(), opponent.role().roleid());
#pragma once

#include "localserver/options.h"
#include "localserver/rules/units.h"
#include "rules/guild.h"

namespace localserver {

/// Role ids of the lords whom the server plays count from here; the players' begin at 1000001.
constexpr int kFirstServerRoleId = 100'001;
/// Guild ids count from here; a raid takes smaller ids for the system's own guilds.
constexpr int kFirstGuildId = 1'000'001;

enum Authority : int { kMember = 1, kDeputy = 2, kLeader = 3 };
/// The guild's buildings, by their index in `Guild.levels` plus one.
enum Building : int { kHall = 1, kWarehouse, kLibrary, kPavilion, kBarracks };
using rules::kBuildings;
using rules::kTopBuildingLevel;

// Lords

bool isServerPlayed(const Lord& lord);
/// Null for an id that no lord has.
const Lord* findRole(const World& world, int roleId);
Lord* findRole(World& world, int roleId);
/// Refuses an unknown id with REQUEST_PARAM_INVALID.
const Lord& roleOf(const World& world, int roleId);
Lord& roleOf(World& world, int roleId);
std::vector<const Lord*> serverLords(const World& world);
/// The lords with the most points (`role.integral`, the points of the arena and the turntable), most first; no more
/// than `count` of them.
std::vector<const Lord*> lordsByPoints(const World& world, std::size_t count);

/// The ids of the units that a stored team text names, in its order.
std::vector<int> unitIdsOf(const std::string& teamText);
/// The team as the lord has it now: units that he no longer holds are left out, and the rest fight at their present
/// level, star and equipment. Empty when nothing is left.
LineUp storedLineUp(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds);
/// His defence team (`role.arenaFormation`), rebuilt.
LineUp defenceLineUp(const tables::Config& cfg, const Lord& lord);
/// Stores his defence team from unit ids, as `lineUpOf` judges them (it refuses an empty team, a stranger or a unit
/// named twice).
void setDefenceTeam(const tables::Config& cfg, Lord& lord, const std::vector<int>& unitIds);
/// The power of those of his units, as his snapshot shows it.
int powerOf(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds);
/// What an opponent's card reads of a team: `[{"cfgId":1004,"quality":3,"level":30},...]`; type 4 for a general and
/// 5 for a siege machine, with the owner's id and name.
std::string teamCardText(const Lord& lord, const LineUp& members);
/// Whether a lord whom the server plays is in the game at that time: each has a few hours of his own every day.
bool isOnline(const Lord& lord, Millis now, Millis utcOffset);
/// The lord who holds a general of that row; null when nobody does. For the unique generals, whom one lord at most
/// holds.
const Lord* masterOf(const World& world, int generalCfgId);

// Guilds

const Guild* findGuild(const World& world, int guildId);
Guild* findGuild(World& world, int guildId);
/// Refuses an unknown id with GANG_NOT_EXSIT.
Guild& guildOf(World& world, int guildId);
const GuildMember* findMember(const Guild& guild, int roleId);
GuildMember* findMember(Guild& guild, int roleId);
const Lord& leaderOf(const World& world, const Guild& guild);

int levelOf(const Guild& guild, Building building);
int memberCap(const Guild& guild);
int fundsCap(const Guild& guild);
int materialCap(const Guild& guild);
/// Adds (or, with negative amounts, takes) funds and materials, each kept within 0 and its cap.
void addStock(Guild& guild, int money, int wood, int iron, int stone);

/// A new guild of level 1 with the lord as its leader. Refuses a lord in a guild (GANG_ALREADY_JOINED), a taken name
/// (GANG_NAME_EXIST) and a name or announcement that `sharedText` refuses; cuts an overlong announcement.
Guild& foundGuild(World& world, Lord& leader, const std::string& name, const std::string& announce, Millis now);
/// As a member. Refuses a lord in a guild (GANG_ALREADY_JOINED) and a full guild (GANG_MEMBER_FULL); his requests to
/// every guild are withdrawn.
void joinGuild(World& world, Guild& guild, Lord& lord, Millis now);
/// Takes him out of his guild; a guild left without members is disbanded, and one left without a leader gets the
/// member of the highest authority and longest standing as its leader.
void leaveGuild(World& world, Lord& lord);
/// Takes every member out and the guild off the world, with its requests and cities.
void disbandGuild(World& world, int guildId);
/// A join request, kept until it is answered or he joins a guild. Refuses a lord in a guild and a second request to
/// the same guild (GANG_ALREADY_APPLY).
void applyToGuild(Guild& guild, const Lord& lord, Millis now);
/// Drops his request to the guild, if he made one.
void dropApplication(Guild& guild, int roleId);
/// Checks and cuts it (`sharedText`) and puts it in place.
void setAnnouncement(Guild& guild, const std::string& announce);
/// The guilds that the lord has asked to join.
std::vector<int> applicationsOf(const World& world, int roleId);

// The arena

/// 1 at the top; 0 for a lord who has no place.
int rankOf(const World& world, int roleId);
/// His rank, after giving him the last place if he had none.
int enterLadder(World& world, int roleId);
/// His rank, after placing him, if he had no place, above the first lord whose defence team is weaker than his.
int enterLadderByStrength(const tables::Config& cfg, World& world, int roleId);
/// Null past the end.
const Lord* lordAtRank(const World& world, int rank);
/// The two lords trade places; both must be ranked.
void swapRanks(World& world, int firstRoleId, int secondRoleId);

/// The lord's challenge ring; null when he has none.
const Ring* findRing(const World& world, int roleId);
/// Sets up his ring, in place of the one he had: one team or three, of unit ids. Each keeps only his own generals, five
/// at most and none in two teams; a ring left without anyone is refused with REQUEST_PARAM_INVALID. The stake and the
/// count are the caller's to check.
Ring& setUpRing(World& world, const Lord& owner, const std::vector<std::vector<int>>& teams, int money, int count,
                Millis now);
/// Takes his ring down, if he has one.
void takeDownRing(World& world, int roleId);

// The territory war

/// Null for a city that nobody owns, challenges or garrisons.
const CityHold* findHold(const World& world, int cityId);
/// Adds the city's record when it has none.
CityHold& holdOf(World& world, int cityId);
/// His line-up on a building of the city, or null.
const Garrison* findGarrison(const CityHold& hold, int roleId, int buildingId);
/// Puts his units on the building in place of the line-up he had there: only his own, five at most, each once. With
/// none of his own left the line-up is taken away.
void setGarrison(World& world, const Lord& lord, int cityId, int buildingId, const std::vector<int>& unitIds);

// Texts that others read

/// The chat window sends lines below 120 bytes, so that none of its lines is ever cut; only a longer one from
/// elsewhere.
constexpr std::size_t kLongestChatLine = 119;
constexpr std::size_t kLongestGuildName = 8;
constexpr std::size_t kLongestAnnouncement = 40;

/// Text that one lord writes and others read: refused with REQUEST_PARAM_INVALID when it is not valid UTF-8 or holds a
/// control character, and when nothing but blanks is left; blanks at either end are trimmed and the rest is cut after
/// `most` characters.
std::string sharedText(const std::string& text, std::size_t most);

/// A chat line of a lord, checked and cut. The guild channel is his guild's, and refused without one
/// (GANG_NO_JOINING).
void sayInChat(World& world, const Lord& speaker, int channel, const std::string& content);
void sayInChat(google::protobuf::RepeatedPtrField<ChatLine>& chat, const Lord& speaker, int channel,
               const std::string& content);

}  // namespace localserver
