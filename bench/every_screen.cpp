/*
 * Opens the client's screens one at a time against the local server and measures how long each
 * takes to appear with its data. Before the login there are the openings that the constructor
 * builds; logIn adds those of the city and the world and runs each through learn, which records
 * the server's replies. Afterwards the server no longer answers the recorded request types, and
 * openOnce hands over the recorded replies itself, so that waiting for the server is not part of
 * the time. An opening runs as prepare, open, answer and shut. The order of the city's list
 * matters, since some openings swap the lord in game().role for the ones that follow, and one uses
 * the replies of another.
 */
#include "bench/every_screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "bench/measure.h"
#include "client/base/cfg.h"
#include "client/base/globals.h"
#include "client/chat/chat_layer.h"
#include "client/game.h"
#include "client/logic/activity/server_open_activity_panel.h"
#include "client/logic/activity/turntable_panel.h"
#include "client/logic/adEvent/boss_attack_panel.h"
#include "client/logic/adEvent/bully_panel.h"
#include "client/logic/adEvent/guard_panel.h"
#include "client/logic/adEvent/make_general_panel.h"
#include "client/logic/adEvent/treasure_cave_panel.h"
#include "client/logic/arena/arena_panel.h"
#include "client/logic/arena/arena_record_panel.h"
#include "client/logic/arena/challenge_formation.h"
#include "client/logic/atlas/atlas_general_panel.h"
#include "client/logic/atlas/atlas_material_panel.h"
#include "client/logic/atlas/atlas_panel.h"
#include "client/logic/bag/bag_panel.h"
#include "client/logic/bag/prop_use_panel.h"
#include "client/logic/bag/sell_prop_dialog.h"
#include "client/logic/camp/camp_list.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/guild/gang_angel_panel.h"
#include "client/logic/gang/guild/gang_application_panel.h"
#include "client/logic/gang/guild/gang_hall_panel.h"
#include "client/logic/gang/guild/gang_member_panel.h"
#include "client/logic/gang/guild/gang_panel.h"
#include "client/logic/gang/guild/gang_skill_panel.h"
#include "client/logic/gang/guild/gang_ware_house_panel.h"
#include "client/logic/gang/war/area_map_layer.h"
#include "client/logic/gang/war/building_def.h"
#include "client/logic/gang/war/city_map_layer.h"
#include "client/logic/gang/war/gang_guard_panel.h"
#include "client/logic/gang/war/world_map_scene.h"
#include "client/logic/gifts/first_pay_panel.h"
#include "client/logic/gifts/sign_in_panel.h"
#include "client/logic/mail/mail_panel.h"
#include "client/logic/material/material_panel.h"
#include "client/logic/recruit/general_recruit_panel.h"
#include "client/logic/recruit/general_wymj_panel.h"
#include "client/logic/role/general_panel.h"
#include "client/logic/role/role_info_layer.h"
#include "client/logic/shop/shop_panel.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/logic/task/task_panel.h"
#include "client/logic/vip/vip_panel.h"
#include "client/login/create_layer.h"
#include "client/login/login_layer.h"
#include "client/login/login_scene.h"
#include "client/login/server_list_layer.h"
#include "client/login/text_panel.h"
#include "client/main/congratulation_panel.h"
#include "client/main/exchange_dialog.h"
#include "client/main/func_layer.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"
#include "engine/director.h"
#include "engine/graphics/draw_list.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/shops.h"
#include "localserver/rules/tasks.h"
#include "localserver/rules/veteran.h"
#include "proto/ad_event.pb.h"
#include "proto/arena_data.pb.h"
#include "proto/camp.pb.h"
#include "proto/guild.pb.h"
#include "proto/recruit.pb.h"
#include "tests/support/game_driver.h"

