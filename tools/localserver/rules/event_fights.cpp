/*
 * A boss lives in the world's recruit state, and `bossOf` finds it there or makes it from its
 * finder's event. `strike` wears it down, ranks the fighter and ends the event when the boss
 * falls. `shareBoss` queues server lords with arrival times, and `settleCalls` later turns the due
 * ones into strikes. `dropGoneBosses` finally removes the boss together with its invitations and
 * unit marks. The bandits are simpler: their army id carries the tier from which `banditPay` works
 * out the pay.
 */
#include "localserver/rules/event_fights.h"

#include "localserver/rules/events.h"
#include "localserver/rules/mail.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "tables/lists.h"

namespace localserver {
namespace {

using tables::EventType;

// The armies of the bosses and of the bandits, one for every ten lord levels from 20 on.
constexpr int kFirstBossArmy = 5000201;
// `banditPay` subtracts this from an army's id to get the tier back, so the armies' ids must stay
// consecutive.
constexpr int kFirstBanditArmy = 5000301;
constexpr int kArmyTiers = 7;
// Counts for one call of `shareBoss`, not for the boss's lifetime; sharing again can add as many
// more.
constexpr std::size_t kCallsAShare = 3;
constexpr Millis kCallInterval = 40 * kSecond;
constexpr int kFellingIngots = 50;
// How long a boss whose time is up waits for the result of a fight that began in time, at the longest.
constexpr Millis kFightOut = 10 * kMinute;
// Where the bandits stand in the compound: on the open ground between the buildings.
constexpr std::array kBanditPlaces = {"530,40", "640,110", "745,35"};

// Levels below 30 give tier 0, level 47 gives 4 - 2 = 2, and from level 80 on it stays at 6.
int tierOf(int lordLevel) {
    return std::clamp(lordLevel / 10 - 2, 0, kArmyTiers - 1);
}

// Invitations are recognised by comparing this whole text, so a changed format would orphan the
// mails already sent.
std::string invitationText(int eventId, int ownerId) {
    return std::to_string(eventId) + ";" + std::to_string(ownerId);
}

bool isInvitationTo(const protocol::MailData& mail, const BossState& boss) {
    return mail.type() == kInvitationMail && mail.reward() == invitationText(boss.eventid(), boss.ownerid());
}

/// What a lord of the server does to a boss with his defence team: a share of its hit points that grows with his level
/// against the boss's, give or take luck.
double calledDamage(const Lord& lord, const BossState& boss, double leaderHp, Dice& dice) {
    // Equal levels give 8 percent; level 60 against 30 would give 16 and is capped at 15. Luck
    // then scales the share by 0.75 to 1.25.
    const double share = std::clamp(0.08 * lord.role().level() / std::max(boss.level(), 1), 0.02, 0.15);
    return leaderHp * share * (0.75 + 0.5 * dice.uniform());
}

// The leader is the last unit of the army; an empty army gives 0.
double leaderHpOf(const tables::Config& cfg, const BossState& boss) {
    const LineUp army = armyOf(cfg, boss.armyid());
    return army.empty() ? 0 : army.rbegin()->attributedata().hp();
}

}  // namespace

// A damage of 5000 pays 60 merit and 11000 silver. Merit reaches its cap at 29000 damage, silver
// at 24500. Without damage there is no pay, even for a felled boss.
std::vector<tables::Award> bossPay(int damage, bool felled) {
    if (damage <= 0) return {};
    std::vector<tables::Award> pay = {{tables::kWarMerit, std::min(10 + damage / 100, 300)},
                                      {tables::kSilver, std::min(1000 + damage * 2, 50000)}};
    if (felled) pay.push_back({tables::kIngots, kFellingIngots});
    return pay;
}

bool isInvited(const Lord& lord, int ownerId, int eventId) {
    return std::ranges::any_of(lord.role().maildata(), [&](const protocol::MailData& mail) {
        return mail.type() == kInvitationMail && mail.reward() == invitationText(eventId, ownerId);
    });
}

// The reference points into the world's list, so it must not be kept across `dropGoneBosses`.
BossState& bossOf(const tables::Config& cfg, World& world, const Lord& lord, int ownerId, int eventId, Millis now) {
    require(lord.role().roleid() == ownerId || isInvited(lord, ownerId, eventId), "EVENT_NOT_FOUND");
    auto& bosses = *world.mutable_recruit()->mutable_bosses();
    const auto found = std::ranges::find_if(
        bosses, [&](const BossState& boss) { return boss.ownerid() == ownerId && boss.eventid() == eventId; });
    // A stored boss is returned without asking for the finder's event, which has already ended if
    // the boss fell. A fallen boss thus stays reachable until its closing time.
    if (found != bosses.end()) {
        require(found->closesat() > now, "EVENT_HAS_CLOSE");
        return *found;
    }
    Lord* owner = findRole(world, ownerId);
    require(owner != nullptr, "EVENT_NOT_FOUND");
    openEventOf(*owner, eventId, EventType::kBossAttack);
    const Millis left = leftTimeOf(*owner, eventId, now);
    require(left > 0, "EVENT_HAS_CLOSE");
    BossState& boss = *bosses.Add();
    boss.set_ownerid(ownerId);
    boss.set_eventid(eventId);
    // The order matters: the army is chosen from the level set here, and the hit points are read
    // from that army.
    boss.set_level(owner->role().level());
    boss.set_armyid(kFirstBossArmy + tierOf(boss.level()));
    boss.set_hp(leaderHpOf(cfg, boss));
    boss.set_closesat(now + left);
    return boss;
}

std::vector<const BossFighter*> rankingOf(const BossState& boss) {
    std::vector<const BossFighter*> ranking;
    for (const BossFighter& fighter : boss.fighters()) ranking.push_back(&fighter);
    // Fighters are appended at their first fight, so a stable sort keeps that order among equals.
    std::ranges::stable_sort(ranking, std::greater{}, &BossFighter::damage);
    return ranking;
}

// Adds a missing fighter with no damage, so even asking for the record puts the lord into the
// ranking.
BossFighter& fighterOf(BossState& boss, const Lord& lord) {
    for (BossFighter& fighter : *boss.mutable_fighters()) {
        if (fighter.roleid() == lord.role().roleid()) return fighter;
    }
    BossFighter& fighter = *boss.add_fighters();
    fighter.set_roleid(lord.role().roleid());
    fighter.set_name(lord.role().name());
    return fighter;
}

int strike(World& world, BossState& boss, const Lord& fighter, double damage) {
    // Damage is capped at what is left and rounded to a whole number. With 100.4 hit points left,
    // a blow of 250 counts as 100 and leaves 0.4, which is why less than 1 counts as fallen below.
    const int counted = static_cast<int>(std::clamp(damage, 0.0, boss.hp()) + 0.5);
    BossFighter& record = fighterOf(boss, fighter);
    record.set_damage(record.damage() + counted);
    boss.set_hp(std::max(boss.hp() - counted, 0.0));
    // The killer is set once; later strikes neither replace him nor end the event again.
    if (boss.hp() < 1 && boss.killerid() == 0) {
        boss.set_hp(0);
        boss.set_killerid(fighter.role().roleid());
        if (Lord* owner = findRole(world, boss.ownerid())) endEvent(*owner, boss.eventid());
    }
    return counted;
}

void shareBoss(World& world, BossState& boss, const Lord& finder, Millis now, Dice& dice) {
    const int guildId = finder.role().gangid();
    // Both lists are needed: a settled call is erased, but its strike has entered the lord among
    // the fighters.
    const auto wasAsked = [&](int roleId) {
        return roleId == finder.role().roleid() || std::ranges::count(boss.calls(), roleId, &BossCall::roleid) > 0 ||
               std::ranges::count(boss.fighters(), roleId, &BossFighter::roleid) > 0;
    };
    // Players of his guild hear of it by mail.
    std::vector<int> players;
    for (const Lord& lord : world.lords()) {
        if (!isServerPlayed(lord) && guildId != 0 && lord.role().gangid() == guildId && !wasAsked(lord.role().roleid()))
            players.push_back(lord.role().roleid());
    }
    for (const int roleId : players) {
        // A mate may hold the mail from an earlier share without having fought yet, so the mailbox
        // is checked too.
        Lord& mate = roleOf(world, roleId);
        if (!isInvited(mate, boss.ownerid(), boss.eventid()))
            sendInvitation(mate, now, boss.eventid(), boss.ownerid(), finder.role().name());
    }
    // The server's lords: his guild mates first, then those nearest his level.
    std::vector<const Lord*> called;
    for (const Lord* lord : serverLords(world)) {
        if (lord->role().level() >= 20 && !wasAsked(lord->role().roleid())) called.push_back(lord);
    }
    // The pair compares guild first: for a finder of level 50, a mate of level 20 (0, 30) comes
    // before a stranger of level 50 (1, 0).
    const auto distance = [&](const Lord* lord) {
        const bool mate = guildId != 0 && lord->role().gangid() == guildId;
        return std::pair{mate ? 0 : 1, std::abs(lord->role().level() - finder.role().level())};
    };
    std::ranges::stable_sort(called, std::less{}, distance);
    if (called.size() > kCallsAShare) called.resize(kCallsAShare);
    Millis arrival = now;
    for (const Lord* lord : called) {
        // Gaps add up, each from 20 to just under 60 seconds, so the third lord comes one to three
        // minutes after the share.
        arrival += kCallInterval / 2 + static_cast<Millis>(dice.below(static_cast<int>(kCallInterval)));
        BossCall& call = *boss.add_calls();
        call.set_roleid(lord->role().roleid());
        call.set_arrivesat(arrival);
    }
}

void settleCalls(const tables::Config& cfg, World& world, BossState& boss, Millis now, Dice& dice) {
    auto& calls = *boss.mutable_calls();
    // The full hit points of the leader, not those left, so a call does not weaken as the boss is
    // worn down.
    const double leaderHp = leaderHpOf(cfg, boss);
    for (const BossCall& call : calls) {
        if (call.arrivesat() > now || boss.killerid() != 0) continue;
        if (const Lord* lord = findRole(world, call.roleid()))
            strike(world, boss, *lord, calledDamage(*lord, boss, leaderHp, dice));
    }
    // Once the boss has fallen, calls still on their way are dropped too, without a strike.
    const auto hasCome = [&](const BossCall& call) { return call.arrivesat() <= now || boss.killerid() != 0; };
    calls.erase(std::remove_if(calls.begin(), calls.end(), hasCome), calls.end());
}

bool isFought(const Lord& lord, const BossState& boss) {
    const EventFight& fight = lord.recruit().fight();
    // Without the `has_ownerid` test, a fight that names no owner would be compared by its default
    // of 0.
    return fight.has_ownerid() && fight.ownerid() == boss.ownerid() && fight.eventid() == boss.eventid();
}

// Invitations and marks are cleared while the boss is still listed, since its ids and fighters are
// needed to find them. That clearing does not touch the fights, so `isGone` answers the same when
// the bosses are erased at the end.
void dropGoneBosses(World& world, Millis now) {
    auto& bosses = *world.mutable_recruit()->mutable_bosses();
    // A fight that began in time is fought out and counts, so its boss stays until its result has come.
    const auto isGone = [&](const BossState& boss) {
        if (boss.closesat() > now) return false;
        const auto fightsIt = [&](const Lord& lord) { return isFought(lord, boss); };
        return boss.closesat() + kFightOut <= now || std::ranges::none_of(world.lords(), fightsIt);
    };
    for (const BossState& boss : bosses) {
        if (!isGone(boss)) continue;
        for (Lord& lord : *world.mutable_lords()) {
            auto& mails = *lord.mutable_role()->mutable_maildata();
            mails.erase(std::remove_if(mails.begin(), mails.end(),
                                       [&](const protocol::MailData& mail) { return isInvitationTo(mail, boss); }),
                        mails.end());
        }
        for (const BossFighter& fighter : boss.fighters()) {
            Lord* lord = findRole(world, fighter.roleid());
            if (!lord) continue;
            // Another finder's boss may have the same event id, so the mark's owner is compared as
            // well, and a unit is freed just if it fell in this fight.
            auto& marks = *lord->mutable_role()->mutable_eventbossusedgeneral();
            marks.erase(std::remove_if(marks.begin(), marks.end(),
                                       [&](const protocol::EventBossUsedGeneral& mark) {
                                           // A mark kept from before marks named their boss's finder.
                                           const bool ofThisFinder =
                                               mark.ownerid() == boss.ownerid() || mark.ownerid() == 0;
                                           return ofThisFinder && mark.eventid() == boss.eventid() &&
                                                  std::ranges::count(fighter.fallen(), mark.generalid()) > 0;
                                       }),
                        marks.end());
        }
    }
    bosses.erase(std::remove_if(bosses.begin(), bosses.end(), isGone), bosses.end());
}

void fillCompound(const tables::Config& cfg, EventState& state, int lordLevel) {
    state.clear_bandits();
    // Level 45 gives tier 2 and army 5000303; an army without a row falls back to the first one.
    const int army = kFirstBanditArmy + tierOf(lordLevel);
    for (int i = 0; i < kBandits; ++i) {
        GuardBandit& bandit = *state.add_bandits();
        bandit.set_armyid(cfg.army.find(army) ? army : kFirstBanditArmy);
        // `kBandits` must not exceed the number of places.
        bandit.set_pos(kBanditPlaces[i]);
    }
}

std::vector<tables::Award> banditPay(int armyId) {
    // The tier comes from the army actually placed, so a fallback army pays the lowest rate. Army
    // 5000303 pays 20 contribution and 5000 silver.
    const int tier = std::clamp(armyId - kFirstBanditArmy, 0, kArmyTiers - 1);
    return {{tables::kGuildContribution, 10 + 5 * tier}, {tables::kSilver, 3000 + 1000 * tier}};
}

}  // namespace localserver
