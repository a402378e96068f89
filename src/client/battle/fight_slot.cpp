/*
 * Puts a new fight on screen in place of the old one and remembers it through a weak reference, so
 * the slot does not keep a fight alive.
 */
#include "client/battle/fight_slot.h"

#include "client/battle/battle.h"
#include "client/game.h"
#include "client/screens.h"
#include "proto/battle_data.pb.h"

namespace morvex {

void closeRunningFight(engine::Node* picker) {
    if (screens::shown().battleMain) screens::shown().battleMain->close();
    if (picker) picker->close();
}

Battle& FightSlot::start(BattleConfig::Type type, const protocol::BattleData& data, BattleConfig::Kind kind,
                         BattleOptions options, engine::Node* picker) {
    return start(type, data, kind, data.id(), std::move(options), picker);
}

Battle& FightSlot::start(BattleConfig::Type type, const protocol::BattleData& data, BattleConfig::Kind kind,
                         std::int64_t battleId, BattleOptions options, engine::Node* picker) {
    // Closing comes before `create`; afterwards, the fight found on screen could be the new one.
    closeRunningFight(picker);
    Battle& battle = Battle::create(type, data.attacker(), data.defender(), kind, battleId, std::move(options));
    battle_ = battle;
    return battle;
}

void FightSlot::abandon() {
    // The reference is empty before the first start and once the fight is gone; then nothing
    // happens.
    if (Battle* battle = battle_.get()) battle->abandon();
}

void RoundFight::askNext(const Message& request) {
    game().send(request);
}

}  // namespace morvex
