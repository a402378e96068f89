/*
 * Turns the server's snapshot of the lord into plain records and answers lookups over them. The
 * constructor copies the whole message, then drops used-up items and foreign events, and files the
 * generals lost to bosses in two forms. The lookups are linear searches that hand out pointers
 * into the role's own vectors. Those pointers end with the snapshot, so code that outlives a reply
 * should keep an id and search again.
 */
#include "client/model/role.h"

#include <algorithm>

#include "proto/role.pb.h"
#include "tables/config.h"

namespace morvex {
namespace {

std::vector<std::int64_t> toVector(const google::protobuf::RepeatedField<std::int64_t>& numbers) {
    return {numbers.begin(), numbers.end()};
}

// Narrows each number but keeps its place, because the defender cities and unseal levels are
// matched by position.
std::vector<int> toKeys(const google::protobuf::RepeatedField<std::int64_t>& numbers) {
    std::vector<int> keys;
    for (const std::int64_t number : numbers) keys.push_back(tables::clampedInt(number));
    return keys;
}

// The caller names `Record`, and `Data` is deduced from the list. The range constructor builds
// each record directly from its message, which is why it works with the records' explicit
// constructors. An empty list gives an empty vector.
template <class Record, class Data>
std::vector<Record> toRecords(const google::protobuf::RepeatedPtrField<Data>& list) {
    return std::vector<Record>(list.begin(), list.end());
}

// Returns the first record whose field equals the value, or null. The member pointer serves as the
// projection, so one search covers ids of different types. The result points into `records`, so it
// must not be called on a temporary vector, and adding or erasing records can invalidate it.
template <class Record, class Number>
const Record* findBy(const std::vector<Record>& records, Number Record::*field, Number value) {
    const auto found = std::ranges::find(records, value, field);
    return found == records.end() ? nullptr : &*found;
}

std::vector<const General*> ofType(const std::vector<General>& roster, tables::UnitType type) {
    std::vector<const General*> found;
    // The loop must take references: the address of a copy would dangle as soon as the loop moved
    // on.
    for (const General& entry : roster) {
        if (entry.type == type) found.push_back(&entry);
    }
    return found;
}

}  // namespace

std::vector<Item> Bag::equipment() const {
    // Works on a copy, so the bag itself keeps its other entries and changes to the result do not
    // reach it.
    std::vector<Item> pieces = items;
    std::erase_if(pieces, [](const Item& item) { return item.type != tables::ItemType::kEquip; });
    return pieces;
}

Role::Role(const protocol::RoleData& data)
    : id(data.roleid()),
      name(data.name()),
      passport(data.passport()),
      vip(tables::clampedInt(data.vip())),
      pay(data.pay()),
      gold(data.gold()),
      copper(data.copper()),
      exp(data.exp()),
      level(tables::clampedInt(data.level())),
      physical(data.physical()),
      token(data.token()),
      prestige(data.prestige()),
      figure(tables::clampedInt(data.figure())),
      materialLevel(tables::clampedInt(data.materiallevel())),
      gangId(data.gangid()),
      defaultFormation(data.defaultformation()),
      arenaFormation(data.arenaformation()),
      gangPersonalDefenders(toVector(data.gangpersonaldefenders())),
      gangPersonalDefenderCity(toKeys(data.gangpersonaldefendercity())),
      gangPublicDefenders(toVector(data.gangpublicdefenders())),
      gangPublicDefenderCity(toKeys(data.gangpublicdefendercity())),
      unsealLevel(toKeys(data.unseallevel())),
      power(data.power()),
      buyPhyCount(data.buyphycount()),
      buySilverCount(data.buysilvercount()),
      buyPestigeCount(data.buypestigecount()),
      isGetFirstRecharge(data.isgetfirstrecharge()),
      areaCityGold(data.areacitygold()),
      areaCitySilver(data.areacitysilver()),
      areaCityExp(data.areacityexp()),
      areaId(tables::clampedInt(data.defaultareaid())),
      gangCityBattleCount(data.gangcitybattlecount()),
      integral(data.integral()),
      signCount(data.signcount()),
      signExCount(data.signexcount()),
      isPray(data.ispray()),
      isShop2Open(data.isshop2open()),
      shop2Cooldown(data.shop2cooldown()),
      isShop3Open(data.isshop3open()),
      shop3Cooldown(data.shop3cooldown()),
      canRank(data.canrank()),
      haveTask1(data.havetask1()),
      haveTask2(data.havetask2()),
      isMusicOpen(data.ismusicopen()),
      isSoundOpen(data.issoundopen()),
      kits(toRecords<WornKit>(data.kitsdata())),
      campData(toRecords<CampRecord>(data.campdata())),
      bag{toRecords<Item>(data.bagdata().items())},
      generals(toRecords<General>(data.generalsdata())),
      mails(toRecords<Mail>(data.maildata())),
      adEvent(toRecords<AdEvent>(data.adevent())) {
    // Keeps the rule of `Bag` that every amount is above 0, so later code can take an entry's
    // presence as owning at least one.
    std::erase_if(bag.items, [](const Item& item) { return item.amount <= 0; });
    // Needs `id`, which the initializers have already set.
    std::erase_if(adEvent, [this](const AdEvent& event) { return !event.belongsTo(id); });
    // The map groups the fallen by event id alone, so event 3 of two different finders shares one
    // entry. The marks keep the finder as well, and `hasFallenAgainstBoss` relies on them to tell
    // such events apart.
    for (const auto& used : data.eventbossusedgeneral()) {
        eventBossUsedGeneral[used.eventid()].push_back(used.generalid());
        bossMarks.push_back({.ownerId = used.ownerid(), .eventId = used.eventid(), .generalId = used.generalid()});
    }
}

// With a mark of owner 7, event 3 and general 8, only the question for owner 7 is true. If the
// mark's owner is 0, general 8 counts as fallen in event 3 for any owner.
bool Role::hasFallenAgainstBoss(std::int64_t ownerId, std::int64_t eventId, std::int64_t generalId) const {
    return std::ranges::any_of(bossMarks, [&](const BossMark& mark) {
        return mark.eventId == eventId && mark.generalId == generalId && (mark.ownerId == 0 || mark.ownerId == ownerId);
    });
}

const General* Role::findGeneralById(std::int64_t generalId) const {
    return findBy(generals, &General::id, generalId);
}

// When several entries share the table id, the first in roster order is returned.
const General* Role::findGeneralByCfgId(int cfgId) const {
    return findBy(generals, &General::cfgGeneralId, cfgId);
}

std::vector<const General*> Role::getAllGenerals() const {
    return ofType(generals, tables::UnitType::kGeneral);
}

std::vector<const General*> Role::getAllMaterials() const {
    return ofType(generals, tables::UnitType::kMachine);
}

// A machine counts as a defender if its id is in the personal or the guild's public list. With
// `excludeDefenders` off, those lists are not searched at all.
std::vector<const General*> Role::getMaterialByCfgId(int cfgId, bool excludeDefenders) const {
    const auto defends = [&](std::int64_t machineId) {
        return std::ranges::count(gangPersonalDefenders, machineId) > 0 ||
               std::ranges::count(gangPublicDefenders, machineId) > 0;
    };
    std::vector<const General*> machines = getAllMaterials();
    std::erase_if(machines, [&](const General* machine) {
        return machine->cfgGeneralId != cfgId || (excludeDefenders && defends(machine->id));
    });
    return machines;
}

const AdEvent* Role::findEventById(std::int64_t eventId) const {
    return findBy(adEvent, &AdEvent::id, eventId);
}

const CampRecord* Role::findCampRecord(int campId) const {
    return findBy(campData, &CampRecord::id, campId);
}

int Role::unsealLevelOf(int part) const {
    // Parts count from 1 and the vector from 0. With four levels stored, part 4 reads index 3,
    // while parts 0 and 5 give 0 instead of reading outside the vector.
    return part >= 1 && part <= std::ssize(unsealLevel) ? unsealLevel[part - 1] : 0;
}

// The post is not stored but worked out from `token` at each call, so it always fits the current
// snapshot.
int Role::getPost(const tables::Config& cfg) const {
    return cfg.getPost(token);
}

}  // namespace morvex
