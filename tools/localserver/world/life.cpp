/*
 * Moves the world of the server's lords along in fixed steps of 15 seconds. `keepWorld` has a
 * society made where there is none and otherwise calls `liveUntil`, which runs `step` once for
 * each stretch of time that is due. A step seeds its own dice and hands them in turn to talk,
 * guild applications, rank challenges, city wars and rings, then has the daily dues paid. The
 * helpers keep no state of their own: what lasts from one step to the next is in the `World`, and
 * a single commit closes the run.
 */
#include "localserver/world/life.h"

#include <fmt/core.h>

#include "localserver/rules/chat.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/war_dues.h"
#include "localserver/world/making.h"
#include "localserver/world/society.h"
#include "localserver/world/talk.h"
#include "rules/gates.h"

namespace localserver {
namespace {

using rules::kGuildLevel;
using rules::kRingLevel;

constexpr double kApplicationChance = 1.0 / 80;  // one in twenty minutes
constexpr int kMostApplications = 10;            // that a guild waits to answer
constexpr std::size_t kApplicationsOfALord = 3;
// Rolled at each step for each player's lord on the ladder.
constexpr double kChallengeChance = 1.0 / 120;  // one in half an hour
constexpr int kChallengersBelow = 10;
constexpr int kChallengesKept = 50;
// Rolled once a step for the whole world, and only in war hours: forty steps of 15 seconds make
// one try in ten minutes on average.
constexpr double kDeclarationChance = 1.0 / 40;
constexpr double kRingChance = 1.0 / 240;  // one in an hour
constexpr int kFewestRings = 12;
// The message in `declare` gives the two hours in words, so the two must change together.
constexpr Millis kChallengeLength = 2 * 60 * kMinute;

// A member whose role is not found does not count as a player.
bool hasPlayer(const World& world, const Guild& guild) {
    return std::ranges::any_of(guild.members(), [&](const GuildMember& member) {
        const Lord* lord = findRole(world, member.roleid());
        return lord && !isServerPlayed(*lord);
    });
}

// Keeps the order of the member list, by which `settle` gives out the buildings.
std::vector<const Lord*> serverMembers(const World& world, const Guild& guild) {
    std::vector<const Lord*> lords;
    for (const GuildMember& member : guild.members()) {
        const Lord* lord = findRole(world, member.roleid());
        if (lord && isServerPlayed(*lord)) lords.push_back(lord);
    }
    return lords;
}

std::vector<const Lord*> seekersOf(const World& world) {
    std::vector<const Lord*> seekers;
    for (const Lord* lord : serverLords(world)) {
        // Counted over the whole world: a lord may wait at three guilds at once, but not at a
        // fourth.
        const bool mayApply = applicationsOf(world, lord->role().roleid()).size() < kApplicationsOfALord;
        if (lord->role().gangid() == 0 && lord->role().level() >= kGuildLevel && mayApply) seekers.push_back(lord);
    }
    return seekers;
}

/// Now and then a lord without a guild asks to join one that a player leads or helps to lead.
void apply(World& world, Dice& dice, Millis now) {
    for (Guild& guild : *world.mutable_society()->mutable_guilds()) {
        // A guild whose list is full makes no roll, so it uses up none of the step's dice.
        if (guild.applications_size() >= kMostApplications || !dice.chance(kApplicationChance)) continue;
        const bool isRunByAPlayer = std::ranges::any_of(guild.members(), [&](const GuildMember& member) {
            return member.authority() >= kDeputy && !isServerPlayed(roleOf(world, member.roleid()));
        });
        if (!isRunByAPlayer) continue;
        // Gathered anew for each guild, because an application made earlier in this loop counts
        // towards the lord's limit.
        const std::vector<const Lord*> seekers = seekersOf(world);
        if (seekers.empty()) continue;
        const Lord& seeker = *dice.pick(seekers);
        // If the lord drawn is already waiting here, nothing is sent and nobody else is drawn.
        const auto& waiting = guild.applications();
        if (std::ranges::find(waiting, seeker.role().roleid(), &GuildApplication::roleid) == waiting.end())
            applyToGuild(guild, seeker, now);
    }
}

int defencePower(const tables::Config& cfg, const Lord& lord) {
    return powerOf(cfg, lord, unitIdsOf(lord.role().arenaformation()));
}

void record(World& world, const Lord& attacker, const Lord& defender, bool won, Millis now) {
    auto& challenges = *world.mutable_society()->mutable_challenges();
    Challenge& challenge = *challenges.Add();
    challenge.set_attackerid(attacker.role().roleid());
    challenge.set_defenderid(defender.role().roleid());
    challenge.set_attackerwon(won);
    challenge.set_at(now);
    challenge.set_kind(1);
    // Entries are added at the end, one a call, so dropping the first, which is the oldest, keeps
    // the limit.
    if (challenges.size() > kChallengesKept) challenges.erase(challenges.begin());
}

/// Now and then a lord a little below a player's lord challenges his rank; the stronger team wins, give or take luck.
void challengeRanks(const tables::Config& cfg, World& world, Dice& dice, Millis now) {
    // The ids are gathered before any fight, so that the swaps below do not reorder the ladder
    // while it is being walked.
    std::vector<int> players;
    for (const int roleId : world.society().ladder()) {
        const Lord* lord = findRole(world, roleId);
        if (lord && !isServerPlayed(*lord)) players.push_back(roleId);
    }
    for (const int playerId : players) {
        if (!dice.chance(kChallengeChance)) continue;
        // Read here and not in the first loop, since an earlier swap in this step may have moved
        // him. For a player at rank 20 the attacker comes from ranks 21 to 30; a rank with no
        // lord, or with another player, ends the try.
        const int rank = rankOf(world, playerId);
        const Lord* attacker = lordAtRank(world, rank + 1 + dice.below(kChallengersBelow));
        if (!attacker || !isServerPlayed(*attacker)) continue;
        const Lord& defender = roleOf(world, playerId);
        // Luck scales the attack by 0.8 to 1.2, and a tie goes to the defender. With 900 against
        // 1000 the factor must pass 1.11, which about two draws in nine do; below 834 the attacker
        // cannot win.
        const double attack = defencePower(cfg, *attacker) * (0.8 + 0.4 * dice.uniform());
        const bool won = attack > defencePower(cfg, defender);
        // Lost challenges are recorded too, so this stands before the check of the outcome.
        record(world, *attacker, defender, won, now);
        if (!won) continue;
        swapRanks(world, attacker->role().roleid(), playerId);
        // The rank in the message is looked up after the swap, so it is the one just won.
        tell(world, *attacker,
             fmt::format("刚在竞技场赢了{}，排名升到第{}！", defender.role().name(),
                         rankOf(world, attacker->role().roleid())));
    }
}

int strengthOf(const tables::Config& cfg, const World& world, const Guild& guild) {
    int strength = 0;
    for (const GuildMember& member : guild.members()) strength += defencePower(cfg, roleOf(world, member.roleid()));
    return strength;
}

/// A challenge between two guilds of the server is fought out among themselves when it ends; where a player's guild
/// takes part, the war's own battles have decided it by then.
void settle(const tables::Config& cfg, World& world, CityHold& hold, Dice& dice) {
    // Both guilds are looked up before the challenger's id is cleared. The challenge is cleared
    // ahead of every return, so it ends whatever the outcome and is not settled again at the next
    // step.
    const Guild* challenger = findGuild(world, hold.challengerid());
    const Guild* owner = findGuild(world, hold.ownerid());
    hold.clear_challengerid();
    hold.clear_challengeendsat();
    if (!challenger || (owner && hasPlayer(world, *owner)) || hasPlayer(world, *challenger)) return;
    // A city without an owner defends with 0, so a challenger of any strength above that takes it.
    const double defence = owner ? strengthOf(cfg, world, *owner) : 0;
    // The factor runs from 0.7 to 1.3. A challenger of 80,000 against 100,000 needs more than
    // 1.25, about one draw in twelve; otherwise the owner keeps the city and its garrisons.
    if (strengthOf(cfg, world, *challenger) * (0.7 + 0.6 * dice.uniform()) <= defence) return;
    hold.set_ownerid(challenger->id());
    // The old garrisons belong to the losing side and must go before the new ones are set.
    hold.clear_garrisons();
    const int cityId = hold.cityid();
    const std::vector<const Lord*> mates = serverMembers(world, *challenger);
    if (const tables::CityRow* city = cfg.city.find(cityId); city && !mates.empty())
        tell(world, *dice.pick(mates), fmt::format("{}拿下了{}！", challenger->name(), city->cityName));
    // One mate on each building.
    for (int building = 1; building <= std::min<int>(4, std::ssize(mates)); ++building) {
        // Buildings count from 1 and mates from 0. Three mates fill buildings 1 to 3 and leave the
        // fourth empty.
        const Lord& mate = *mates[building - 1];
        setGarrison(world, mate, cityId, building, unitIdsOf(mate.role().arenaformation()));
    }
}

// Keeps a guild to one open challenge at a time.
bool isDeclaring(const World& world, int guildId) {
    return std::ranges::any_of(world.society().cities(),
                               [&](const CityHold& hold) { return hold.challengerid() == guildId; });
}

/// In the evening's war hours a guild of the server now and then declares war on a guild city that it does not own.
void declare(const tables::Config& cfg, World& world, Dice& dice, Millis now, Millis utcOffset) {
    // This comes before the check of the hour, so that a challenge running past the war hours
    // still ends on time.
    for (CityHold& hold : *world.mutable_society()->mutable_cities()) {
        if (hold.challengerid() != 0 && hold.challengeendsat() <= now) settle(cfg, world, hold, dice);
    }
    if (!isWarHour(now, utcOffset) || !dice.chance(kDeclarationChance)) return;
    std::vector<int> guildCities;
    for (const auto& [areaId, cities] : cfg.getGangAreas()) {
        for (const auto& [cityId, city] : cities) {
            // Cities of class 1 are held by single lords, not guilds, and stay out of these wars.
            if (city->cityClass > 1) guildCities.push_back(cityId);
        }
    }
    const auto& guilds = world.society().guilds();
    if (guildCities.empty() || guilds.empty()) return;
    const Guild& guild = guilds[dice.below(guilds.size())];
    const int cityId = dice.pick(guildCities);
    const CityHold* hold = findHold(world, cityId);
    // An unsuitable guild or city ends the try without another draw, so declarations are rarer
    // than the chance alone suggests.
    if (hasPlayer(world, guild) || isDeclaring(world, guild.id())) return;
    if (hold && (hold->challengerid() != 0 || hold->ownerid() == guild.id())) return;
    // `holdOf` makes the record where there is none, so it is called only once the declaration is
    // certain.
    CityHold& target = holdOf(world, cityId);
    target.set_challengerid(guild.id());
    target.set_challengeendsat(now + kChallengeLength);
    const std::vector<const Lord*> mates = serverMembers(world, guild);
    if (!mates.empty())
        tell(world, *dice.pick(mates),
             fmt::format("{}已向{}宣战，两小时后见分晓！", guild.name(), cfg.city.at(cityId).cityName));
}

/// Now and then a lord sets up a challenge ring, while there are few.
void setUpRings(World& world, Dice& dice, Millis now) {
    if (world.society().rings_size() >= kFewestRings || !dice.chance(kRingChance)) return;
    std::vector<const Lord*> owners;
    for (const Lord* lord : serverLords(world)) {
        // A lord has one ring at most, so owners of a ring are passed over.
        if (lord->role().level() >= kRingLevel && !findRing(world, lord->role().roleid())) owners.push_back(lord);
    }
    if (!owners.empty()) setUpRingOf(world, dice, *dice.pick(owners), now);
}

void step(const tables::Config& cfg, World& world, Millis now, Millis utcOffset) {
    Society& society = *world.mutable_society();
    society.set_steps(society.steps() + 1);
    // The dice depend only on the seed and the number of the step, so no dice state has to be
    // stored between steps. The count is raised first, and the unsigned product wraps by design of
    // the type. All the calls below draw from this one sequence, so an added draw shifts those
    // after it.
    Dice dice(society.seed() ^ (static_cast<std::uint32_t>(society.steps()) * 2'654'435'761u));
    talk(cfg, world, dice, now, utcOffset);
    apply(world, dice, now);
    challengeRanks(cfg, world, dice, now);
    declare(cfg, world, dice, now, utcOffset);
    setUpRings(world, dice, now);
    payDailyDues(cfg, world, now, utcOffset);
}

}  // namespace

void liveUntil(const tables::Config& cfg, World& world, Millis now, Millis utcOffset) {
    Society& society = *world.mutable_society();
    // A clock set back starts the count again.
    society.set_livedto(std::clamp(society.livedto(), now - kDay, now));
    // Time short of a full step is carried over: 40 seconds after the last one, two steps run and
    // 10 seconds remain. The limit of one day above means at most 5760 steps in a call.
    while (society.livedto() + kLifeStep <= now) {
        society.set_livedto(society.livedto() + kLifeStep);
        // Each step gets its own time, not the present one, so war hours that fell within a pause
        // are still lived through as such.
        step(cfg, world, society.livedto(), utcOffset);
    }
}

void keepWorld(Realm& realm, bool living) {
    const World& world = realm.world;
    // A clock set back also counts as due, so that `liveUntil` can bring the mark back to the
    // present.
    const bool isDue = world.society().livedto() + kLifeStep <= realm.now || realm.now < world.society().livedto();
    // A missing society is made even when `living` is false; the flag holds back only the steps.
    if (world.has_society() && (!living || !isDue)) return;
    Caller nobody;
    Context context(realm, nobody);
    try {
        if (!world.has_society()) {
            makeSociety(realm.cfg, context.world(), realm.options.seed, realm.now);
        } else {
            liveUntil(realm.cfg, context.world(), realm.now, realm.options.utcOffset);
        }
        // One commit covers the making or the whole run of steps; a throw on the way skips it.
        context.commit();
    } catch (const std::exception& error) {
        // As a handler's fault would, it costs only this change, which the next poll tries again.
        fmt::print(stderr, "localserver: the world's life failed: {}\n", error.what());
    }
}

}  // namespace localserver
