// The lord, as the server's last snapshot showed him. Replies replace him whole.
#pragma once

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

    const General* findGeneralById(int generalId) const;
    const General* findGeneralByCfgId(int cfgId) const;
    std::vector<const General*> getAllGenerals() const;
    std::vector<const General*> getAllMaterials() const;
    /// His siege machines of one kind, if asked without those that defend a city.
    std::vector<const General*> getMaterialByCfgId(int cfgId, bool excludeDefenders = false) const;
    const AdEvent* findEventById(int eventId) const;
    /// Null for a stage that he has not cleared.
    const CampRecord* findCampRecord(int campId) const;
    /// For an equipment part, 1 to 6.
    int unsealLevelOf(int part) const;
    /// 0 to 26.
    int getPost(const tables::Config& cfg) const;

    int id = 0;
    std::string name;
    std::string passport;
    int vip = 0;
    int pay = 0;     // the total paid in
    int gold = 0;    // ingots
    int copper = 0;  // silver
    int exp = 0;
    int level = 0;
    int physical = 0;  // stamina
    int token = 0;
    int prestige = 0;  // war merit
    int figure = 0;
    int materialLevel = 0;         // of the armory
    int gangId = 0;                // 0 without a guild; the only field that screens change in place
    std::string defaultFormation;  // teams as JSON text, "" for none
    std::string arenaFormation;
    std::vector<int> gangPersonalDefenders;
    std::vector<int> gangPersonalDefenderCity;  // the city of each defender, in the same order
    std::vector<int> gangPublicDefenders;
    std::vector<int> gangPublicDefenderCity;
    std::vector<int> unsealLevel;  // part 1 comes first; see `unsealLevelOf`
    int power = 0;
    int buyPhyCount = 0;
    int buySilverCount = 0;
    int buyPestigeCount = 0;
    bool isGetFirstRecharge = false;
    int areaCityGold = 0;
    int areaCitySilver = 0;
    int areaCityExp = 0;
    int areaId = 0;
    int gangCityBattleCount = 0;
    int integral = 0;
    int signCount = 0;  // 0 while today's sign-in is open
    int signExCount = 0;
    bool isPray = false;
    bool isShop2Open = false;
    int shop2Cooldown = 0;
    bool isShop3Open = false;  // the mystery merchant
    int shop3Cooldown = 0;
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
    std::map<int, std::vector<int>> eventBossUsedGeneral;  // boss event to the generals who fell in it

    /// Whether the general fell against the boss that this lord found under this event id. Each lord counts his
    /// events' ids himself, so a mark names the finder too; a mark without one counts for every finder.
    bool hasFallenAgainstBoss(int ownerId, int eventId, int generalId) const;

    struct BossMark {
        int ownerId = 0;
        int eventId = 0;
        int generalId = 0;
    };
    std::vector<BossMark> bossMarks;
};

}  // namespace morvex
