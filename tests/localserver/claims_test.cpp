/*
 * Holds the local server to its own reckoning of what a client states: a count, a price, the loot
 * of a fight, the id of a task. A rule declines by throwing Refusal, and refusalOf turns that into
 * text, so a case names the refusal it expects and an empty string means the claim went through.
 * The last test goes through the router inside one edit of a server's game; the others call the
 * rules directly.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/lords.h"
#include "proto/task.pb.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

std::string refusalOf(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

TEST(ServerClaimsTest, StatedCountsAndPricesAreTheServersOwn) {
    struct Case {
        std::int64_t stated;
        int most;
        const char* refusal;
    };
    // 1 and 5 are the ends of the accepted range, 0 and 6 the first values beyond them. 2^40, too
    // large for an int, must be refused as well.
    for (const Case& row : {Case{1, 5, ""}, Case{5, 5, ""}, Case{0, 5, "NUM_WRONG"}, Case{-3, 5, "NUM_WRONG"},
                            Case{6, 5, "NUM_WRONG"}, Case{std::int64_t{1} << 40, 99, "NUM_WRONG"}}) {
        EXPECT_EQ(refusalOf([&] { EXPECT_EQ(statedCount(row.stated, row.most), row.stated); }), row.refusal)
            << row.stated;
    }
    EXPECT_EQ(priceOf({tables::kIngots, 50}, 3), (tables::Award{tables::kIngots, 150}));
    // A price of 10^12 exceeds an int and is refused instead of wrapping.
    EXPECT_EQ(refusalOf([] { priceOf({tables::kSilver, 1'000'000}, 1'000'000); }), "NUM_WRONG");
    EXPECT_EQ(refusalOf([] { priceOf({tables::kSilver, 10}, -1); }), "NUM_WRONG");
}

TEST(ServerClaimsTest, LootIsWhatTheDefendersCouldLeaveOnce) {
    const tables::Config& cfg = testkit::packTables();
    const tables::CampRow& stage = *cfg.camp.begin();
    const LineUp defenders = armyOf(cfg, stage.battleList.front());
    std::vector<int> possible;
    for (const auto& monster : defenders) {
        for (const tables::ItemChestRow* drop : dropsOf(cfg, monster))
            if (drop->itemId > 0) possible.push_back(drop->itemId);
    }
    ASSERT_FALSE(possible.empty());

    Items claimed;
    // The claim is greedy: a possible drop twice, two further ids, and 999 of each. What is
    // granted must come from the defenders' own drops, and in smaller amounts.
    for (const int id : {possible.front(), possible.front(), 20115, 0}) {
        protocol::ItemData& chest = *claimed.Add();
        chest.set_cfgid(id);
        chest.set_amount(999);
    }
    const Items loot = claimedLoot(cfg, defenders, claimed);
    ASSERT_FALSE(loot.empty());
    for (const protocol::ItemData& item : loot) {
        EXPECT_NE(std::ranges::find(possible, item.cfgid()), possible.end());
        EXPECT_LT(item.amount(), 999);
    }
    EXPECT_LE(loot.size(), defenders.size());
}

TEST(ServerClaimsTest, TheGuidesTaskCheckIsServed) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server{cfg, testkit::serverOptions(folder.path())};
    Router router;
    addHandlers(router);
    ASSERT_NE(router.find("CheckTask"), nullptr);
    server.game.edit("lord", [&](Context& context) {
        addLord(cfg, context.world(), "lord", "lord", 1018, context.now);
        protocol::CheckTaskRequest request;
        request.set_taskcfgid(987654);
        protocol::CheckTaskResponse response;
        EXPECT_EQ(refusalOf([&] { router.find("CheckTask")->handle(context, request, response); }),
                  "REQUEST_PARAM_INVALID");
    });
}

}  // namespace
}  // namespace localserver
