/*
 * These tests cover the money side of city war: daily dues for guild cities and posts, a state
 * city's tax on counties, the price of attacking a county, and the price of declaring war on
 * larger cities. The dues tests work on a bare world with one guild and one outsider and call the
 * rule functions with explicit times. The declaration tests go through the handlers of a running
 * game, polled in war hours. Expected sums are built from the table rows and rule constants, and
 * times are in milliseconds with a separate offset for the local clock.
 */
#include <gmock/gmock.h>

#include "localserver/handlers/war_parts.h"
#include "localserver/local_server.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/war_dues.h"
#include "localserver/world/society.h"
#include "proto/gang_war.pb.h"
#include "tests/support/handler_test.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"

namespace localserver {
namespace {

constexpr Millis kHour = 60 * kMinute;
// A whole number of days plus twelve hours, so it is noon at offset 0 and the next midnight is
// twelve hours away.
constexpr Millis kNoon = 20'000 * kDay + 12 * kHour;
constexpr int kStateCity = 200201;  // 晋阳, over the area's counties
constexpr int kCommandery = 200202;
constexpr int kCounty = 200204;  // 榆次县, silver
constexpr int kOtherCounty = 200206;

// The member's guild holds the state city and a commandery below it, while the stranger has no
// guild. That difference decides who receives city yields and who is taxed.
struct WarDuesTest : testing::Test {
    WarDuesTest() {
        member = addLord(cfg, world, "member", "member", 1004, kNoon).role().roleid();
        stranger = addLord(cfg, world, "stranger", "stranger", 1004, kNoon).role().roleid();
        Guild& guild = foundGuild(world, *findRole(world, member), "青龙会", "", kNoon);
        guildId = guild.id();
        // The treasury starts at zero, so the sums checked later consist of dues or taxes alone.
        guild.set_money(0);
        for (const int cityId : {kStateCity, kCommandery}) holdOf(world, cityId).set_ownerid(guildId);
    }
    Lord& lordOf(int roleId) { return *findRole(world, roleId); }
    Guild& guild() { return guildOf(world, guildId); }
    std::vector<std::string> titlesOf(int roleId) {
        std::vector<std::string> titles;
        for (const auto& mail : lordOf(roleId).role().maildata()) titles.push_back(mail.title());
        return titles;
    }

