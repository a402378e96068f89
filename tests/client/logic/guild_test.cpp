#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/guild/gang_angel_panel.h"
#include "client/logic/gang/guild/gang_application_panel.h"
#include "client/logic/gang/guild/gang_hall_panel.h"
#include "client/logic/gang/guild/gang_member_panel.h"
#include "client/logic/gang/guild/gang_panel.h"
#include "client/logic/gang/guild/gang_skill_panel.h"
#include "client/logic/gang/guild/gang_ware_house_panel.h"
#include "client/logic/gang/guild/guild_rules.h"
#include "client/logic/general_figure.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "localserver/world/society.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_warehouse.pb.h"
#include "proto/guild.pb.h"
#include "rules/guild.h"
#include "tests/support/game_driver.h"
#include "tests/support/world_editing.h"

namespace morvex {
namespace {

using localserver::Guild;

constexpr engine::Color kWhiteTint = engine::kWhite;
using testing::IsSupersetOf;

struct GuildTest : testing::Test, testkit::GameDriver {
    GuildTest() {
        logInAs("player");
        server().setTimedPushes(false);
        server().edit("player", [](localserver::Context& context) { context.role().set_level(30); });
        const auto before = game().role;
        server().pushNow();
        waitUntil("the push", [&] { return game().role != before; });
        waitForText("点击任意处继续");
        tapAt({640, 360});
        wait(0.5);
    }

    const localserver::Lord& lordOnServer() { return server().lord("player"); }
    std::int64_t roleId() { return lordOnServer().role().roleid(); }

    /// The player's guild as the server keeps it; null without one.
    std::optional<Guild> guildOnServer() {
        const localserver::World world = testkit::worldOf(server());
        const int id = server().lord("player").role().gangid();
        const Guild* guild = localserver::findGuild(world, id);
        return guild ? std::optional<Guild>(*guild) : std::nullopt;
    }

    int authorityOf(const Guild& guild, int id) {
        const localserver::GuildMember* member = localserver::findMember(guild, id);
        return member ? member->authority() : 0;
    }

    void expectLordAsOnServer() {
        const protocol::RoleData& role = lordOnServer().role();
        EXPECT_EQ(game().role->gangId, role.gangid());
        EXPECT_EQ(game().role->copper, role.copper());
        EXPECT_EQ(game().role->gold, role.gold());
    }

    void tapGuildBuilding() {
        screens::shown().map->rotationPage(1);
        tap("Panel_building_1");
    }

    /// A lord of the world without a guild.
    int freeLord(int skip = 0) {
        const localserver::World world = testkit::worldOf(server());
        for (const localserver::Lord* lord : localserver::serverLords(world)) {
            if (lord->role().gangid() == 0 && skip-- == 0) return lord->role().roleid();
        }
        ADD_FAILURE() << "no lord without a guild";
        return 0;
    }

    void applyToPlayersGuild(int id) {
        const std::int64_t gangId = lordOnServer().role().gangid();
        testkit::editWorld(server(), [&](localserver::World& world) {
            localserver::applyToGuild(localserver::guildOf(world, gangId), localserver::roleOf(world, id), 0);
        });
    }

    std::string nameOf(int id) {
        const localserver::World world = testkit::worldOf(server());
        return localserver::roleOf(world, id).role().name();
    }

    bool hasRedMark(const std::string& widget) const {
        return std::ranges::any_of(find(widget).children(), [](const engine::Node* child) {
            const auto* image = dynamic_cast<const engine::ImageView*>(child);
            return image && image->image() == "UI/mark_red.png";
        });
    }

    /// The code of the reply to a request sent past the screens.
    template <class Response, class Request>
    std::string refusalOf(const Request& request) {
        auto code = std::make_shared<std::optional<std::string>>();
        dispatcher().on<Response>(scene(), [code](const Reply<Response>& reply) {
            *code = reply ? std::string("SUCCESS") : reply.errorCode();
        });
        game().send(request);
        waitUntil("the reply", [&] { return code->has_value(); });
        dispatcher().un<Response>(scene());
        return **code;
    }

    /// Fills the picker's team from the first cards of its grid.
    void pickTeam(size_t members) {
        std::vector<GeneralFigure*> cards;
        for (engine::Node* node : find("ScrollView_generals").children())
            if (auto* card = dynamic_cast<GeneralFigure*>(node); card && card->isTouchEnabled()) cards.push_back(card);
        for (size_t i = 0; i < std::min(members, cards.size()); ++i) tap(*cards[i]);
        wait(0.4);
    }

