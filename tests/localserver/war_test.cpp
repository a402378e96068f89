#include <gmock/gmock.h>

#include "localserver/rules/cities.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/war_dues.h"
#include "localserver/world/society.h"
#include "tests/support/tables.h"

namespace localserver {
namespace {

constexpr Millis kHour = 60 * kMinute;
constexpr Millis kNoon = 20'000 * kDay + 12 * kHour;
constexpr int kStateCity = 200201;  // 晋阳, over the area's counties
constexpr int kCommandery = 200202;
constexpr int kCounty = 200204;  // 榆次县, silver
constexpr int kOtherCounty = 200206;

struct WarDuesTest : testing::Test {
    WarDuesTest() {
        member = addLord(cfg, world, "member", "member", 1004, kNoon).role().roleid();
        stranger = addLord(cfg, world, "stranger", "stranger", 1004, kNoon).role().roleid();
        Guild& guild = foundGuild(world, *findRole(world, member), "青龙会", "", kNoon);
        guildId = guild.id();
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
    int member = 0, stranger = 0, guildId = 0;
};

TEST_F(WarDuesTest, GuildCitiesAndPostsPayOnceADayFromTheFirstMidnight) {
    const auto welcomed = testing::ElementsAre("欢迎主公");
    const Millis midnight = kNoon + 12 * kHour;
    for (const Millis now : {kNoon, midnight - kSecond}) {
        payDailyDues(cfg, world, now, 0);
        EXPECT_THAT(titlesOf(member), welcomed);
        EXPECT_EQ(guild().money(), 0);
    }
    payDailyDues(cfg, world, midnight, 0);
    // The state city pays twice what the commandery does.
    EXPECT_EQ(guild().money(), guildFundsOf(cfg.city.at(kCommandery)) * 3);
    EXPECT_EQ(guild().wood(), guildSuppliesOf(cfg.city.at(kCommandery)) * 3);
    EXPECT_EQ(guild().stone(), guild().iron());
    EXPECT_THAT(titlesOf(member), testing::ElementsAre("欢迎主公", "城池产出", "城池产出", "官职俸禄"));
    EXPECT_THAT(titlesOf(stranger), testing::ElementsAre("欢迎主公", "官职俸禄"));
    const auto& salary = lordOf(stranger).role().maildata(1);
    EXPECT_EQ(salary.reward(), "2,10");
    EXPECT_EQ(salary.sendtime(), midnight / kSecond);

    payDailyDues(cfg, world, midnight + 6 * kHour, 0);
    EXPECT_EQ(lordOf(stranger).role().maildata_size(), 2);
    EXPECT_EQ(guild().money(), guildFundsOf(cfg.city.at(kCommandery)) * 3);

    // A higher post, a richer salary; a local clock ahead of the server's makes its midnight earlier.
    lordOf(stranger).mutable_role()->set_token(cfg.positions.at(5).require);
    payDailyDues(cfg, world, midnight + 16 * kHour, 8 * kHour);
    EXPECT_EQ(lordOf(stranger).role().maildata(2).reward(),
              fmt::format("{},{}", cfg.positions.at(5).award.front().id, cfg.positions.at(5).award.front().amount));
}

TEST_F(WarDuesTest, TheStateCitysGuildTaxesTheCountiesOfOthersInItsArea) {
    takeCounty(world, kCounty, stranger, kNoon);
    takeCounty(world, kOtherCounty, member, kNoon);
    const tables::CityRow& county = cfg.city.at(kCounty);
    EXPECT_EQ(taxOf(cfg, world, county, stranger), kStateTax);
    EXPECT_EQ(taxOf(cfg, world, cfg.city.at(kOtherCounty), member), 0);
    const int produce = county.adware.front().amount;
    const int earnings = static_cast<int>(std::lround(produce * (100 + kBonusPerCity - kStateTax) / 100));
    EXPECT_EQ(earningsOf(cfg, world, county, stranger), earnings);

    payIncome(cfg, world, lordOf(stranger), kNoon + 2 * kPayoutPeriod);
    EXPECT_EQ(lordOf(stranger).role().areacitysilver(), 2 * earnings);
    EXPECT_EQ(guild().money(), static_cast<int>(std::lround(2 * produce * kStateTax / 100)));

    const protocol::CityInfo info = cityInfoOf(cfg, world, lordOf(stranger), county, kNoon, 0);
    EXPECT_EQ(info.tax(), kStateTax);
    EXPECT_EQ(info.earnings(), earnings);

    // Without the state city there is no tax.
    holdOf(world, kStateCity).set_ownerid(0);
    EXPECT_EQ(taxOf(cfg, world, county, stranger), 0);
}

TEST(WarHours, AreTheEveningsOfTheLocalClock) {
    const Millis day = 20'000 * kDay;
    for (const auto& [hour, offset, isWar] : std::vector<std::tuple<int, int, bool>>{
             {17, 0, false}, {18, 0, true}, {21, 0, true}, {22, 0, false}, {12, 8, true}, {12, 0, false}}) {
        EXPECT_EQ(isWarHour(day + hour * kHour + 30 * kMinute, offset * kHour), isWar) << hour << " " << offset;
    }
    EXPECT_EQ(secondsToPayday(day + 20 * kHour, 0), 4 * 3600);
    EXPECT_EQ(secondsToPayday(day + 20 * kHour + 500, 0), 4 * 3600);
}

}  // namespace
}  // namespace localserver