    const tables::Config& cfg = testkit::packTables();
    World world;
    // Ids are kept and looked up afresh on each use, so no test holds on to a reference while the
    // world changes.
    int member = 0, stranger = 0, guildId = 0;
};

TEST_F(WarDuesTest, GuildCitiesAndPostsPayOnceADayFromTheFirstMidnight) {
    // Each new lord already has this one mail, so it comes first in every list of titles below.
    const auto welcomed = testing::ElementsAre("欢迎主公");
    const Millis midnight = kNoon + 12 * kHour;
    // Nothing is paid at the start or one second before midnight: holding a city earns its first
    // dues when the day changes.
    for (const Millis now : {kNoon, midnight - kSecond}) {
        payDailyDues(cfg, world, now, 0);
        EXPECT_THAT(titlesOf(member), welcomed);
        EXPECT_EQ(guild().money(), 0);
    }
    payDailyDues(cfg, world, midnight, 0);
    // The state city pays twice what the commandery does.
    EXPECT_EQ(guild().money(), guildFundsOf(cfg.city.at(kCommandery)) * 3);
    // Twice the commandery's share for the state city plus once for the commandery itself makes
    // three shares.
    EXPECT_EQ(guild().wood(), guildSuppliesOf(cfg.city.at(kCommandery)) * 3);
    EXPECT_EQ(guild().stone(), guild().iron());
    // The member gets a yield mail for each of the two guild cities and one for his post. The
    // stranger gets the post's salary without being in a guild.
    EXPECT_THAT(titlesOf(member), testing::ElementsAre("欢迎主公", "城池产出", "城池产出", "官职俸禄"));
    EXPECT_THAT(titlesOf(stranger), testing::ElementsAre("欢迎主公", "官职俸禄"));
    const auto& salary = lordOf(stranger).role().maildata(1);
    // A reward is written as an id and an amount, here 10 of id 2. The time of sending is in
    // seconds, though the clock runs in milliseconds.
    EXPECT_EQ(salary.reward(), "2,10");
    EXPECT_EQ(salary.sendtime(), midnight / kSecond);

    // Six hours later it is still the same day, so the second call must add neither mail nor
    // money.
    payDailyDues(cfg, world, midnight + 6 * kHour, 0);
    EXPECT_EQ(lordOf(stranger).role().maildata_size(), 2);
    EXPECT_EQ(guild().money(), guildFundsOf(cfg.city.at(kCommandery)) * 3);

    // A higher post, a richer salary; a local clock ahead of the server's makes its midnight earlier.
    lordOf(stranger).mutable_role()->set_token(cfg.positions.at(5).require);
    // Sixteen hours after midnight with a local clock eight hours ahead is the next local
    // midnight, so a day's dues fall due again.
    payDailyDues(cfg, world, midnight + 16 * kHour, 8 * kHour);
    EXPECT_EQ(lordOf(stranger).role().maildata(2).reward(),
              fmt::format("{},{}", cfg.positions.at(5).award.front().id, cfg.positions.at(5).award.front().amount));
}

TEST_F(WarDuesTest, TheStateCitysGuildTaxesTheCountiesOfOthersInItsArea) {
    // Both counties lie under the guild's state city. One goes to the outsider and one to a
    // member, so the tax can be compared for the two.
    takeCounty(world, kCounty, stranger, kNoon);
    takeCounty(world, kOtherCounty, member, kNoon);
    const tables::CityRow& county = cfg.city.at(kCounty);
    EXPECT_EQ(taxOf(cfg, world, county, stranger), kStateTax);
    EXPECT_EQ(taxOf(cfg, world, cfg.city.at(kOtherCounty), member), 0);
    const int produce = county.adware.front().amount;
    // Holding a single county adds one bonus, and the state tax is taken off the same percentage
    // before the yield is multiplied.
    const int earnings = static_cast<int>(std::lround(produce * (100 + kBonusPerCity - kStateTax) / 100));
    EXPECT_EQ(earningsOf(cfg, world, county, stranger), earnings);

    // The county was taken at noon, so two full payout periods have passed and the owner receives
    // his earnings twice.
    payIncome(cfg, world, lordOf(stranger), kNoon + 2 * kPayoutPeriod);
    EXPECT_EQ(lordOf(stranger).role().areacitysilver(), 2 * earnings);
    // The guild's part is reckoned on the plain yield, not on the yield raised by the owner's
    // bonus.
    EXPECT_EQ(guild().money(), static_cast<int>(std::lround(2 * produce * kStateTax / 100)));

    const protocol::CityInfo info = cityInfoOf(cfg, world, lordOf(stranger), county, kNoon, 0);
    EXPECT_EQ(info.tax(), kStateTax);
    EXPECT_EQ(info.earnings(), earnings);

    // Without the state city there is no tax.
    holdOf(world, kStateCity).set_ownerid(0);
    EXPECT_EQ(taxOf(cfg, world, county, stranger), 0);
}

TEST_F(WarDuesTest, ACountyAttackCostsThreeTenthsOfItsYieldOrOfItsOwnersEarningsInTheCurrencyOfItsYield) {
    // The cost in a row is the amount before any detour surcharge and before rounding.
    struct Case {
        int cityId;
        bool owned;
        int currency;
        double cost;
    };
    // 祁县 yields 20 ingots; 屯留县 lists its war merit first and still costs ingots; 阳曲县 yields 800 experience and
    // costs silver; the owner of 榆次县 holds two counties and is taxed by the state city, so his earnings are not the
    // yield.
    const int rate = 100 + 2 * kBonusPerCity - kStateTax;
    for (const Case& row : {Case{kCounty, false, tables::kSilver, 0.3 * 1200}, Case{200206, false, tables::kIngots, 6},
                            Case{200208, false, tables::kIngots, 6}, Case{200207, false, tables::kSilver, 240},
                            Case{kCounty, true, tables::kSilver, 0.3 * std::lround(1200.0 * rate / 100)}}) {
        SCOPED_TRACE(row.cityId);
        if (row.owned) {
            // The counties are taken in the last row alone. Earlier rows need the first county
            // without an owner, so this row cannot be moved up.
            takeCounty(world, kCounty, stranger, kNoon);
            takeCounty(world, 200209, stranger, kNoon);
        }
        const tables::CityRow& county = cfg.city.at(row.cityId);
        // The gate county of its commandery needs no detour.
        const bool detour = row.cityId != kCounty && row.cityId != 200207;
        const tables::Award cost = attackCostOf(cfg, world, county, member);
        EXPECT_EQ(cost.id, row.currency);
        // A detour adds a quarter: 6 ingots become 7.5 and are rounded to 8, while 240 silver for
        // a county without a detour stays 240.
        EXPECT_EQ(cost.amount, std::lround(row.cost * (detour ? 1.25 : 1)));
        if (row.owned) {
            const protocol::CityInfo info = cityInfoOf(cfg, world, lordOf(member), county, kNoon, 0);
            EXPECT_EQ(cost.amount, std::lround(0.3 * info.earnings()));
        }
    }
    // A yield of items is worth 4000 silver apiece, to attack an owned county as much as one without an owner.
    tables::CityRow county = cfg.city.at(kCounty);
    // The row is a local copy, so the shared tables stay unchanged. Its type picks the second
    // entry as the yield: 2 items are counted, and the 7 of the first entry are passed over. The
    // price is 0.3 * 2 * 4000 = 2400 silver.
    county.type = 1005;
    county.adware = {{3, 7}, {1005, 2}};
    EXPECT_EQ(attackCostOf(cfg, world, county, member).amount, std::lround(0.3 * 2 * 4000));
    takeCounty(world, kCounty, stranger, kNoon);
    const int earnings = cityInfoOf(cfg, world, lordOf(member), county, kNoon, 0).earnings();
    EXPECT_EQ(attackCostOf(cfg, world, county, member),
              (tables::Award{tables::kSilver, static_cast<int>(std::lround(0.3 * earnings * 4000))}));
}

/// Calls the war's handlers inside one change of the world, in the evening's war hours.
struct DeclarationTest : testkit::HandlerTest {
    // Seven hours after noon is 19:00, inside the hours in which war may be declared.
    DeclarationTest() { server.game.poll(kNoon + 7 * kHour); }