    /// The fight once its units are on the field.
    Battle& fightStarted() {
        waitUntil(
            "the fight",
            [this] {
                auto* battle = dynamic_cast<Battle*>(screens::shown().battleMain.get());
                return battle && battle->curPhase == BattleConfig::SCENE_FIGHT;
            },
            40);
        return dynamic_cast<Battle&>(*screens::shown().battleMain);
    }

    /// Strikes the defenders down.
    void win(Battle& battle) {
        for (int blow = 0; blow < 50 && !battle.isEnd; ++blow) {
            BattleMember& killer = *battle.hero[BattleConfig::SIDE_ATTACK].front();
            for (BattleMember* unit : battle.hero[BattleConfig::SIDE_DEFEND])
                unit->onReDamage(killer, BattleConfig::DAMAGE_HOLY, 1e7);
            step();
        }
    }

    void openWarehouse(const std::string& guildName) {
        tapGuildBuilding();
        waitForText(guildName);
        tap("Button_tab_2_unselect");
        tap("Button_warehouse");
        waitForText("/2000");
    }

    /// Searches, and waits until the target is shown.
    localserver::GuildRaid searchTarget() {
        tap("Button_search");
        waitUntil(
            "the target", [&] { return tryFind<engine::Widget>("Panel_target") != nullptr; }, 5);
        return lordOnServer().guild().raid();
    }

    void createGuild(const std::string& name) {
        tapGuildBuilding();
        waitForWidget("Panel_gang_1");
        tap("Button_create");
        type("TextField_name", name);
        type("TextField_announce_1", "同心协力");
        tap("Button_ok");
        waitUntil("the guild", [&] { return game().role->gangId != 0; });
    }
};

TEST_F(GuildTest, ALordAppliesThenFoundsAGuildAndLeadsIt) {
    tapGuildBuilding();
    waitForWidget("Panel_gang_1");
    EXPECT_EQ(game().viewName, "GangApplicationPanel");
    EXPECT_THAT(visibleTexts(), IsSupersetOf({"排名", "帮派名称", "帮主"}));
    screenshot("guild_list");

    tap("Panel_gang_2");
    tap("Button_apply");
    waitForText("申请中");
    const localserver::World world = testkit::worldOf(server());
    const std::vector<int> applied = localserver::applicationsOf(world, roleId());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], world.society().guilds(1).id());
    tap("Button_apply");
    waitForText(ErrorCode("GANG_ALREADY_APPLY"));
    screenshot("guild_applied");
    wait(2);

    tap("Button_create");
    EXPECT_EQ(tryFind<GangApplicationPanel>(), nullptr);
    tap("Button_ok");
    EXPECT_TRUE(shows("帮派名不能为空"));
    EXPECT_TRUE(server().requestsOf<protocol::GangCreateRequest>().empty());
    wait(1.5);
    type("TextField_name", "桃园义社");
    type("TextField_announce_1", "同心协力共图大业同心协力共图大业同心协力共图大业");
    screenshot("guild_create");
    tap("Button_ok");
    waitUntil("the guild", [&] { return game().role->gangId != 0; });
    expectLordAsOnServer();
    const std::optional<Guild> guild = guildOnServer();
    ASSERT_TRUE(guild.has_value());
    EXPECT_EQ(guild->name(), "桃园义社");
    EXPECT_EQ(authorityOf(*guild, roleId()), localserver::kLeader);
    EXPECT_TRUE(localserver::applicationsOf(testkit::worldOf(server()), roleId()).empty());
    EXPECT_EQ(tryFind<GangCreatePanel>(), nullptr);
    // The sent announcement is both lines joined: the caret ran on into the second after 14 characters.
    EXPECT_EQ(server().requestsOf<protocol::GangCreateRequest>().back().announce(),
              "同心协力共图大业同心协力共图大业同心协力共图大业");

    tapGuildBuilding();
    waitForText("桃园义社");
    EXPECT_EQ(game().viewName, "GangMemberPanel");
    EXPECT_TRUE(find<engine::Widget>("Button_disband").isVisible());
    EXPECT_EQ(tryFind<engine::Widget>("Button_leave"), nullptr);
    EXPECT_TRUE(find<engine::Widget>("Button_apply").isVisible());
    EXPECT_TRUE(shows("1/8"));
    EXPECT_TRUE(shows("[帮主]"));
    screenshot("guild_window");
}

