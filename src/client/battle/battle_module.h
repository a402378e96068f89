// What the screen that starts a fight tells it, and how it hears of the outcome.
#pragma once

#include <cstdint>
#include <optional>

#include "client/net/reply.h"
#include "engine/core/lifetime.h"

namespace protocol {
class BattleResultResponse;
class BossBattleResultResponse;
class BullyBattleResultResponse;
class GangBattleResultResponse;
class GangPersonalBattleResultResponse;
class GuardBattleResultResponse;
class ZMWYMJBattleResultResponse;
}  // namespace protocol

namespace morvex {

/// A screen derives from this too, and overrides the callback of its kind of fight. Only successful replies arrive:
/// after a refusal the fight shows the error and closes itself. The screens of the other kinds register for their
/// result replies themselves, and show a refusal's error; the fight closes itself then as well.
class BattleModule {
public:
    virtual void onBattleResultCallback(const Reply<protocol::BattleResultResponse>&) {}
    virtual void onBattleResultCallback(const Reply<protocol::ZMWYMJBattleResultResponse>&) {}
    virtual void onBattleResultCallback(const Reply<protocol::BullyBattleResultResponse>&) {}
    virtual void onBattleResultCallback(const Reply<protocol::GuardBattleResultResponse>&) {}
    virtual void onBattleResultCallback(const Reply<protocol::BossBattleResultResponse>&) {}
    virtual void onPersonalGangBattleResult(const Reply<protocol::GangPersonalBattleResultResponse>&) {}
    virtual void onGangBattleResult(const Reply<protocol::GangBattleResultResponse>&) {}

protected:
    ~BattleModule() = default;
};

/// Made from the screen's `this`. Empty once the screen is gone.
class WeakModule {
public:
    WeakModule() = default;
    template <std::derived_from<BattleModule> Screen>
    WeakModule(Screen* screen) : module_(screen), owner_(*screen) {}

    BattleModule* get() const { return owner_.isAlive() ? module_ : nullptr; }

private:
    BattleModule* module_ = nullptr;
    engine::Owner owner_;
};

/// Each kind of fight fills in what it needs. All from `campId` on only goes back in the result message.
struct BattleOptions {
    WeakModule moduleObj;
    /// Round 1 opens with the loading screen.
    int curRound = 1;
    /// Round 1 plays the opening animation.
    int roundId = 1;
    /// Without it no round is shown.
    std::optional<int> totalRound;
    /// The chests of the stage's earlier rounds.
    int treasureNum = 0;
    /// A stage with three stars offers auto-battle.
    int campId = 0;

    // Random events
    std::int64_t eventId = 0;
    std::int64_t npcId = 0;
    std::int64_t ownerId = 0;

    // The ranking arena, and the challenge ring
    std::int64_t animyId = 0;
    int type = 0;
    std::int64_t roleId = 0;
    int myRound = 0;
    int animyRound = 0;

    // Warehouse raids
    std::int64_t robId = 0;
    int level = 0;

    // Unique generals
    int cfgGeneralId = 0;

    // Counties and guild cities; only the latter have a building under attack.
    int cityId = 0;
    int build = 0;
};

}  // namespace morvex
