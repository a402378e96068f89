#include "bench/measure.h"
#include "client/chat/chat_layer.h"
#include "client/game.h"
#include "client/logic/arena/arena_panel.h"
#include "client/logic/atlas/atlas_panel.h"
#include "client/logic/bag/bag_panel.h"
#include "client/logic/camp/camp_list.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/guild/gang_panel.h"
#include "client/logic/gang/guild/gang_ware_house_panel.h"
#include "client/logic/gifts/first_pay_panel.h"
#include "client/logic/gifts/sign_in_panel.h"
#include "client/logic/mail/mail_panel.h"
#include "client/logic/role/general_panel.h"
#include "client/logic/role/role_info_layer.h"
#include "client/logic/shop/shop_panel.h"
#include "client/logic/task/task_panel.h"
#include "client/logic/vip/vip_panel.h"
#include "client/main/congratulation_panel.h"
#include "client/main/exchange_dialog.h"
#include "client/main/func_layer.h"
#include "client/net/dispatcher.h"
#include "client/public/cfg.h"
#include "engine/graphics/draw_list.h"
#include "localserver/rules/dice.h"
#include "localserver/rules/lords.h"
#include "localserver/rules/shops.h"
#include "localserver/rules/tasks.h"
#include "localserver/rules/veteran.h"
#include "proto/camp.pb.h"
#include "proto/envelope.pb.h"
#include "proto/guild.pb.h"
#include "tests/support/game_driver.h"

