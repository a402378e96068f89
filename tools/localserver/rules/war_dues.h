// What the territory war pays once a day, at local midnight: each guild city its guild's funds and supplies, told to
// the guild's players by mail, and each player the salary of his post, by mail.
#pragma once

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

/// Makes the payouts of the day that have not been made. After a pause only the present day pays.
void payDailyDues(const tables::Config& cfg, World& world, Millis now, Millis utcOffset);

}  // namespace localserver
