// The guild's shrine: a prayer a day raises the guardian spirit and gives the lord draws on the prize wheel.
#include <array>

#include "localserver/handlers/guild_parts.h"
#include "localserver/handlers/guild_records.h"
#include "localserver/rules/guild_bonuses.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "proto/guild.pb.h"

namespace localserver {
namespace {

using namespace protocol;

// Highest level the spirit reaches; `cfg.angel` needs a row for each level up to this one.
constexpr int kTopAngelLevel = 12;

// The experience goes to the guild's spirit, the draws to the lord who prays.
struct Offering {
    tables::Award cost;
    int exp;
    int draws;
};

constexpr std::array<Offering, 3> kOfferings = {{
    {{tables::kSilver, 15000}, 10, 1},
    {{tables::kIngots, 20}, 30, 2},
    {{tables::kIngots, 50}, 80, 3},
}};

// The weights must add up to 100, the range of the roll in `draw`; with less, a high roll would
// run past the last box.
struct Prize {
    tables::Award award;
    int weight;
};

/// The six boxes of the wheel, by index, and how often each is drawn out of 100.
constexpr std::array<Prize, 6> kPrizes = {{
    {{tables::kSilver, 50000}, 35},
    {{tables::kGuildContribution, 500}, 25},
    {{tables::kIngots, 10}, 20},
    {{tables::kSilver, 200000}, 10},
    {{tables::kGuildContribution, 5000}, 6},
    {{tables::kIngots, 50}, 4},
}};

GuildAngel& angelOf(World& world, const Guild& guild) {
    return guildRecordIn(world, *world.mutable_guild()->mutable_angels(), guild.id());
}

// Shared by the info and prayer answers; `pray` carries the draws the lord has left, not whether
// he has prayed today.
template <class Response>
void describeAngel(const GuildAngel& angel, const Lord& lord, Response& response) {
    response.set_level(angel.level());
    response.set_exp(angel.exp());
    response.set_pray(lord.guild().draws());
}

void initAngel(Context& context, const GangAngelInfoRequest&, GangAngelInfoResponse& response) {
    const Guild& guild = callersGuild(context);
    describeAngel(angelOf(context.world(), guild), context.lord(), response);
}

void pray(Context& context, const GangPrayRequest& request, GangPrayResponse& response) {
    const Guild& guild = callersGuild(context);
    Lord& lord = context.lord();
    require(!lord.role().ispray(), "GANG_PRAY_COUNT_FULL");
    offerPrayer(context.cfg, context.world(), guild, lord, request.index());
    // Set only once the offering has gone through, so a refused one leaves the day's prayer
    // unused.
    lord.mutable_role()->set_ispray(true);
    describeAngel(angelOf(context.world(), guild), lord, response);
}

void draw(Context& context, const GangAwardRequest&, GangAwardResponse& response) {
    // Called only for its refusal of a lord without a guild.
    callersGuild(context);
    Lord& lord = context.lord();
    require(lord.guild().draws() > 0, "GANG_AWARD_NOT_ENOUGH");
    lord.mutable_guild()->set_draws(lord.guild().draws() - 1);
    int roll = context.dice.below(100);
    int index = 1;
    // Each box passed takes its weight off the roll. A roll of 70 becomes 35, then 10, which is
    // below 20, so box 3 with its 10 ingots is drawn.
    for (const Prize& prize : kPrizes) {
        if (roll < prize.weight) break;
        roll -= prize.weight;
        ++index;
    }
    grant(context.cfg, lord, kPrizes[index - 1].award);
    response.set_index(index);
}

}  // namespace

tables::Award offeringCost(int index) {
    require(index >= 1 && index <= static_cast<int>(kOfferings.size()), "REQUEST_PARAM_INVALID");
    return kOfferings[index - 1].cost;
}

void offerPrayer(const tables::Config& cfg, World& world, const Guild& guild, Lord& lord, int index) {
    require(index >= 1 && index <= static_cast<int>(kOfferings.size()), "REQUEST_PARAM_INVALID");
    const Offering& offering = kOfferings[index - 1];
    spend(lord, offering.cost);
    GuildLord& share = *lord.mutable_guild();
    share.set_draws(share.draws() + offering.draws);
    GuildAngel& angel = angelOf(world, guild);
    angel.set_exp(angel.exp() + offering.exp);
    // One offering may raise several levels, and what is left over counts towards the next. With
    // 90 experience and 100 needed, an offering of 30 gives a level and leaves 20. At the top
    // level experience still gathers but buys nothing.
    while (angel.level() < kTopAngelLevel) {
        const int needed = cfg.angel.at(angel.level() + 1).exp;
        if (angel.exp() < needed) break;
        angel.set_exp(angel.exp() - needed);
        angel.set_level(angel.level() + 1);
    }
    mirrorAngel(world, guild, angel.level());
}

// Unlike `angelOf`, this adds no record, so it works on a const world.
int angelLevelOf(const World& world, int guildId) {
    for (const GuildAngel& angel : world.guild().angels()) {
        if (angel.guildid() == guildId) return angel.level();
    }
    return 0;
}

void addGuildShrineHandlers(Router& router) {
    router.on<GangAngelInfoRequest>(initAngel);
    router.on<GangPrayRequest>(pray);
    router.on<GangAwardRequest>(draw);
}

}  // namespace localserver