namespace bench {
namespace {

using namespace morvex;

constexpr int kStage = 100809;
/// The period at which the client reads its connection.
constexpr double kReplySeconds = 0.1;

protocol::ClientMessage envelopeOf(const std::string& type, const google::protobuf::Message& body) {
    protocol::ClientMessage envelope;
    envelope.set_type(type);
    envelope.set_errorcode(kSuccess);
    envelope.set_body(body.SerializeAsString());
    return envelope;
}

protocol::ClientMessage progressReply(const localserver::Lord& lord) {
    protocol::InitCampResponse progress;
    *progress.mutable_campdata() = lord.role().campdata();
    return envelopeOf("InitCamp", progress);
}

protocol::ClientMessage tasksReply(const localserver::Lord& lord) {
    protocol::InitTaskResponse tasks;
    for (const protocol::TaskData& task : localserver::tasksOf(cfg(), lord, localserver::kMainLine)) {
        *tasks.add_taskdata() = task;
    }
    return envelopeOf("InitTask", tasks);
}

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
    std::vector<int> ids;
    for (const auto& row : table) ids.push_back(row.id);
    lord.bag.items.clear();
    for (int i = 0; i < 500; ++i) {
        Item item;
        item.id = firstId + i;
        item.type = type;
        item.cfgId = ids[i % ids.size()];
        item.amount = 1 + i % mostAmount;
        lord.bag.items.push_back(item);
    }
}

/// The lord with a bag of 500 entries of props.
std::shared_ptr<Role> withFullBag(const Role& lord) {
    auto full = std::make_shared<Role>(lord);
    fillBag(*full, cfg().prop, tables::ItemType::kProp, 1'000'000, 7);
    return full;
}

/// The lord with 200 generals and a bag of 500 pieces of equipment.
std::shared_ptr<Role> withGreatRoster(const Role& lord) {
    auto great = std::make_shared<Role>(lord);
    std::vector<General> generals;
    for (const General& general : lord.generals) {
        if (general.type == tables::UnitType::kGeneral) generals.push_back(general);
    }
    great->generals.clear();
    for (int i = 0; i < 200; ++i) {
        General general = generals[i % generals.size()];
        general.id = 2'000'000 + i;
        general.power += i;
        great->generals.push_back(general);
    }
    fillBag(*great, cfg().equip, tables::ItemType::kEquip, 3'000'000, 3);
    return great;
}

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
    data.set_count(30);
    data.set_money(18000);
    data.set_announce("招贤纳士，共守江山。每日祈福，多捐资金，早升聚义厅，共图大业。");
    for (int member = 0; member < 30; ++member) {
        protocol::GangMemberData& row = *data.add_member();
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

/// The frame loop's time from the call that opens a screen until its draw list stands, with the reply that fills it
/// and the pictures that it loads, but without the wait for that reply. The figure is the slowest screen's median.
void screenOpen(benchmark::State& state) {
    testkit::GameDriver driver;
    driver.logInAs(localserver::kVeteran);
    driver.server().scriptAll([](const std::string& type) {
        return localserver::Script{.ignore = type == "InitCamp" || type == "InitTask" || type == "OpenShop" ||
                                             type == "GangInitData"};
    });
    const localserver::Lord& veteran = driver.server().lord(localserver::kVeteran);
    const protocol::ClientMessage progress = progressReply(veteran);
    const protocol::ClientMessage tasks = tasksReply(veteran);
    const protocol::ClientMessage goods = shopReply(veteran);
    const protocol::SaoDangResponse sweep = tenSweeps();
    const protocol::ClientMessage guild = fullGuildReply(game().role->id);
    const General general = game().role->generals.front();
    struct Opening {
        std::function<void()> open;
        std::function<void()> answer = [] {};
    };
    engine::Node* screen = nullptr;
    const std::vector<Opening> screens = {
        {[&] { screen = &show<CampList>(1); }, [&] { dispatcher().dispatch(progress); }},
        {[&] { screen = &show<CampPre>(cfg().camp.at(kStage), game().role->findCampRecord(kStage)); }},
        {[&] { screen = &show<UIFormation>(FormationOptions{.startBtnText = "开始\n战斗"}); }},
        {[&] { screen = &show<SaodangPanel>(sweep, kStage); }},
        {[&] { screen = &show<ExchangeDialog>(ExchangeKind::Silver); }},
        {[&] { screen = &show<CongratulationPanel>(CongratulationPanel::Kind::NewGeneral, general); }},
        {[&] { screen = &show<TaskPanel>(); }, [&] { dispatcher().dispatch(tasks); }},
        {[&] { screen = &show<ShopPanel>(screens::ShopType::Main); }, [&] { dispatcher().dispatch(goods); }},
        {[&] { screen = &show<MailPanel>(); }},
        {[&] { screen = &show<ChatLayer>(); }},
        {[&] {
            game().role = withFullBag(*game().role);
            screen = &show<BagPanel>();
        }},
        // A page turn of the book rebuilds the pages of the book chosen.
        {[&] {
            auto& book = show<AtlasPanel>();
            book.updateMain(AtlasPanel::kEquipment);
            screen = &book;
        }},
        {[&] { screen = &show<ArenaPanel>(screens::ArenaTab::Rank); }},
        {[&] { screen = &show<ArenaPanel>(screens::ArenaTab::Ten); }},
        {[&] { screen = &show<ArenaPanel>(screens::ArenaTab::Challenge); }},
        {[&] { screen = &show<VipPanel>(); }},
        {[&] { screen = &show<FirstPayPanel>(); }},
        {[&] { screen = &show<SignInPanel>(); }},
        {[&] { screen = &show<RoleInfoLayer>(); }},
        {[&] { screen = &show<FuncLayer>(); }},
        {[&] {
            game().role = withGreatRoster(*game().role);
            screen = &show<GeneralPanel>();
        }},
        // Each of the generals screen's tabs is built afresh when it is chosen.
        {[&] {
            auto& generals = show<GeneralPanel>();
            generals.toggle(GeneralPanel::kBagTab);
            generals.toggle(GeneralPanel::kSkillTab);
            screen = &generals;
        }},
        {[&] { screen = &show<GangPanel>(); }, [&] { dispatcher().dispatch(guild); }},
        {[&] { screen = &show<GangWareHousePanel>(); }},
    };

    engine::DrawList list;
    std::vector<std::vector<double>> times(screens.size());
    for (auto _ : state) {
        for (size_t i = 0; i < screens.size(); ++i) {
            times[i].push_back(millisecondsOf(screens[i].open));
            driver.wait(kReplySeconds);
            times[i].back() += millisecondsOf([&] {
                screens[i].answer();
                engine::director().draw(list);
            });
            list.clear();
            screen->close();
            driver.step();
        }
    }
    double slowest = 0;
    for (const std::vector<double>& samples : times) slowest = std::max(slowest, percentile(samples, 0.5));
    state.counters["screen_open_ms"] = slowest;
}
BENCHMARK(screenOpen)->Iterations(20);

}  // namespace
}  // namespace bench
