/*
 * Keeps the favour, popularity and ownership of the unique generals and prepares the fights over
 * them. Favour is stored with each lord and popularity with the world, both as lists searched by
 * the general's id, where a missing entry reads as 0. Who holds a general is not stored apart: it
 * follows from the lords' rosters, so `changeMaster` moves the unit itself. `uniquePower` and
 * `mastersTeam` use the holder's own state, while a general nobody holds is measured by the armies
 * of his challenge.
 */
#include "localserver/rules/unique_generals.h"

#include <algorithm>
#include <cmath>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

constexpr int kFirstArmy = 5'100'000;
constexpr int kFirstGeneralId = 1000;
// Army ids leave ten numbers for a general, so a tenth round would run into the block of the next
// one.
constexpr int kMostRounds = 9;
constexpr int kLeastStartingPopularity = 200;
constexpr int kMostStartingPopularity = 999;
constexpr int kGiftSilver = 20'000;
constexpr int kGiftIngots = 20;

// For general 1023 in round 4 this is 5100000 + 230 + 4 = 5100234.
int armyIdOf(int generalCfgId, int round) {
    return kFirstArmy + 10 * (generalCfgId - kFirstGeneralId) + round;
}

// A template, so that it takes const and mutable lists alike. The result must be compared with the
// end of the same list.
template <class List>
auto findByGeneral(List& list, int generalCfgId) {
    return std::ranges::find_if(list, [&](const auto& entry) { return entry.generalcfgid() == generalCfgId; });
}

// Current health is scaled with the maximum, so a unit at full health stays at full health.
void scale(protocol::AttributeData& attributes, double factor) {
    attributes.set_hp(attributes.hp() * factor);
    attributes.set_curhp(attributes.curhp() * factor);
    attributes.set_phyatk(attributes.phyatk() * factor);
    attributes.set_magatk(attributes.magatk() * factor);
}

}  // namespace

std::vector<const tables::DianJiangTaiRow*> uniqueEntries(const tables::Config& cfg) {
    std::vector<const tables::DianJiangTaiRow*> entries;
    for (const tables::DianJiangTaiRow& row : cfg.dianJiangTai) {
        // An entry whose general has no row of his own is dropped. `uniqueEntryOf` applies the
        // same conditions, so it accepts just the entries listed here.
        if (cfg.isGeneralInUnique(row.generalId) && cfg.general.find(row.generalId)) entries.push_back(&row);
    }
    std::ranges::sort(entries, {}, &tables::DianJiangTaiRow::id);
    return entries;
}

const tables::DianJiangTaiRow& uniqueEntryOf(const tables::Config& cfg, int djtId) {
    const tables::DianJiangTaiRow* row = cfg.dianJiangTai.find(djtId);
    require(row && cfg.isGeneralInUnique(row->generalId) && cfg.general.find(row->generalId), "REQUEST_PARAM_INVALID");
    return *row;
}

int favourOf(const RecruitLord& share, int generalCfgId) {
    const auto found = findByGeneral(share.favours(), generalCfgId);
    return found == share.favours().end() ? 0 : found->favour();
}

void setFavour(RecruitLord& share, int generalCfgId, int favour) {
    auto found = findByGeneral(*share.mutable_favours(), generalCfgId);
    // A first favour makes the entry; later ones overwrite it, so a general has one entry for a
    // lord.
    UniqueFavour& entry = found == share.mutable_favours()->end() ? *share.add_favours() : *found;
    entry.set_generalcfgid(generalCfgId);
    // With the top at 440, a favour of 435 raised by 10 is stored as 440, and one of 5 lowered by
    // 10 as 0.
    entry.set_favour(std::clamp(favour, 0, kTopFavour));
}

Gift giftOf(int index) {
    if (index == 1) return {{tables::kSilver, kGiftSilver}, rules::giftFavour(index)};
    return {{tables::kIngots, kGiftIngots}, rules::giftFavour(index)};
}

int popularityOf(const World& world, int generalCfgId) {
    const auto& list = world.recruit().popularity();
    const auto found = findByGeneral(list, generalCfgId);
    return found == list.end() ? 0 : found->popularity();
}

// May be called again at any time: a general who has an entry keeps it, and newly listed ones get
// theirs.
void settlePopularity(const tables::Config& cfg, World& world, Dice& dice) {
    for (const tables::DianJiangTaiRow* entry : uniqueEntries(cfg)) {
        auto& list = *world.mutable_recruit()->mutable_popularity();
        if (findByGeneral(list, entry->generalId) != list.end()) continue;
        UniquePopularity& added = *list.Add();
        added.set_generalcfgid(entry->generalId);
        // The 1 added to the span makes both ends possible, 200 and 999.
        added.set_popularity(kLeastStartingPopularity +
                             dice.below(kMostStartingPopularity - kLeastStartingPopularity + 1));
    }
}

