/*
 * Covers a guild's bonuses in a fight, its warehouse and raids, its buildings, skills, offerings,
 * authorities and size, and ends with two days of guild life played by the server. Buildings and
 * skills are kept in lists counted from 0 while requests name them from 1, hence the many - 1.
 * GuildBuildingsTest offers a fresh guild led by the viewer; the authority test uses the fixture
 * but builds a guild for each case. Stock is added through addStock, which cuts it to the
 * warehouse's caps, so a cost is reckoned from stocks read back beforehand.
 */
#include <set>

#include "localserver/handlers/guild_parts.h"
#include "localserver/handlers/handlers.h"
#include "localserver/local_server.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/refusal.h"
#include "localserver/rules/units.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_warehouse.pb.h"
#include "proto/guild.pb.h"
#include "tests/support/handler_test.h"
#include "tests/support/server_options.h"
#include "tests/support/tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_editing.h"

namespace localserver {
namespace {

using namespace protocol;

// Noon of day 20,000 as kDay counts them, twelve hours from the change of day on either side.
constexpr Millis kNoon = 20'000 * kDay + 12 * 60 * kMinute;

TEST(GuildBonuses, LearnedSkillsAndTheSpiritRaiseTheGeneralsInSnapshotsAndFights) {
    const tables::Config& cfg = testkit::packTables();
    World world;
    Lord& lord = addLord(cfg, world, "ann", "安", cfg.general.at(1018).icon, 0);
    const protocol::GeneralData& unit = lord.role().generalsdata(0);
    // A copy from before any bonus, against which the later snapshots are measured.
    const protocol::AttributeData plain = describeUnit(cfg, lord, unit).attributedata();

    GuildLord& share = *lord.mutable_guild();
    // The list gets its eight entries before single ones are set, because setting an entry beyond
    // its end would be out of range.
    share.mutable_skills()->Resize(8, 0);
    share.set_skills(4, 10);  // armour piercing, a whole number
    share.set_skills(7, 6);   // healing, in thousandths
    // The spirit's level is kept with the id of a guild and counts only while the lord's gangid is
    // the same, as the checks before joining and with 1'000'002 show.
    share.set_angelguildid(1'000'001);
    share.set_angellevel(3);
    // Outside a guild, or in another than the spirit's, nothing is added.
    EXPECT_EQ(describeUnit(cfg, lord, unit).attributedata().SerializeAsString(), plain.SerializeAsString());

    lord.mutable_role()->set_gangid(1'000'001);
    const protocol::AttributeData raised = describeUnit(cfg, lord, unit).attributedata();
    EXPECT_EQ(raised.strength(), plain.strength() + cfg.angel.at(3).str);
    EXPECT_EQ(raised.agility(), plain.agility() + cfg.angel.at(3).agi);
    EXPECT_GT(raised.hp(), plain.hp());
    // The level of a skill picks the row and the skill itself the column: entry 4 at level 10 adds
    // igArmor of row 10. Healing, at level 6, comes from row 6 and is multiplied by 1000 to match
    // the thousandths of the snapshot.
    EXPECT_EQ(raised.igattdef(), plain.igattdef() + cfg.gangSkill.at(10).igArmor);
    EXPECT_DOUBLE_EQ(raised.treatment(), plain.treatment() + 1000 * cfg.gangSkill.at(6).treatment);
    // The fight gets what the snapshot shows.
    EXPECT_EQ(memberOf(cfg, lord, unit).attributedata().SerializeAsString(), raised.SerializeAsString());

    lord.mutable_role()->set_gangid(1'000'002);
    EXPECT_EQ(describeUnit(cfg, lord, unit).attributedata().strength(), plain.strength());
}

TEST(GuildWarehouse, CapsFollowItsLevelAndAWonRaidTakesSixHundredthsOfSixHoursOfTheTargetsOutputTwiceADay) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    LocalServer server(cfg, testkit::serverOptions(folder.path()));
    // The clock is moved to noon before the first edit, so that the raids below fall within one
    // day.
    server.game.poll(kNoon);
    Router router;
    server.game.edit("raider", [&](Context& context) {
        kGuild.addHandlers(router);
        Lord& lord = addLord(cfg, context.world(), "raider", "raider", 1018, context.now);
        Guild& guild = foundGuild(context.world(), lord, "掠阵营", "", context.now);
        guild.set_levels(kWarehouse - 1, 3);
        // The second argument mainly tells the type of the response: it is taken by value, filled
        // by the handler and returned.
        const auto ask = [&]<class Response>(const google::protobuf::Message& request, Response response) {
            router.find(typeOf(request))->handle(context, request, response);
            return response;
        };
        // Level 3: funds to 3 x 2000, each material to 3 x 20000.
        addStock(guild, 100'000, 100'000, 100'000, 100'000);
        const GangWareHouseInfoResponse full = ask(GangWareHouseInfoRequest(), GangWareHouseInfoResponse());
        EXPECT_EQ(std::make_tuple(full.money(), full.wood(), full.iron(), full.stone(), full.level()),
                  std::make_tuple(6000, 60000, 60000, 60000, 3));
        // Empties the three materials, so that the gains of both raids stay below the cap and can
        // be read in full.
        addStock(guild, 0, -60000, -60000, -60000);

        int raids = 0;
        // Targets with an id from 1'000'000 up are skipped, so up to 40 searches are allowed for
        // two raids. The check of mycount shows that searching alone does not use up a raid.
        for (int search = 0; search < 40 && raids < 2; ++search) {
            const GangRobResearchResponse target = ask(GangRobResearchRequest(), GangRobResearchResponse());
            EXPECT_EQ(target.mycount(), raids);
            if (target.robid() >= 1'000'000) continue;  // the system's bands only: their stocks have no bottom
            // A raid takes two requests, first the start with a general and then the result, and
            // the target's id and level are stated in both.
            GangRobRequest rob;
            rob.set_robid(target.robid());
            rob.set_level(target.animylevel());
            rob.set_generalid1(lord.role().generalsdata(0).id());
            ask(rob, GangRobResponse());
            ++raids;
            const int wood = guild.wood();
            GangRobResultRequest result;
            result.set_result(true);
            result.set_star(3);
            result.set_robid(target.robid());
            result.set_level(target.animylevel());
            const GangRobResultResponse won = ask(result, GangRobResultResponse());
            // A target of level 3 puts out 3 x 200 + 400 = 1000 an hour and 6000 in six hours, of
            // which six hundredths are 360. The wood it is added to was read after the start and
            // before the result.
            const int take = static_cast<int>(std::lround((target.animylevel() * 200 + 400) * 6 * 0.06));
            EXPECT_EQ(won.wood(), wood + take) << target.animylevel();
            // The three materials were emptied together and gain the same, so one reckoning serves
            // for them.
            EXPECT_EQ(won.iron(), won.wood());
            EXPECT_EQ(won.stone(), won.wood());
        }
        EXPECT_EQ(raids, 2);
        const GangRobResearchResponse third = ask(GangRobResearchRequest(), GangRobResearchResponse());
        EXPECT_EQ(third.mycount(), 2);
        // A search is still answered after two raids; it is the start of a third that is refused.
        GangRobRequest rob;
        rob.set_robid(third.robid());
        rob.set_level(third.animylevel());
        rob.set_generalid1(lord.role().generalsdata(0).id());
        EXPECT_THROW(ask(rob, GangRobResponse()), Refusal);
    });
}

/// Calls the guild's handlers for the leader of a new guild, inside one change of the world.
struct GuildBuildingsTest : testkit::HandlerTest {
    GuildBuildingsTest() { server.game.poll(kNoon); }
    void play(const std::function<void(Context&, Lord&, Guild&)>& test) {
        server.game.edit("leader", [&](Context& context) {
            kGuild.addHandlers(router);
            Lord& lord = addLord(cfg, context.world(), "leader", "leader", 1018, context.now);
            Guild& guild = foundGuild(context.world(), lord, "藏经阁", "", context.now);
            // A warehouse at 12 holds up to 24'000 funds and 240'000 of each material, which
            // leaves the tests room to stock up. A test that needs tighter caps lowers the level
            // itself.
            guild.set_levels(kWarehouse - 1, 12);
            test(context, lord, guild);
        });
    }
};

TEST_F(GuildBuildingsTest, ARepairCostsThirtyOfEachMaterialAPointAndAnUpgradeTheRowOfTheBuildingsNextLevel) {
    play([&](Context& context, Lord&, Guild& guild) {
        // The order is funds, stone, wood, iron, and the expected arrays below have to follow it.
        const auto stocks = [&] { return std::array{guild.money(), guild.stone(), guild.wood(), guild.iron()}; };
        // The hall at 5, so that the warehouse at 3 may rise; an index and a level that differ, so that a row
        // reckoned the other way round would be another.
        guild.set_levels(kHall - 1, 5);
        // 500 is full for a hall at 5, as the refusal of a second repair shows. The warehouse,
        // once raised to 4, comes out at 400.
        guild.set_durability(kHall - 1, 500 - 7);
        guild.set_levels(kWarehouse - 1, 3);
        guild.set_durability(kWarehouse - 1, 300);
        // The warehouse stands at 3 by now, so no more than 6000 funds and 60000 of each material
        // stay of this. The stocks are therefore read back before each request instead of being
        // taken from these numbers.
        addStock(guild, 24'000, 240'000, 240'000, 240'000);

        GangBuildingRepairRequest repair;
        repair.set_index(kHall);
        std::array before = stocks();
        const GangBuildingRepairResponse repaired = ask<GangBuildingRepairResponse>(context, repair);
        // Seven missing points at 30 each are 210 of stone, wood and iron, while the funds stay
        // untouched.
        EXPECT_EQ(stocks(), (std::array{before[0], before[1] - 30 * 7, before[2] - 30 * 7, before[3] - 30 * 7}));
        EXPECT_EQ(repaired.durability(kHall - 1), 500);
        EXPECT_EQ(refusalOf([&] { ask<GangBuildingRepairResponse>(context, repair); }), "GANG_NO_NEED_REPAIR");

        GangBuildingUpRequest raise;
        raise.set_index(kWarehouse);
        before = stocks();
        // The table holds twelve rows for each building, one building after the other, with levels
        // counted from 1. The rows of the warehouse begin after (kWarehouse - 1) x 12 others, and
        // 3 + 1 is the level to be reached.
        const tables::GangRow& row = cfg.gang.at((kWarehouse - 1) * 12 + 3 + 1);
        const GangBuildingUpResponse raised = ask<GangBuildingUpResponse>(context, raise);
        EXPECT_EQ(stocks(), (std::array{before[0] - row.fund, before[1] - row.stone, before[2] - row.wood,
                                        before[3] - row.iron}));
        EXPECT_EQ(raised.level(kWarehouse - 1), 4);
        EXPECT_EQ(raised.durability(kWarehouse - 1), 400);
        // The caps follow the warehouse's new level: funds 4 x 2000, each material 4 x 20000.
        addStock(guild, 100'000, 100'000, 100'000, 100'000);
        EXPECT_EQ(stocks(), (std::array{8000, 80000, 80000, 80000}));
    });
}

TEST_F(GuildBuildingsTest, LearningPaysTheNextLearnedLevelsRowAndResearchTheNextResearchedLevelsRow) {
    play([&](Context& context, Lord& lord, Guild& guild) {
        guild.set_levels(kLibrary - 1, 2);  // research up to 10
        // The guild's research record is looked up only after this request, and the assertion
        // below stops the test if there is none by then.
        ask<GangSkillInfoResponse>(context, GangSkillInfoRequest());
        auto& records = *context.world().mutable_guild()->mutable_research();
        const auto own = std::ranges::find(records, guild.id(), &GuildResearch::guildid);
        ASSERT_NE(own, records.end());
        GuildResearch& research = *own;
        // Skill 3 is entry 2 in both lists. Research at 7 and learning at 3 lie apart, so that
        // reckoning from the wrong list would take another row: 8 is due for the research and 4
        // for the learning.
        research.set_levels(2, 7);
        lord.mutable_guild()->set_skills(2, 3);
        grant(cfg, lord, {{tables::kSilver, 100'000}, {tables::kGuildContribution, 1'000}});
        addStock(guild, 20'000, 0, 0, 0);

        GangSkillResearchRequest raise;
        raise.set_index(3);
        const int funds = guild.money();
        const GangSkillResearchResponse researched = ask<GangSkillResearchResponse>(context, raise);
        // Research is paid from the guild's funds, learning further down by the lord himself in
        // silver and contribution.
        EXPECT_EQ(guild.money(), funds - cfg.gangSkill.at(8).bangMoney);
        EXPECT_EQ(researched.money(), guild.money());
        EXPECT_EQ(researched.levelmax(2), 8);

        GangSkillStudyRequest learn;
        learn.set_index(3);
        const int silver = lord.role().copper(), contribution = lord.contribution();
        const GangSkillStudyResponse learned = ask<GangSkillStudyResponse>(context, learn);
        EXPECT_EQ(lord.role().copper(), silver - cfg.gangSkill.at(4).money);
        EXPECT_EQ(lord.contribution(), contribution - cfg.gangSkill.at(4).bangContribution);
        EXPECT_EQ(learned.condition(), lord.contribution());
        EXPECT_EQ(learned.level(2), 4);
        EXPECT_EQ(guild.money(), funds - cfg.gangSkill.at(8).bangMoney) << "learning costs the guild nothing";

        // Five research levels for each level of the library; nobody learns beyond the research.
        research.set_levels(2, 10);
        EXPECT_EQ(refusalOf([&] { ask<GangSkillResearchResponse>(context, raise); }), "GANG_LIARARY_LEVEL_NOT_ENOUGH");
        // Library level 2 allowed 5 x 2 = 10, which the research had reached. Level 3 allows 15,
        // so the same request now goes through and takes it to 11.
        guild.set_levels(kLibrary - 1, 3);
        EXPECT_EQ(refusalOf([&] { ask<GangSkillResearchResponse>(context, raise); }), "");
        // Learned 11 is level with the research just raised to 11, so a twelfth level is refused.
        lord.mutable_guild()->set_skills(2, 11);
        EXPECT_EQ(refusalOf([&] { ask<GangSkillStudyResponse>(context, learn); }), "GANG_SKILL_LEVEL_NOT_ENOUGH");
    });
}

TEST_F(GuildBuildingsTest, EachOfferingCostsWhatItsConfirmationSaysAndEachBoxGivesWhatItsTipSays) {
    play([&](Context& context, Lord& lord, Guild&) {
        grant(cfg, lord, {{tables::kSilver, 100'000}, {tables::kIngots, 1'000}});
        struct Offering {
            int index, currency, price;
        };
        for (const Offering& row : {Offering{1, tables::kSilver, 15000}, Offering{2, tables::kIngots, 20},
                                    Offering{3, tables::kIngots, 50}}) {
            SCOPED_TRACE(row.index);
            // Cleared before each row, because the lord makes three offerings here without a day
            // passing.
            lord.mutable_role()->set_ispray(false);
            const int held = amountOf(lord, row.currency);
            // Silver and ingots together, less the currency being paid, leave the other one. It
            // must not move: an offering of 20 ingots may not touch the silver.
            const int other = lord.role().copper() + lord.role().gold() - held;
            GangPrayRequest pray;
            pray.set_index(row.index);
            ask<GangPrayResponse>(context, pray);
            EXPECT_EQ(amountOf(lord, row.currency), held - row.price);
            EXPECT_EQ(lord.role().copper() + lord.role().gold() - amountOf(lord, row.currency), other);
        }
        // 获得50000银两, 500帮派贡献, 10元宝, 200000银两, 5000帮派贡献, 50元宝
        const std::array<tables::Award, 6> boxes = {{{tables::kSilver, 50000},
                                                     {tables::kGuildContribution, 500},
                                                     {tables::kIngots, 10},
                                                     {tables::kSilver, 200000},
                                                     {tables::kGuildContribution, 5000},
                                                     {tables::kIngots, 50}}};
        // Exactly as many draws as the loop uses, so the request after it finds none left. The
        // same 400 draws also have to turn up each of the six boxes at least once.
        lord.mutable_guild()->set_draws(400);
        std::set<int> seen;
        for (int draw = 0; draw < 400; ++draw) {
            std::array<int, 3> before{};
            // The first three boxes name silver, contribution and ingots once each, so they double
            // as the list of kinds to count.
            for (size_t kind = 0; kind < 3; ++kind) before[kind] = amountOf(lord, boxes[kind].id);
            const int box = ask<GangAwardResponse>(context, GangAwardRequest()).index();
            ASSERT_TRUE(box >= 1 && box <= 6) << box;
            seen.insert(box);
            for (size_t kind = 0; kind < 3; ++kind) {
                const tables::Award& won = boxes[box - 1];
                // Box 5 must add 5000 contribution and leave silver and ingots as they were.
                // Counting the three kinds each time catches a box that gives something on the
                // side.
                EXPECT_EQ(amountOf(lord, boxes[kind].id), before[kind] + (won.id == boxes[kind].id ? won.amount : 0))
                    << "box " << box;
            }
        }
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(refusalOf([&] { ask<GangAwardResponse>(context, GangAwardRequest()); }), "GANG_AWARD_NOT_ENOUGH");
    });
}

TEST_F(GuildBuildingsTest, EachAuthorityManagesOnlyThoseBelowItAndOnlyTheLeaderChangesAuthorities) {
    struct Case {
        // own is the authority of the viewer who sends the requests, target that of the lord he
        // acts on. A change by the leader swaps member and deputy, as the last two rows show; in
        // the others the authority stays.
        int own, target;
        const char *fire, *change;  // refusals, "" for done
        int changedTo;
    };
    const Case cases[] = {
        {kMember, kMember, "GANG_AUTHORITY_NOT_ENOUGH", "GANG_IS_NOT_LEADER", kMember},
        {kDeputy, kMember, "", "GANG_IS_NOT_LEADER", kMember},
        {kDeputy, kDeputy, "GANG_AUTHORITY_NOT_ENOUGH", "GANG_IS_NOT_LEADER", kDeputy},
        {kDeputy, kLeader, "GANG_AUTHORITY_NOT_ENOUGH", "GANG_IS_NOT_LEADER", kLeader},
        {kLeader, kMember, "", "", kDeputy},
        {kLeader, kDeputy, "", "", kMember},
    };
    kGuild.addHandlers(router);
    for (int i = 0; i < std::ssize(cases); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(row.own * 10 + row.target);
        // The cases share one world, so the number is added to the names to give each its own
        // lords and guild. The lord added as viewer bears the name given to edit, which makes him
        // the sender of the requests.
        const std::string viewer = "viewer" + std::to_string(i);
        server.game.edit(viewer, [&](Context& context) {
            World& world = context.world();
            const auto lordNamed = [&](const std::string& name) -> Lord& {
                return addLord(cfg, world, name + std::to_string(i), name + std::to_string(i), 1018, context.now);
            };
            // The founder leads the guild. Where the case wants the viewer to lead, he is the
            // founder; otherwise a separate leader founds it and the viewer joins below.
            Lord& leader = row.own == kLeader ? lordNamed("viewer") : lordNamed("leader");
            Guild& guild = foundGuild(world, leader, "议事堂" + std::to_string(i), "", context.now);
            // At hall level 5 the guild has room for 2 x 5 + 6 = 16, more than join here.
            guild.set_levels(kHall - 1, 5);
            Lord& self = row.own == kLeader ? leader : lordNamed("viewer");
            Lord& target = row.target == kLeader ? leader : lordNamed("target");
            for (Lord* lord : {&self, &target}) {
                // Either of the two may be the founder, who is a member already and must not join
                // again.
                if (lord != &leader) joinGuild(world, guild, *lord, context.now);
            }
            findMember(guild, self.role().roleid())->set_authority(row.own);
            findMember(guild, target.role().roleid())->set_authority(row.target);
            Lord& applicant = lordNamed("applicant");
            applyToGuild(guild, applicant, context.now);

            GangChangeAuthorityRequest change;
            change.set_roleid(target.role().roleid());
            EXPECT_EQ(refusalOf([&] { ask<GangChangeAuthorityResponse>(context, change); }), row.change);
            EXPECT_EQ(findMember(guild, target.role().roleid())->authority(), row.changedTo);
            // Undoes a change that went through, so that the dismissal below is tried against the
            // target authority of the row and not against a promoted or demoted one.
            findMember(guild, target.role().roleid())->set_authority(row.target);
            // The join requests and the announcement are for deputies and the leader.
            const char* asDeputy = row.own >= kDeputy ? "" : "GANG_AUTHORITY_NOT_ENOUGH";
            EXPECT_EQ(refusalOf([&] { ask<GangInitApplyResponse>(context, GangInitApplyRequest()); }), asDeputy);
            GangChangeAnnounceRequest announce;
            announce.set_announce("明日攻城");
            EXPECT_EQ(refusalOf([&] { ask<GangChangeAnnounceResponse>(context, announce); }), asDeputy);
            GangRefuseRequest refuse;
            refuse.set_roleid(applicant.role().roleid());
            EXPECT_EQ(refusalOf([&] { ask<GangRefuseResponse>(context, refuse); }), asDeputy);
            // Refusing an application removes it; the attempt of a plain member leaves it in
            // place.
            EXPECT_EQ(guild.applications_size(), row.own >= kDeputy ? 0 : 1);

            GangFireRequest fire;
            fire.set_roleid(target.role().roleid());
            // Comes last, because a dismissed target is no longer a member and the checks above
            // look him up among the members.
            EXPECT_EQ(refusalOf([&] { ask<GangFireResponse>(context, fire); }), row.fire);
            const bool fired = std::string(row.fire).empty();
            EXPECT_EQ(findMember(guild, target.role().roleid()) == nullptr, fired);
            // The lord's own gangid has to agree with the guild's list of members: 0 once he is
            // out, the guild's id as long as he stays.
            EXPECT_EQ(target.role().gangid(), fired ? 0 : guild.id());
        });
    }
}

TEST(GuildMembers, AGuildHoldsTwiceItsHallsLevelAndSixWhateverItsOtherBuildings) {
    const tables::Config& cfg = testkit::packTables();
    // A hall at 3 gives 2 x 3 + 6 = 12. The warehouse is given other levels than the hall, so that
    // a cap reckoned from it would fail: its 9 would give 24 in the first row, where 8 is right.
    for (const auto& [hall, warehouse, cap] :
         std::vector<std::tuple<int, int, int>>{{1, 9, 8}, {3, 1, 12}, {12, 2, 30}}) {
        SCOPED_TRACE(hall);
        World world;
        Lord& leader = addLord(cfg, world, "leader", "leader", 1018, kNoon);
        Guild& guild = foundGuild(world, leader, "满员帮", "", kNoon);
        guild.set_levels(kHall - 1, hall);
        guild.set_levels(kWarehouse - 1, warehouse);
        // Starts at 2, as the founder is the first member.
        for (int member = 2; member <= cap; ++member) {
            const std::string name = fmt::format("m{}", member);
            joinGuild(world, guild, addLord(cfg, world, name, name, 1018, kNoon), kNoon);
        }
        EXPECT_EQ(guild.members_size(), cap);
        Lord& late = addLord(cfg, world, "late", "late", 1018, kNoon);
        EXPECT_THROW(joinGuild(world, guild, late, kNoon), Refusal);
        // The refusal must leave the latecomer without a guild, not half joined.
        EXPECT_EQ(late.role().gangid(), 0);
    }
}

TEST(GuildLife, TheWorldsLordsGivePrayAndJoinOnTheGuildsClock) {
    const tables::Config& cfg = testkit::packTables();
    testkit::TempFolder folder;
    Options options = testkit::serverOptions(folder.path());
    // The seed is fixed, as the checks below rest on what the world's lords happen to do.
    options.seed = 7;
    LocalServer server(cfg, options);
    Millis now = kNoon;
    server.game.poll(now);

    // A guild that the world's lords lead, with room, and a lord without a guild asking to join.
    int guildId = 0;
    int applicant = 0;
    testkit::editWorld(server.game, [&](World& world) {
        addLord(cfg, world, "ann", "安", cfg.general.at(1018).icon, now);
        for (Guild& guild : *world.mutable_society()->mutable_guilds()) {
            // Two places must be free, one for the applicant and one for ann, who is put in by
            // hand further down. The leader has to be a lord the server plays, so that the
            // applicant can be let in without a player.
            if (guild.members_size() + 2 <= memberCap(guild) && isServerPlayed(leaderOf(world, guild))) {
                guildId = guild.id();
                // Emptied, so that funds at the end show that something was given in the two days.
                guild.set_money(0);
                break;
            }
        }
        for (const Lord* lord : serverLords(world)) {
            if (lord->role().gangid() == 0 && lord->role().level() >= 25) {
                applicant = lord->role().roleid();
                break;
            }
        }
        applyToGuild(guildOf(world, guildId), roleOf(world, applicant), now);
    });
    ASSERT_NE(guildId, 0);
    // She is put in as a plain member, and the guild's clock is then run in edits under her name.
    testkit::putInGuild(server.game, "ann", guildId, kMember);
    const auto runClock = [&] {
        server.game.edit("ann", [&](Context& context) { runGuildClock(context, guildOf(context.world(), guildId)); });
    };
    runClock();

    // Two days in steps of ten minutes make 288 polls, during which the world's lords get their
    // chances to act.
    for (const Millis end = now + 2 * kDay; now < end;) server.game.poll(now += 10 * kMinute);
    // Run once more after the last poll, before the world is read out for the checks.
    runClock();
    const World world = testkit::worldOf(server.game);
    const Guild& guild = *findGuild(world, guildId);
    EXPECT_GT(guild.money(), 0);
    EXPECT_NE(findMember(guild, applicant), nullptr);
    EXPECT_EQ(roleOf(world, applicant).role().gangid(), guildId);
    const int angel = angelLevelOf(world, guildId);
    const auto prayedTo = std::ranges::find(world.guild().angels(), guildId, &GuildAngel::guildid);
    ASSERT_NE(prayedTo, world.guild().angels().end());
    // Either some experience or a level is enough to show that the guild has prayed.
    EXPECT_GT(prayedTo->exp() + angel, 0);
    for (const GuildMember& member : guild.members()) {
        const GuildLord& share = roleOf(world, member.roleid()).guild();
        // The members' own shares have to carry the guild's spirit, since describeUnit takes its
        // bonus from the lord's share and his gangid.
        EXPECT_EQ(share.angelguildid(), guildId);
        EXPECT_EQ(share.angellevel(), angel);
    }
}

}  // namespace
}  // namespace localserver
