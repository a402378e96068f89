/*
 * Builds a finished lord out of the config tables. The lord is first created in the world, then
 * his level, VIP rank, post and armory are set, and after that come generals, bag, campaign
 * records and tutorial marks. The features have their turn last, so each finds those things in
 * place. The helpers append to the lord or grant to him, so they are meant for a freshly made one.
 */
#include "localserver/rules/veteran.h"

#include <fmt/format.h>

#include <set>

#include "localserver/rules/features.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/units.h"

namespace localserver {
namespace {

/// No player can choose this name, for its middle dot.
constexpr const char* kVeteranName = "百战·老将";
constexpr int kLevel = 60;
constexpr int kFigure = 1018;
constexpr int kVip = 8;
constexpr int kPost = 20;
constexpr int kArmoryLevel = 10;
constexpr int kUnsealLevel = 10;
/// So many of his generals are at his own level and fully equipped.
constexpr int kChampions = 10;

// The general's level must be set before this, since it decides which pieces fit. Pieces are put
// on in table order, so of two fitting ones for the same part the later is set over the earlier.
void equip(const tables::Config& cfg, protocol::GeneralData& general) {
    for (const std::vector<int>& recommended : cfg.rightEquip.at(general.cfgid()).parts) {
        for (const int equipId : recommended) {
            const tables::EquipRow& piece = cfg.equip.at(equipId);
            if (piece.useLevel <= general.level()) setEquipment(general, piece.part, equipId);
        }
    }
}

void addRoster(const tables::Config& cfg, Lord& lord) {
    for (const tables::GeneralRow& row : cfg.general) {
        // Ids divisible by five are left out, which leaves him generals to win.
        if (!cfg.isGeneralInUnique(row.id) && row.id % 5 != 0) addUnit(cfg, lord, row.id);
    }
    int place = 0;
    for (protocol::GeneralData& general : *lord.mutable_role()->mutable_generalsdata()) {
        const bool isChampion = place++ < kChampions;
        // `place` has already moved on here: the tenth general is still a champion at 60, the
        // eleventh gets 60 - 11 = 49, and from the 59th on the level stays at 1.
        general.set_level(isChampion ? kLevel : std::max(1, kLevel - place));
        // Level 60 gives skill levels 30, 20, 15 and 12. Level 1 gives 0, which `describeUnit`
        // shows as 1.
        for (int slot = 0; slot < 4; ++slot) general.add_skilldata()->set_skilllevel(general.level() / (2 + slot));
        if (!isChampion) continue;
        general.set_star(4);
        equip(cfg, general);
    }
    for (int level = 1; level <= kArmoryLevel; ++level) {
        const int machine = cfg.armory.at(level).materialIds[0];
        if (machine != 0) grant(cfg, lord, {machine, 2});
    }
}

void fillBag(const tables::Config& cfg, Lord& lord) {
    grant(cfg, lord,
          {{tables::kSilver, 5'000'000},
           {tables::kIngots, 50'000},
           {tables::kWarMerit, 30'000},
           {tables::kGuildContribution, 5000},
           {tables::kPoints, 500}});
    for (const tables::PropRow& prop : cfg.prop)
        grant(cfg, lord, {prop.id, prop.type == tables::PropKind::kEquipScroll ? 1 : 99});
    for (const tables::EquipRow& piece : cfg.equip) grant(cfg, lord, {piece.id, 2});
    for (const tables::KitRow& kit : cfg.kits) grant(cfg, lord, {kit.id, 4});
}

/// The last chapter is still before him, and the one before it has stars left to win.
void playCampaign(const tables::Config& cfg, protocol::RoleData& role) {
    const int lastChapter = std::ssize(cfg.getMapList());
    for (const tables::CampRow& stage : cfg.camp) {
        if (stage.chapter() == lastChapter) continue;
        protocol::CampData& record = *role.add_campdata();
        record.set_id(stage.id);
        record.set_mapid(stage.mapId);
        // In the chapter before the last the loss goes by stage id: id 1 keeps full stars, id 2
        // has one less, id 3 two less, and id 4 is full again.
        record.set_star(stage.chapter() < lastChapter - 1 ? tables::kStageStars
                                                          : tables::kStageStars - (stage.id - 1) % 3);
        record.set_leftcount(stage.dailyFights());
    }
}

}  // namespace

void finishTutorial(const tables::Config& cfg, Lord& lord) {
    std::set<int> guides;
    // Several steps may share a guide, and the set names each once, in rising order: steps of
    // guides 2, 1, 1 become "1;2".
    for (const tables::GuideRow& step : cfg.guide) guides.insert(step.guideId);
    lord.set_finishguide(fmt::format("{}", fmt::join(guides, ";")));
    // The tutorial ends with a won round on the recruit platform.
    lord.mutable_recruit()->set_haswon(true);
}

Lord& addVeteran(const tables::Config& cfg, World& world, const std::string& passport, Millis now) {
    Lord& lord = addLord(cfg, world, passport, kVeteranName, kFigure, now);
    protocol::RoleData& role = *lord.mutable_role();
    role.set_level(kLevel);
    role.set_physical(staminaCap(lord));
    role.set_vip(kVip);
    role.set_pay(cfg.vip.at(kVip).gold);
    // The post is worked out from the token count, as `paySalary` does, so he gets the count his
    // post requires.
    role.set_token(cfg.positions.at(kPost).require);
    role.set_materiallevel(kArmoryLevel);
    // This overwrites the entries already there and adds none, so it relies on the list the new
    // lord came with.
    std::ranges::fill(*role.mutable_unseallevel(), kUnsealLevel);
    addRoster(cfg, lord);
    fillBag(cfg, lord);
    playCampaign(cfg, role);
    finishTutorial(cfg, lord);
    for (const Feature* feature : kFeatures) feature->prepareVeteran(cfg, world, lord, now);
    return lord;
}

}  // namespace localserver