// A general without an entry gets one that starts from 0, and `settlePopularity` then passes him
// over. So settle first where the starting figure matters.
void addPopularity(World& world, int generalCfgId, int amount) {
    auto& list = *world.mutable_recruit()->mutable_popularity();
    auto found = findByGeneral(list, generalCfgId);
    UniquePopularity& entry = found == list.end() ? *list.Add() : *found;
    entry.set_generalcfgid(generalCfgId);
    entry.set_popularity(entry.popularity() + amount);
}

std::vector<int> challengeArmies(const tables::Config& cfg, int generalCfgId) {
    std::vector<int> armies;
    // The rounds must follow each other without a gap: the first missing army ends the challenge.
    for (int round = 1; round <= kMostRounds && cfg.army.find(armyIdOf(generalCfgId, round)); ++round)
        armies.push_back(armyIdOf(generalCfgId, round));
    return armies;
}

int uniquePower(const tables::Config& cfg, const World& world, int generalCfgId) {
    if (const Lord* master = masterOf(world, generalCfgId)) {
        const auto& roster = master->role().generalsdata();
        // The search relies on `masterOf` having named a lord with this general in his roster, and
        // so is not checked against the end.
        const auto unit = std::ranges::find(roster, generalCfgId, &protocol::GeneralData::cfgid);
        return describeUnit(cfg, *master, *unit).power();
    }
    const std::vector<int> armies = challengeArmies(cfg, generalCfgId);
    if (armies.empty()) return 0;
    // A throwaway lord with an empty save, so no equipment, guild or favour adds to the general's
    // power.
    Lord stranger;
    protocol::GeneralData* general = addUnit(cfg, stranger, generalCfgId);
    // `bossId` holds an id and a level, and the last army's boss gives the level at which the
    // general waits.
    general->set_level(cfg.army.at(armies.back()).bossId.at(1));
    return describeUnit(cfg, stranger, *general).power();
}

LineUp mastersTeam(const tables::Config& cfg, const Lord& master, int generalCfgId) {
    LineUp team = defenceLineUp(cfg, master);
    const auto& roster = master.role().generalsdata();
    const auto general = std::ranges::find(roster, generalCfgId, &protocol::GeneralData::cfgid);
    // Compared by table id, which the members carry as well as their own unit id.
    const bool inTeam = std::ranges::count(team, generalCfgId, &protocol::BattleMemberData::cfgid) > 0;
    if (general == roster.end() || inTeam) return team;
    if (team.size() >= static_cast<int>(kTeamSize)) team.RemoveLast();
    team.Add(memberOf(cfg, master, *general));
    return team;
}

void strengthen(LineUp& team, int favour) {
    // 1000.0 keeps the division from being a whole-number one, in which a favour of 440 would give
    // 0 instead of 0.44.
    for (protocol::BattleMemberData& member : team) scale(*member.mutable_attributedata(), 1 + favour / 1000.0);
}

// `describeGeneral` calls this before `describeUnit` works out the power, so the favour shows in
// the power too.
void strengthenHeld(const tables::Config& cfg, const Lord& lord, protocol::GeneralData& general) {
    if (!cfg.isGeneralInUnique(general.cfgid())) return;
    const int favour = favourOf(lord.recruit(), general.cfgid());
    if (favour <= 0) return;
    protocol::AttributeData& attributes = *general.mutable_attributedata();
    scale(attributes, 1 + favour / 1000.0);
    // The snapshot shows these as whole numbers.
    attributes.set_hp(std::round(attributes.hp()));
    // Scaling leaves fractions: 333 at a favour of 50 is 349.65 and is shown as 350.
    attributes.set_curhp(std::round(attributes.curhp()));
    attributes.set_phyatk(std::round(attributes.phyatk()));
    attributes.set_magatk(std::round(attributes.magatk()));
}

const protocol::GeneralData* changeMaster(Lord& master, Lord& lord, int generalCfgId) {
    auto& roster = *master.mutable_role()->mutable_generalsdata();
    const auto held = std::ranges::find(roster, generalCfgId, &protocol::GeneralData::cfgid);
    if (held == roster.end()) return nullptr;
    // Copied before the erase below, which ends the life of the original.
    protocol::GeneralData general = *held;
    // The guard post refers to the unit by id and would otherwise point at a general who has left.
    if (master.guardid() == general.id()) master.clear_guardid();
    roster.erase(held);

    // Unit ids are given out lord by lord, so his old one could clash with a unit the new lord
    // has.
    general.set_id(nextId(lord));
    // A general of level 60 who joins a lord of level 45 comes down to 45.
    general.set_level(std::min(general.level(), lord.role().level()));
    for (int part = 1; part <= tables::kEquipParts; ++part) setEquipment(general, part, 0);
    // The result points into the lord's stored roster, not at the local copy.
    return &(*lord.mutable_role()->add_generalsdata() = general);
}

int starsOf(const UniqueFight& fight) {
    // The team holds those still standing: of 5 sent, 4 left give two stars, and 2 left would give
    // 0, raised to 1.
    return std::max(1, tables::kStageStars - (fight.unitids_size() - fight.team_size()));
}

}  // namespace localserver
