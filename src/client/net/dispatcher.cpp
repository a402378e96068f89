/*
 * Keeps handlers by message type and runs them for each envelope that arrives. `receive` decodes
 * the envelope, and `dispatch` decodes its body once for all handlers to share. They run from a
 * copy of the list, so a handler may add or remove others meanwhile.
 */
#include "client/net/dispatcher.h"

#include <algorithm>

#include "client/base/log.h"
#include "proto/envelope.pb.h"

namespace morvex {

void Dispatcher::add(const Message& prototype, const engine::Lifetime& owner, Handle handle) {
    auto& entries = _handlers[messageType(prototype)];
    std::erase_if(entries, isOrphan);
    // The prototype is stored as a bare pointer: `on` passes the class's default instance, which
    // lives as long as the program.
    entries.push_back({&prototype, std::move(handle), owner, &owner});
}

void Dispatcher::removeLast(const std::string& type, const engine::Lifetime& owner) {
    auto& entries = _handlers[type];
    const auto last = std::ranges::find(entries.rbegin(), entries.rend(), &owner, &Entry::scope);
    // The base of a reverse iterator lies one past its element. For a match at index 1 of 3,
    // `last.base()` is index 2, and only the next one's base is index 1.
    if (last != entries.rend()) entries.erase(std::next(last).base());
}

size_t Dispatcher::handlerCount() const {
    size_t count = 0;
    for (const auto& [type, entries] : _handlers) count += std::ranges::count_if(entries, std::not_fn(isOrphan));
    return count;
}

std::vector<Dispatcher::Entry> Dispatcher::liveEntries(const std::string& type) {
    // Looked up without `[]`, so that a type nobody listens to adds no entry to the map.
    const auto found = _handlers.find(type);
    if (found == _handlers.end()) return {};
    std::erase_if(found->second, isOrphan);
    return found->second;
}

void Dispatcher::receive(const std::string& envelopeBytes) {
    protocol::ClientMessage envelope;
    if (codec_.decode(envelopeBytes, envelope)) return dispatch(envelope);
    cclog("a frame of %d bytes does not decode", envelopeBytes.size());
    onUndecodable();
}

void Dispatcher::dispatch(const protocol::ClientMessage& envelope) {
    const std::vector<Entry> entries = liveEntries(envelope.type());
    std::shared_ptr<Message> body;
    std::string errorCode = envelope.errorcode();
    if (entries.empty()) {
        cclog("handler not found! MessageType: %s", envelope.type());
    } else if (errorCode == kSuccess) {
        // The first entry's class serves all of them, and each handler casts the body to the class
        // it was registered with. Handlers under one type name must therefore agree on the class.
        body.reset(entries.front().prototype->New());
        // A screen whose way on waits for this reply must hear of it, so it comes as a refusal.
        if (!codec_.decode(envelope.body(), *body)) {
            cclog("the body does not decode! MessageType: %s", envelope.type());
            onUndecodable();
            body.reset();
            errorCode = kUndecodableReply;
        }
    }
    for (const Entry& entry : entries) {
        // Asked again for each entry, because an earlier handler may have ended the owner of a
        // later one.
        if (entry.owner.isAlive()) engine::trap([&] { entry.handle(errorCode, body); });
    }
    onDelivered(envelope.type());
}

}  // namespace morvex
