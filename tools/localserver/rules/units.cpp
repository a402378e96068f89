/*
 * Turns stored units and table rows into fighters with full attributes, skills and power. For a
 * general, `totalsOf` adds up base values, equipment, kits, growth and guild bonuses in a fixed
 * order, `toAttributeData` rounds them into the record, and guild skills and favour then act on
 * the rounded figures. Machines and monsters take shorter paths through the same `Totals` and
 * `setSkill`. `memberOf` and `monsterOf` add the summons, and `armyOf` and `lineUpOf` gather
 * members into teams. The results are copies, so the save keeps the raw units.
 */
#include "localserver/rules/units.h"

#include <set>

#include "localserver/rules/guild_bonuses.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/unique_generals.h"
#include "rules/generals.h"
#include "rules/smithy.h"

namespace localserver {
namespace {

using protocol::AttributeData;
using protocol::GeneralData;

using rules::kSkillSlots;
// Speed does not come from the tables: generals, machines and monsters all start with this one.
constexpr int kCellsPerSecond = 9;
using rules::kKitBagForEveryone;
using rules::kKitLevels;
using rules::kKitsInASet;
using tables::kFirstSkillBonus;

/// The codes of `cfg_attribute` that the formulas name.
enum Code {
    // The numbers index `Totals` directly and `kSetters` less one, so they must agree with the
    // order of the setters.
    kStrength = 1,
    kIntellect,
    kAgility,
    kStrengthGrowth,
    kIntellectGrowth,
    kAgilityGrowth,
    kHp,
    kPhyAtk,
    kMagAtk,
    kMoveSpeed,
    kAtkSpeed,
    // The jump skips code 12, which no formula here names; the later jumps do the same for 15, 16
    // and 18 to 24.
    kPhyDef = 13,
    kMagDef,
    kPhyCrit = 17,
    kAutoHp = 25,
    kAutoMp,
};

/// The fields of the attribute record, in the order of their codes from 1 on.
constexpr std::array kSetters = {
    &AttributeData::set_strength,
    &AttributeData::set_intellect,
    &AttributeData::set_agility,
    &AttributeData::set_strengthgrowth,
    &AttributeData::set_intellectgrowth,
    &AttributeData::set_agilitygrowth,
    &AttributeData::set_hp,
    &AttributeData::set_phyatk,
    &AttributeData::set_magatk,
    &AttributeData::set_movespeed,
    &AttributeData::set_atkspeed,
    &AttributeData::set_realatk,
    &AttributeData::set_phydef,
    &AttributeData::set_magdef,
    &AttributeData::set_igattdef,
    &AttributeData::set_igmagdef,
    &AttributeData::set_phycrit,
    &AttributeData::set_magcrit,
    &AttributeData::set_dod,
    &AttributeData::set_atkback,
    &AttributeData::set_reacrate,
    &AttributeData::set_reacrdegree,
    &AttributeData::set_phyblood,
    &AttributeData::set_magblood,
    &AttributeData::set_autohp,
    &AttributeData::set_automp,
    &AttributeData::set_battlemp,
    &AttributeData::set_magdoublerate,
    &AttributeData::set_reviverate,
    &AttributeData::set_revivedegree,
    &AttributeData::set_bombrate,
    &AttributeData::set_bombdegree,
    &AttributeData::set_replyrate,
    &AttributeData::set_replydegree,
    &AttributeData::set_splitrate,
    &AttributeData::set_splitdegree,
    &AttributeData::set_treatment,
};

/// Attributes and extra skill levels while they are being added up.
struct Totals {
    // One place more than there are setters, so that a code is its own index. Place 0 belongs to
    // no attribute.
    std::array<double, kSetters.size() + 1> byCode{};
    std::array<int, kSkillSlots> extraSkillLevels{};

    // `at` throws on a code outside the table instead of writing beyond the array.
    double& operator[](int code) { return byCode.at(code); }