namespace bench {

using namespace morvex;

namespace {

// Both "a stage" and "ten sweeps" use this stage, and the first looks it up in cfg().camp, so the
// table must have it.
constexpr int kStage = 100809;
// The area map shows this area and cityOf searches it. It must hold a city of class 1 and one of
// class 2, or logIn throws.
constexpr int kArea = 2002;
/// The period at which the client reads its connection.
constexpr double kReplySeconds = 0.1;
/// Long enough for the local server to answer a screen and the requests that its answers lead to.
constexpr double kLearningSeconds = 1;

/// The replies built here rather than asked of the server, for lists longer than the veteran's.
const std::vector<std::string> kBuiltReplies = {"InitCamp",     "InitTask", "OpenShop", "GangInitData",
                                                "BossAttackUI", "GuardUI",  "ZMWYMJUI"};

// Polls go on by themselves whichever screen is open. The script in logIn therefore neither
// records them as a screen's replies nor stops answering them.
bool isPoll(const std::string& type) {
    return type == "Heartbeat" || type == "GetChatMessage";
}

// Wraps a body as a successful reply, ready for the dispatcher as if it had come from the server.
// Each type given to it in this file is also named in kBuiltReplies, so the server's own reply
// does not arrive on top of the built one.
protocol::ClientMessage envelopeOf(const std::string& type, const google::protobuf::Message& body) {
    protocol::ClientMessage envelope;
    envelope.set_type(type);
    envelope.set_errorcode(kSuccess);
    envelope.set_body(body.SerializeAsString());
    return envelope;
}

// Takes the campaign progress from the server's own record of the lord, so it agrees with what the
// server would say of him.
protocol::ClientMessage progressReply(const localserver::Lord& lord) {
    protocol::InitCampResponse progress;
    *progress.mutable_campdata() = lord.role().campdata();
    return envelopeOf("InitCamp", progress);
}

// Holds the tasks of the main line only, as the local server's rules list them for this lord.
protocol::ClientMessage tasksReply(const localserver::Lord& lord) {
    protocol::InitTaskResponse tasks;
    for (const protocol::TaskData& task : localserver::tasksOf(cfg(), lord, localserver::kMainLine)) {
        *tasks.add_taskdata() = task;
    }
    return envelopeOf("InitTask", tasks);
}

// Stocks the main shop by the server's own rules. The dice have a fixed seed, so the goods are the
// same in every run and the times can be compared.
protocol::ClientMessage shopReply(const localserver::Lord& lord) {
    localserver::Stock stock;
    stock.set_shoptype(localserver::kMainShop);
    localserver::Dice dice(1);
    localserver::restock(cfg(), stock, dice);
    protocol::OpenShopResponse shop;
    localserver::showGoods(cfg(), localserver::World(), lord, stock, *shop.mutable_goodslist());
    shop.set_time(18);
    *shop.mutable_roledata() = localserver::snapshotOf(cfg(), lord, 0);
    return envelopeOf("OpenShop", shop);
}

/// Fills the bag with 500 entries of one type, going round the table's ids.
template <class Table>
void fillBag(Role& lord, const Table& table, tables::ItemType type, int firstId, int mostAmount) {
    // The table must have at least one row, because the row for each entry is found modulo the
    // number of ids. With 200 rows, entry 450 gets the row at index 50.
    std::vector<int> ids;
    for (const auto& row : table) ids.push_back(row.id);
    lord.bag.items.clear();
    for (int i = 0; i < 500; ++i) {
        Item item;
        // The entry's id is its own even where cfgId repeats: the entries run from firstId to
        // firstId + 499.
        item.id = firstId + i;
        item.type = type;
        item.cfgId = ids[i % ids.size()];
        // Amounts go round from 1 to mostAmount. With a most of 7, entry 6 holds 7 and entry 7
        // holds 1 again.
        item.amount = 1 + i % mostAmount;
        lord.bag.items.push_back(item);
    }
}

/// The lord with a bag of 500 entries of props.
std::shared_ptr<Role> withFullBag(const Role& lord) {
    // Works on a copy, so the lord passed in keeps his own bag and can be put back later.
    auto full = std::make_shared<Role>(lord);
    fillBag(*full, cfg().prop, tables::ItemType::kProp, 1'000'000, 7);
    return full;
}

/// The lord with 200 generals and a bag of 500 pieces of equipment.
std::shared_ptr<Role> withGreatRoster(const Role& lord) {
    auto great = std::make_shared<Role>(lord);
    // Only units of type kGeneral are repeated, and there must be at least one, since the loop
    // below picks them modulo their number.
    std::vector<General> generals;
    for (const General& general : lord.generals) {
        if (general.type == tables::UnitType::kGeneral) generals.push_back(general);
    }
    great->generals.clear();
    for (int i = 0; i < 200; ++i) {
        General general = generals[i % generals.size()];
        // The ids of the props, the generals and the equipment built here start a million apart,
        // so none of them coincide. With five generals to repeat, number 7 is a copy of the one at
        // index 2, with id 2,000,007 and 7 more power.
        general.id = 2'000'000 + i;
        general.power += i;
        great->generals.push_back(general);
    }
    fillBag(*great, cfg().equip, tables::ItemType::kEquip, 3'000'000, 3);
    return great;
}

// Each round drops three items, two of which change with the round. Round 7 gives 20113, since 7 %
// 5 is 2, then 11008 and 10001.
protocol::SaoDangResponse tenSweeps() {
    protocol::SaoDangResponse sweep;
    for (int round = 0; round < 10; ++round) {
        protocol::SaoDangData& drops = *sweep.add_saodanglist();
        for (const int item : {20111 + round % 5, 11001 + round, 10001}) drops.add_itemlist()->set_cfgid(item);
    }
    return sweep;
}

/// A guild of 30 members, the most that a guild can have.
protocol::ClientMessage fullGuildReply(int lordId) {
    protocol::GangInitDataResponse guild;
    protocol::GangData& data = *guild.mutable_gangdata();
    data.set_name("老兵营");
    data.set_level(12);
    // Must agree with the number of member rows added below.
    data.set_count(30);
    data.set_money(18000);
    data.set_announce("招贤纳士，共守江山。每日祈福，多捐资金，早升聚义厅，共图大业。");
    for (int member = 0; member < 30; ++member) {
        protocol::GangMemberData& row = *data.add_member();
        // The first row is the veteran himself under his real id, with the highest authority of
        // the three given here. Members 1 and 2 get authority 2 and the other 27 get 1. The
        // others' ids run from 100,002 to 100,030.
        row.set_id(member == 0 ? lordId : 100'001 + member);
        row.set_authority(member == 0 ? 3 : member < 3 ? 2 : 1);
        row.set_name(member == 0 ? "老兵" : "成员" + std::to_string(member));
        row.set_contribution(100 * member);
        row.set_status(member % 3 == 0 ? "在线" : "离线");
    }
    guild.set_applycount(2);
    guild.set_warehouselevel(9);
    return envelopeOf("GangInitData", guild);
}

/// A boss that six lords have fought.
protocol::ClientMessage bossReply() {
    protocol::BossAttackUIResponse boss;
    for (const int reward : {tables::kWarMerit, tables::kSilver, tables::kIngots})
        boss.add_itemlist()->set_cfgid(reward);
    // The rows are added in falling order of damage, from 9000 down to 4000.
    for (int lord = 0; lord < 6; ++lord) {
        protocol::BossDamage& row = *boss.add_damagedata();
        row.set_name("成员" + std::to_string(lord));
        row.set_damage(9000 - 1000 * lord);
    }
    boss.set_lefttime(359'500);
    return envelopeOf("BossAttackUI", boss);
}

protocol::ClientMessage banditReply() {
    protocol::GuardUIResponse bandit;
    for (const int reward : {tables::kGuildContribution, tables::kSilver}) bandit.add_itemlist()->set_cfgid(reward);
    bandit.set_lefttime(359'500);
    return envelopeOf("GuardUI", bandit);
}

/// The ring of the eight unique generals, half of them held by other lords.
protocol::ClientMessage ringReply() {
    protocol::ZMWYMJUIResponse ring;
    int place = 0;
    for (const tables::DianJiangTaiRow& row : cfg().dianJiangTai) {
        // The table also has rows for generals that are not unique. They are skipped without
        // advancing place, so the holders still alternate.
        if (!cfg().isGeneralInUnique(row.generalId)) continue;
        protocol::UniqueGeneralEntry& entry = *ring.add_generaldata();
        entry.set_id(row.id);
        entry.mutable_master()->set_name(place % 2 ? "司马长风" : "");
        entry.mutable_master()->set_roleid(place % 2 ? 100'001 + place : 0);
        // The increment here means that the lines above use the old place and those below the next
        // one. The second entry has role id 100,002 and favorability 60, then power 3002 and
        // popularity 502.
        entry.set_favorability(60 * place++);
        entry.set_power(3000 + place);
        entry.set_popularity(500 + place);
    }
    return envelopeOf("ZMWYMJUI", ring);
}

/// Twenty records, the most that the arena keeps.
std::vector<protocol::ArenaRecordData> arenaRecords() {
    std::vector<protocol::ArenaRecordData> records(20);
    for (size_t i = 0; i < records.size(); ++i) {
        // The result is false for records 0, 3, 6 and so on, so the list shows both outcomes,
        // seven false and thirteen true.
        records[i].set_result(i % 3 != 0);
        records[i].set_change(static_cast<int>(10 + i));
        records[i].set_figure(1001 + static_cast<int>(i));
        records[i].set_name("陆思风" + std::to_string(i));
        records[i].set_level(30 + static_cast<int>(i));
        records[i].set_time(std::to_string(i + 1) + "小时前");
    }
    return records;
}

/// The id of the veteran's open event of that kind.
int eventOf(tables::EventType type) {
    // Takes the first event of the kind that has not ended. Throwing names the missing kind at
    // login, where an invalid id would only surface once the panel opens.
    for (const AdEvent& event : game().role->adEvent) {
        if (event.type == type && !event.hasEnded()) return event.id;
    }
    throw std::runtime_error("the veteran has no event of kind " + std::to_string(static_cast<int>(type)));
}

// The reference points into the bag of the lord who is in game().role at the time of the call, so
// it holds only while that bag is unchanged. The callers in logIn copy the item, because later
// openings swap the lord.
const Item& firstInBag(const std::function<bool(const Item&)>& fits) {
    const std::vector<Item>& items = game().role->bag.items;
    const auto found = std::ranges::find_if(items, fits);
    if (found == items.end()) throw std::runtime_error("the veteran's bag lacks an item that a screen shows");
    return *found;
}

// Returns the first match as a reference to the table's own row, which the openings of the world
// keep using after logIn has returned.
const tables::CityRow& cityOf(int cityClass) {
    for (const tables::CityRow& row : cfg().city) {
        if (row.areaId == kArea && row.cityClass == cityClass) return row;
    }
    throw std::runtime_error("no city of class " + std::to_string(cityClass));
}

}  // namespace

/// A tab of the guild window, chosen by its tab button in a window that shows `guild`.
Opening EveryScreen::guildTab(std::string name, int tab, std::shared_ptr<const protocol::ClientMessage> guild) {
    // The last function given here is prepare: it shows the window and fills it before the clock
    // starts, so only the tap on the tab is timed as the opening. Both prepare and open return the
    // same panel, which shut recognizes so as not to close it twice.
    return {std::move(name),
            [this, tab]() -> engine::Node& {
                driver_.tap(fmt::format("Button_tab_{}_unselect", tab));
                return driver_.find<GangPanel>();
            },
            [] {},
            [guild] {
                auto& panel = show<GangPanel>();
                // The reply has to be handed over here, because the script leaves the client's own
                // GangInitData request unanswered.
                dispatcher().dispatch(*guild);
                return &panel;
            }};
}

EveryScreen::EveryScreen(testkit::GameDriver& driver) : driver_(driver) {
    driver.startUp();
    // As the next of the scene's screens would: the scene keeps its pictures until it ends.
    const auto removed = [](engine::Node& layer) { layer.removeFromParent(); };
    login_ = {
        {"the account form",
         [&driver]() -> engine::Node& {
             loginScene().gotoLogin();
             return driver.find<LoginLayer>();
         }},
        {"the server list",
         [&driver]() -> engine::Node& {
             AccountReply reply{.success = true, .username = "veteran"};
             for (const char* name : {"桃园", "赤壁", "官渡"}) {
                 // The size is read before the entry joins the list, so the ids are "1", "2" and
                 // "3".
                 reply.server_list.push_back({.id = std::to_string(reply.server_list.size() + 1),
                                              .name = name,
                                              .status = ServerEntry::kHot,
                                              .ip = "127.0.0.1",
                                              .port = 8992});
             }
             reply.last_login_server = reply.server_list.back();
             loginScene().gotoServerList(reply);
             return driver.find<ServerListLayer>();
         }},
        {"the opening text",
         [&driver]() -> engine::Node& {
             loginScene().gotoFirstPlotScene();
             return driver.find<TextPanel>();
         }},
        {"creating the lord",
         [&driver]() -> engine::Node& {
             loginScene().gotoCreateRole();
             return driver.find<CreateLayer>();
         }},
    };
    // These layers are taken off the scene directly when an opening is shut, and the scene itself
    // stays for the next one.
    for (Opening& opening : login_) opening.shut = removed;
}

// Must run before the openings of the city and the world are used. It installs the script first,
// then builds the replies and openings from the veteran's data, and learns them last. It throws if
// the veteran lacks an event or item that a screen needs, or if the server refuses a request while
// learning.
void EveryScreen::logIn() {
    testkit::GameDriver& driver = driver_;
    driver.logInAs(localserver::kVeteran);
    driver.server().setTimedPushes(false);
    // Decides for each message type what the server does. Built replies are suppressed throughout,
    // even while learning. The script captures this object, so the destructor has to take it away
    // again.
    driver.server().scriptAll([this](const std::string& type) -> localserver::Script {
        if (std::ranges::count(kBuiltReplies, type)) return {.ignore = true};
        if (isPoll(type)) return {};
        // With no recording under way, a learned type gets no answer, because openOnce or prepare
        // supplies it; a type not yet learned is still answered. During a recording even learned
        // types are answered, so that every opening gets a complete list of its own.
        if (!heard_) return {.ignore = std::ranges::count(learnedTypes_, type) > 0};
        return {.mutate = [this](std::string& frame) {
            protocol::ClientMessage envelope;
            // The envelope begins after the first four bytes of the frame. The frame is only read
            // here, so the client receives the reply unchanged.
            envelope.ParseFromString(frame.substr(4));
            // Tested again because the recording may have ended between the choice of the script
            // and this call. heard_ points to a local vector of learn, so a late reply must not be
            // added to it.
            if (heard_) heard_->push_back(envelope);
        }};
    });

    const localserver::Lord& veteran = driver.server().lord(localserver::kVeteran);
    // The built replies are held by shared pointers because the openings keep them after logIn
    // returns, and several openings can share one, as the three of the guild do.
    const auto progress = std::make_shared<protocol::ClientMessage>(progressReply(veteran));
    const auto tasks = std::make_shared<protocol::ClientMessage>(tasksReply(veteran));
    const auto goods = std::make_shared<protocol::ClientMessage>(shopReply(veteran));
    const auto guild = std::make_shared<protocol::ClientMessage>(fullGuildReply(game().role->id));
    const auto ring = std::make_shared<protocol::ClientMessage>(ringReply());
    const auto boss = std::make_shared<protocol::ClientMessage>(bossReply());
    const auto bandit = std::make_shared<protocol::ClientMessage>(banditReply());
    const auto sweep = std::make_shared<protocol::SaoDangResponse>(tenSweeps());
    const auto records = std::make_shared<std::vector<protocol::ArenaRecordData>>(arenaRecords());
    // Keeps the veteran's own role alive while a larger copy stands in game().role.
    const auto veteranRole = game().role;
    // A copy, since the lord whose list it comes from may be replaced before the opening runs.
    const General general = game().role->generals.front();
    const int lordId = game().role->id;
    const auto dispatch = [](const std::shared_ptr<protocol::ClientMessage>& reply) {
        return [reply] { dispatcher().dispatch(*reply); };
    };
    // The veteran as he is, after a screen that swaps in a larger lord of its own.
    const auto asHimself = [veteranRole] {
        game().role = veteranRole;
        return nullptr;
    };
    protocol::GuardNpcData npc;
    npc.set_id(11);
    npc.set_armyid(5000301);
    const int bully = eventOf(tables::EventType::kBully);
    const int sale = eventOf(tables::EventType::kGeneralForSale);
    const int cave = eventOf(tables::EventType::kTreasureCave);
    const Item pill = firstInBag([](const Item& item) {
        // A cfgId is looked up among the props only if the item is a prop, as the other types have
        // tables of their own. An id without a row gives null, and the item is passed over.
        const tables::PropRow* prop = item.type == tables::ItemType::kProp ? cfg().prop.find(item.cfgId) : nullptr;
        return prop && prop->type == tables::PropKind::kExperiencePill;
    });
    const Item equipment = firstInBag([](const Item& item) { return item.type == tables::ItemType::kEquip; });
    const tables::GeneralRow& famous = cfg().general.at(general.cfgGeneralId);
    const tables::MaterialRow& machine = *cfg().material.begin();
    const int equipId = cfg().equip.begin()->id;
    const int someone = 100'001;
    // Serves as prepare for the pages of the book: the panel it returns lies beneath the page and
    // is closed after it.
    const auto openBook = []() -> engine::Node* { return &show<AtlasPanel>(); };

    // The fields are the name, open, answer, prepare, replies and shut; most entries give only the
    // first two or three. Keep the order when adding one: "a full bag" and "200 generals" leave a
    // larger lord in game().role, and the entries after them rely on that or put the veteran back.
    city_ = {
        {"the chapters", []() -> engine::Node& { return show<CampList>(1); }, dispatch(progress)},
        {"a stage",
         []() -> engine::Node& { return show<CampPre>(cfg().camp.at(kStage), game().role->findCampRecord(kStage)); }},
        {"the team picker",
         []() -> engine::Node& { return show<UIFormation>(FormationOptions{.startBtnText = "开始\n战斗"}); }},
        {"ten sweeps", [sweep]() -> engine::Node& { return show<SaodangPanel>(*sweep, kStage); }},
        {"buying silver", []() -> engine::Node& { return show<ExchangeDialog>(ExchangeKind::Silver); }},
        {"buying stamina", []() -> engine::Node& { return show<ExchangeDialog>(ExchangeKind::Stamina); }},
        {"a new general",
         [general]() -> engine::Node& {
             return show<CongratulationPanel>(CongratulationPanel::Kind::NewGeneral, general);
         }},
        {"the tasks", []() -> engine::Node& { return show<TaskPanel>(); }, dispatch(tasks)},
        {"the shop", []() -> engine::Node& { return show<ShopPanel>(screens::ShopType::Main); }, dispatch(goods)},
        {"the mail", []() -> engine::Node& { return show<MailPanel>(); }},
        {"the chat", []() -> engine::Node& { return show<ChatLayer>(); }},
        {"a full bag",
         []() -> engine::Node& {
             // The larger lord stays in place after this screen has closed, until the next
             // opening's prepare restores the veteran.
             game().role = withFullBag(*game().role);
             return show<BagPanel>();
         }},
        {"an experience pill",
         [&driver = driver_, pill]() -> engine::Node& { return show<PropUsePanel>(driver.find<BagPanel>(), pill); },
         [] {},
         [asHimself] {
             // The pill was taken from the veteran's own bag, so his role must be back before the
             // bag beneath the pill's panel is shown.
             asHimself();
             return &show<BagPanel>();
         }},
        {"a sale",
         [&driver = driver_, equipment]() -> engine::Node& {
             screens::openSellPropDialog(equipment);
             return driver.find<SellPropDialog>();
         }},
        // A page turn of the book rebuilds the pages of the book chosen.
        {"the book of equipment",
         []() -> engine::Node& {
             auto& opened = show<AtlasPanel>();
             opened.updateMain(AtlasPanel::kEquipment);
             return opened;
         }},
        {"a general of the book",
         [&driver = driver_, &famous]() -> engine::Node& {
             // Finds the book that openBook has shown in prepare; without it there would be no
             // panel to pass on.
             return show<AtlasGeneralPanel>(famous, driver.find<AtlasPanel>());
         },
         [] {}, openBook},
        {"a machine of the book",
         [&driver = driver_, &machine]() -> engine::Node& {
             return show<AtlasMaterialPanel>(machine, driver.find<AtlasPanel>());
         },
         [] {}, openBook},
        {"a piece of the book", [equipId]() -> engine::Node& { return *screens::openAtlasEquipPanel(equipId, [] {}); }},
        {"the ranking arena", []() -> engine::Node& { return show<ArenaPanel>(screens::ArenaTab::Rank); }},
        {"ten in a row", []() -> engine::Node& { return show<ArenaPanel>(screens::ArenaTab::Ten); }},
        {"the rings", []() -> engine::Node& { return show<ArenaPanel>(screens::ArenaTab::Challenge); }},
        {"the arena's records",
         [records]() -> engine::Node& { return show<ArenaRecordPanel>(*records, ArenaRecordPanel::Mode::Ranking); }},
        {"three teams for a ring",
         []() -> engine::Node& {
             return show<ChallengeFormation>(ChallengeFormationOptions{.type = 3, .money = 50000, .count = 3});
         }},
        {"the VIP privileges", []() -> engine::Node& { return show<VipPanel>(); }},
        {"the first recharge", []() -> engine::Node& { return show<FirstPayPanel>(); }},
        {"the sign-in", []() -> engine::Node& { return show<SignInPanel>(); }},
        {"the lord's profile", []() -> engine::Node& { return show<RoleInfoLayer>(); }},
        {"the developer panel", []() -> engine::Node& { return show<FuncLayer>(); }},
        {"200 generals",
         []() -> engine::Node& {
             // The great roster also serves "the generals screen's tabs", which comes next and
             // does not build one itself. "The smithy" ends it.
             game().role = withGreatRoster(*game().role);
             return show<GeneralPanel>();
         }},
        // Each of the generals screen's tabs is built afresh when it is chosen.
        {"the generals screen's tabs",
         []() -> engine::Node& {
             auto& generals = show<GeneralPanel>();
             generals.toggle(GeneralPanel::kBagTab);
             generals.toggle(GeneralPanel::kSkillTab);
             return generals;
         }},
        {"the smithy",
         [asHimself]() -> engine::Node& {
             // Ends the great roster, so the smithy and everything after it show the veteran's own
             // generals and equipment.
             asHimself();
             return show<SmithyPanel>();
         }},
        {"the smithy's tabs",
         []() -> engine::Node& {
             auto& smithy = show<SmithyPanel>();
             for (const auto tab : {SmithyPanel::Tab::Compose, SmithyPanel::Tab::KitBags, SmithyPanel::Tab::KitCompose})
                 smithy.selectTab(tab);
             return smithy;
         }},
        {"the armory", []() -> engine::Node& { return show<MaterialPanel>(); }},
        {"the recruit platform", []() -> engine::Node& { return show<GeneralRecruitPanel>(); }},
        {"the unique generals", []() -> engine::Node& { return show<GeneralWYMJPanel>(); }, dispatch(ring)},
        {"a unique general's gifts",
         [this]() -> engine::Node& {
             // The button belongs to the panel that prepare has shown and filled with the ring.
             // The dialog opened by the tap is the screen that is measured and shut first.
             driver_.tap("Button_befriend");
             return driver_.find<Dialog>();
         },
         [] {},
         [ring] {
             auto& panel = show<GeneralWYMJPanel>();
             dispatcher().dispatch(*ring);
             return &panel;
         }},
        {"a full guild", []() -> engine::Node& { return show<GangPanel>(); }, dispatch(guild)},
        guildTab("the guild's buildings", GangPanel::kBuildings, guild),
        guildTab("the guild's compound", GangPanel::kEvent, guild),
        {"the guild hall", []() -> engine::Node& { return show<GangHallPanel>(); }},
        {"the library", []() -> engine::Node& { return show<GangSkillPanel>(); }},
        {"the shrine", []() -> engine::Node& { return show<GangAngelPanel>(); }},
        {"the warehouse", []() -> engine::Node& { return show<GangWareHousePanel>(); }},
        {"the join requests", []() -> engine::Node& { return show<GangApplyListPanel>(); }},
        {"a member", [someone]() -> engine::Node& { return show<GangMemberInfoPanel>(someone, 1, 3); }},
        {"the list of guilds", []() -> engine::Node& { return show<GangApplicationPanel>(); }},
        {"founding a guild", []() -> engine::Node& { return show<GangCreatePanel>(); }},
        {"the barracks", []() -> engine::Node& { return show<GangGuardPanel>(); }},
        {"the barracks' members",
         [this]() -> engine::Node& {
             driver_.tap("Image_members_off");
             return driver_.find<GangGuardPanel>();
         },
         [] {},
         [this] {
             auto& barracks = show<GangGuardPanel>();
             // By now "the barracks" has been learned, so the server no longer answers its
             // requests and the panel would stay without their data. This entry must therefore
             // come after "the barracks" in the list.
             answerAsLearned("the barracks");
             return &barracks;
         }},
        {"a boss", [lordId]() -> engine::Node& { return show<BossAttackPanel>(1, lordId); }, dispatch(boss)},
        {"a bandit", [npc]() -> engine::Node& { return show<GuardPanel>(1, npc); }, dispatch(bandit)},
        {"a bully", [bully]() -> engine::Node& { return show<BullyPanel>(bully); }},
        {"a general for sale", [sale]() -> engine::Node& { return show<MakeGeneralPanel>(sale); }},
        {"a treasure cave", [cave]() -> engine::Node& { return show<TreasureCavePanel>(cave); }},
        {"the server-open activity", []() -> engine::Node& { return show<ServerOpenActivityPanel>(); }},
        {"the turntable", []() -> engine::Node& { return show<TurntablePanel>(); }},
    };

    // The functions below capture these references, which refer to the table's rows and not to
    // locals of logIn. They stay good for as long as the configuration does.
    const tables::CityRow& county = cityOf(1);
    const tables::CityRow& commandery = cityOf(2);
    world_ = {
        // The world map's layer: the nine shaped areas, their labels and the badge.
        {"the world map",
         []() -> engine::Node& {
             // The layer is added to the running scene directly, which takes ownership of it. The
             // scene must be the world's, hence enterWorld before these openings.
             return runningScene().addChild(std::make_unique<WorldMapLayer>(), ORDER_BATTLE_WORLD);
         },
         [] {},
         [] { return nullptr; },
         {},
         // Closing it would leave the world.
         [](engine::Node& layer) { layer.removeFromParent(); }},
        {"an area", []() -> engine::Node& { return show<AreaMapLayer>(kArea); }},
        {"a county", [&county]() -> engine::Node& { return show<CityMapLayer>(county.id); }},
        {"a commandery", [&commandery]() -> engine::Node& { return show<CityMapLayer>(commandery.id); }},
        {"a county's building",
         [&county]() -> engine::Node& {
             return show<BuildingDef>(BuildingDefOptions{.npcList = &county.battleList, .buildId = 1});
         }},
        {"a commandery's building",
         [&commandery]() -> engine::Node& {
             // Takes the first list of the commandery, which must have at least one, where the
             // county's building takes a pointer to the whole battleList.
             return show<GangBuildingDef>(GangBuildingDefOptions{.npcList = commandery.battleList.front(), .type = 1});
         }},
    };

    // Each list is learned in the scene that its screens belong to. The client is back in the city
    // at the end, so the world must be entered again before its openings are timed.
    learn(city_);
    enterWorld();
    learn(world_);
    leaveWorld();
    heard_ = nullptr;
}

EveryScreen::~EveryScreen() {
    // The server belongs to the driver and can outlive this object, whose address the script
    // holds. An empty script keeps it from being called afterwards.
    driver_.server().scriptAll({});
}

// Closes the screen first and then the panel beneath it, if there is one, and returns only when
// the screen is off the scene.
void EveryScreen::shut(Opening& opening, engine::Node& screen, engine::Node* under) {
    // The screen may be destroyed while the wait below runs its steps. A weak pointer turns null
    // then, where the reference would dangle.
    const engine::Weak<engine::Node> closing(&screen);
    opening.shut(screen);
    // For a tab, prepare and open return the same panel, which opening.shut has closed already.
    // Only the addresses are compared, so the screen itself is not touched again.
    if (under && under != &screen) under->close();
    // A dialog that eases out still covers the next one for a moment.
    driver_.waitUntil(opening.name + " closed", [&] { return !closing || !closing->parent(); });
}

void EveryScreen::answerAsLearned(const std::string& name) {
    // The name must be that of an entry of city_ that has been learned: the search result is used
    // as it is, and before learning the replies are empty.
    const auto opening = std::ranges::find(city_, name, &Opening::name);
    for (const protocol::ClientMessage& reply : opening->replies) dispatcher().dispatch(reply);
}

// Opens each screen once with the server answering, and keeps what it answered for openOnce. A
// refused request throws with the names of the screen and the request, since a screen that shows
// an error is not worth timing.
void EveryScreen::learn(std::vector<Opening>& openings) {
    engine::DrawList list;
    for (Opening& opening : openings) {
        engine::Node* under = opening.prepare();
        // Lets the requests of the panel beneath be answered before the recording starts, so that
        // they are not counted among the replies of this screen.
        driver_.wait(kLearningSeconds);
        std::vector<protocol::ClientMessage> heard;
        heard_ = &heard;
        engine::Node& screen = opening.open();
        driver_.wait(kReplySeconds);
        opening.answer();
        driver_.wait(kLearningSeconds);
        // The recording stops before the screen is drawn and shut, so that requests made while
        // closing are left out.
        heard_ = nullptr;
        // Draws the screen once here, so that a later openOnce is not the first to do so.
        engine::director().draw(list);
        list.clear();
        shut(opening, screen, under);
        driver_.wait(kLearningSeconds);
        for (const protocol::ClientMessage& reply : heard) {
            if (reply.errorcode() != kSuccess) {
                throw std::runtime_error(opening.name + ": " + reply.type() + " was refused, " + reply.errorcode());
            }
            // From here on the type goes unanswered outside a recording. A prepare that shows a
            // panel in need of such a reply has to dispatch it itself.
            if (!std::ranges::count(learnedTypes_, reply.type())) learnedTypes_.push_back(reply.type());
        }
        // Moved only after the loop above has read the replies. They stay in the order of arrival,
        // in which openOnce repeats them.
        opening.replies = std::move(heard);
    }
}

// Returns the milliseconds spent opening the screen plus those spent answering and drawing it; the
// wait between the two is left out. If opening takes 12 and the rest 5, the result is 17, however
// long the wait lasted.
double EveryScreen::openOnce(Opening& opening, engine::DrawList& list, const std::function<void()>& drawn) {
    engine::Node* under = opening.prepare();
    driver_.wait(kReplySeconds);
    engine::Node* screen = nullptr;
    double milliseconds = millisecondsOf([&] { screen = &opening.open(); });
    // Gives the client one period of its connection to send its requests, of which the learned
    // ones get no answer.
    driver_.wait(kReplySeconds);
    milliseconds += millisecondsOf([&] {
        // The built reply comes first and then the recorded ones, each handled at once within the
        // measured time. Openings that were never learned, such as those of the login, have no
        // recorded replies.
        opening.answer();
        for (const protocol::ClientMessage& reply : opening.replies) dispatcher().dispatch(reply);
        engine::director().draw(list);
    });
    // Called with the clock stopped, while the screen is still open and the list still holds its
    // batches, so the caller can inspect both. It may be empty.
    if (drawn) drawn();
    list.clear();
    shut(opening, *screen, under);
    driver_.step();
    return milliseconds;
}

void EveryScreen::enterWorld() {
    morvex::scene().enterGangWorldScene();
    // The change of scene takes some steps, so this waits until the map is registered as shown and
    // then a second more for it to settle.
    driver_.waitUntil("the world map", [] { return static_cast<bool>(screens::shown().worldMap); });
    driver_.wait(1);
}

void EveryScreen::leaveWorld() {
    morvex::scene().enterMainScene();
    // The city counts as entered once its hud is shown, the counterpart of the world map in
    // enterWorld.
    driver_.waitUntil("the city", [] { return static_cast<bool>(screens::shown().hud); });
    driver_.wait(1);
}

}  // namespace bench
