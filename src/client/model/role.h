// The lord, as the server's last snapshot showed him. Replies replace him whole.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/model/general.h"
#include "client/model/records.h"

namespace protocol {
class RoleData;
}

namespace morvex {

struct Bag {
    /// Every entry has an amount above 0.
    std::vector<Item> items;

    /// The entries of equipment, in bag order.
    std::vector<Item> equipment() const;
};

/// The pointers that his queries hand out live as long as he does.
struct Role {
    Role() = default;
    explicit Role(const protocol::RoleData& data);

    const General* findGeneralById(std::int64_t generalId) const;
    const General* findGeneralByCfgId(int cfgId) const;
    std::vector<const General*> getAllGenerals() const;
    std::vector<const General*> getAllMaterials() const;
    /// His siege machines of one kind, if asked without those that defend a city.
    std::vector<const General*> getMaterialByCfgId(int cfgId, bool excludeDefenders = false) const;
    const AdEvent* findEventById(std::int64_t eventId) const;
    /// Null for a stage that he has not cleared.
    const CampRecord* findCampRecord(int campId) const;
    /// For an equipment part, 1 to 6.
    int unsealLevelOf(int part) const;
    /// 0 to 26.
    int getPost(const tables::Config& cfg) const;

    std::int64_t id = 0;
    std::string name;
    std::string passport;
    int vip = 0;
    std::int64_t pay = 0;     // the total paid in
    std::int64_t gold = 0;    // ingots
    std::int64_t copper = 0;  // silver
    std::int64_t exp = 0;
    int level = 0;
    std::int64_t physical = 0;  // stamina
    std::int64_t token = 0;
    std::int64_t prestige = 0;  // war merit
    int figure = 0;
    int materialLevel = 0;         // of the armory
    std::int64_t gangId = 0;       // 0 without a guild; the only field that screens change in place
    std::string defaultFormation;  // teams as JSON text, "" for none
    std::string arenaFormation;
    std::vector<std::int64_t> gangPersonalDefenders;
    std::vector<int> gangPersonalDefenderCity;  // the city of each defender, in the same order
    std::vector<std::int64_t> gangPublicDefenders;
    std::vector<int> gangPublicDefenderCity;
    std::vector<int> unsealLevel;  // part 1 comes first; see `unsealLevelOf`
    std::int64_t power = 0;
    std::int64_t buyPhyCount = 0;
    std::int64_t buySilverCount = 0;
    std::int64_t buyPestigeCount = 0;
    bool isGetFirstRecharge = false;
    std::int64_t areaCityGold = 0;
    std::int64_t areaCitySilver = 0;
    std::int64_t areaCityExp = 0;
    int areaId = 0;
    std::int64_t gangCityBattleCount = 0;
    std::int64_t integral = 0;
    std::int64_t signCount = 0;  // 0 while today's sign-in is open
    std::int64_t signExCount = 0;
    bool isPray = false;
    bool isShop2Open = false;
    std::int64_t shop2Cooldown = 0;
    bool isShop3Open = false;  // the mystery merchant
    std::int64_t shop3Cooldown = 0;
    bool canRank = false;
    bool haveTask1 = false;
    bool haveTask2 = false;
    bool isMusicOpen = true;
    bool isSoundOpen = true;
    std::vector<WornKit> kits;
    std::vector<CampRecord> campData;
    Bag bag;
    std::vector<General> generals;  // generals and siege machines together
    std::vector<Mail> mails;
    std::vector<AdEvent> adEvent;
    std::map<std::int64_t, std::vector<std::int64_t>>
        eventBossUsedGeneral;  // boss event to the generals who fell in it

    /// Whether the general fell against the boss that this lord found under this event id. Each lord counts his
    /// events' ids himself, so a mark names the finder too; a mark without one counts for every finder.
    bool hasFallenAgainstBoss(std::int64_t ownerId, std::int64_t eventId, std::int64_t generalId) const;

    struct BossMark {
        std::int64_t ownerId = 0;
        std::int64_t eventId = 0;
        std::int64_t generalId = 0;
    };
    std::vector<BossMark> bossMarks;
};

}  // namespace morvex
