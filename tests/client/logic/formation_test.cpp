/*
 * Drives the formation picker as a player would, tapping cards, tabs and dialogs against a local
 * server, and checks the team that results. The fixture builds a small lord on the server and logs
 * in; each test then opens the picker through open(), changes the team with pick() and dismiss(),
 * and reads it back with team(). Server state set through edit() reaches the client by a push, so
 * it has to come before the picker that should show it. The last test stands outside the fixture
 * and checks the grid's layout with a large roster.
 */
#include <gmock/gmock.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/formation/ui_formation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/veteran.h"
#include "proto/gang_guard.pb.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

using localserver::Context;
using testing::ElementsAre;
using testing::IsEmpty;

// Config ids name a kind, not a unit, and the team is not sorted by them: 1018 stands before 1011,
// and 1011 before 1019.
constexpr int kLiaoHua = 1001, kZhouCang = 1002, kXiahouYuan = 1019, kXiaoQiao = 1011, kZhaoYun = 1018;
constexpr int kCrossbow = 2001;

struct FormationTest : testing::Test, testkit::GameDriver {
    /// Five generals, three machines of one kind, and a guild.
    FormationTest() {
        // The lord is stored before the login below. His units are cleared after addLord so that
        // the roster is exactly the list that follows, in which Zhao Yun is added again.
        server().edit("picker", [](Context& context) {
            localserver::addLord(context.cfg, context.world(), "picker", "picker", kZhaoYun, context.now);
            localserver::finishTutorial(context.cfg, context.lord());
            context.role().clear_generalsdata();
            for (const int id :
                 {kLiaoHua, kZhouCang, kXiahouYuan, kXiaoQiao, kZhaoYun, kCrossbow, kCrossbow, kCrossbow})
                localserver::addUnit(context.cfg, context.lord(), id);
            // addGuildMate() sets the same number, which puts the mates in this lord's guild.
            context.role().set_gangid(7);
        });
        logInAs("picker");
    }
    // Changes the stored lord, then pushes and waits so that the client's role has caught up
    // before the test goes on.
    void edit(const std::function<void(Context&)>& change) {
        server().edit("picker", change);
        server().pushNow();
        wait(0.3);
    }
    // Adds a guild member whose first duty is to offer a guard as helper. The name takes the
    // current number of lords, so repeated calls get different names. The guard is recorded by the
    // unit's own id, not by cfgId. Nothing is pushed here; the helper tab asks the server for its
    // list.
    void addGuildMate(int cfgId, int level) {
        server().edit("picker", [&](Context& context) {
            const std::string name = fmt::format("mate{}", context.world().lords_size());
            localserver::Lord& mate = localserver::addLord(context.cfg, context.world(), name, name, 1004, context.now);
            mate.mutable_role()->set_gangid(7);
            protocol::GeneralData& guard = *localserver::addUnit(context.cfg, mate, cfgId);
            guard.set_level(level);
            mate.set_guardid(guard.id());
        });
    }
    // Sets the start button's text over whatever the options hold, and keeps a pointer to the new
    // picker for team() and the tests.
    void open(FormationOptions options = {}) {
        options.startBtnText = "开始\n战斗";
        picker = &show<UIFormation>(std::move(options));
        step();
    }