TEST_F(GuildTest, TheLeaderTakesInPromotesAndExpelsAndEditsTheAnnouncement) {
    createGuild("卧龙岗");
    const int first = freeLord();
    const int second = freeLord(1);
    applyToPlayersGuild(first);
    applyToPlayersGuild(second);

    tapGuildBuilding();
    waitForText("[帮主]player");
    EXPECT_TRUE(hasRedMark("Button_apply"));
    tap("Button_apply");
    waitForWidget("Panel_apply_2");
    EXPECT_TRUE(shows(nameOf(first)));
    screenshot("guild_apply_list");
    tap("Button_agree_1");
    waitUntil("the first applicant in", [&] { return authorityOf(*guildOnServer(), first) == 1; });
    waitUntil("the list redrawn", [&] { return tryFind<engine::Widget>("Panel_apply_2") == nullptr; });
    tap("Button_refuse_1");
    waitUntil("the list emptied", [&] { return tryFind<engine::Widget>("Panel_apply_1") == nullptr; });
    EXPECT_EQ(guildOnServer()->applications_size(), 0);
    EXPECT_EQ(authorityOf(*guildOnServer(), second), 0);
    tap("Button_close");
    waitForText("2/8");
    expectLordAsOnServer();

    tap("Panel_member_2");
    waitUntil("the profile", [&] { return find<engine::Label>("Label_name").text() == nameOf(first); });
    EXPECT_EQ(find<engine::Button>("Button_authority").title(), "升副帮主");
    EXPECT_TRUE(find<engine::Widget>("Button_fire").isVisible());
    screenshot("guild_member_info");
    tap("Button_authority");
    waitUntil("the promotion", [&] { return find<engine::Button>("Button_authority").title() == "降为成员"; });
    EXPECT_EQ(authorityOf(*guildOnServer(), first), 2);
    waitForText("[副帮主]" + nameOf(first));
    tap("Button_fire");
    waitUntil("the expulsion", [&] { return tryFind<GangMemberInfoPanel>() == nullptr; });
    EXPECT_EQ(authorityOf(*guildOnServer(), first), 0);
    waitForText("1/8");
    EXPECT_EQ(localserver::roleOf(testkit::worldOf(server()), first).role().gangid(), 0);

    type("TextField_announce_1", "今晚攻城");
    tapAt(find("Label_level").worldBounds().center());
    waitUntil("the announcement", [&] { return guildOnServer()->announce() == "今晚攻城"; });

    // A refused announcement is not left on show: the guild's own comes back.
    type("TextField_announce_1", std::string(41, 'a'));
    EXPECT_TRUE(find<engine::TextField>("TextField_announce_2").isAttached());
    waitForText(ErrorCode("GANG_ANNOUNCE_TOO_LONG"));
    waitUntil("the stored one again",
              [&] { return find<engine::TextField>("TextField_announce_1").text() == "今晚攻城"; });
    screenshot("guild_announcement");

    wait(2);
    tap("Button_disband");
    waitUntil("the guild gone", [&] { return tryFind<GangPanel>() == nullptr; });
    EXPECT_EQ(game().role->gangId, 0);
    expectLordAsOnServer();
    EXPECT_FALSE(guildOnServer().has_value());
    EXPECT_EQ(GangPanel::childPanel.get(), nullptr);
}

TEST_F(GuildTest, AProfileOffersTheLeaderToPromoteOrDemoteAndEachToExpelOnlyThoseBelowHim) {
    struct Case {
        int own, target;
        const char* authority;  // the title of the authority button, or nullptr when it is not offered
        bool fire;
    };
    for (const Case& row : {Case{3, 1, "升副帮主", true}, Case{3, 2, "降为成员", true}, Case{2, 1, nullptr, true},
                            Case{2, 2, nullptr, false}, Case{2, 3, nullptr, false}, Case{1, 1, nullptr, false},
                            Case{1, 3, nullptr, false}}) {
        SCOPED_TRACE(row.own * 10 + row.target);
        screens::openGangMemberInfoPanel(roleId(), row.target, row.own);
        waitForReply();
        const auto* authority = tryFind<engine::Button>("Button_authority");
        EXPECT_EQ(authority != nullptr, row.authority != nullptr);
        if (authority && row.authority) {
            EXPECT_EQ(authority->title(), row.authority);
        }
        EXPECT_EQ(tryFind("Button_fire") != nullptr, row.fire);
        find<GangMemberInfoPanel>().close();
        wait(0.3);
    }
}