    // Gives the name of the refusal, or an empty string when the declaration is accepted.
    std::string declare(Context& context, int cityId) {
        protocol::GangCityDeclarRequest request;
        request.set_cfgcityid(cityId);
        return refusalOf([&] { ask<protocol::GangCityDeclarResponse>(context, request); });
    }
};

TEST_F(DeclarationTest, ACommanderyCostsItsGuildHalfWhatOneOfTheCapitalsAreaDoesAndAStateCityHalfWhatTheCapitalDoes) {
    struct Case {
        int cityId, heldCity, cost;
    };
    // A commandery is won after one of its counties, a state city after one of its area's commanderies.
    const Case cases[] = {{200102, 200104, 1000}, {200202, 200204, 500}, {200101, 200102, 1600}, {200201, 200202, 800}};
    server.game.edit("lord", [&](Context& context) {
        addWarGuildCityHandlers(router);
        for (const Case& row : cases) {
            SCOPED_TRACE(row.cityId);
            // Each row has its own leader and guild, so money and holdings from one declaration
            // cannot affect the next.
            const std::string name = fmt::format("leader{}", row.cityId);
            Lord& leader = addLord(context.cfg, context.world(), name, name, 1018, context.now);
            Guild& guild = foundGuild(context.world(), leader, fmt::format("帮{}", row.cost), "", context.now);
            // The polled world may already have owners and challengers here. Both cities are
            // cleared so that the row's own leader or guild is the one that counts.
            for (const int cityId : {row.cityId, row.heldCity}) {
                CityHold& hold = holdOf(context.world(), cityId);
                hold.set_ownerid(0);
                hold.set_challengerid(0);
            }
            // A county belongs to a lord and a larger city to a guild, so the kind of city decides
            // whose id is stored as owner.
            holdOf(context.world(), row.heldCity)
                .set_ownerid(isCounty(cfg.city.at(row.heldCity)) ? leader.role().roleid() : guild.id());
            // The handler finds the caller by passport, so this makes the row's leader the one who
            // declares.
            context.caller.passport = name;
            guild.set_money(row.cost - 1);
            EXPECT_EQ(declare(context, row.cityId), "GANG_AREA_GANG_MONEY_NOT_ENOUGH");
            // One coin short was refused. With 7 to spare, exactly 7 must remain, which fixes the
            // price and shows that the refusal took nothing.
            guild.set_money(row.cost + 7);
            EXPECT_EQ(declare(context, row.cityId), "");
            EXPECT_EQ(guild.money(), 7);
            EXPECT_EQ(findHold(context.view(), row.cityId)->challengerid(), guild.id());
        }
    });
}

TEST(WarHours, AreTheEveningsOfTheLocalClock) {
    const Millis day = 20'000 * kDay;
    for (const auto& [hour, offset, isWar] : std::vector<std::tuple<int, int, bool>>{
             {17, 0, false}, {18, 0, true}, {21, 0, true}, {22, 0, false}, {12, 8, true}, {12, 0, false}}) {
        // Each case is tested at half past the hour: 17:30 is too early, 21:30 is in time and
        // 22:30 is too late. With an offset of eight hours, 12:30 is 20:30 on the local clock.
        EXPECT_EQ(isWarHour(day + hour * kHour + 30 * kMinute, offset * kHour), isWar) << hour << " " << offset;
    }
    EXPECT_EQ(secondsToPayday(day + 20 * kHour, 0), 4 * 3600);
    // Half a second later 14,399.5 seconds are left, and the answer is still given as 14,400.
    EXPECT_EQ(secondsToPayday(day + 20 * kHour + 500, 0), 4 * 3600);
}

}  // namespace
}  // namespace localserver