    // Gives the id of a unit the client's role holds, so it works after login and for an owned
    // kind. Being static, it can be called from edits that capture nothing.
    static int idOf(int cfgId) { return game().role->findGeneralByCfgId(cfgId)->id; }
    // Splits the figures by place: true keeps those inside the scrolling grid, false those outside
    // it, which are the members standing in the team.
    std::vector<GeneralFigure*> cards(bool inGrid) const {
        std::vector<GeneralFigure*> found = findAll<GeneralFigure>();
        std::erase_if(found, [&](auto* one) { return one->isInside(find("ScrollView_generals")) != inGrid; });
        return found;
    }
    // Searches the tab now showing, so a kind that belongs to another tab fails the test here.
    // Several units of one machine share a card.
    GeneralFigure& card(int cfgId) const {
        for (GeneralFigure* one : cards(true)) {
            if (one->general->cfgGeneralId == cfgId) return *one;
        }
        fail(fmt::format("no card of {}", cfgId));
    }
    // The wait gives the card time to reach its slot before the next step looks at the team.
    void pick(int cfgId) {
        tap(card(cfgId));
        wait(0.35);
    }
    // Slots count from 1 and close up after a removal, so dismissing 2 and then 3 from A B C D E
    // leaves A C E.
    void dismiss(int slot) {
        tapAt(find(fmt::format("Image_{}", slot)).worldBounds().center());
        wait(0.35);
    }
    void agree() {
        tapText("确定");
        wait(0.6);
    }
    /// The kinds in the team, which entries and members must agree on.
    std::vector<int> team() const {
        std::vector<int> kinds;
        // kinds.size() is the index of the current entry, so each entry's value is compared with
        // the id of the member at the same position.
        for (const TeamEntry& entry : picker->getFormation()) {
            EXPECT_EQ(entry.value, picker->getSelectGenerals().at(kinds.size()).id);
            kinds.push_back(entry.cfgId);
        }
        return kinds;
    }
    std::string powerShown() const {
        std::string digits;
        // Each digit is an image of its own. std::size counts the literal's closing zero and gives
        // 7, which skips the six letters and one separator: in "public/3.png" index 7 is the 3.
        for (engine::Node* digit : find("Image_power").children().at(0)->children())
            digits += dynamic_cast<engine::ImageView&>(*digit).image().at(std::size("public"));
        return digits;
    }

    // Null until open() runs, and replaced by each further call.
    UIFormation* picker = nullptr;
};

TEST(TeamTextTest, BadTextsAreEmptyTeamsAndUnknownFieldsSurvive) {
    // Covers empty and broken text, values that are not arrays, an array of non-objects, and an
    // entry whose value has the wrong type. Each must give an empty team.
    for (const char* text : {"", "{}", "[", "7", "[1]", R"([{"value":"x"}])", R"({"a":{"value":1}})"})
        EXPECT_THAT(parseTeam(text), IsEmpty()) << text;
    // The comparison is by exact text, so the keys stand in the alphabetical order, without
    // spaces, in which teamText writes them. "mood" is the field the parser has no use for and
    // must carry through.
    const std::string stored =
        R"([{"cfgId":1001,"level":9,"mood":[1],"ownerId":5,"ownerName":"甲","priority":101,"quality":2,"type":4,"value":8}])";
    EXPECT_EQ(teamText(parseTeam(stored)), stored);
    EXPECT_EQ(teamText({}), "[]");
}

TEST_F(FormationTest, MembersStandByPriorityAndAFullTeamTakesNoMore) {
    open();
    EXPECT_EQ(powerShown(), "0");
    // The guide points at the first card of the grid.
    EXPECT_EQ(anchors().Formation_General_Btn1.get(), cards(true).front());
    // Quickly, so that cards are still on their way when the next one comes.
    for (const int cfgId : {kXiahouYuan, kLiaoHua, kXiaoQiao, kZhaoYun, kZhouCang}) tap(card(cfgId));
    wait(0.4);
    // The tapping order was 1019, 1001, 1011, 1018, 1002; the team is ordered by priority however
    // the cards arrive.
    EXPECT_THAT(team(), ElementsAre(kLiaoHua, kZhouCang, kZhaoYun, kXiaoQiao, kXiahouYuan));
    EXPECT_EQ(game().lastFinishGuideCondValue, "5");
    int power = 0;
    // The sum over the entire list equals the team's power because all five generals have joined.
    for (const General* general : game().role->getAllGenerals()) power += general->power;
    EXPECT_EQ(powerShown(), std::to_string(power));

    // Cleared first, so that a value found after the refused sixth pick could have come from
    // nothing else.
    game().lastFinishGuideCond.reset();
    tap("Button_qx_unselected");
    pick(kCrossbow);
    EXPECT_EQ(game().lastFinishGuideCond, std::nullopt);
    EXPECT_TRUE(shows("3"));

    dismiss(2);
    dismiss(3);
    EXPECT_THAT(team(), ElementsAre(kLiaoHua, kZhaoYun, kXiahouYuan));
    EXPECT_EQ(cards(false).size(), 3u);
    // Back on the generals' tab, a member's card is marked and shut, while the dismissed Zhou Cang
    // can be picked again.
    tap("Button_all_unselected");
    EXPECT_TRUE(card(kLiaoHua).isMarked() && !card(kLiaoHua).isTouchEnabled());
    EXPECT_TRUE(!card(kZhouCang).isMarked() && card(kZhouCang).isTouchEnabled());
    tap("Button_close");
    // The guide's anchor to the start button must not outlive the closed picker.
    EXPECT_FALSE(anchors().Btn_Formation_Start);
}