TEST_F(GuildTest, AMemberSeesOnlyLeaveAndADeputyManagesBelowHimself) {
    const localserver::World world = testkit::worldOf(server());
    const Guild& guild = world.society().guilds(0);
    testkit::putInGuild(server(), "player", guild.id(), localserver::kMember);
    // A hall and a warehouse of different levels, which the two caps follow.
    testkit::editWorld(server(), [&](localserver::World& world) {
        Guild& edited = localserver::guildOf(world, guild.id());
        edited.set_levels(localserver::kHall - 1, 4);
        edited.set_levels(localserver::kWarehouse - 1, 3);
    });
    server().pushNow();
    waitUntil("the guild", [&] { return game().role->gangId == guild.id(); });

    tapGuildBuilding();
    waitForText(guild.name());
    EXPECT_THAT(find<engine::Label>("Label_count").text(), testing::EndsWith("/14"));
    EXPECT_THAT(find<engine::Label>("Label_money").text(), testing::EndsWith("/6000"));
    EXPECT_EQ(tryFind<engine::Widget>("Button_apply"), nullptr);
    EXPECT_EQ(tryFind<engine::Widget>("Button_disband"), nullptr);
    EXPECT_FALSE(find<engine::TextField>("TextField_announce_1").isTouchEnabled());
    tap("Button_tab_3_unselect");
    EXPECT_TRUE(shows("敬请期待"));
    wait(1.5);
    EXPECT_TRUE(find<engine::Widget>("Button_tab_1_select").isVisible());
    screenshot("guild_member_view");

    tap("Button_tab_2_unselect");
    EXPECT_EQ(game().viewName, "GangBuildingPanel");
    EXPECT_TRUE(shows("聚义厅"));
    screenshot("guild_compound");
    tap("Button_tab_1_unselect");
    waitForText(guild.name());

    tap("Button_leave");
    waitUntil("out of the guild", [&] { return tryFind<GangPanel>() == nullptr; });
    EXPECT_EQ(game().role->gangId, 0);
    expectLordAsOnServer();
    wait(1);
    tapGuildBuilding();
    waitForWidget("Panel_gang_1");
}

TEST_F(GuildTest, TheServerRefusesWhatTheRulesForbid) {
    protocol::GangCreateRequest longName;
    longName.set_name("一二三四五六七八九");
    protocol::GangCreateRequest blank;
    blank.set_name("  ");
    protocol::GangCreateRequest broken;
    broken.set_name("\xff\xfe");
    protocol::GangCreateRequest longAnnounce;
    longAnnounce.set_name("好帮派");
    longAnnounce.set_announce(std::string(41, 'a'));
    protocol::GangCreateRequest badAnnounce;
    badAnnounce.set_name("好帮派");
    badAnnounce.set_announce("\xc3");
    for (const auto& [request, code] :
         std::vector<std::pair<protocol::GangCreateRequest, std::string>>{{longName, "GANG_NAME_TOO_LONG"},
                                                                          {blank, "REQUEST_PARAM_INVALID"},
                                                                          {broken, "REQUEST_PARAM_INVALID"},
                                                                          {longAnnounce, "GANG_ANNOUNCE_TOO_LONG"},
                                                                          {badAnnounce, "REQUEST_PARAM_INVALID"}}) {
        EXPECT_EQ(refusalOf<protocol::GangCreateResponse>(request), code) << request.ShortDebugString();
    }
    protocol::GangApplyRequest nowhere;
    nowhere.set_gangid(42);
    EXPECT_EQ(refusalOf<protocol::GangApplyResponse>(nowhere), "GANG_NOT_EXSIT");
    protocol::GangChangeAnnounceRequest outsider;
    outsider.set_announce("x");
    EXPECT_EQ(refusalOf<protocol::GangChangeAnnounceResponse>(outsider), "GANG_NO_JOINING");
    EXPECT_EQ(game().role->gangId, 0);
    EXPECT_EQ(lordOnServer().role().gangid(), 0);

    // A deputy may neither expel the leader, nor change an authority, nor disband.
    const localserver::World world = testkit::worldOf(server());
    const Guild& guild = world.society().guilds(0);
    testkit::putInGuild(server(), "player", guild.id(), localserver::kDeputy);
    protocol::GangFireRequest fire;
    fire.set_roleid(localserver::leaderOf(world, guild).role().roleid());
    EXPECT_EQ(refusalOf<protocol::GangFireResponse>(fire), "GANG_AUTHORITY_NOT_ENOUGH");
    protocol::GangChangeAuthorityRequest promote;
    promote.set_roleid(guild.members(guild.members_size() - 1).roleid());
    EXPECT_EQ(refusalOf<protocol::GangChangeAuthorityResponse>(promote), "GANG_IS_NOT_LEADER");
    EXPECT_EQ(refusalOf<protocol::GangDisbandResponse>(protocol::GangDisbandRequest()), "GANG_IS_NOT_LEADER");
    EXPECT_EQ(refusalOf<protocol::GangLeaveResponse>(protocol::GangLeaveRequest()), "SUCCESS");
}

