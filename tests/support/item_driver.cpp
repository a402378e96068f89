/*
 * Changes a lord's holdings on the server and compares the client's copy with them. Giving edits
 * the server's lord, pushes at once and then steps until the client has caught up, so a comparison
 * may follow directly.
 */
#include "tests/support/item_driver.h"

#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/bag/bag.h"

namespace testkit {

ItemDriver::ItemDriver(std::string account) : account(std::move(account)) {
    // The parameter of the same name has been moved from, so the member has to be named
    // explicitly.
    logInAs(this->account);
}

void ItemDriver::give(const std::vector<tables::Award>& awards) {
    server().edit(account,
                  [&](localserver::Context& context) { localserver::grant(context.cfg, context.lord(), awards); });
    server().pushNow();
    waitUntil("the push of what he was given", [&] {
        // Currencies aren't looked for in the bag and pass at once, so awards of nothing but
        // currency don't wait for the push.
        return std::ranges::all_of(awards, [&](tables::Award award) {
            return tables::isCurrency(award.id) || morvex::bag::getItemCount(award.id) == heldOnServer(award.id);
        });
    });
}

void ItemDriver::expectSameLord() {
    const morvex::Role& mine = *morvex::game().role;
    const protocol::RoleData& theirs = lordOnServer().role();
    EXPECT_EQ(mine.copper, theirs.copper());
    EXPECT_EQ(mine.gold, theirs.gold());
    // Equal sizes must come first: the loop below visits the client's items only, and would miss
    // one that just the server has.
    ASSERT_EQ(std::ssize(mine.bag.items), theirs.bagdata().items_size());
    for (const morvex::Item& item : mine.bag.items) EXPECT_EQ(item.amount, heldOnServer(item.cfgId)) << item.cfgId;
    ASSERT_EQ(std::ssize(mine.generals), theirs.generalsdata_size());
    for (const protocol::GeneralData& general : theirs.generalsdata()) {
        // Matched by id, so the two sides may hold the generals in different orders.
        const morvex::General* own = mine.findGeneralById(general.id());
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(std::tuple(own->level, own->exp, own->star),
                  std::tuple(general.level(), general.exp(), general.star()))
            << general.id();
    }
}

}  // namespace testkit