    // The factor raises attributes alone; extra skill levels are added as they stand.
    void add(std::span<const tables::Bonus> bonuses, double factor = 1) {
        for (const auto& [property, var] : bonuses) {
            if (property >= kFirstSkillBonus) {
                // The distance from the first skill bonus is the skill slot, counted from 0.
                extraSkillLevels.at(property - kFirstSkillBonus) += static_cast<int>(var);
            } else {
                byCode.at(property) += var * factor;
            }
        }
    }
};

// These are assignments, not additions, so this has to be the first step of any sum.
Totals baseOf(const tables::UnitRow& row) {
    Totals totals;
    totals[kHp] = row.hp;
    totals[kPhyAtk] = row.att;
    totals[kPhyDef] = row.armor;
    totals[kAtkSpeed] = row.atkSpeed;
    totals[kMoveSpeed] = kCellsPerSecond;
    return totals;
}

void addEquipment(const tables::Config& cfg, const Lord& lord, const GeneralData& general, Totals& totals) {
    const auto& unsealLevels = lord.role().unseallevel();
    for (const int equipId : equipmentOf(general)) {
        const tables::EquipRow* piece = cfg.equip.find(equipId);
        // An empty place or an id the table lacks adds nothing.
        if (!piece) continue;
        // The level belongs to the lord and the part, not to the piece, so it applies to whatever
        // any of his generals wears there. Parts beyond the stored list count as level 0.
        const int level = piece->part <= unsealLevels.size() ? unsealLevels[piece->part - 1] : 0;
        // With an `addProperty` of 0.2 a bonus of 50 becomes 60; at level 0 the factor is 1.
        totals.add(piece->bonuses, 1 + (level > 0 ? cfg.equipStrengthen.at(level).addProperty : 0));
    }
}

/// A full bag adds the set bonus of its lowest kit's level.
void addKitBag(const tables::Config& cfg, const Lord& lord, int bag, Totals& totals) {
    int worn = 0;
    // Starts at the top level so that the first kit can bring it down.
    int lowest = kKitLevels;
    for (const protocol::KitData& entry : lord.role().kitsdata()) {
        if (entry.index() != bag) continue;
        const tables::KitRow& kit = cfg.kits.at(entry.cfgid());
        // A kit gives its own bonuses even when the bag is not full; just the set bonus below
        // needs all of them.
        totals.add(kit.bonuses);
        lowest = std::min(lowest, kit.level);
        ++worn;
    }
    if (worn >= kKitsInASet) totals.add(cfg.kitsMeter.at(rules::kitsMeterRow(bag, lowest)).bonuses);
}

/// The row's growths are those at the row's own star.
void addGrowth(const tables::GeneralRow& row, const GeneralData& general, Totals& totals) {
    // A row at star 1 and a general at star 4 give 9 / 6 = 1.5, so a growth of 2.4 a level becomes
    // 3.6.
    const double starFactor = (general.star() + 5.0) / (row.star + 5.0);
    const auto grow = [&](Code attribute, Code growth, double base, double perLevel) {
        // Added to what is there, since equipment and kits may have given growth already. The
        // row's part is rounded to one decimal first.
        totals[growth] += std::round(perLevel * starFactor * 10) / 10;
        // Growth counts from the second level on: at level 11 a growth of 3.6 adds 36, at level 1
        // nothing.
        totals[attribute] = std::round(totals[attribute] + base + totals[growth] * (general.level() - 1));
    };
    grow(kStrength, kStrengthGrowth, row.str, row.str_grow);
    grow(kAgility, kAgilityGrowth, row.agi, row.agi_grow);
    grow(kIntellect, kIntellectGrowth, row.inte, row.int_grow);
}

// The main attribute goes into physical attack at full value; a type that is neither strength nor
// agility uses intellect. A strength general with strength 100 and agility 50 gains 2600 health
// and 100 + 20 = 120 physical attack.
void addWhatThePrimariesGive(int type, Totals& totals) {
    const double strength = totals[kStrength], agility = totals[kAgility], intellect = totals[kIntellect];
    const double main = type == tables::kStrengthType ? strength : type == tables::kAgilityType ? agility : intellect;
    totals[kHp] += 26 * strength;
    totals[kPhyAtk] += main + 0.4 * agility;
    totals[kMagAtk] += 2 * intellect;
    totals[kPhyDef] += strength / 7 + agility / 14;
    totals[kMagDef] += intellect / 10;
    totals[kPhyCrit] += 0.4 * agility;
    totals[kAutoHp] += 3 * strength;
    totals[kAutoMp] += 50;
}

Totals totalsOf(const tables::Config& cfg, const Lord& lord, const GeneralData& general) {
    const tables::GeneralRow& row = cfg.general.at(general.cfgid());
    Totals totals = baseOf(row);
    addEquipment(cfg, lord, general, totals);
    // Two bags count for a general: the one of his own type and the one shared by everyone.
    for (const int bag : {row.type, kKitBagForEveryone}) addKitBag(cfg, lord, bag, totals);
    // Must follow equipment and kits, because the growth they give is multiplied by the level
    // here.
    addGrowth(row, general, totals);
    const GuildBonuses guild = guildBonusesOf(cfg, lord);
    // The guild's points are flat, so they come after growth, but before the step below, which
    // turns primaries into health, attack and defence.
    totals[kStrength] += guild.strength;
    totals[kIntellect] += guild.intellect;
    totals[kAgility] += guild.agility;
    addWhatThePrimariesGive(row.type, totals);
    return totals;
}

/// Screens show the values as they come, so all but growths, the action period and ratios are whole.
AttributeData toAttributeData(Totals& totals) {
    AttributeData data;
    for (int code = 1; code <= std::ssize(kSetters); ++code) {
        const double value = totals[code];
        // A value below 1 in size is taken for a ratio, which rounding to a whole number would
        // wipe out.
        const bool isFine =
            (code >= kStrengthGrowth && code <= kAgilityGrowth) || code == kAtkSpeed || std::abs(value) < 1;
        // A ratio of 0.1234 becomes 0.123, and a health of 153.6 becomes 154. Values of 0 are left
        // unset in the record.
        if (value != 0) (data.*kSetters[code - 1])(isFine ? std::round(value * 1000) / 1000 : std::round(value));
    }
    // A freshly described unit is at full health.
    data.set_curhp(data.hp());
    return data;
}

// Works for stored units and battle members alike. Missing slots up to this one are filled in
// first, and whatever the slot held is overwritten.
template <class Unit>
void setSkill(const tables::Config& cfg, Unit& unit, int slot, int skillId, int level, int extraLevels) {
    while (unit.skilldata_size() <= slot) unit.add_skilldata();
    protocol::SkillData& skill = *unit.mutable_skilldata(slot);
    const tables::SkillRow* row = cfg.skill.find(skillId);
    skill.set_cfgskillid(skillId);
    // Level 0 marks a closed skill. Extra levels do not open it: they count once the skill has a
    // level of its own.
    skill.set_skilllevel(level > 0 ? level + extraLevels : 0);
    skill.set_exskilllevel(level > 0 ? extraLevels : 0);
    // A skill the table does not know counts as not active.
    skill.set_isactive(row && row->isActive);
}

void describeGeneral(const tables::Config& cfg, const Lord& lord, GeneralData& general) {
    Totals totals = totalsOf(cfg, lord, general);
    *general.mutable_attributedata() = toAttributeData(totals);
    // Guild skills work on the finished attributes, and favour then scales the result, so the
    // favour also raises what the guild gave.
    applyGuildSkills(cfg, guildBonusesOf(cfg, lord), *general.mutable_attributedata());
    strengthenHeld(cfg, lord, general);
    const auto& skills = cfg.general.at(general.cfgid()).skills;
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        // Read before `setSkill` overwrites the slot with the level that includes the extra ones.
        const int learnt = slot < general.skilldata_size() ? general.skilldata(slot).skilllevel() : 0;
        const bool isOpen = skills[slot] != 0 && general.level() >= rules::skillSlotLevel(slot + 1);
        // An open slot that has not been learnt yet counts as level 1. With 3 learnt and 2 extra
        // the skill shows 5.
        setSkill(cfg, general, slot, skills[slot], isOpen ? std::max(learnt, 1) : 0, totals.extraSkillLevels[slot]);
    }
}

// A machine has no equipment, kits, growth or guild bonus: its row alone gives its attributes, and
// the row's level serves for all its skills.
void describeMachine(const tables::Config& cfg, const tables::MaterialRow& row, GeneralData& machine) {
    Totals totals = baseOf(row);
    *machine.mutable_attributedata() = toAttributeData(totals);
    for (int slot = 0; slot < std::ssize(row.skill); ++slot)
        setSkill(cfg, machine, slot, row.skill[slot], row.level, 0);
}

// Needs the described attributes and skill levels, extra ones included. The sum is cut down to a
// whole number, not rounded.
int powerOf(const GeneralData& unit) {
    const AttributeData& a = unit.attributedata();
    double power = a.hp() / 10 + 2 * a.phyatk() + a.magatk() + 3 * (a.phydef() + a.magdef()) +
                   2 * (a.igattdef() + a.igmagdef() + a.dod() + a.phyblood() + a.magblood()) +
                   (a.phycrit() + a.magcrit()) / 2;
    for (const protocol::SkillData& skill : unit.skilldata()) power += 5 * skill.skilllevel();
    return static_cast<int>(power);
}

/// A monster knows all its skills, at half its level. A summon has no super skill, so its list begins with the second.
protocol::BattleMemberData describeMonster(const tables::Config& cfg, int monsterId, int level, int firstSkill) {
    const tables::MonsterRow& row = cfg.monster.at(monsterId);
    Totals totals;
    // The row gives the values of level 1: health 500 with a growth of 40 makes 900 at level 11.
    totals[kHp] = row.hp + row.hpGrow * (level - 1);
    // The row has one attack and one armour, which serve for the physical and the magic side
    // alike.
    totals[kPhyAtk] = totals[kMagAtk] = row.att + row.attGrow * (level - 1);
    totals[kPhyDef] = totals[kMagDef] = row.armor + row.armorGrow * (level - 1);
    totals[kAtkSpeed] = row.atkSpeed;
    totals[kMoveSpeed] = kCellsPerSecond;

