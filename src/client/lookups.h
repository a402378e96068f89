// Small questions that screens put to the tables, the lord and the world.
#pragma once

#include <cstdint>
#include <string>

namespace morvex {

struct General;
struct Role;

namespace utils {

/// The name of a currency, a general or an item. Empty for any other id; an id that should have
/// a row and has none is logged too.
std::string getItemName(std::int64_t id);

/// 0 for an empty slot of a team.
std::int64_t getGeneralId(const General* general);

/// How many entries of the lord's roster are of that kind.
int getMaterialCount(int cfgId);

/// The way to the next level, in percent; 100 at the top level.
double getExpPrencent(const General& general);
double getExpPrencent(const Role& role);

bool isNight();

/// The length of the current local month.
int getDayCountInMonth();

}  // namespace utils
}  // namespace morvex