TEST_F(GuildTest, TheHallRepairsAndRaisesTheSelectedBuilding) {
    createGuild("铁壁营");
    const std::int64_t gangId = game().role->gangId;
    testkit::editWorld(server(), [&](localserver::World& world) {
        Guild& guild = localserver::guildOf(world, gangId);
        guild.set_money(1900);
        guild.set_wood(15000);
        guild.set_iron(14000);
        guild.set_stone(19000);
        guild.set_durability(localserver::kWarehouse - 1, 40);
        guild.set_durability(localserver::kLibrary - 1, 0);
    });
    tapGuildBuilding();
    waitForText("铁壁营");
    tap("Button_tab_2_unselect");
    tap("Button_hall");
    waitForText("帮派总人数为8人，帮派等级为1级");
    EXPECT_EQ(game().viewName, "GangHallPanel");
    EXPECT_TRUE(shows("/2000"));
    EXPECT_TRUE(shows("/20000"));
    EXPECT_EQ(find("Button_building_2").color(), color::red);
    EXPECT_EQ(find("Button_building_3").color(), color::gray);
    EXPECT_EQ(find("Button_building_1").color(), kWhiteTint);
    EXPECT_EQ(closeButtonsShown(), 1u);
    screenshot("guild_hall");

    tap("Button_building_2");
    EXPECT_TRUE(shows("40/100"));
    EXPECT_TRUE(shows("石料：1800 木材：1800 铁矿：1800"));
    // A damaged building cannot be raised before it is repaired.
    tap("Button_up");
    waitForText(ErrorCode("GANG_DURABILITY_NOT_FULL"));
    wait(1.5);
    tap("Button_repair");
    waitForText("100/100");
    EXPECT_EQ(find("Button_building_2").color(), kWhiteTint);
    const Guild repaired = *guildOnServer();
    EXPECT_EQ(repaired.durability(localserver::kWarehouse - 1), 100);
    EXPECT_EQ(repaired.wood(), 15000 - 1800);
    EXPECT_EQ(repaired.stone(), 19000 - 1800);
    EXPECT_TRUE(shows(std::to_string(repaired.wood())));

    tap("Button_building_1");
    tap("Button_up");
    waitForText("LV 2");
    const Guild raised = *guildOnServer();
    EXPECT_EQ(raised.levels(localserver::kHall - 1), 2);
    EXPECT_EQ(raised.money(), 1900 - cfg().gang.at(2).fund);
    EXPECT_TRUE(shows(std::to_string(raised.money())));
    EXPECT_TRUE(shows("帮派总人数为10人，帮派等级为2级"));
    expectLordAsOnServer();
    // Funds and materials short at once: the funds are told first.
    tap("Button_up");
    waitForText(ErrorCode("GANG_FUND_NOT_ENOUGH"));
    screenshot("guild_hall_raised");
}

TEST_F(GuildTest, TheGuildResearchesASkillAndTheLordLearnsIt) {
    createGuild("书香阁");
    const std::int64_t gangId = game().role->gangId;
    testkit::editWorld(server(),
                       [&](localserver::World& world) { localserver::guildOf(world, gangId).set_money(1000); });
    server().edit("player", [](localserver::Context& context) {
        context.lord().set_contribution(300);
        context.role().set_copper(50000);
    });
    tapGuildBuilding();
    waitForText("书香阁");
    tap("Button_tab_2_unselect");
    tap("Button_library");
    waitForText("（帮派已将该技能研究至0级）");
    EXPECT_EQ(game().viewName, "GangSkillPanel");
    EXPECT_TRUE(shows("参战武将物理暴击 +0"));
    EXPECT_TRUE(shows("参战武将物理暴击 +0.5%"));
    EXPECT_TRUE(shows("帮派资金：1000/200"));

    // Not researched yet: the lord cannot learn it.
    tap("Button_study");
    waitForText(ErrorCode("GANG_SKILL_LEVEL_NOT_ENOUGH"));
    wait(1.5);
    tap("Button_skill_5");
    EXPECT_TRUE(shows("参战武将护甲穿透 +4"));
    tap("Button_research");
    waitForText("是否花费200帮派资金来提升帮派技能等级？");
    tapText("确定");
    waitForText("（帮派已将该技能研究至1级）");
    EXPECT_TRUE(shows("帮派资金：800/350"));
    EXPECT_EQ(guildOnServer()->money(), 800);
    tap("Button_study");
    waitForText("LV 1");
    EXPECT_EQ(lordOnServer().guild().skills(4), 1);
    EXPECT_EQ(lordOnServer().contribution(), 300 - cfg().gangSkill.at(1).bangContribution);
    EXPECT_EQ(game().role->copper, 50000 - cfg().gangSkill.at(1).money);
    expectLordAsOnServer();
    EXPECT_TRUE(shows(fmt::format("银两：{}/{}", game().role->copper, cfg().gangSkill.at(2).money)));
    screenshot("guild_library");
}