TEST_F(FormationTest, PresetKeepsStoredMembersDropsLostOnesAndCountsItsMachines) {
    // Entries are matched by unit id: 999 belongs to no unit, so that entry is dropped although
    // the lord owns a Liao Hua. The level shown, 33, is the one stored in the entry.
    open({.formation = {{.type = TeamEntry::kStoredGeneral, .value = idOf(kZhaoYun), .cfgId = kZhaoYun, .level = 33},
                        {.value = 999, .cfgId = kLiaoHua},
                        {.type = TeamEntry::kStoredMachine, .value = idOf(kCrossbow), .cfgId = kCrossbow}}});
    EXPECT_THAT(team(), ElementsAre(kZhaoYun, kCrossbow));
    EXPECT_TRUE(shows("LV33"));
    EXPECT_TRUE(card(kLiaoHua).isTouchEnabled());

    tap("Button_qx_unselected");
    // The count sits in the first child of the card's last child and reads units left over units
    // owned: with one of three crossbows in the team it is 2/3.
    const auto count = [&] { return card(kCrossbow).children().back()->children().at(0)->shownText(); };
    EXPECT_EQ(count(), "2/3");
    pick(kCrossbow);
    pick(kCrossbow);
    EXPECT_TRUE(count() == "0/3" && card(kCrossbow).isMarked());
    // Zhao Yun and three crossbows make four different ids, so each pick from the shared card took
    // another unit.
    std::set<int> ids;
    for (const General& member : picker->getSelectGenerals()) ids.insert(member.id);
    EXPECT_EQ(ids.size(), 4u);
    screenshot("formation_machines");
    // Slot 2 holds a crossbow, as Zhao Yun stands first; sending it back makes the card pickable
    // again.
    dismiss(2);
    EXPECT_TRUE(count() == "1/3" && card(kCrossbow).isTouchEnabled());
    picker->close();

    // A lord without machines is told so, as he is when no helper is to be had.
    edit([](Context& context) {
        auto& units = *context.role().mutable_generalsdata();
        // remove_if moves the kept units to the front and returns the leftover tail, which erase
        // then cuts off.
        const auto machines = std::ranges::remove_if(units, [](const auto& unit) { return unit.cfgid() == kCrossbow; });
        units.erase(machines.begin(), machines.end());
    });
    open();
    tap("Button_qx_unselected");
    EXPECT_TRUE(cards(true).empty() && shows("主公尚无器械"));
    screenshot("formation_no_machines");
}

