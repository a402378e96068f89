#include "bench/measure.h"
#include "client/game.h"
#include "client/logic/camp/camp_list.h"
#include "client/logic/camp/camp_pre.h"
#include "client/logic/camp/saodang_panel.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/guild/gang_panel.h"
#include "client/main/congratulation_panel.h"
#include "client/main/exchange_dialog.h"
#include "client/net/dispatcher.h"
#include "client/public/cfg.h"
#include "engine/graphics/draw_list.h"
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

protocol::ClientMessage progressReply(const localserver::Lord& lord) {
    protocol::InitCampResponse progress;
    *progress.mutable_campdata() = lord.role().campdata();
    protocol::ClientMessage envelope;
    envelope.set_type("InitCamp");
    envelope.set_errorcode(kSuccess);
    envelope.set_body(progress.SerializeAsString());
    return envelope;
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
    protocol::ClientMessage envelope;
    envelope.set_type("GangInitData");
    envelope.set_errorcode(kSuccess);
    envelope.set_body(guild.SerializeAsString());
    return envelope;
}

/// The frame loop's time from the call that opens a screen until its draw list stands, with the reply that fills it
/// and the pictures that it loads, but without the wait for that reply. The figure is the slowest screen's median.
void screenOpen(benchmark::State& state) {
    testkit::GameDriver driver;
    driver.logInAs(localserver::kVeteran);
    driver.server().scriptAll([](const std::string& type) {
        return localserver::Script{.ignore = type == "InitCamp" || type == "GangInitData"};
    });
    const protocol::ClientMessage progress = progressReply(driver.server().lord(localserver::kVeteran));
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
        {[&] { screen = &show<GangPanel>(); }, [&] { dispatcher().dispatch(guild); }},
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