TEST_F(GuildTest, LibraryLinesAtTheEnds) {
    GangSkillPanel::State state{.level = std::vector<int>(8, 0), .levelMax = std::vector<int>(8, 0)};
    state.level[0] = 60;
    state.levelMax[0] = 59;
    state.level[1] = 4;
    state.levelMax[1] = 60;
    state.condition = 70;
    state.money = 900;
    const GangSkillPanel::Details top = GangSkillPanel::detailsOf(1, state, 1000);
    EXPECT_EQ(top.now, "参战武将物理暴击 +30%");
    EXPECT_EQ(top.next, "已满级");
    EXPECT_EQ(top.contribution, "已满级");
    EXPECT_EQ(top.silver, "已满级");
    EXPECT_EQ(top.fund, fmt::format("帮派资金：900/{}", cfg().gangSkill.at(60).bangMoney));
    const GangSkillPanel::Details mid = GangSkillPanel::detailsOf(2, state, 1000);
    EXPECT_EQ(mid.now, "参战武将法术暴击 +2%");
    EXPECT_EQ(mid.next, "参战武将法术暴击 +2.5%");
    EXPECT_EQ(mid.contribution, fmt::format("帮派贡献：70/{}", cfg().gangSkill.at(5).bangContribution));
    EXPECT_EQ(mid.fund, "已满级");
}

TEST_F(GuildTest, ThePrayerRaisesTheSpiritAndTheWheelStopsOnTheServersBox) {
    createGuild("祈福堂");
    server().edit("player", [](localserver::Context& context) { context.role().set_gold(100); });
    server().pushNow();
    waitUntil("the gold", [&] { return game().role->gold == 100; });
    tapGuildBuilding();
    waitForText("祈福堂");
    EXPECT_TRUE(hasRedMark("Button_tab_2_unselect"));
    tap("Button_tab_2_unselect");
    EXPECT_TRUE(hasRedMark("Button_shrine"));
    tap("Button_shrine");
    waitForText("0/300");
    EXPECT_EQ(game().viewName, "GangAngelPanel");
    EXPECT_TRUE(shows("LV 0"));
    EXPECT_TRUE(shows("参战武将力量 +0"));
    EXPECT_TRUE(shows("帮派物资产量 +0"));

    tap("Button_pray_2");
    waitForText("是否消耗20元宝进行祈福");
    tapText("确定");
    waitForText("30/300");
    EXPECT_EQ(game().role->gold, 80);
    EXPECT_TRUE(game().role->isPray);
    expectLordAsOnServer();
    EXPECT_EQ(lordOnServer().guild().draws(), 2);
    EXPECT_FALSE(hasRedMark("Button_shrine"));
    EXPECT_EQ(GangPanel::mark.get(), nullptr);
    tap("Button_pray_1");
    tapText("确定");
    waitForText(ErrorCode("GANG_PRAY_COUNT_FULL"));
    wait(1.5);
    screenshot("guild_shrine");

    tap("Button_draw");
    EXPECT_FALSE(find<engine::Widget>("Button_draw").isTouchEnabled());
    waitUntil(
        "the wheel to stop", [&] { return find<engine::Widget>("Button_draw").isTouchEnabled(); }, 10);
    EXPECT_EQ(find<engine::Label>("Label_draws").text(), "1");
    EXPECT_EQ(lordOnServer().guild().draws(), 1);
    expectLordAsOnServer();
    wait(1.5);

    // The spin counts from box 1 and stops on the box it was given, however it stood before.
    find<GangAngelPanel>().wheelAction(3);
    waitForText("获得10元宝", 5);
    wait(1.5);
    // Closing during a spin stops it: no tip follows.
    find<GangAngelPanel>().wheelAction(6);
    wait(0.3);
    tap("Button_close");
    wait(4);
    EXPECT_FALSE(shows("获得50元宝"));
}

TEST_F(GuildTest, HallDetailsOfEachBuilding) {
    struct Case {
        int index, level, durability;
        const char* now;
        const char* next;
        const char* repair;
        bool fullUpgrade;
    };
    for (const Case& row : {
             Case{1, 12, 1200, "帮派总人数为30人，帮派等级为12级", "已满级", "石料：0 木材：0 铁矿：0", true},
             Case{2, 3, 250, "资金上限6000，物资上限60000，产量1000/小时", "资金上限8000，物资上限80000，产量1200/小时",
                  "石料：1500 木材：1500 铁矿：1500", false},
             Case{3, 1, 100, "帮派技能可研究最高等级5", "帮派技能可研究最高等级10", "石料：0 木材：0", false},
             Case{4, 0, 0, "道具种类个数3个", "道具种类个数4个", "木材：0 铁矿：0", false},
             Case{5, 2, 150, "驻守奖励为600/30分钟", "驻守奖励为800/30分钟", "石料：1500 铁矿：1500", false},
         }) {
        const GangHallPanel::Details details = GangHallPanel::detailsOf(row.index, row.level, row.durability);
        EXPECT_EQ(details.effectNow, row.now);
        EXPECT_EQ(details.effectNext, row.next);
        EXPECT_EQ(details.repair, row.repair);
        EXPECT_EQ(details.upgrade == "已满级", row.fullUpgrade) << details.upgrade;
    }
    const tables::GangRow& firstPavilion = cfg().gang.at(3 * 12 + 1);
    EXPECT_EQ(GangHallPanel::detailsOf(4, 0, 0).upgrade,
              fmt::format("资金：{} 木材：{} 铁矿：{}", firstPavilion.fund, firstPavilion.wood, firstPavilion.iron));
}

