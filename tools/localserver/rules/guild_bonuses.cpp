/*
 * Works out what a guild gives a lord's generals, from his own record alone. `mirrorAngel` copies
 * the spirit's level into each member's record, `guildBonusesOf` reads it together with his
 * learned skills, and `applyGuildSkills` puts the skills on a unit's attributes. The primaries
 * from the spirit are only returned, not applied here.
 */
#include "localserver/rules/guild_bonuses.h"

#include <cmath>

#include "localserver/world/society.h"

namespace localserver {
namespace {

using protocol::AttributeData;

/// The attribute that each of the eight skills raises, by index; null for the skill bonus, which has none.
struct Raised {
    // Null marks a skill that raises no attribute; it must be tested before any of the three
    // pointers is used.
    double tables::GangSkillRow::*bonus;
    double (AttributeData::*get)() const;
    void (AttributeData::*set)(double);
};

// The order is the skill's index in `GuildLord::skills` and `GuildBonuses::skills`, so rows must
// not be moved.
constexpr std::array<Raised, 8> kRaised = {{
    {&tables::GangSkillRow::att, &AttributeData::phycrit, &AttributeData::set_phycrit},
    {&tables::GangSkillRow::mag, &AttributeData::magcrit, &AttributeData::set_magcrit},
    {&tables::GangSkillRow::attBlood, &AttributeData::phyblood, &AttributeData::set_phyblood},
    {&tables::GangSkillRow::magBlood, &AttributeData::magblood, &AttributeData::set_magblood},
    {&tables::GangSkillRow::igArmor, &AttributeData::igattdef, &AttributeData::set_igattdef},
    {&tables::GangSkillRow::igResistance, &AttributeData::igmagdef, &AttributeData::set_igmagdef},
    {nullptr, nullptr, nullptr},
    {&tables::GangSkillRow::treatment, &AttributeData::treatment, &AttributeData::set_treatment},
}};
// The index of the treatment row above; both must change together.
constexpr int kTreatment = 7;
constexpr double kThousandths = 1000;

const tables::AngelRow* angelOf(const tables::Config& cfg, const Lord& lord) {
    const int gangId = lord.role().gangid();
    const GuildLord& share = lord.guild();
    // The copied level counts only for the guild it came from, so a lord who changes guild does
    // not carry the old spirit along.
    if (gangId == 0 || share.angelguildid() != gangId || share.angellevel() <= 0) return nullptr;
    return cfg.angel.find(share.angellevel());
}

}  // namespace

GuildBonuses guildBonusesOf(const tables::Config& cfg, const Lord& lord) {
    GuildBonuses bonuses;
    // His learned skills stay in his record, but give nothing while he has no guild.
    if (lord.role().gangid() == 0) return bonuses;
    const GuildLord& share = lord.guild();
    // The saved list may be shorter than eight; skills beyond its end stay at level 0.
    for (int skill = 0; skill < std::min<int>(share.skills_size(), bonuses.skills.size()); ++skill)
        bonuses.skills[skill] = share.skills(skill);
    if (const tables::AngelRow* angel = angelOf(cfg, lord)) {
        bonuses.strength = angel->str;
        bonuses.intellect = angel->inte;
        bonuses.agility = angel->agi;
    }
    return bonuses;
}

double angelShareOf(const tables::Config& cfg, const Lord& lord, double tables::AngelRow::*bonus) {
    const tables::AngelRow* angel = angelOf(cfg, lord);
    return angel ? angel->*bonus : 0;
}

void applyGuildSkills(const tables::Config& cfg, const GuildBonuses& bonuses, AttributeData& attributes) {
    for (int skill = 0; skill < std::ssize(kRaised); ++skill) {
        const Raised& raised = kRaised[skill];
        const tables::GangSkillRow* row =
            bonuses.skills[skill] > 0 ? cfg.gangSkill.find(bonuses.skills[skill]) : nullptr;
        if (!raised.bonus || !row) continue;
        const double bonus = row->*raised.bonus;
        const double value = (attributes.*raised.get)();
        // On a value of 200, a bonus of 30 gives 230 and one of 0.05 gives 200 * 1.05 = 210,
        // rounded to a whole number. A treatment bonus of 0.05 adds 50 instead. A bonus of exactly
        // 1 is added, not taken as a ratio.
        double raisedValue = value + bonus;
        if (skill == kTreatment) {
            raisedValue = value + bonus * kThousandths;
        } else if (std::abs(bonus) < 1) {
            raisedValue = std::round(value * (1 + bonus));
        }
        (attributes.*raised.set)(raisedValue);
    }
}

void mirrorAngel(World& world, const Guild& guild, int angelLevel) {
    for (const GuildMember& member : guild.members()) {
        Lord* lord = findRole(world, member.roleid());
        // A member whose lord is not in this world is passed over.
        if (!lord) continue;
        GuildLord& share = *lord->mutable_guild();
        share.set_angelguildid(guild.id());
        share.set_angellevel(angelLevel);
    }
}

}  // namespace localserver