    protocol::BattleMemberData member;
    member.set_id(row.id);
    member.set_cfgid(row.id);
    member.set_generaltype(static_cast<int>(tables::UnitType::kGeneral));
    member.set_name(row.name);
    member.set_figure(row.figure);
    member.set_level(level);
    member.set_star(row.quality);
    member.set_sort(row.sort);
    member.set_cast(row.cast);
    *member.mutable_attributedata() = toAttributeData(totals);
    for (int slot = firstSkill; slot < kSkillSlots; ++slot) {
        // Half is rounded up, so a monster of level 1 still has its skills at level 1, and one of
        // level 7 at 4. With `firstSkill` 1 the second skill lands in slot 0.
        setSkill(cfg, member, slot - firstSkill, row.skills[slot], row.skills[slot] != 0 ? (level + 1) / 2 : 0, 0);
    }
    return member;
}

void addSummons(const tables::Config& cfg, protocol::BattleMemberData& member) {
    for (const protocol::SkillData& skill : member.skilldata()) {
        // A closed skill summons nobody, and its id may be 0, which must not reach the lookup
        // below.
        if (skill.skilllevel() == 0) continue;
        // Summons are made by `describeMonster`, which does not call back here, so a summon brings
        // no summons of its own and the chain ends.
        for (const int monsterId : cfg.skill.at(skill.cfgskillid()).summons) {
            *member.add_derivative() = describeMonster(cfg, monsterId, member.level(), 1);
        }
    }
}

}  // namespace

