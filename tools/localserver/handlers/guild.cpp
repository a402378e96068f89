// The guild: the list, applications and creation, the members, their profiles and the join requests.
#include <algorithm>

#include "localserver/handlers/guild_parts.h"
#include "localserver/handlers/handlers.h"
#include "localserver/rules/guild_bonuses.h"
#include "localserver/rules/names.h"
#include "localserver/rules/refusal.h"
#include "localserver/world/society.h"
#include "proto/gang.pb.h"
#include "proto/guild.pb.h"

namespace localserver {
namespace {

using namespace protocol;

/// Deputies beside the leader.
constexpr int kMostDeputies = 2;
/// Guilds that a lord may ask to join at once.
constexpr std::size_t kMostApplications = 3;
constexpr char kOnline[] = "在线";
constexpr char kOffline[] = "离线";

/// Refuses a text that `sharedText` would have to cut, as it refuses what it cannot take at all.
std::string checkedText(const std::string& text, std::size_t most, const char* tooLong) {
    // The limit counts characters, not bytes: a name of four Chinese characters takes 12 bytes in
    // UTF-8 but counts as 4.
    const std::optional<std::u32string> characters = decodeUtf8(text);
    require(characters.has_value(), "REQUEST_PARAM_INVALID");
    require(characters->size() <= most, tooLong);
    return sharedText(text, most);
}

// A lord whom the server plays has no connection, so his presence is reckoned from the time of
// day; any other lord is in the game while his passport is among the admitted.
bool isInGame(const Context& context, const Lord& lord) {
    if (isServerPlayed(lord)) return isOnline(lord, context.now, context.realm.options.utcOffset);
    return context.realm.admitted.contains(lord.role().passport());
}

template <class Response>
void listGuilds(Context& context, Response& response) {
    const World& world = context.view();
    for (const Guild& guild : world.society().guilds()) {
        GangListData& row = *response.add_gangdata();
        row.set_id(guild.id());
        row.set_name(guild.name());
        row.set_level(levelOf(guild, kHall));
        row.set_count(guild.members_size());
        // The leader is found by walking the members, and a guild whose leader has no lord in the
        // world is listed with an empty name.
        const Lord* leader = nullptr;
        for (const GuildMember& member : guild.members()) {
            if (member.authority() == kLeader) leader = findRole(world, member.roleid());
        }
        row.set_leadername(leader ? leader->role().name() : "");
    }
    // These are the guilds that the caller is already asking to join, not a property of the rows
    // above.
    for (int id : applicationsOf(world, context.lord().role().roleid())) response.add_applyid(id);
}

template <class Response>
void listApplications(const Context& context, const Guild& guild, Response& response) {
    for (const GuildApplication& application : guild.applications()) {
        const Lord* lord = findRole(context.view(), application.roleid());
        // An application whose lord is no longer in the world gets no row, so the list can be
        // shorter than the guild's count of applications.
        if (!lord) continue;
        GangApplyData& row = *response.add_applydata();
        row.set_id(application.roleid());
        row.set_name(lord->role().name());
        row.set_level(lord->role().level());
    }
}

void initList(Context& context, const GangInitListRequest&, GangInitListResponse& response) {
    // The clocks run first because a guild's hour can take in new members, which changes the
    // counts listed.
    runGuildClocks(context);
    listGuilds(context, response);
}

void apply(Context& context, const GangApplyRequest& request, GangApplyResponse& response) {
    // Running the clocks can answer an earlier application of this same lord and make him a
    // member. The check for a guild must therefore come after it, or he could apply while already
    // belonging to one.
    runGuildClocks(context);
    require(context.lord().role().gangid() == 0, "GANG_ALREADY_JOINED");
    Guild& guild = guildOf(context.world(), request.gangid());
    // With two applications open a third is accepted; with three the request is refused.
    require(applicationsOf(context.world(), context.role().roleid()).size() < kMostApplications, "GANG_APPLY_FULL");
    applyToGuild(guild, context.lord(), context.now);
    listGuilds(context, response);
}

void create(Context& context, const GangCreateRequest& request, GangCreateResponse& response) {
    require(context.lord().role().gangid() == 0, "GANG_ALREADY_JOINED");
    const std::string name = checkedText(request.name(), kLongestGuildName, "GANG_NAME_TOO_LONG");
    // An empty announcement is allowed and skips the text check. Both texts are checked before the
    // guild is founded, so a refused one leaves nothing behind.
    const std::string announce = request.announce().empty()
                                     ? ""
                                     : checkedText(request.announce(), kLongestAnnouncement, "GANG_ANNOUNCE_TOO_LONG");
    response.set_gangid(foundGuild(context.world(), context.lord(), name, announce, context.now).id());
}

void initData(Context& context, const GangInitDataRequest&, GangInitDataResponse& response) {
    // Fetching the guild also brings its clock up to now, so the funds and members sent include
    // the hours since the last request.
    const Guild& guild = callersGuild(context);
    GangData& data = *response.mutable_gangdata();
    data.set_name(guild.name());
    data.set_level(levelOf(guild, kHall));
    data.set_count(guild.members_size());
    data.set_money(guild.money());
    data.set_announce(guild.announce());
    for (const GuildMember& member : guild.members()) {
        const Lord* lord = findRole(context.view(), member.roleid());
        if (!lord) continue;
        GangMemberData& row = *data.add_member();
        row.set_id(member.roleid());
        row.set_authority(member.authority());
        row.set_name(lord->role().name());
        row.set_contribution(lord->contribution());
        row.set_status(isInGame(context, *lord) ? kOnline : kOffline);
    }
    // This counts the stored applications, including those that `listApplications` would pass over
    // for want of a lord.
    response.set_applycount(guild.applications_size());
    response.set_warehouselevel(levelOf(guild, kWarehouse));
}

void changeAnnounce(Context& context, const GangChangeAnnounceRequest& request, GangChangeAnnounceResponse&) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kDeputy);
    const std::string& text = request.announce();
    setAnnouncement(guild, text.empty() ? "" : checkedText(text, kLongestAnnouncement, "GANG_ANNOUNCE_TOO_LONG"));
}

