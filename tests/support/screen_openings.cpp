/*
 * Lists ways to bring up the client's screens, each as a label, the name of the expected screen
 * and a function that opens it. Building a list opens nothing; the work, edits of the server's
 * world included, happens when an entry's function is called. Simple entries call the client's
 * screen functions directly, while others prepare the lord or the world, push the change and tap
 * their way through a parent screen. The small helpers hold the shared waits: first for the
 * widget, then for the waiting overlay to go, then for half a second more. A separate list covers
 * the buildings of war cities, which are reached from the main scene by swipes and taps.
 */
#include "tests/support/screen_openings.h"

#include <fmt/format.h>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/widgets/overlays.h"
#include "engine/ui/widget.h"
#include "localserver/rules/events.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/veteran.h"
#include "localserver/world/society.h"
#include "tests/support/world_editing.h"

namespace testkit {

using namespace morvex;
using screens::ArenaTab;
using screens::GeneralTab;
using screens::ShopType;

// The event is created inside the edit and its id carried out through a local variable, since
// callers need it to open the matching screen. The push and the half second after it let the
// client learn of the event before the id is used.
int openEvent(GameDriver& driver, const std::string& account, tables::EventType type) {
    int id = 0;
    driver.server().edit(account, [&](localserver::Context& context) {
        context.role().set_physical(100);
        id = localserver::openEvent(context.lord(), type, 1, context.now).id();
    });
    driver.server().pushNow();
    driver.wait(0.5);
    return id;
}

namespace {

/// The county behind the fourth slot of the area 2002.
constexpr int kGateCounty = 200204;
/// An experience pill, which the bag uses on a general of the lord's choosing.
constexpr int kPill = 10012;

// Waits for the overlay to go, which marks a request under way, and then a little longer. Callers
// that tap inside a freshly opened screen wait for their widget first, as the overlay may also be
// absent because the screen hasn't come up yet.
void waitForScreen(GameDriver& driver) {
    driver.waitUntil("the screen", [] { return !Wait::isShown(); });
    driver.wait(0.5);
}

// Leaves the chosen tab just tapped, without waiting for its content; callers go on to wait for or
// tap what they need there.
void openGuildTab(GameDriver& driver, const std::string& tab) {
    screens::openGangPanel();
    driver.waitForWidget(tab);
    waitForScreen(driver);
    driver.tap(tab);
}

// Gives the role id of the first lord in the world who isn't the client's own, so the client must
// have its role already. A world with no one else ends in an exception rather than an id that fits
// nobody.
int anotherLord(GameDriver& driver) {
    const localserver::World world = worldOf(driver.server());
    for (const localserver::Lord& lord : world.lords())
        if (lord.role().roleid() != game().role->id) return lord.role().roleid();
    throw std::runtime_error("the world has no other lord");
}

}  // namespace

// The functions keep a pointer to the driver and a copy of the event source, so the list may
// outlive this call but not the driver. Events are asked for when an entry runs, not while the
// list is built, so an entry that is never run opens none.
std::vector<ScreenOpening> screenOpenings(GameDriver& driver, EventSource eventOf) {
    // A pointer, because capturing the reference by value would mean copying the driver itself.
    GameDriver* const d = &driver;
    std::vector<ScreenOpening> openings = {
        {"shop", "ShopPanel", [] { screens::openShopPanel(ShopType::Main); }, true},
        {"travelling shop", "ShopPanel", [] { screens::openShopPanel(ShopType::Travelling); }, true},
        {"mystery shop", "ShopPanel", [] { screens::openShopPanel(ShopType::Mystery); }, true},
        {"war merit shop", "ShopPanel", [] { screens::openShopPanel(ShopType::WarMerit); }, true},
        {"guild shop", "ShopPanel", [] { screens::openShopPanel(ShopType::Guild); }},
        {"tasks", "TaskPanel", screens::openTaskPanel, true},
        {"mail", "MailPanel", screens::openMailPanel, true},
        {"lord's profile", "RoleInfoLayer", screens::openRoleInfoLayer, true},
        {"vip", "VipPanel", screens::openVipPanel, true},
        {"first pay", "FirstPayPanel", screens::openFirstPayPanel, true},
        {"sign-in", "SignInPanel", screens::openSignInPanel, true},
        {"chat", "ChatLayer", screens::openChatLayer, true},
        {"generals", "GeneralAttributePanel", [] { screens::openGeneralPanel(GeneralTab::Attributes); }, true},
        {"generals' bag", "RoleBagPanel", [] { screens::openGeneralPanel(GeneralTab::Bag); }, true},
        {"generals' skills", "GeneralSkillPanel", [] { screens::openGeneralPanel(GeneralTab::Skills); }},
        {"recruiting", "GeneralRecruitPanel", screens::openGeneralRecruitPanel, true},
        {"unique generals", "GeneralWYMJPanel", screens::openGeneralWYMJPanel},
        {"book", "AtlasPanel", screens::openAtlasPanel, true},
        {"bag", "BagPanel", screens::openBagPanel, true},
        {"smithy", "SmithyPanel", screens::openSmithyPanel, true},
        {"materials", "MaterialPanel", screens::openMaterialPanel, true},
        {"campaign", "CampList", [] { screens::openCampList(); }, true},
        {"stage", "CampPre", [] { screens::openCampStage(100101); }, true},
        {"arena", "ArenaRankPanel", [] { screens::openArenaPanel(ArenaTab::Rank); }},
        {"gauntlet", "ArenaTenPanel", [] { screens::openArenaPanel(ArenaTab::Ten); }},
        {"rings", "ArenaChallengePanel", [] { screens::openArenaPanel(ArenaTab::Challenge); }},
        {"turntable", "TurntablePanel", screens::openTurntablePanel, true},
        {"opening activities", "ServerOpenActivityPanel", screens::openServerOpenActivityPanel, true},
        {"bully", "BullyPanel", [=] { screens::openBullyPanel(eventOf(tables::EventType::kBully)); }},
        {"general for sale", "MakeGeneralPanel",
         [=] { screens::openMakeGeneralPanel(eventOf(tables::EventType::kGeneralForSale)); }},
        {"boss", "BossAttackPanel",
         [=] { screens::openBossAttackPanel(eventOf(tables::EventType::kBossAttack), game().role->id); }},
        {"cave", "TreasureCavePanel",
         [=] { screens::openTreasureCavePanel(eventOf(tables::EventType::kTreasureCave)); }},
        {"guild", "GangPanel", screens::openGangPanel},
        {"guild applications", "GangApplicationPanel", screens::openGangApplicationPanel},
        {"guild angel", "GangAngelPanel", screens::openGangAngelPanel},
        {"guild guard", "GangGuardPanel", screens::openGangGuardPanel},
        {"developer panel", "FuncLayer", screens::openFuncLayer, true},
        // The dialogs that screens open over themselves
        {"equipment dialog", "AtlasEquipPanel", [] { screens::openAtlasEquipPanel(cfg().equip.begin()->id, [] {}); },
         true},
        {"sell dialog", "SellPropDialog", [] { screens::openSellPropDialog(game().role->bag.items.front()); }},
        {"another lord's profile", "GangMemberInfoPanel",
         [d] { screens::openGangMemberInfoPanel(anotherLord(*d), 1, 3); }},
        {"silver exchange", "ExchangeDialog", [d] { d->tap("Btn_more_copper"); }},
        {"stamina exchange", "ExchangeDialog", [d] { d->tap("Btn_more_strength"); }},
        {"a machine of the book", "AtlasMaterialPanel",
         [d] {
             // The machine is two levels down: the book opens, its material tab is tapped once the
             // screen has settled, and the half second lets the tab's content appear before the
             // machine is tapped.
             screens::openAtlasPanel();
             d->waitForWidget("Button_material");
             waitForScreen(*d);
             d->tap("Button_material");
             d->wait(0.5);
             d->tap("Atlas_machine_2008");
         }},
        {"guild creation", "GangCreatePanel",
         [d] {
             // The creation dialog is reached from the applications screen, whose button can be
             // tapped once the overlay has gone.
             screens::openGangApplicationPanel();
             d->waitForWidget("Button_create");
             waitForScreen(*d);
             d->tap("Button_create");
         }},
        {"guild's applicants", "GangApplyListPanel",
         [d] {
             screens::openGangPanel();
             d->waitForWidget("Button_apply");
             waitForScreen(*d);
             d->tap("Button_apply");
         }},
        {"experience pills", "PropUsePanel",
         [d] {
             // One pill is granted first, so the entry doesn't depend on what earlier ones have
             // left in the bag. The push has to reach the client before the bag is opened.
             d->server().edit(localserver::kVeteran, [](localserver::Context& context) {
                 localserver::grant(context.cfg, context.lord(), {kPill, 1});
             });
             d->server().pushNow();
             d->wait(0.5);
             screens::openBagPanel();
             d->waitForWidget("Button_equipMake_unselect");
             waitForScreen(*d);
             // Among the consumables, whose grid is short
             d->tap("Button_equipMake_unselect");
             d->wait(0.5);
             // The widget's name carries the item id, here "Bag_item_10012".
             d->tap(fmt::format("Bag_item_{}", kPill));
             d->tapText("使用");
         }},
        {"a new general's notice", "CongratulationPanel",
         [d] {
             d->server().edit(localserver::kVeteran, [](localserver::Context& context) {
                 const auto& held = context.role().generalsdata();
                 for (const tables::GeneralRow& row : context.cfg.general) {
                     // Looks for the first general of the table whom the lord doesn't have yet,
                     // comparing table ids and not the ids of his own units. One is enough, so the
                     // edit returns after adding him. If the lord has them all, nothing is added
                     // and no new general reaches the client.
                     if (std::ranges::find(held, row.id, &protocol::GeneralData::cfgid) != held.end()) continue;
                     localserver::addUnit(context.cfg, context.lord(), row.id);
                     return;
                 }
             });
             // No screen is opened here: the push with the new general is what brings up the
             // notice.
             d->server().pushNow();
         }},
        {"a ring's picker", "ChallengeFormation",
         [d] {
             // The rings of the world may all have been fought down.
             d->server().edit(localserver::kVeteran, [](localserver::Context& context) {
                 // A ring is set up anew, held by the first of the server's own lords with his
                 // first general, so that there is one to attack however earlier entries have left
                 // the world.
                 const localserver::Lord& owner = *localserver::serverLords(context.view()).front();
                 localserver::setUpRing(context.world(), owner,
                                        {{tables::clampedInt(owner.role().generalsdata(0).id())}}, 100000, 5,
                                        context.now);
             });
             screens::openArenaPanel(ArenaTab::Challenge);
             d->waitForWidget("Button_attack");
             waitForScreen(*d);
             // The first ring of the list, which is in sight
             d->tap(*d->findAll<engine::Widget>("Button_attack").front());
         }},
        {"a bandit at the guild", "GuardPanel",
         [=] {
             // The event is opened before the guild screen. The name is made of the event's id
             // times ten plus one: for the id 7 it is "guard_npc_71", the first bandit.
             const std::string bandit = fmt::format("guard_npc_{}", eventOf(tables::EventType::kGuard) * 10 + 1);
             openGuildTab(*d, "Button_tab_2_unselect");
             // The bandits may come later than the tab itself; tryFind gives null until then, so
             // the search can be repeated at each step.
             d->waitUntil("the bandits", [&] { return d->tryFind<engine::Node>(bandit) != nullptr; });
             d->tap(bandit);
         }},
    };
    // The same records screen is reached from two tabs of the arena, so both entries have one
    // label and differ in the tab they captured.
    for (const ArenaTab tab : {ArenaTab::Rank, ArenaTab::Challenge}) {
        openings.push_back({"arena records", "ArenaRecordPanel", [d, tab] {
                                screens::openArenaPanel(tab);
                                waitForScreen(*d);
                                d->tap("Button_record");
                            }});
    }
    // The guild's buildings
    for (const auto& [building, screen] : std::vector<std::pair<const char*, const char*>>{
             {"Button_hall", "GangHallPanel"},
             {"Button_library", "GangSkillPanel"},
             {"Button_shrine", "GangAngelPanel"},
             {"Button_barracks", "GangMyGuardPanel"},
             {"Button_warehouse", "GangWareHousePanel"},
             {"Button_pavilion", "ShopPanel"},
         }) {
        openings.push_back({building, screen, [d, building] {
                                openGuildTab(*d, "Button_tab_2_unselect");
                                d->tap(building);
                            }});
    }
    return openings;
}

// Goes from the main scene to a city of the area 2002, where the slot is the name of the button to
// pick. It ends on the city's view, or with the start button tapped if an attack is wanted. The
// main scene must be in front and not yet scrolled, since the swipes are fixed.
void openWarCity(GameDriver& driver, const std::string& slot, bool attack) {
    // Two swipes of 800 each to the left, 1600 in all, bring the far side of the main scene into
    // view. The pause after them lets the scrolling come to rest, so that the tap meets the
    // building where it was found.
    for (int swipe = 0; swipe < 2; ++swipe) driver.drag({1000, 330}, {200, 330}, 0.6);
    driver.wait(1.5);
    driver.tap("Panel_building_12");
    driver.waitForWidget("Button_area_2002");
    driver.wait(0.5);
    driver.tap("Button_area_2002");
    driver.waitForWidget("Button_income");
    driver.tap(slot);
    driver.wait(0.5);
    driver.tap("Button_enter");
    // This text shows that the city's view is there; tapping the start button before that would
    // find nothing.
    driver.waitForText("所属：");
    if (attack) driver.tap("Button_start");
}

// As in the longer list, nothing happens until an entry is run, and the driver has to outlive the
// list. Both entries stop at the city's view without attacking and then tap one of its buildings.
std::vector<ScreenOpening> warOpenings(GameDriver& driver) {
    GameDriver* const d = &driver;
    return {
        {"a county's building", "BuildingDef",
         [d] {
             // His own county would only let him garrison it.
             d->server().edit(localserver::kVeteran, [](localserver::Context& context) {
                 // The county loses its owner and its garrisons before the city is entered, so
                 // that the view shows it as belonging to no one.
                 localserver::CityHold& hold = localserver::holdOf(context.world(), kGateCounty);
                 hold.set_ownerid(0);
                 hold.clear_garrisons();
             });
             // The fourth slot matches the county edited above: 200204 is the area 2002 followed
             // by 04. Changing one of them means changing the other.
             openWarCity(*d, "Button_4", false);
             d->tap("Button_building_2");
         }},
        {"a commandery's building", "GangBuildingDef",
         [d] {
             // The second slot of the same area is entered as the world has it, with no edit
             // beforehand.
             openWarCity(*d, "Button_2", false);
             d->tap("Button_building_3");
         }},
    };
}

}  // namespace testkit