// The places follow the part numbers 1 to 6, in the same order as the setters in `setEquipment`.
std::array<int, tables::kEquipParts> equipmentOf(const GeneralData& general) {
    using tables::clampedInt;
    return {clampedInt(general.equipweapon()), clampedInt(general.equiphat()),     clampedInt(general.equipclothes()),
            clampedInt(general.equipshows()),  clampedInt(general.equipjewelry()), clampedInt(general.equipassist())};
}

void setEquipment(GeneralData& general, int part, int equipId) {
    // Parts count from 1, and `at` throws on a part outside the six. An id of 0 empties the place.
    constexpr std::array kSlots = {&GeneralData::set_equipweapon,  &GeneralData::set_equiphat,
                                   &GeneralData::set_equipclothes, &GeneralData::set_equipshows,
                                   &GeneralData::set_equipjewelry, &GeneralData::set_equipassist};
    (general.*kSlots.at(part - 1))(equipId);
}

// Takes the unit by value and leaves the stored one alone. Pass the stored unit, not a described
// one: its skill levels would already hold the extra ones, and a skill of 3 with 2 extra would go
// from 5 to 7.
GeneralData describeUnit(const tables::Config& cfg, const Lord& lord, GeneralData unit) {
    if (const tables::MaterialRow* machine = cfg.material.find(unit.cfgid())) {
        describeMachine(cfg, *machine, unit);
    } else {
        describeGeneral(cfg, lord, unit);
    }
    // Comes last, since the power is read from the attributes and skills just filled in.
    unit.set_power(powerOf(unit));
    return unit;
}

