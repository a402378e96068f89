#include "localserver/rules/arena_ladder.h"

#include "localserver/rules/names.h"

namespace localserver {
namespace {

constexpr int kRivals = 30;
constexpr int kFirstRivalId = 100'001;
/// How far up the ladder a lord may reach in one fight.
constexpr int kReach = 6;

}  // namespace

ArenaTeam drawTeam(const tables::Config& cfg, Dice& dice, int size, int star, int level) {
    std::vector<int> generals;
    for (const tables::GeneralRow& row : cfg.general) generals.push_back(row.id);
    ArenaTeam team;
    for (int slot = 0; slot < size && !generals.empty(); ++slot) {
        const int place = dice.below(std::ssize(generals));
        ArenaMember& member = *team.add_members();
        member.set_cfgid(generals[place]);
        member.set_star(star);
        member.set_level(level);
        generals.erase(generals.begin() + place);
    }
    return team;
}

void seedRivals(const tables::Config& cfg, ArenaWorld& arena, Dice& dice) {
    if (!arena.rivals().empty()) return;
    for (int rank = 1; rank <= kRivals; ++rank) {
        ArenaRival& rival = *arena.add_rivals();
        rival.set_roleid(kFirstRivalId + rank - 1);
        rival.set_name(drawLordName(dice));
        rival.set_level(std::max(10, 62 - 2 * rank));
        rival.set_integral(1200 - 30 * rank + dice.below(20));
        const std::vector<int> heads = {1004, 1011, 1018, 1035, 1049, 1050, 1023, 1021, 1013, 1036};
        rival.set_figure(dice.pick(heads));
        const int size = 3 + (rank <= 20) + (rank <= 10);
        *rival.mutable_team() = drawTeam(cfg, dice, size, std::min(5, 1 + (kRivals + 1 - rank) / 7), rival.level());
        arena.add_ladder(rival.roleid());
    }
}

const ArenaRival* findRival(const ArenaWorld& arena, int roleId) {
    const auto found = std::ranges::find(arena.rivals(), roleId, &ArenaRival::roleid);
    return found == arena.rivals().end() ? nullptr : &*found;
}

int rankOf(const ArenaWorld& arena, int roleId) {
    const auto found = std::ranges::find(arena.ladder(), roleId);
    return found == arena.ladder().end() ? 0 : static_cast<int>(found - arena.ladder().begin()) + 1;
}

int enterLadder(ArenaWorld& arena, int roleId) {
    if (const int rank = rankOf(arena, roleId)) return rank;
    arena.add_ladder(roleId);
    return arena.ladder_size();
}

void settleRanks(ArenaWorld& arena, int winnerId, int loserId) {
    const int winner = rankOf(arena, winnerId), loser = rankOf(arena, loserId);
    if (winner == 0 || loser == 0 || winner < loser) return;
    arena.mutable_ladder()->SwapElements(winner - 1, loser - 1);
}

std::vector<int> drawOpponents(const ArenaWorld& arena, int roleId, Dice& dice) {
    const int rank = rankOf(arena, roleId);
    std::vector<int> nearby;
    for (int other = std::max(1, rank - kReach); other < rank; ++other) nearby.push_back(arena.ladder(other - 1));
    for (int other = rank + 1; std::ssize(nearby) < kOpponentsOffered && other <= arena.ladder_size(); ++other)
        nearby.push_back(arena.ladder(other - 1));
    std::vector<int> drawn;
    while (!nearby.empty() && std::ssize(drawn) < kOpponentsOffered) {
        const int place = dice.below(std::ssize(nearby));
        drawn.push_back(nearby[place]);
        nearby.erase(nearby.begin() + place);
    }
    std::ranges::sort(drawn, {}, [&](int id) { return rankOf(arena, id); });
    return drawn;
}

RankPay payOf(bool won, bool rose, int level) {
    if (!won) return {.integral = -10, .copper = 20 * level};
    return {.integral = rose ? 30 : 20, .copper = 50 * level, .gold = rose ? 5 : 0};
}

}  // namespace localserver