TEST_F(FormationTest, OptionsLimitTheTeamShutTabsAndShowTheFallen) {
    // Marks Xiao Qiao as used up in event 4, the same event the options name below.
    edit([](Context& context) {
        auto& used = *context.role().add_eventbossusedgeneral();
        used.set_eventid(4);
        used.set_generalid(idOf(kXiaoQiao));
    });
    open({.formation = {{.value = idOf(kZhouCang), .cfgId = kZhouCang}},
          .helper = false,
          .instrument = false,
          .limitMemberNum = 1,
          .eventId = 4,
          .deadList = {idOf(kZhouCang)}});
    // The preset Zhou Cang fills the single place although he is on the dead list, so the limit
    // refuses Zhao Yun.
    pick(kZhaoYun);
    EXPECT_TRUE(shows("只允许上阵1个"));
    wait(1);
    dismiss(1);
    // One label is for Zhou Cang, from deadList, and one for Xiao Qiao, from the event's used
    // generals.
    EXPECT_THAT(visibleTexts(), testing::Contains("已阵亡").Times(2));
    for (engine::Node* shut : std::initializer_list<engine::Node*>{
             &card(kZhouCang), &card(kXiaoQiao), &find("Button_helper_unselected"), &find("Button_qx_unselected")})
        tapAt(shut->worldBounds().center());
    EXPECT_THAT(team(), IsEmpty());
    // card() finds Zhao Yun in the grid, which also shows that the taps on the shut tabs did not
    // change the tab.
    pick(kZhaoYun);
    EXPECT_THAT(team(), ElementsAre(kZhaoYun));
    screenshot("formation_fallen");
}

TEST_F(FormationTest, TheLimitHoldsOwnGeneralsAtItsNumberAndLeavesMachinesFree) {
    open({.limitMemberNum = 2});
    pick(kLiaoHua);
    pick(kZhouCang);
    pick(kZhaoYun);
    EXPECT_TRUE(shows("只允许上阵2个"));
    EXPECT_THAT(team(), ElementsAre(kLiaoHua, kZhouCang));
    wait(1);
    tap("Button_qx_unselected");
    pick(kCrossbow);
    pick(kCrossbow);
    // Two generals at the limit and two crossbows beyond it.
    EXPECT_EQ(team().size(), 4u);
}

TEST_F(FormationTest, OneHelperCanBeHiredAndALateListFillsNoOtherTab) {
    for (const auto& [cfgId, level] : {std::pair{1035, 1}, {1049, 1}, {kZhaoYun, 1}, {1021, 2}})
        addGuildMate(cfgId, level);
    open();
    pick(kZhaoYun);
    // The delayed reply arrives after the machines' tab has been opened. The grid must still hold
    // just the crossbow card then.
    server().script("GangInitAllGuard", {.delay = 500});
    tap("Button_helper_unselected");
    tap("Button_qx_unselected");
    wait(1);
    EXPECT_EQ(cards(true).size(), 1u);

    tap("Button_helper_unselected");
    waitForReply();
    // Four mates offer guards but three cards appear; the one of level 2 is left out.
    EXPECT_EQ(cards(true).size(), 3u);
    // The lord's own Zhao Yun is already in the team, so a helper of that kind is shut, yet
    // unmarked because he is not the member.
    EXPECT_FALSE(card(kZhaoYun).isTouchEnabled() || card(kZhaoYun).isMarked());
    // Each helper's card carries his price: five silver a point of his power.
    for (const int helper : {1035, 1049}) EXPECT_TRUE(shows(fmt::format("*{}", card(helper).general->power * 5)));
    pick(1035);
    EXPECT_TRUE(shows(fmt::format("是否花费{}银两", card(1035).general->power * 5)));
    agree();
    screenshot("formation_helpers");
    pick(1049);
    // The refusal comes after the price is agreed to, not when the card is picked.
    tapText("确定");
    EXPECT_TRUE(shows("只能雇佣一个帮手"));
    wait(1.2);
    // The helper stands in slot 1, before Zhao Yun, and his dismissal frees the one helper's
    // place.
    dismiss(1);
    pick(1049);
    agree();
    EXPECT_THAT(team(), ElementsAre(1049, kZhaoYun));

    dismiss(1);
    // Silver is kept in the copper field.
    edit([](Context& context) { context.role().set_copper(10); });
    pick(1035);
    tapText("确定");
    EXPECT_TRUE(shows("银两不足"));
}

