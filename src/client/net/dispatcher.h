// Delivers the game server's replies and pushes to the handlers of their type.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "client/base/current.h"
#include "client/net/codec.h"
#include "client/net/reply.h"
#include "engine/core/lifetime.h"

namespace protocol {
class ClientMessage;
}

namespace morvex {

/// Handlers run in the order of their registration, and never once their owner is gone; so a screen needs `un` only
/// to stop listening earlier. A change made during a delivery counts from the next message on.
class Dispatcher : public Current<Dispatcher> {
public:
    /// `on<protocol::LoginResponse>(*this, [this](const auto& reply) { ... })`
    template <class Body>
    void on(const engine::Lifetime& owner, std::function<void(const Reply<Body>&)> handler) {
        add(Body::default_instance(), owner, [handler](const std::string& errorCode, const SharedBody& body) {
            handler(Reply<Body>(errorCode, std::static_pointer_cast<const Body>(body)));
        });
    }

    /// `on(this, &CampList::onInitCamp)`
    template <class Scope, class Base, class Body>
    void on(Scope* scope, void (Base::*handler)(const Reply<Body>&)) {
        on<Body>(*scope, [scope, handler](const Reply<Body>& reply) { (scope->*handler)(reply); });
    }

    /// Drops every handler of the type, whoever owns it.
    template <class Body>
    void un() {
        _handlers.erase(messageType(Body::default_instance()));
    }

    /// Drops the handler of the type that this owner registered last.
    template <class Body>
    void un(const engine::Lifetime& owner) {
        removeLast(messageType(Body::default_instance()), owner);
    }

    /// The handlers whose owners are alive.
    size_t handlerCount() const;

    Codec& codec() { return codec_; }

    /// Decodes one frame's envelope and dispatches it.
    void receive(const std::string& envelopeBytes);
    void dispatch(const protocol::ClientMessage& envelope);

    /// Called after a message's handlers have run, also when it had none.
    std::function<void(const std::string& type)> onDelivered = [](const std::string&) {};
    /// Called in place of any handler for an envelope that does not decode, and before the handlers of a body that
    /// does not decode, who receive `kUndecodableReply` and no body.
    std::function<void()> onUndecodable = [] {};

private:
    using SharedBody = std::shared_ptr<const Message>;
    using Handle = std::function<void(const std::string& errorCode, const SharedBody& body)>;

    struct Entry {
        const Message* prototype;
        Handle handle;
        engine::Owner owner;
        /// Only compared, never followed.
        const engine::Lifetime* scope;
    };

    void add(const Message& prototype, const engine::Lifetime& owner, Handle handle);
    void removeLast(const std::string& type, const engine::Lifetime& owner);
    std::vector<Entry> liveEntries(const std::string& type);
    static bool isOrphan(const Entry& entry) { return !entry.owner.isAlive(); }

    Codec codec_;
    std::map<std::string, std::vector<Entry>> _handlers;
};

inline Dispatcher& dispatcher() {
    return Dispatcher::current();
}

}  // namespace morvex
