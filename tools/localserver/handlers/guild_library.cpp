// The guild's library: the guild researches its eight skills with its funds, and each member learns them up to that
// level with his contribution and silver.
#include "localserver/handlers/guild_parts.h"
#include "localserver/handlers/guild_records.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "proto/guild.pb.h"
#include "rules/guild.h"

namespace localserver {
namespace {

using namespace protocol;

using rules::kGuildSkills;

// Runs the two halves of the guild's skills: research raises a skill's level for the whole guild,
// and study raises one member's own level up to it. Every request starts in `libraryOf`, which
// fetches the guild with its clock brought up to now and fills both lists of levels, so that they
// can be read by index. Requests count skills from 1 and the stored lists from 0, which is the
// step made here. Each answer carries the levels of all the skills, so the client sees the result
// of its change at once.
int skillAt(int index) {
    require(index >= 1 && index <= kGuildSkills, "REQUEST_PARAM_INVALID");
    return index - 1;
}

GuildResearch& researchOf(World& world, const Guild& guild) {
    return guildRecordIn(world, *world.mutable_guild()->mutable_research(), guild.id());
}

// Missing skills are added at level 0. `describe` and the handlers read by index without looking
// at the size, so this must have run before them.
void fill(GuildResearch& research, GuildLord& share) {
    while (research.levels_size() < kGuildSkills) research.add_levels(0);
    while (share.skills_size() < kGuildSkills) share.add_skills(0);
}

template <class Response>
void describe(const Guild& guild, const GuildResearch& research, const Lord& lord, Response& response) {
    for (int skill = 0; skill < kGuildSkills; ++skill) {
        // The member's own level goes out beside the guild's researched level, which is the most
        // he can study to.
        response.add_level(lord.guild().skills(skill));
        response.add_levelmax(research.levels(skill));
    }
    response.set_condition(lord.contribution());
    response.set_money(guild.money());
}

// Holds references into the world, not copies, so changes made through it are stored. It is built
// anew for each request.
struct Library {
    Guild& guild;
    GuildResearch& research;
    Lord& lord;
};

Library libraryOf(Context& context) {
    // The guild comes first because running its clock may change the world's records; the research
    // and the lord are taken after that.
    Guild& guild = callersGuild(context);
    GuildResearch& research = researchOf(context.world(), guild);
    Lord& lord = context.lord();
    fill(research, *lord.mutable_guild());
    return {guild, research, lord};
}

void initSkills(Context& context, const GangSkillInfoRequest&, GangSkillInfoResponse& response) {
    const Library library = libraryOf(context);
    describe(library.guild, library.research, library.lord, response);
}

void research(Context& context, const GangSkillResearchRequest& request, GangSkillResearchResponse& response) {
    const Library library = libraryOf(context);
    requireAuthority(library.guild, library.lord.role().roleid(), kDeputy);
    const int skill = skillAt(request.index());
    const int level = library.research.levels(skill);
    require(level < rules::kTopGuildSkillLevel, "GANG_SKILL_FULL");
    // The library building sets how far research may go, and the cap itself can be reached: with a
    // cap of 5, level 4 may rise to 5 and level 5 is refused.
    require(level < rules::researchCap(levelOf(library.guild, kLibrary)), "GANG_LIARARY_LEVEL_NOT_ENOUGH");
    // The row is that of the level being reached and does not depend on the skill, so all of them
    // cost the same at the same level.
    const tables::GangSkillRow& row = context.cfg.gangSkill.at(level + 1);
    require(library.guild.money() >= row.bangMoney, "GANG_FUND_NOT_ENOUGH");
    addStock(library.guild, -row.bangMoney, 0, 0, 0);
    library.research.set_levels(skill, level + 1);
    describe(library.guild, library.research, library.lord, response);
}

void study(Context& context, const GangSkillStudyRequest& request, GangSkillStudyResponse& response) {
    const Library library = libraryOf(context);
    const int skill = skillAt(request.index());
    const int level = library.lord.guild().skills(skill);
    require(level < rules::kTopGuildSkillLevel, "GANG_SKILL_FULL");
    // A member at 3 can study only once the guild has researched 4 or more; the library's own
    // level is not asked here.
    require(level < library.research.levels(skill), "GANG_SKILL_LEVEL_NOT_ENOUGH");
    const tables::GangSkillRow& row = context.cfg.gangSkill.at(level + 1);
    spend(library.lord, {tables::kGuildContribution, row.bangContribution});
    spend(library.lord, {tables::kSilver, row.money});
    library.lord.mutable_guild()->set_skills(skill, level + 1);
    describe(library.guild, library.research, library.lord, response);
}

}  // namespace

void addGuildLibraryHandlers(Router& router) {
    router.on<GangSkillInfoRequest>(initSkills);
    router.on<GangSkillResearchRequest>(research);
    router.on<GangSkillStudyRequest>(study);
}

}  // namespace localserver
