// What a lord owns, and how he gains and spends it.
#pragma once

#include <cstdint>

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// A fresh id for one of his generals, items, mails or events.
int nextId(Lord& lord);

/// How much he holds of a currency or an item.
std::int64_t amountOf(const Lord& lord, int id);

/// Gives a currency, an item, a general or a siege machine. Experience raises his level.
void grant(const tables::Config& cfg, Lord& lord, tables::Award award);
void grant(const tables::Config& cfg, Lord& lord, const std::vector<tables::Award>& awards);

/// Takes a currency or an item, or refuses with the code for its lack.
void spend(Lord& lord, tables::Award cost);

/// Adds a general or a machine at its row's star and level. Null for a general he has: he gets souls instead.
protocol::GeneralData* addUnit(const tables::Config& cfg, Lord& lord, int cfgId);

/// Null for an id that is not in his roster.
const protocol::GeneralData* findUnit(const Lord& lord, int unitId);
/// Refuses such an id.
const protocol::GeneralData& unitOf(const Lord& lord, int unitId);
protocol::GeneralData& unitOf(Lord& lord, int unitId);

/// Raises the general as far as his lord's level lets him; then his bar fills and the rest is lost. Machines learn
/// nothing.
void grantGeneralExp(const tables::Config& cfg, const Lord& lord, protocol::GeneralData& general, std::int64_t exp);

/// `reward` is a list of awards: "1,500;10023,2".
void sendMail(Lord& lord, Millis now, const std::string& title, const std::string& content,
              const std::string& reward = "");

}  // namespace localserver