TEST_F(FormationTest, AHireCostsFiveSilverAPowerAndNamesAFullTeamThenAHiredHelperThenTheSilver) {
    for (const auto& [cfgId, level] : {std::pair{1035, 1}, {1049, 1}}) addGuildMate(cfgId, level);
    open();
    const auto helpers = [&] {
        tap("Button_helper_unselected");
        waitForReply();
    };
    const auto hire = [&](int cfgId) {
        pick(cfgId);
        EXPECT_TRUE(shows(fmt::format("是否花费{}银两来雇佣此帮派帮手？", card(cfgId).general->power * 5)));
        tapText("确定");
        wait(0.6);
    };
    const auto refused = [&](const std::string& tip) {
        EXPECT_TRUE(shows(tip)) << tip;
        wait(1.2);
    };
    helpers();
    // Tests both sides of the border: at a power of 100 the price is 500, so 499 is refused and
    // 500 is enough.
    const int price = card(1035).general->power * 5;
    edit([&](Context& context) { context.role().set_copper(price - 1); });
    hire(1035);
    refused("银两不足");
    EXPECT_THAT(team(), IsEmpty());
    edit([&](Context& context) { context.role().set_copper(price); });
    hire(1035);
    EXPECT_THAT(team(), ElementsAre(1035));

    // Already hired and short of silver: the hire is named.
    edit([](Context& context) { context.role().set_copper(0); });
    hire(1049);
    refused("只能雇佣一个帮手");
    // A full team, a hired helper and no silver: the full team is named.
    tap("Button_all_unselected");
    // With the hired helper these four make a team of five, so all three reasons for a refusal
    // hold at once.
    for (const int cfgId : {kLiaoHua, kZhouCang, kXiahouYuan, kXiaoQiao}) pick(cfgId);
    helpers();
    hire(1049);
    refused("队伍已满");
    EXPECT_EQ(team().size(), 5u);
    EXPECT_EQ(std::ranges::count(team(), 1049), 0);
}

TEST_F(FormationTest, AGarrisonedGeneralJoinsOnlyByRecall) {
    constexpr int kCounty = 200105;
    Tables::current().city.parse(
        R"({"200105": {"areaId": 2001, "areaName": "幽州", "cityName": "涿县", "cityClass": 1, "cityLocation": 1}})");
    edit([](Context& context) {
        // Defenders and cities are parallel lists: the defender at an index holds the city at the
        // same index.
        context.role().add_gangpersonaldefenders(idOf(kZhaoYun));
        context.role().add_gangpersonaldefendercity(kCounty);
        context.role().add_gangpublicdefenders(idOf(kLiaoHua));
        context.role().add_gangpublicdefendercity(kCounty);
    });
    open({.cfgCity = &cfg().city.at(kCounty)});
    // The city fought for is a county, so Liao Hua's place in the guild's garrison does not hold
    // him back.
    pick(kLiaoHua);
    pick(kZhaoYun);
    EXPECT_TRUE(shows("该武将正在驻守涿县,是否召回该武将？"));
    tapText("取消");
    wait(0.6);
    EXPECT_THAT(team(), ElementsAre(kLiaoHua));

    pick(kZhaoYun);
    tapText("确定");
    // Checked before the reply: he joins as soon as the recall is agreed to, and the garrison list
    // empties once the server answers.
    EXPECT_THAT(team(), ElementsAre(kLiaoHua, kZhaoYun));
    waitForReply();
    EXPECT_THAT(game().role->gangPersonalDefenders, IsEmpty());
}

