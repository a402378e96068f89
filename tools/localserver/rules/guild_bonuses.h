// What a lord's guild adds to his generals: the guardian spirit's primaries and the guild skills he has learned.
#pragma once

#include <array>

#include "proto/unit.pb.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

struct GuildBonuses {
    double strength = 0, intellect = 0, agility = 0;
    /// The learned level of each of the library's eight skills.
    std::array<int, 8> skills{};
};

/// Nothing for a lord outside a guild.
GuildBonuses guildBonusesOf(const tables::Config& cfg, const Lord& lord);
/// His learned skills on the attributes they raise: a ratio raises the attribute by that share, a whole number adds
/// to it, and the healing bonus adds in thousandths. The skill bonus has no attribute of its own and is not applied.
void applyGuildSkills(const tables::Config& cfg, const GuildBonuses& bonuses, protocol::AttributeData& attributes);

/// The share that the spirit of his guild adds to what a stage pays, `&AngelRow::expAdd` or `&AngelRow::monyAdd`;
/// 0 outside a guild or before the spirit has a level.
double angelShareOf(const tables::Config& cfg, const Lord& lord, double tables::AngelRow::*bonus);

/// Each member keeps the level of his guild's spirit, so that his generals' attributes follow from his own record.
void mirrorAngel(World& world, const Guild& guild, int angelLevel);

}  // namespace localserver
