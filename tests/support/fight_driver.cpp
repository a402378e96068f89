#include "tests/support/fight_driver.h"

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/net/dispatcher.h"
#include "client/scene.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "localserver/rules/units.h"
#include "localserver/rules/veteran.h"
#include "proto/session.pb.h"

namespace testkit {

Member general(int cfgId, int level, int star) {
    protocol::GeneralData unit;
    unit.set_id(cfgId);
    unit.set_cfgid(cfgId);
    unit.set_type(1);
    unit.set_name(packTables().general.at(cfgId).name);
    unit.set_level(level);
    unit.set_star(star);
    for (int slot = 0; slot < 4; ++slot) unit.add_skilldata()->set_skilllevel(level);
    return localserver::memberOf(packTables(), {}, unit);
}

Member machine(int cfgId) {
    protocol::GeneralData unit;
    unit.set_cfgid(cfgId);
    unit.set_type(2);
    unit.set_level(1);
    return localserver::memberOf(packTables(), {}, unit);
}

Member monster(int cfgId, int level) {
    return localserver::monsterOf(packTables(), cfgId, level);
}

Member dummy(int cfgId) {
    Member member;
    member.set_id(cfgId);
    member.set_cfgid(cfgId);
    member.set_generaltype(1);
    member.set_level(1);
    protocol::AttributeData& attr = *member.mutable_attributedata();
    attr.set_hp(10000);
    attr.set_curhp(10000);
    attr.set_atkspeed(2);
    attr.set_movespeed(9);
    return member;
}

Fight evenFight() {
    Fight fight;
    for (const int id : {1035, 1049, 1018, 1010, 1006}) fight.attackers.push_back(general(id));
    for (const int id : {1021, 1017, 1016, 1042, 1029}) fight.defenders.push_back(general(id));
    return fight;
}

FightDriver::FightDriver(const TableTexts& replaced) {
    morvex::Tables::current().load(readerWith(replaced));
    startUp();
    // The city, which the session would open, takes long to load.
    morvex::dispatcher().un<protocol::LoginResponse>();
    morvex::dispatcher().on<protocol::LoginResponse>(
        morvex::game(), [](const auto& reply) { morvex::game().buildRole(reply->roledata()); });
    connectAs(localserver::kVeteran);
    waitUntil("the lord", [] { return morvex::game().role != nullptr; });
    wait(0.5);
    morvex::game().closeGuideScheduler();
    morvex::scene().replaceScene(std::make_shared<engine::Scene>());
    for (const char* sheet : {"GUI/UI_PUB~10.plist", "GUI/UI_PUB~11.plist"})
        engine::director().spriteFrames().addSheet(sheet);
    server().setTimedPushes(false);
    server().scriptAll([](const std::string& type) { return localserver::Script{.ignore = type.ends_with("Result")}; });
    engine::director().random().seed(1);
}

morvex::Battle& FightDriver::start(const Fight& fight) {
    if (battle_) battle_->close();
    const morvex::LineUp attackers(fight.attackers.begin(), fight.attackers.end());
    const morvex::LineUp defenders(fight.defenders.begin(), fight.defenders.end());
    battle_ = morvex::Battle::create(fight.type, attackers, defenders, fight.kind, fight.id, fight.options);
    return *battle_;
}

morvex::Battle& FightDriver::startFighting(const Fight& fight) {
    start(fight);
    waitUntil("the fight phase", [this] { return battle().curPhase == morvex::BattleConfig::SCENE_FIGHT; });
    return battle();
}

void FightDriver::fixDraws(double value) {
    engine::director().random().drawFrom([value] { return value; });
}

}  // namespace testkit
