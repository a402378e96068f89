// The features that the local server serves beside the campaign, each in files of its own: what it does to a lord at
// the start of his day, what it adds to his snapshot, and what it gives the ready-made lord `veteran`.
#pragma once

#include <array>

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

class Router;

struct Feature {
    void (*addHandlers)(Router& router);
    /// At local midnight, before his first request of the new day: daily counts start again.
    void (*beginDay)(const tables::Config& cfg, Lord& lord);
    /// Adds what follows from his facts (countdowns, marks) to the snapshot that replies carry.
    void (*describe)(const tables::Config& cfg, const Lord& lord, Millis now, protocol::RoleData& role);
    /// Makes the feature's screens reachable for `veteran`, and gives him what they show.
    void (*prepareVeteran)(const tables::Config& cfg, World& world, Lord& lord, Millis now);
};

// Defined in handlers/<feature>.cpp.
extern const Feature kServices;  // chat, tasks, mail, shops, lord info, VIP, first recharge, sign-in, developer grants
extern const Feature kItems;     // the bag, experience pills, the collection book and the ways to get an item
extern const Feature kGenerals;  // the generals screen, the armory and the smithy
extern const Feature kRecruit;   // the recruit platform, the unique generals and the random map events
extern const Feature kArena;     // the ranking arena, the ten-kill gauntlet, the challenge ring and the records
extern const Feature kWar;       // the territory war: areas, cities, garrisons and guards
extern const Feature kGuild;     // the guild, its compound and its buildings
extern const Feature kActivity;  // the server-open activity and the turntable

inline constexpr std::array kFeatures = {&kServices, &kItems, &kGenerals, &kRecruit,
                                         &kArena,    &kWar,   &kGuild,    &kActivity};

}  // namespace localserver