void leave(Context& context, const GangLeaveRequest&, GangLeaveResponse&) {
    const Guild& guild = callersGuild(context);
    // A leader has to disband the guild instead, so leaving cannot strip it of its leader.
    require(authorityIn(guild, context.role().roleid()) != kLeader, "GANG_LEADER_CAN_NOT_LEAVE");
    leaveGuild(context.world(), context.lord());
}

void disband(Context& context, const GangDisbandRequest&, GangDisbandResponse&) {
    const Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kLeader);
    // A guild that holds even one city cannot be disbanded, so no city is left with an owner that
    // is gone.
    const auto& cities = context.view().society().cities();
    require(std::ranges::none_of(cities, [&](const CityHold& hold) { return hold.ownerid() == guild.id(); }),
            "GANG_HAS_OWNER_CITY");
    disbandGuild(context.world(), guild.id());
}

void initApply(Context& context, const GangInitApplyRequest&, GangInitApplyResponse& response) {
    const Guild& guild = callersGuild(context);
    requireAuthority(guild, context.lord().role().roleid(), kDeputy);
    listApplications(context, guild, response);
}

/// The applicants whom an answer is for: one, or all of them for 0. An applicant who has gone is refused.
std::vector<int> answeredApplicants(const Guild& guild, int roleId) {
    // The ids are copied out because `join` and `refuse` drop applications while they go through
    // them; walking the guild's own list there would break as it shrinks. Asking for all when
    // nobody waits gives an empty list, not a refusal.
    std::vector<int> ids;
    for (const GuildApplication& application : guild.applications()) {
        if (roleId == 0 || application.roleid() == roleId) ids.push_back(application.roleid());
    }
    require(roleId == 0 || !ids.empty(), "REQUEST_PARAM_INVALID");
    return ids;
}

void join(Context& context, const GangJoinRequest& request, GangJoinResponse& response) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kDeputy);
    World& world = context.world();
    for (int id : answeredApplicants(guild, request.roleid())) {
        Lord* applicant = findRole(world, id);
        // An applicant who has vanished or found another guild meanwhile loses his application
        // without an error, so one stale entry does not stop the others from being accepted.
        if (!applicant || applicant->role().gangid() != 0) {
            dropApplication(guild, id);
            continue;
        }
        // Accepting them all stops at a full guild, and the rest keep waiting; one alone is refused then.
        if (request.roleid() == 0 && guild.members_size() >= memberCap(guild)) break;
        joinGuild(world, guild, *applicant, context.now);
    }
    // Fetching the guild mirrored the spirit's level before these lords had joined, so it is done
    // again for them.
    mirrorAngel(world, guild, angelLevelOf(world, guild.id()));
    listApplications(context, guild, response);
}

void refuse(Context& context, const GangRefuseRequest& request, GangRefuseResponse& response) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kDeputy);
    for (int id : answeredApplicants(guild, request.roleid())) dropApplication(guild, id);
    listApplications(context, guild, response);
}

void changeAuthority(Context& context, const GangChangeAuthorityRequest& request, GangChangeAuthorityResponse&) {
    Guild& guild = callersGuild(context);
    requireAuthority(guild, context.role().roleid(), kLeader);
    GuildMember* target = findMember(guild, request.roleid());
    // The caller is the leader, so ruling him out leaves only deputies and plain members below,
    // and he cannot demote himself.
    require(target && target->roleid() != context.role().roleid(), "GANG_IS_NOT_MEMBER");
    // The request works as a switch: a deputy becomes a plain member, and a plain member becomes a
    // deputy if a place is free. Demotion comes before the count, so it works with both places
    // taken.
    if (target->authority() == kDeputy) return target->set_authority(kMember);
    const auto deputies = std::ranges::count(guild.members(), kDeputy, &GuildMember::authority);
    require(deputies < kMostDeputies, "GANG_LEADER_FULL");
    target->set_authority(kDeputy);
}

