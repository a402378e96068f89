/*
 * Checks that test helpers can edit a running server's world. It puts the lord in a guild and on
 * the ladder, pushes the change to the client, and compares the client's role and a fresh copy of
 * the world with the copy taken before.
 */
#include <gmock/gmock.h>

#include "localserver/rules/lords.h"
#include "localserver/world/society.h"
#include "tests/support/city_driver.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

struct WorldEditing : testing::Test, testkit::CityDriver {};

TEST_F(WorldEditing, PutsTheLordInAGuildOfTheWorldAndOnItsLadder) {
    // Read before the edits, so it still holds the old member count and ladder.
    const localserver::World world = testkit::worldOf(server());
    const localserver::Guild& guild = world.society().guilds(2);
    testkit::putInGuild(server(), kLord, guild.id(), localserver::kDeputy);
    testkit::putOnLadder(server(), kLord, 3);
    push();
    EXPECT_EQ(game().role->gangId, guild.id());

    const localserver::World changed = testkit::worldOf(server());
    const std::int64_t roleId = localserver::findLord(changed, kLord)->role().roleid();
    EXPECT_EQ(game().role->id, roleId);
    EXPECT_EQ(localserver::rankOf(changed, roleId), 3);
    // Ranks count from 1 and the ladder from 0: whoever stood third, at ladder(2), has moved down
    // to fourth.
    EXPECT_EQ(localserver::lordAtRank(changed, 4)->role().roleid(), world.society().ladder(2));
    const localserver::Guild& joined = *localserver::findGuild(changed, guild.id());
    EXPECT_EQ(localserver::findMember(joined, roleId)->authority(), localserver::kDeputy);
    EXPECT_EQ(joined.members_size(), guild.members_size() + 1);
}

}  // namespace
}  // namespace morvex