TEST_F(FormationTest, ACountyRecallsFromTheLordsOwnGarrisonsAndAGuildCityFromTheGuilds) {
    constexpr int kCounty = 200105, kCommandery = 200002, kCapital = 200001;  // of classes 1, 2 and 3
    // city is the one fought for and guildCity the one Liao Hua holds for the guild. The
    // garrisoned general prompts the question with name in it, the free one joins at once, and
    // cityType is what the request must carry.
    struct Case {
        int city, guildCity, garrisoned, free;
        std::string name;
        int cityType;
    };
    // His own guard holds a county, the guild's a city of its own class; the class of the city being fought for says
    // which of them counts, and the class of the garrison's city which the recall names.
    for (const Case& row : {Case{kCounty, kCapital, kZhaoYun, kLiaoHua, "陕县", 1},
                            Case{kCommandery, kCommandery, kLiaoHua, kZhaoYun, "巨鹿郡", 2},
                            Case{kCapital, kCapital, kLiaoHua, kZhaoYun, "邺城", 2}}) {
        SCOPED_TRACE(row.name);
        // Both lists are rebuilt for each row, since the recall in the row before has emptied one
        // of them.
        edit([&](Context& context) {
            context.role().clear_gangpersonaldefenders();
            context.role().clear_gangpersonaldefendercity();
            context.role().clear_gangpublicdefenders();
            context.role().clear_gangpublicdefendercity();
            context.role().add_gangpersonaldefenders(idOf(kZhaoYun));
            context.role().add_gangpersonaldefendercity(kCounty);
            context.role().add_gangpublicdefenders(idOf(kLiaoHua));
            context.role().add_gangpublicdefendercity(row.guildCity);
        });
        open({.cfgCity = &cfg().city.at(row.city)});
        pick(row.free);
        EXPECT_THAT(team(), ElementsAre(row.free));
        pick(row.garrisoned);
        EXPECT_TRUE(shows(fmt::format("该武将正在驻守{},是否召回该武将？", row.name)));
        agree();
        waitForReply();
        // A capital is of class 3, yet its row expects 2, the same as for a commandery: the type
        // tells the guild's garrisons from the lord's own.
        EXPECT_EQ(server().requestsOf<protocol::GangRecallCityRequest>().back().citytype(), row.cityType);
        const protocol::RoleData& served = server().lord("picker").role();
        // Only the garrison of the kind that the request names gives him back.
        EXPECT_EQ(served.gangpersonaldefenders_size(), row.cityType == 1 ? 0 : 1);
        EXPECT_EQ(served.gangpublicdefenders_size(), row.cityType == 2 ? 0 : 1);
        tap("Button_close");
    }
}

TEST(FormationLookTest, AVeteransRosterScrolls) {
    testkit::GameDriver driver;
    driver.logInAs(localserver::kVeteran);
    show<UIFormation>(FormationOptions{.startBtnText = "开始\n挑战"});
    // The figures are looked up anew for each tap, as those already picked add figures of their
    // own. The grid's cards come first in the list.
    for (const size_t card : {0, 2, 4, 7}) driver.tap(*driver.findAll<GeneralFigure>().at(card));
    driver.wait(0.7);
    driver.screenshot("formation");

    // Rows of six, 15 points apart each way, and never lower than 440.
    const auto rows = static_cast<double>((game().role->getAllGenerals().size() + 5) / 6);
    ASSERT_GT(rows, 3);
    // Rounding up, 19 generals take (19 + 5) / 6 = 4 rows, and 4 x 120 + 3 x 15 gives a height of
    // 525.
    EXPECT_EQ(driver.find<engine::ScrollView>("ScrollView_generals").innerSize().height,
              std::max(rows * 120 + (rows - 1) * 15, 440.0));
    const auto cards = driver.findAll<GeneralFigure>();
    EXPECT_EQ(cards.at(5)->position().y, cards.at(0)->position().y);
    EXPECT_EQ(cards.at(5)->position().x - cards.at(0)->position().x, 5 * 135);
    // A card of 120 and a gap of 15 make a step of 135. Heights grow upwards, so the first row has
    // the larger y.
    EXPECT_EQ(cards.at(0)->position().y - cards.at(6)->position().y, 135);
    EXPECT_EQ(cards.at(6)->position().x, cards.at(0)->position().x);

    GeneralFigure& last = *driver.findAll<GeneralFigure>().at(game().role->getAllGenerals().size() - 1);
    driver.drag({640, 220}, {640, 700});
    // Lets the scrolling come to rest, so that the tap lands where the last card finally stands.
    driver.wait(1.5);
    driver.tap(last);
    EXPECT_TRUE(last.isMarked());
}

}  // namespace
}  // namespace morvex
