/*
 * Plays the war over cities from the world map down to single buildings, first for a lord taking
 * counties and then for a guild taking a commandery. The fixtures prepare owners, garrisons, money
 * and the clock in the server's world, and the tests then enter the city, pick generals and let
 * the fight run. After an action, client and server must agree on what was paid and won. Two tests
 * without a screen check how the strength left in a building turns into greyed rows.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle_result.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/war/building_def.h"
#include "client/screens.h"
#include "engine/ui/label.h"
#include "localserver/rules/cities.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/war_dues.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_war.pb.h"
#include "tests/support/campaign_driver.h"

namespace morvex {
namespace {

using localserver::Context;

constexpr int kGateCounty = 200204;  // 榆次县, the first county of its commandery
constexpr int kFarCounty = 200205;   // 阳曲县, reached only by a detour

struct CityBattleTest : testing::Test, testkit::CampaignDriver {
    // The level sets how the fights go: above 30 the generals also get five stars, otherwise one.
    // Tests use 60 for a lord who wins and 1 for one who loses.
    void foundWarlord(int generalLevel) {
        foundLord("lord", 1018);
        server().edit("lord", [generalLevel](Context& context) {
            context.role().set_level(20);
            // The world's lords may hold these two; here nobody does.
            for (const int cityId : {kGateCounty, kFarCounty}) {
                // With no owner and no garrison, the counties are defended by the system's troops,
                // so the outcome does not depend on which lords the world was created with.
                localserver::CityHold& hold = localserver::holdOf(context.world(), cityId);
                hold.set_ownerid(0);
                hold.clear_garrisons();
            }
            for (auto& general : *context.role().mutable_generalsdata()) {
                general.set_level(generalLevel);
                general.set_star(generalLevel > 30 ? 5 : 1);
            }
        });
        server().pushNow();
        wait(0.5);
        dismissNotices();
        // Closes up to three dialogs left after the push and stops as soon as none is showing,
        // since the map below has to be free for swipes.
        for (int i = 0; i < 3 && shows("确定"); ++i) {
            tapText("确定");
            wait(0.3);
        }
    }
    // Has to start from the main view. The slot number matches the end of the city's id within
    // area 2002, so Button_4 opens 200204 and Button_2 opens 200202.
    void openCity(const std::string& slot) {
        for (int swipe = 0; swipe < 2; ++swipe) drag({1000, 330}, {200, 330}, 0.6);
        wait(1.5);
        tap("Panel_building_12");
        waitForWidget("Button_area_2002");
        wait(0.5);
        tap("Button_area_2002");
        waitForWidget("Button_income");
        tap(slot);
        wait(0.5);
        tap("Button_enter");
        waitForText("所属：");
    }
    /// Fills the picker's free slots with the lord's own generals and taps its start button.
    void pickAndStart() {
        waitForWidget("Button_start");
        const UIFormation& picker = find<UIFormation>();
        for (engine::Node* node : find("ScrollView_generals").children()) {
            auto& card = dynamic_cast<GeneralFigure&>(*node);
            // The size is read again for each card, so tapping stops when the team is full. With
            // two generals already placed, for instance, only kTeamSize - 2 more are tapped. Cards
            // that take no touch are passed over.
            if (picker.getFormation().size() < kTeamSize && card.isTouchEnabled()) tap(card);
        }
        // The city page beneath the picker has a Button_start too, so the one lying inside the
        // picker is chosen.
        for (auto* start : findAll<engine::Widget>("Button_start")) {
            if (start->isInside(picker)) return tap(*start);
        }
    }
    /// The attack's cost and count are taken with its first round.
    void waitUntilTheFightBegins() {
        waitUntil("the first round", [] { return static_cast<bool>(screens::shown().battleMain); });
    }
    // Looks the lord up on the server at each call, so the checks compare against the state at
    // that moment.
    const protocol::RoleData& stored() { return server().lord("lord").role(); }
    void expectBothSidesAgree() {
        const Role& role = *game().role;
        // The values are matched by position, so both lists must keep the same order. The array
        // deduces a single element type, so a new field has to have the same type as the rest.
        EXPECT_THAT((std::array{role.copper, role.gold, role.exp, role.prestige, role.token, role.gangCityBattleCount}),
                    testing::ElementsAre(stored().copper(), stored().gold(), stored().exp(), stored().prestige(),
                                         stored().token(), stored().gangcitybattlecount()));
        EXPECT_THAT(role.gangPersonalDefenders, testing::ElementsAreArray(stored().gangpersonaldefenders()));
        EXPECT_THAT(role.gangPersonalDefenderCity, testing::ElementsAreArray(stored().gangpersonaldefendercity()));
    }
    // Only reads, but goes through edit because that is what hands out the world. 0 means nobody
    // holds the city.
    int ownerOf(int cityId) {
        int owner = 0;
        server().edit("lord", [&](Context& context) { owner = localserver::ownerOf(context.view(), cityId); });
        return owner;
    }
};

// Follows one county through its whole course: looking at its defence, winning it over several
// rounds, earning from it and placing a garrison.
TEST_F(CityBattleTest, AStrongLordTakesTheGateCountyRoundByRoundAndGarrisonsIt) {
    foundWarlord(60);
    // A guild of the world holds the area's state city and taxes the counties of others.
    server().edit("lord", [](Context& context) {
        localserver::holdOf(context.world(), 200201).set_ownerid(context.view().society().guilds(0).id());
    });
    openCity("Button_4");
    EXPECT_EQ(game().viewName, "CityMapLayer");
    EXPECT_TRUE(shows("太原郡-榆次县"));
    EXPECT_TRUE(shows("所属：无"));
    EXPECT_TRUE(shows("/10分钟"));
    screenshot("war_city_county");

    tap("Button_building_2");
    waitForText("系统npc");
    screenshot("war_building_def_county");
    EXPECT_EQ(game().viewName, "BuildingDef");
    // Closes the building panel through its own root, because the city page has a Button_close as
    // well.
    tap(find<BuildingDef>().root.find<engine::Widget>("Button_close"));
    wait(0.6);

    // The role is copied here because the live one changes with the fight, and the winnings are
    // measured against these values.
    const Role before = *game().role;
    const tables::CityRow& county = cfg().city.at(kGateCounty);
    const int cost = static_cast<int>(std::lround(tables::Config::getGangPersonalCityCost(county)));
    tap("Button_start");
    pickAndStart();
    waitUntilTheFightBegins();
    expectBothSidesAgree();
    // Each round is a request of its own, yet the attack count checked below is 1, so an attack
    // counts once however many rounds it takes.
    fightUntil("the second round",
               [this] { return server().requestsOf<protocol::GangPersonalCityBattleRequest>().size() == 2; });
    fightToTheEnd();
    wait(1.6);
    screenshot("war_county_victory");
    dismissResult();
    EXPECT_FALSE(screens::shown().battleMain);
    EXPECT_TRUE(shows("所属：lord"));
    EXPECT_EQ(game().role->token, before.token + 30);
    EXPECT_EQ(game().role->gangCityBattleCount, 1);
    // An upper bound and not an exact sum: the cost is taken in full, and the county's reward adds
    // at most its table amount.
    EXPECT_LE(game().role->copper, before.copper - cost + county.adware.front().amount);
    EXPECT_GT(game().role->prestige, before.prestige);
    EXPECT_EQ(ownerOf(kGateCounty), game().role->id);
    expectBothSidesAgree();
    EXPECT_TRUE(shows("赋税 : 10%"));
    EXPECT_TRUE(shows("加成 : 2.5%"));
    // The 10% tax is taken off and the 2.5% bonus added, which leaves 0.925 of the table amount.
    // An amount of 1000 would show as 925.
    EXPECT_TRUE(shows(fmt::format("*{}", std::lround(county.adware.front().amount * 0.925))));

    // His own county: a building's tap garrisons it.
    tap("Button_building_1");
    pickAndStart();
    waitForText("驻守成功");
    // This check is needed because the next one would also pass on an empty list.
    EXPECT_FALSE(game().role->gangPersonalDefenders.empty());
    EXPECT_THAT(game().role->gangPersonalDefenderCity, testing::Each(kGateCounty));
    expectBothSidesAgree();
    wait(1.2);
    screenshot("war_city_owned");
}

TEST_F(CityBattleTest, AWeakLordPaysTheDetourAndLosesWithoutTakingTheCounty) {
    foundWarlord(1);
    server().edit("lord", [](Context& context) { context.role().set_token(25); });
    openCity("Button_5");
    EXPECT_TRUE(shows("所属：无"));
    const Role before = *game().role;
    // The detour adds a quarter to the price, and rounding comes after the multiplication, so the
    // sum matches the copper taken to the unit.
    const int cost =
        static_cast<int>(std::lround(tables::Config::getGangPersonalCityCost(cfg().city.at(kFarCounty)) * 1.25));
    tap("Button_start");
    waitForText("借道");
    tapText("确定");
    pickAndStart();
    waitUntilTheFightBegins();
    expectBothSidesAgree();
    fightToTheEnd();
    dismissResult();
    EXPECT_FALSE(screens::shown().battleMain);
    EXPECT_TRUE(shows("所属：无"));
    // The lord started with 25, so the lost attack costs 10 tokens. The attack still counts, and
    // the copper is gone without any reward.
    EXPECT_EQ(game().role->token, 15);
    EXPECT_EQ(game().role->gangCityBattleCount, 1);
    EXPECT_EQ(game().role->copper, before.copper - cost);
    EXPECT_EQ(ownerOf(kFarCounty), 0);
    expectBothSidesAgree();
}

TEST_F(CityBattleTest, ARefusedNextRoundClosesTheFinishedFight) {
    foundWarlord(60);
    openCity("Button_4");
    tap("Button_start");
    // The empty script lets the first round be answered as usual, so the refusal meets the second
    // round while the fight is on screen.
    server().script("GangPersonalCityBattle", {});
    server().script("GangPersonalCityBattle", {.errorCode = "GANG_PERSONAL_BATTLE_COUNT_LIMIT"});
    pickAndStart();
    fightUntil("the refusal", [this] { return shows("今日攻城次数已用完"); });
    wait(0.5);
    EXPECT_FALSE(screens::shown().battleMain);
    EXPECT_TRUE(shows("所属："));
}

TEST_F(CityBattleTest, ACountyIsFoughtByOneLordAtATimeUntilTheOtherLetsHisFightLie) {
    foundWarlord(60);
    // The argument says how long ago the rival fought his last round. At 0 he keeps the county to
    // himself, while after six minutes the lord may attack.
    const auto rivalFights = [this](localserver::Millis since) {
        server().edit("rival", [since](Context& context) {
            localserver::Lord* rival = localserver::findLord(context.world(), "rival");
            // The rival is added once. The second call finds him again and only moves the time of
            // his round.
            if (!rival)
                rival = &localserver::addLord(context.cfg, context.world(), "rival", "rival", 1004, context.now);
            localserver::CityFight& fight = *rival->mutable_war()->mutable_fight();
            fight.set_cityid(kGateCounty);
            fight.set_roundat(context.now - since);
        });
    };
    rivalFights(0);
    openCity("Button_4");
    tap("Button_start");
    pickAndStart();
    waitForText("其他主公正在挑战");
    // The picker stays open after the refusal, so the second attempt can start from it without
    // going through the city page again. Nothing may have been counted for the first.
    EXPECT_TRUE(find<UIFormation>().isVisible());
    EXPECT_EQ(stored().gangcitybattlecount(), 0);
    expectBothSidesAgree();
    wait(1.2);

    rivalFights(6 * localserver::kMinute);
    pickAndStart();
    waitUntilTheFightBegins();
    EXPECT_EQ(stored().gangcitybattlecount(), 1);
    expectBothSidesAgree();
}

// Runs through every beaten count for one to ten groups, because the count passes through a
// floating-point share and must come back whole. If a product fell just short of an integer, one
// row too few would turn grey.
TEST(GangBuildingDefRows, EveryBeatenCountOfTheServerGreysThatManyRows) {
    for (int groups = 1; groups <= 10; ++groups) {
        for (int beaten = 0; beaten <= groups; ++beaten) {
            const double percent = localserver::strengthLeft(beaten, groups);
            EXPECT_EQ(beatenRows(groups, percent), beaten) << beaten << " of " << groups;
            for (int row = 1; row <= groups; ++row) EXPECT_EQ(isBeatenRow(row, groups, percent), row <= beaten);
        }
    }
}

// The beaten part is rounded down to whole rows. With 4 rows and 0.3 left, 0.7 * 4 is 2.8 and two
// rows are grey; with 3 rows and 0.5 left, 1.5 gives one.
TEST(GangBuildingDefRows, BeatenShareFollowsTheStrengthLeft) {
    struct Case {
        int rows;
        double percent;
        std::vector<bool> beaten;
    };
    for (const Case& c : std::vector<Case>{{4, 0.3, {true, true, false, false}},
                                           {3, 0.5, {true, false, false}},
                                           {2, 1, {false, false}},
                                           {2, 0, {true, true}}}) {
        // Rows count from 1 and the vector from 0, hence the shift by one.
        for (int row = 1; row <= c.rows; ++row)
            EXPECT_EQ(isBeatenRow(row, c.rows, c.percent), c.beaten[row - 1])
                << c.rows << " " << c.percent << " " << row;
    }
}

namespace guild {

constexpr int kCommandery = 200202;       // 太原郡, over 榆次县
constexpr int kOtherCommandery = 200203;  // 上党郡

// Adds a guild with the lord as its founder, frees both commanderies of owner, challenger and
// garrison, and gives the lord the gate county. The base fixture's setup must come first, because
// the guild is founded for a lord who has to exist.
struct GuildWarTest : CityBattleTest {
    int guildId = 0;
    void SetUp() override {
        foundWarlord(60);
        server().edit("lord", [this](Context& context) {
            localserver::Guild& guild =
                localserver::foundGuild(context.world(), context.lord(), "赤焰盟", "", context.now);
            guild.set_money(900);
            // The id is kept for later edits, which look the guild up in the world again and do
            // not hold on to this reference.
            guildId = guild.id();
            for (const int commandery : {kCommandery, kOtherCommandery}) {
                localserver::CityHold& seat = localserver::holdOf(context.world(), commandery);
                seat.set_ownerid(0);
                seat.clear_challengerid();
                seat.clear_garrisons();
            }
            localserver::takeCounty(context.world(), kGateCounty, context.role().roleid(), context.now);
        });
        server().pushNow();
        wait(0.5);
    }
    // Changes the server's stored guild and pushes nothing, so the new sum is what the server goes
    // by at the next request.
    void setGuildMoney(int money) {
        server().edit("lord",
                      [&](Context& context) { localserver::guildOf(context.world(), guildId).set_money(money); });
    }
    /// The test starts at noon of the server's clock; the local clock may stand elsewhere.
    void setLocalHour(int hour) {
        // Noon is offset zero, so 20 gives eight hours and 23 gives eleven. Only the local hour
        // moves; the server's time and the timestamps made from it stay as they are.
        server().edit("lord", [hour](Context& context) {
            context.realm.options.utcOffset = (hour - 12) * 60 * localserver::kMinute;
        });
    }
};

// Takes a commandery from declaration to payday. The refusals come first, while the guild is still
// unable to declare, and each one is answered by changing just the hour or the money before the
// next try.
TEST_F(GuildWarTest, DeclaresOnACommanderyStormsItBuildingByBuildingAndGarrisonsIt) {
    // The declaration costs 500, so 100 is too little. Later the guild has 900, and 400 must
    // remain.
    setGuildMoney(100);
    openCity("Button_2");
    EXPECT_TRUE(shows("并州-太原郡"));
    EXPECT_TRUE(shows("*500"));
    screenshot("war_city_commandery");
    tap("Button_building_3");
    waitForText("系统NPC");
    screenshot("war_building_def_tower");
    tap(find<GangBuildingDef>().root.find<engine::Widget>("Button_close"));
    wait(0.6);

    // At noon and short of funds: the hours are told first.
    tap("Button_start");
    waitForText("每日18点到22点，可由帮主宣战攻打");
    wait(1.2);
    setLocalHour(20);
    tap("Button_start");
    waitForText("帮派资金不足，无法宣战");
    wait(1.2);
    setGuildMoney(900);
    tap("Button_start");
    waitForText("宣战成功");
    tapText("确定");
    EXPECT_TRUE(shows("进攻帮派：赤焰盟"));
    // War hours end at 22 and it is 20 now, which leaves two hours. The second text allows for a
    // second having passed.
    EXPECT_TRUE(shows("挑战倒计时：02:00:00") || shows("挑战倒计时：01:59:59"));
    int money = 0;
    server().edit("lord", [&](Context& context) { money = localserver::guildOf(context.world(), guildId).money(); });
    EXPECT_EQ(money, 400);

    const Role before = *game().role;
    // A commandery falls building by building, so up to four attacks are made and the loop ends as
    // soon as the guild owns it.
    for (int attack = 0; attack < 4 && ownerOf(kCommandery) != guildId; ++attack) {
        wait(0.5);
        tap("Button_start");
        if (attack == 0) {
            // Past the war hours the challenge waits for the evening; the picker keeps its line-up.
            setLocalHour(23);
            pickAndStart();
            waitForText("每日18点到22点，可由帮主宣战攻打");
            EXPECT_FALSE(screens::shown().battleMain);
            wait(1.2);
            setLocalHour(20);
        }
        pickAndStart();
        fightToTheEnd();
        wait(1.6);
        if (attack == 0) screenshot("war_guild_attack_result");
        dismissResult();
        EXPECT_FALSE(screens::shown().battleMain);
        expectBothSidesAgree();
    }
    // Garrison and payment below make sense only for an owned city, so the test stops here if four
    // attacks were not enough.
    ASSERT_EQ(ownerOf(kCommandery), guildId);
    EXPECT_TRUE(shows("所属：赤焰盟"));
    EXPECT_GT(game().role->prestige, before.prestige);
    expectBothSidesAgree();

    tap("Button_start");
    pickAndStart();
    waitForText("驻守成功");
    EXPECT_FALSE(game().role->gangPublicDefenders.empty());
    EXPECT_THAT(game().role->gangPublicDefenderCity, testing::Each(kCommandery));
    expectBothSidesAgree();
    wait(1.2);
    // Opens the four buildings in turn until one names the lord. The break leaves that panel open
    // for the checks that follow.
    int garrisoned = 1;
    for (; garrisoned <= 4; ++garrisoned) {
        tap(fmt::format("Button_building_{}", garrisoned));
        wait(0.6);
        if (shows("lord")) break;
        tap(find<GangBuildingDef>().root.find<engine::Widget>("Button_close"));
        wait(0.6);
    }
    EXPECT_TRUE(shows("系统帮手NPC") && shows("lord"));
    // The helper army's card carries its name.
    const int helperArmy = cfg().city.at(kCommandery).extraArmy.at(garrisoned - 1);
    EXPECT_EQ(dynamic_cast<engine::Label&>(*find("Label_helper_name").children().front()).text(),
              cfg().army.at(helperArmy).name);
    screenshot("war_building_def_garrison");
    tap(find<GangBuildingDef>().root.find<engine::Widget>("Button_close"));
    wait(0.6);

    // Its own city pays the guild at midnight, four hours on, and tells its members by mail.
    EXPECT_TRUE(shows("发放奖励"));
    screenshot("war_city_guild_owned");
    server().edit("lord", [&](Context& context) {
        const localserver::Millis offset = context.realm.options.utcOffset;
        // The local hour is 20, so the first call falls on today's evening and the second, four
        // hours later, on midnight.
        localserver::payDailyDues(context.cfg, context.world(), context.now, offset);
        localserver::payDailyDues(context.cfg, context.world(), context.now + 4 * 60 * localserver::kMinute, offset);
    });
    server().pushNow();
    wait(0.5);
    std::vector<std::string> titles, storedTitles;
    for (const Mail& mail : game().role->mails) titles.push_back(mail.title);
    for (const protocol::MailData& mail : stored().maildata()) storedTitles.push_back(mail.title());
    // The client's mails must match the stored ones in order as well. The next check then asks for
    // the two titles without minding what other mail there is.
    EXPECT_EQ(titles, storedTitles);
    EXPECT_THAT(titles, testing::IsSupersetOf({"城池产出", "官职俸禄"}));
    server().edit("lord", [&](Context& context) { money = localserver::guildOf(context.world(), guildId).money(); });
    // 400 was left after the declaration, so the rest has to be exactly what the city's row yields
    // to the guild.
    EXPECT_EQ(money, 400 + localserver::guildFundsOf(cfg().city.at(kCommandery)));

    // One declaration a day, whatever else the next one lacks.
    tap("Button_close");
    wait(0.5);
    // The map has to be dragged before the slot of the second commandery can be tapped.
    drag({1000, 200}, {100, 650}, 0.5);
    drag({1000, 200}, {100, 650}, 0.5);
    wait(0.3);
    tap("Button_3");
    wait(0.5);
    tap("Button_enter");
    waitForText("所属：");
    EXPECT_TRUE(shows("并州-上党郡"));
    tap("Button_start");
    waitForText("每日只能宣战一次");
}

// A lord outside any guild is refused when he tries to declare. Once another guild has challenged
// the city, the page offers him neither the start button nor a price.
TEST_F(GuildWarTest, OnlyTheLeaderDeclaresAndALordWithoutAGuildIsNotOfferedAnAttack) {
    server().edit("lord", [](Context& context) { localserver::leaveGuild(context.world(), context.lord()); });
    server().pushNow();
    wait(0.5);
    openCity("Button_2");
    tap("Button_start");
    waitForText("未加入帮派");
    wait(1.2);
    server().edit("lord", [](Context& context) {
        const int challenger = context.view().society().guilds(0).id();
        localserver::holdOf(context.world(), kCommandery).set_challengerid(challenger);
        localserver::holdOf(context.world(), kCommandery).set_challengeendsat(context.now + 60 * localserver::kMinute);
    });
    // The challenge was written to the server without a push, so the city is closed and entered
    // again to show it.
    tap("Button_close");
    wait(0.5);
    tap("Button_2");
    wait(0.5);
    tap("Button_enter");
    waitForText("进攻帮派：");
    EXPECT_EQ(tryFind<engine::Widget>("Button_start"), nullptr);
    EXPECT_EQ(tryFind<engine::Widget>("Panel_cost"), nullptr);
}

}  // namespace guild
}  // namespace
}  // namespace morvex