TEST_F(GuildTest, TheWarehouseFindsATargetAndARaidWinsItsMaterials) {
    createGuild("掠阵营");
    const std::int64_t gangId = game().role->gangId;
    testkit::editWorld(server(), [&](localserver::World& world) {
        Guild& guild = localserver::guildOf(world, gangId);
        guild.set_money(800);
        guild.set_wood(1000);
        guild.set_iron(1100);
        guild.set_stone(1200);
    });
    openWarehouse("掠阵营");
    EXPECT_EQ(game().viewName, "GangWareHousePanel");
    EXPECT_EQ(find<engine::Label>("Label_wood").text(), "1000");
    EXPECT_EQ(find<engine::Label>("Label_stone_cap").text(), "/20000");
    EXPECT_EQ(tryFind<engine::Widget>("Button_rob"), nullptr);
    screenshot("guild_warehouse");

    tap("Button_search");
    wait(0.6);
    EXPECT_EQ(tryFind<engine::Widget>("Button_search"), nullptr);
    ASSERT_NE(tryFind<engine::Node>("Image_magnifier"), nullptr);
    // It circles the search point at its radius.
    EXPECT_NEAR((find("Image_magnifier").position() - engine::Vec2{760, 370}).length(), 50, 0.5);
    screenshot("guild_warehouse_searching");
    waitUntil(
        "the target", [&] { return tryFind<engine::Widget>("Panel_target") != nullptr; }, 5);
    EXPECT_EQ(tryFind<engine::Node>("Image_magnifier"), nullptr);
    const localserver::GuildRaid raid = lordOnServer().guild().raid();
    EXPECT_TRUE(shows(fmt::format("【{}】的产量：", raid.name())));
    EXPECT_TRUE(shows("掠夺次数：2/2"));
    screenshot("guild_warehouse_target");

    // Again: the lord's search on the server is what the panel shows.
    tap("Button_again");
    waitUntil("the search", [&] { return tryFind<engine::Node>("Image_magnifier") != nullptr; });
    EXPECT_FALSE(find<engine::Widget>("Button_rob").isTouchEnabled());
    waitUntil(
        "the next target", [&] { return find<engine::Widget>("Button_rob").isTouchEnabled(); }, 5);
    const localserver::GuildRaid target = lordOnServer().guild().raid();
    EXPECT_TRUE(shows(fmt::format("【{}】的产量：", target.name())));

    tap("Button_rob");
    waitForWidget("Button_start");
    tap("Button_start");
    EXPECT_TRUE(shows("请选择武将上阵"));
    tapText("确定");
    pickTeam(3);
    tap("Button_start");
    Battle& battle = fightStarted();
    EXPECT_EQ(battle.type,
              rules::isBandWarehouse(target.robid()) ? BattleConfig::BATTLE_TYPE_PVE : BattleConfig::BATTLE_TYPE_PVP);
    EXPECT_EQ(battle.config.robId, target.robid());
    EXPECT_EQ(lordOnServer().guild().raids(), 1);
    const int contributionBefore = lordOnServer().contribution();
    win(battle);
    waitUntil("the result card", BattleResult::isShown, 20);
    const Guild after = *guildOnServer();
    EXPECT_GT(after.wood(), 1000);
    EXPECT_GT(lordOnServer().contribution(), contributionBefore);
    EXPECT_TRUE(shows(fmt::format("+{}", lordOnServer().contribution() - contributionBefore)));
    EXPECT_TRUE(shows(fmt::format("+{}", after.wood() - 1000)));
    wait(1);
    screenshot("guild_warehouse_won");
    wait(2.1);
    tapAt(testkit::kEmptyCorner);
    waitUntil("the fight closed", [&] { return !screens::shown().battleMain; });
    expectLordAsOnServer();
    EXPECT_EQ(find<engine::Label>("Label_wood").text(), std::to_string(after.wood()));
    EXPECT_EQ(find<engine::Label>("Label_iron").text(), std::to_string(after.iron()));
    EXPECT_TRUE(find<engine::Widget>("Button_search").isVisible());
    EXPECT_EQ(tryFind<engine::Widget>("Panel_target"), nullptr);
    EXPECT_FALSE(lordOnServer().guild().has_raid());

    // A second raid counts its gains from the stocks drawn after the first.
    searchTarget();
    EXPECT_TRUE(shows("掠夺次数：1/2"));
    tap("Button_rob");
    waitForWidget("Button_start");
    pickTeam(3);
    tap("Button_start");
    win(fightStarted());
    waitUntil("the result card", BattleResult::isShown, 20);
    EXPECT_TRUE(shows(fmt::format("+{}", guildOnServer()->wood() - after.wood())));
    wait(1);  // the card has come in whole
    screenshot("guild_warehouse_second");
}

