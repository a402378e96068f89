/*
 * Sets up the server's world through its own edit call, which gives the callback a context to read
 * or change. The editing helpers all pass through editWorld, so each call is one edit, and its
 * references into the world are used only inside the callback.
 */
#include "tests/support/world_editing.h"

#include "localserver/rules/lords.h"
#include "localserver/world/society.h"

namespace testkit {

using namespace localserver;

World worldOf(GameServer& server) {
    World world;
    // Reading needs no lord, and a change that changes nothing saves nothing.
    server.edit("", [&](Context& context) { world = context.view(); });
    return world;
}

void editWorld(GameServer& server, const std::function<void(World&)>& change) {
    server.edit("", [&](Context& context) { change(context.world()); });
}

void editRole(GameServer& server, int roleId, const std::function<void(Lord&)>& change) {
    editWorld(server, [&](World& world) { change(roleOf(world, roleId)); });
}

void putInGuild(GameServer& server, const std::string& passport, int guildId, int authority) {
    editWorld(server, [&](World& world) {
        Lord& lord = *findLord(world, passport);
        if (lord.role().gangid() != 0) leaveGuild(world, lord);
        // Looked up after he has left his old guild, so the reference is not held across that
        // change.
        Guild& guild = guildOf(world, guildId);
        if (guild.members_size() >= memberCap(guild)) guild.set_levels(kHall - 1, kTopBuildingLevel);
        joinGuild(world, guild, lord, 0);
        // The old leader steps down before the newcomer, who joined with authority 0, gets his
        // rank; the other way round, the loop would demote both.
        if (authority == kLeader) {
            for (GuildMember& member : *guild.mutable_members()) {
                if (member.authority() == kLeader) member.set_authority(kDeputy);
            }
        }
        findMember(guild, lord.role().roleid())->set_authority(authority);
    });
}

void putOnLadder(GameServer& server, const std::string& passport, int rank) {
    editWorld(server, [&](World& world) {
        const int roleId = findLord(world, passport)->role().roleid();
        auto& ladder = *world.mutable_society()->mutable_ladder();
        // Ranks count from 1, and 0 means that he holds no place. Taking him off first keeps him
        // from standing there twice.
        if (const int held = rankOf(world, roleId)) ladder.erase(ladder.begin() + held - 1);
        ladder.Add(roleId);
        // Moves the last entry to its rank: with D added to A, B, C and rank 2, the ladder becomes
        // A, D, B, C. The rank must lie between 1 and the new length.
        std::rotate(ladder.begin() + rank - 1, ladder.end() - 1, ladder.end());
    });
}

}  // namespace testkit