void fire(Context& context, const GangFireRequest& request, GangFireResponse&) {
    Guild& guild = callersGuild(context);
    const int own = authorityIn(guild, context.role().roleid());
    const GuildMember* target = findMember(guild, request.roleid());
    require(target, "GANG_IS_NOT_MEMBER");
    // The comparison is strict: a leader can dismiss deputies and members, a deputy only plain
    // members, and nobody himself or an equal.
    require(target->authority() < own, "GANG_AUTHORITY_NOT_ENOUGH");
    leaveGuild(context.world(), roleOf(context.world(), request.roleid()));
}

void lookRoleInfo(Context& context, const LookRoleInfoRequest& request, LookRoleInfoResponse& response) {
    const Lord& lord = roleOf(context.view(), request.roleid());
    const protocol::RoleData& role = lord.role();
    // The line-up for the arena is shown if one is stored, otherwise the default one. The power
    // and the team card are both worked out from the same units.
    const std::string& stored = role.arenaformation().empty() ? role.defaultformation() : role.arenaformation();
    const std::vector<int> unitIds = unitIdsOf(stored);
    response.set_name(role.name());
    response.set_level(role.level());
    response.set_power(powerOf(context.cfg, lord, unitIds));
    response.set_rank(rankOf(context.view(), role.roleid()));
    response.set_generalcount(role.generalsdata_size());
    response.set_icon(role.figure());
    const LineUp team = storedLineUp(context.cfg, lord, unitIds);
    response.set_formation(team.empty() ? "" : teamCardText(lord, team));
}

/// Leader of a guild of his own with a few of the world's lords in it and two more asking to join.
void prepareVeteran(const tables::Config&, World& world, Lord& veteran, Millis now) {
    // A veteran who already belongs to a guild is left as he is, since founding another would put
    // him in two.
    if (veteran.role().gangid() != 0) return;
    Guild& founded = foundGuild(world, veteran, "老兵营", "招贤纳士，共守江山", now);
    const int id = founded.id();
    int joined = 0;
    int applied = 0;
    for (Lord& lord : *world.mutable_lords()) {
        if (!isServerPlayed(lord) || lord.role().gangid() != 0) continue;
        Guild& guild = guildOf(world, id);
        // The first six free lords join and the next two apply; the ninth ends the loop. Lords who
        // are not played by the server, or who have a guild, are passed over without being
        // counted.
        if (joined < 6) {
            joinGuild(world, guild, lord, now);
            // This has to read `joined` before the next line raises it, so that the first to join
            // becomes the deputy. That line then picks the lords at 0, 2 and 4, which makes three
            // of the six.
            if (joined == 0) findMember(guild, lord.role().roleid())->set_authority(kDeputy);
            // Half of them keep a general in the barracks for their mates to hire.
            if (joined++ % 2 == 0) lord.set_guardid(lord.role().generalsdata(0).id());
        } else if (applied++ < 2) {
            applyToGuild(guild, lord, now);
        } else {
            break;
        }
    }
    Guild& guild = guildOf(world, id);
    // The amounts are funds, wood, iron and stone, in that order.
    addStock(guild, 1500, 12000, 9000, 15000);
}

void addGuildHandlers(Router& router) {
    router.on<GangInitListRequest>(initList);
    router.on<GangApplyRequest>(apply);
    router.on<GangCreateRequest>(create);
    router.on<GangInitDataRequest>(initData);
    router.on<GangChangeAnnounceRequest>(changeAnnounce);
    router.on<GangLeaveRequest>(leave);
    router.on<GangDisbandRequest>(disband);
    router.on<GangInitApplyRequest>(initApply);
    router.on<GangJoinRequest>(join);
    router.on<GangRefuseRequest>(refuse);
    router.on<GangChangeAuthorityRequest>(changeAuthority);
    router.on<GangFireRequest>(fire);
    router.on<LookRoleInfoRequest>(lookRoleInfo);
    addGuildBuildingHandlers(router);
    addGuildLibraryHandlers(router);
    addGuildShrineHandlers(router);
    addGuildWarehouseHandlers(router);
}

}  // namespace

const Feature kGuild = {
    .addHandlers = addGuildHandlers,
    .beginDay = [](const tables::Config&, Lord& lord) { lord.mutable_guild()->clear_raids(); },
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = prepareVeteran,
};

}  // namespace localserver