TEST_F(GuildTest, RefusedRaidsShowTheErrorAndLeaveNoFight) {
    createGuild("夜袭营");
    server().edit("player", [](localserver::Context& context) { context.lord().mutable_guild()->set_raids(2); });
    openWarehouse("夜袭营");
    searchTarget();
    EXPECT_TRUE(shows("掠夺次数：0/2"));
    tap("Button_rob");
    waitForWidget("Button_start");
    pickTeam(2);
    tap("Button_start");
    waitForText(ErrorCode("GANG_ROB_NOT_ENOUGH"));
    EXPECT_FALSE(screens::shown().battleMain);
    EXPECT_NE(tryFind<UIFormation>(), nullptr);
    screenshot("guild_warehouse_refused");
    wait(1.5);
    tap("Button_close");

    // A result that the server refuses: the error, no card, and the fight closes.
    server().edit("player", [](localserver::Context& context) { context.lord().mutable_guild()->set_raids(0); });
    tap("Button_rob");
    waitForWidget("Button_start");
    pickTeam(2);
    tap("Button_start");
    Battle& battle = fightStarted();
    server().edit("player", [](localserver::Context& context) { context.lord().mutable_guild()->clear_raid(); });
    win(battle);
    waitForText(ErrorCode("REQUEST_PARAM_INVALID"), 20);
    waitUntil("the fight closed", [&] { return !screens::shown().battleMain; });
    EXPECT_FALSE(BattleResult::isShown());
    EXPECT_NE(tryFind<GangWareHousePanel>(), nullptr);
    expectLordAsOnServer();

    // What a request claims is checked: only the searched warehouse, and not in the quiet hours.
    protocol::GangRobRequest elsewhere;
    elsewhere.set_robid(999'999);
    elsewhere.set_generalid1(game().role->generals.front().id);
    EXPECT_EQ(refusalOf<protocol::GangRobResponse>(elsewhere), "REQUEST_PARAM_INVALID");
}

TEST(GuildRules, TheWarehousesExpectedOutputAndRaidCount) {
    struct Case {
        std::int64_t robId, level, raided;
        const char* shown;
    };
    for (const Case& row : {Case{999'999, 1, 0, "216"}, Case{1'000'000, 1, 2, "3168/3600"},
                            Case{1'000'001, 3, 0, "6000/6000"}, Case{999'003, 12, 4, "1008"}}) {
        EXPECT_EQ(GangWareHousePanel::expectedOutput(row.robId, row.level, row.raided), row.shown);
    }
    EXPECT_EQ(GangWareHousePanel::raidCount(0), "掠夺次数：2/2");
    EXPECT_EQ(GangWareHousePanel::raidCount(2), "掠夺次数：0/2");
}

TEST(GuildRules, AnnouncementLinesKeepCharactersWhole) {
    const std::string thirteen = "一二三四五六七八九十甲乙丙";
    EXPECT_EQ(guild::announcementLines(thirteen, 36),
              std::make_pair(std::string("一二三四五六七八九十甲乙"), std::string("丙")));
    const std::string twelve = "一二三四五六七八九十甲乙";
    EXPECT_EQ(guild::announcementLines(twelve, 36), std::make_pair(twelve, std::string()));
    // Byte 36 falls inside a character: it goes whole into the second line.
    const std::string mixed = "a一二三四五六七八九十甲乙";
    EXPECT_EQ(guild::announcementLines(mixed, 36),
              std::make_pair(std::string("a一二三四五六七八九十甲"), std::string("乙")));
    for (const auto& [authority, text] : {std::pair{1, "成员"}, {2, "副帮主"}, {3, "帮主"}, {0, "成员"}, {7, "成员"}})
        EXPECT_STREQ(guild::authorityText(authority), text);
}

}  // namespace
}  // namespace morvex
