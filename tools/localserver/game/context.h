// What a handler works with: the world, the lord who asks, the tables, time and chance.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "localserver/rules/events.h"
#include "localserver/rules/guesses.h"
#include "localserver/store.h"

namespace localserver {

class Accounts;

/// The game server's state beside its connections.
struct Realm {
    /// Loads the stored world.
    Realm(const tables::Config& tables, Store& storage, Accounts& accountList, const Options& settings);

    const tables::Config& cfg;
    Store& store;
    Accounts& accounts;
    Options options;
    Dice dice;
    Millis now = 0;
    Sky sky;
    World world;
    /// The session of each account's last log-in since the server started: the only one that may come back with
    /// "ReLogin" after a lost connection.
    std::map<std::string, std::string> admitted;
    /// Wrong gift codes, by lord and by address, so that nobody can try them all.
    GuessLimit giftCodesByLord{5, 10 * kMinute};
    GuessLimit giftCodesByAddress{20, 10 * kMinute};
};

/// Who is at the other end of a connection.
struct Caller {
    int gateId = 0;
    /// The peer's IPv4 address.
    std::uint32_t address = 0;
    /// Empty until he has logged in.
    std::string passport;
    /// When his next push is due; nothing until he has entered the game with a lord.
    std::optional<Millis> nextPush;
};

/// One change of the world, all or nothing: it is made on copies that only `commit` stores, in one transaction, and
/// puts in place. A change of the caller's lord alone, or of the chat alone, copies only that.
class Context {
public:
    Context(Realm& state, Caller& who) : cfg(state.cfg), dice(state.dice), now(state.now), realm(state), caller(who) {}

    /// The caller's lord, brought up to the present. Refuses when he has none.
    Lord& lord();
    protocol::RoleData& role() { return *lord().mutable_role(); }
    World& world();
    /// The chat's lines, for a change that touches nothing else of the world.
    ChatLines& chat();
    /// For reading only, which spares the copy and the save where nothing has changed yet.
    const World& view() const;

    protocol::RoleData snapshot();
    void commit();

    const tables::Config& cfg;
    Dice& dice;
    const Millis now;
    Realm& realm;
    Caller& caller;

private:
    /// Copies the whole world, into which the copies of its parts move, so that references to them hold.
    World& wholeWorld() const;

    mutable std::optional<World> changed_;
    mutable std::unique_ptr<Lord> ownLord_;
    mutable int ownPlace_ = -1;
    mutable std::unique_ptr<ChatLines> chat_;
};

}  // namespace localserver
