// What a handler works with: the world, the lord who asks, the tables, time and chance.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "localserver/rules/events.h"

namespace localserver {

class Accounts;

/// The game server's state beside its connections.
struct Realm {
    /// Loads the saved world.
    Realm(const tables::Config& tables, Accounts& accountList, const Options& settings);

    const tables::Config& cfg;
    Accounts& accounts;
    Options options;
    Dice dice;
    Millis now = 0;
    Sky sky;
    World world;
    /// The session of each account's last log-in since the server started: the only one that may come back with
    /// "ReLogin" after a lost connection.
    std::map<std::string, std::string> admitted;
};

/// Who is at the other end of a connection.
struct Caller {
    int gateId = 0;
    /// Empty until he has logged in.
    std::string passport;
    /// When his next push is due; nothing until he has entered the game with a lord.
    std::optional<Millis> nextPush;
};

/// One change of the world, all or nothing: it is made on a copy that only `commit` saves and puts in place.
class Context {
public:
    Context(Realm& state, Caller& who) : cfg(state.cfg), dice(state.dice), now(state.now), realm(state), caller(who) {}

    /// The caller's lord, brought up to the present. Refuses when he has none.
    Lord& lord();
    protocol::RoleData& role() { return *lord().mutable_role(); }
    World& world();
    /// For reading only, which spares the copy and the save.
    const World& view() const { return changed_ ? *changed_ : realm.world; }

    protocol::RoleData snapshot();
    void commit();

    const tables::Config& cfg;
    Dice& dice;
    const Millis now;
    Realm& realm;
    Caller& caller;

private:
    std::optional<World> changed_;
};

}  // namespace localserver