protocol::BattleMemberData memberOf(const tables::Config& cfg, const Lord& lord, const GeneralData& unit) {
    const GeneralData described = describeUnit(cfg, lord, unit);
    // Machines are looked for first, as in `describeUnit`; an id that is in neither table fails at
    // the lookup of generals.
    const tables::UnitRow* row = cfg.material.find(unit.cfgid());
    if (!row) row = &cfg.general.at(unit.cfgid());

    protocol::BattleMemberData member;
    member.set_id(unit.id());
    member.set_cfgid(unit.cfgid());
    member.set_generaltype(unit.type());
    member.set_name(unit.name());
    member.set_level(unit.level());
    member.set_star(unit.star());
    member.set_sort(row->sort);
    member.set_cast(row->cast);
    *member.mutable_attributedata() = described.attributedata();
    *member.mutable_skilldata() = described.skilldata();
    // Must follow the skills copied above, which decide who is summoned.
    addSummons(cfg, member);
    return member;
}

// Starts from the first skill, so unlike a summon this monster has its super skill.
protocol::BattleMemberData monsterOf(const tables::Config& cfg, int monsterId, int level) {
    protocol::BattleMemberData member = describeMonster(cfg, monsterId, level, 0);
    addSummons(cfg, member);
    return member;
}

LineUp armyOf(const tables::Config& cfg, int armyId) {
    const tables::ArmyRow& army = cfg.army.at(armyId);
    LineUp members;
    // An entry is a monster id followed by its level. The boss is added after the others, so he is
    // the last member.
    for (const std::vector<int>& npc : army.npcIds) members.Add(monsterOf(cfg, npc.at(0), npc.at(1)));
    members.Add(monsterOf(cfg, army.bossId.at(0), army.bossId.at(1)));
    return members;
}

LineUp lineUpOf(const tables::Config& cfg, const Lord& lord, const std::vector<int>& unitIds) {
    LineUp members;
    std::set<int> taken;
    for (const int unitId : unitIds) {
        if (unitId == 0) continue;
        // Inserting fails for an id seen before, so one unit cannot stand in the team twice.
        require(taken.insert(unitId).second, "REQUEST_PARAM_INVALID");
        members.Add(memberOf(cfg, lord, unitOf(lord, unitId)));
    }
    // Counts the ids taken, not those passed in: zeros are empty places, and a list of nothing but
    // zeros is refused like an empty one.
    require(!taken.empty() && taken.size() <= kTeamSize, "REQUEST_PARAM_INVALID");
    return members;
}

}  // namespace localserver
