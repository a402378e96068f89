/*
 * Runs the game's connections from `poll`, which the owner calls again and again with the current
 * time. Each turn accepts peers, moves the world and its hours on, then lets every connection
 * receive, answer, push and send before closed ones are dropped. A request goes from `receive`
 * through `answer` to `handle`, and its reply waits in the connection's `replies` until it is due.
 * No lock guards the members, so calls must not overlap.
 */
#include "localserver/game/game_server.h"

#include <set>

#include "localserver/handlers/handlers.h"
#include "localserver/rules/event_fights.h"
#include "localserver/rules/lords.h"
#include "localserver/world/life.h"
#include "proto/session.pb.h"

namespace localserver {
namespace {

const std::string kSuccess = "SUCCESS";

/// Runs a piece of work and gives the error code for its outcome. A fault of the server's own is also reported.
std::string attempt(const std::string& what, const std::function<void()>& work) {
    try {
        work();
        return kSuccess;
    } catch (const Refusal& refusal) {
        // A refusal is an ordinary outcome: its text is the code the peer gets, and nothing is
        // printed.
        return refusal.what();
    } catch (const std::exception& error) {
        // Quoted and escaped, since the reason may hold what a peer sent.
        constexpr std::size_t kLongest = 512;
        fmt::print(stderr, "localserver: {} failed: {:?}\n", what, std::string_view(error.what()).substr(0, kLongest));
        return dynamic_cast<const tables::TableError*>(&error) ? "CONFIGURE_ERROR" : "SYSTEM_ERROR";
    }
}

}  // namespace

GameServer::GameServer(const tables::Config& cfg, Store& store, Accounts& accounts, const Options& options)
    : realm_(cfg, store, accounts, options) {
    addHandlers(router_);
    setListening(true);
}

// Touches the listeners alone; connections already made go on being served.
void GameServer::setListening(bool on) {
    listeners_.clear();
    if (!on) return;
    for (const Gate& gate : kGates) listeners_[gate.id] = listenOn(realm_.options.host, gate.port);
}

void GameServer::poll(Millis now) {
    // Set once a turn, so that everything done in it sees the same moment.
    realm_.now = now;
    acceptConnections();
    keepWorld(realm_, timedPushes_);
    moveHoursOn();
    for (Connection& connection : connections_) serve(connection);
    // Left to the end, since `serve` may close a stream while the list is being walked.
    connections_.remove_if([](const Connection& connection) { return !connection.stream.isOpen(); });
}

void GameServer::acceptConnections() {
    for (const auto& [gateId, listener] : listeners_) {
        while (Socket peer = acceptFrom(listener)) {
            const std::uint32_t address = peerAddressOf(peer);
            // Counted afresh for each peer, so that those accepted a moment ago in this loop count
            // too. Connections that have logged in do not use up these limits.
            std::size_t waiting = 0, waitingThere = 0;
            for (const Connection& connection : connections_) {
                if (!connection.caller.passport.empty()) continue;
                ++waiting;
                if (connection.caller.address == address) ++waitingThere;
            }
            if (waiting >= kMostWaiting || waitingThere >= kMostWaitingPerAddress) continue;
            connections_.push_back({.stream = FrameStream(std::move(peer)),
                                    .caller = {.gateId = gateId, .address = address},
                                    .lastActive = realm_.now,
                                    .began = realm_.now});
        }
    }
}

void GameServer::moveHoursOn() {
    // The hour starts again when pushes are off or the clock has gone back, so no hour is counted
    // from a time that lies ahead.
    if (!hourBegan_ || !timedPushes_ || realm_.now < *hourBegan_) hourBegan_ = realm_.now;
    if (realm_.now - *hourBegan_ < kGameHour) return;
    // Taken from now, not from the hour's planned end: after a long pause one hour passes, not
    // several at once.
    hourBegan_ = realm_.now;
    realm_.sky = nextHour(realm_.sky, realm_.dice);

    std::set<std::string> playing;
    for (Connection& connection : connections_) {
        if (!connection.caller.nextPush) continue;
        // Makes the push due at once; `poll` serves the connections after this, so it goes out in
        // the same turn.
        connection.caller.nextPush = realm_.now;
        playing.insert(connection.caller.passport);
    }
    // A boss whose time is up takes its invitations with it, so that the push shows no mail that leads nowhere.
    const auto moveOn = [&](Context& context) {
        dropGoneBosses(context.world(), context.now);
        moveEventsOn(context.lord(), realm_.sky.period, context.now, context.dice);
    };
    // Each lord has his own change, so a failure for one leaves the others to move on.
    for (const std::string& passport : playing) attempt("moving the events on", [&] { edit(passport, moveOn); });
}

void GameServer::serve(Connection& connection) {
    receive(connection);
    auto& replies = connection.replies;
    // Sorted by due time, so the loop can stop at the first reply that must still wait.
    while (!replies.empty() && replies.begin()->first <= realm_.now)
        connection.stream.queue(replies.extract(replies.begin()).mapped());

    // Read after `receive`, since a request just handled may have set it. The push follows the
    // replies that are due.
    const std::optional<Millis> due = connection.caller.nextPush;
    if (timedPushes_ && due && *due <= realm_.now) push(connection);
    if (connection.stream.flush()) connection.lastActive = realm_.now;
    closeIfStalled(connection);
}

/// A few frames at a time, and none while the peer leaves its replies unread, so that one connection can neither
/// keep the others waiting nor make the server hold its answers without bound.
void GameServer::receive(Connection& connection) {
    const auto backlog = [&] {
        std::size_t bytes = connection.stream.unsent();
        for (const auto& [due, frame] : connection.replies) bytes += frame.size();
        return bytes;
    };
    // Checked before each frame, so the last answer may go past the limit, but no further frame is
    // then read.
    for (int frames = 0; frames < kFramesPerTurn && backlog() <= kLongestBacklog; ++frames) {
        const auto envelope = connection.stream.receive();
        if (!envelope) break;
        connection.lastActive = realm_.now;
        connection.frameBegan.reset();
        protocol::ClientMessage request;
        // A frame that cannot be decoded or has no type is dropped without a reply, though it
        // still counts as activity.
        if (wire_.decode(*envelope, request) && request.has_type()) answer(connection, request);
    }
    if (!connection.stream.holdsPartOfAFrame()) connection.frameBegan.reset();
    // Set when part of a frame is first left over and not moved by later bytes, so trickling
    // cannot prolong the wait.
    if (connection.stream.holdsPartOfAFrame() && !connection.frameBegan) connection.frameBegan = realm_.now;
}

void GameServer::closeIfStalled(Connection& connection) const {
    const bool idle = realm_.now - connection.lastActive >= kIdleTime;
    const bool frameStalled = connection.frameBegan && realm_.now - *connection.frameBegan >= kFrameTime;
    // Measured from the connection's start, so no amount of traffic puts off the log-in limit.
    const bool late = connection.caller.passport.empty() && realm_.now - connection.began >= kLogInTime;
    if (idle || frameStalled || late) connection.stream.close();
}

bool GameServer::isFull(const Connection& connection) const {
    // Someone already logged in holds a place and may log in again. With `mostLords` at 2 and two
    // logged in, a third connection is refused.
    if (!connection.caller.passport.empty()) return false;
    return std::ranges::count_if(connections_, [](const Connection& other) {
               return !other.caller.passport.empty();
           }) >= static_cast<std::ptrdiff_t>(realm_.options.mostLords);
}

void GameServer::answer(Connection& connection, const protocol::ClientMessage& request) {
    if (realm_.options.recordRequests) requests_.push_back(request);
    // Taken once for each request, so a script is used up even when it ignores the request.
    const Script script = takeScript(request.type());
    if (script.ignore) return;

    std::string body = script.body.value_or("");
    std::string errorCode = script.errorCode;
    const bool entering = request.type() == "Login" || request.type() == "ReLogin";
    // A script's own error code comes before this one, and both keep the handler from running.
    if (errorCode.empty() && entering && isFull(connection)) errorCode = "SERVER_FULL";
    if (errorCode.empty()) {
        errorCode =
            script.body ? kSuccess : attempt(request.type(), [&] { body = handle(connection.caller, request); });
    }
    // Unlike `ignore`, this comes after the handler: the change is committed and only its reply is
    // lost.
    if (script.dropReply) return;

    std::string frame = frameOf(request.type(), errorCode, body);
    // Works on the finished frame, so a test can spoil the length or the envelope as well as the
    // body.
    if (script.mutate) script.mutate(frame);
    connection.replies.emplace(realm_.now + script.delay, std::move(frame));
}

Script GameServer::takeScript(const std::string& type) {
    const auto waiting = scripts_.find(type);
    // Queued scripts go first, then `decide_` if it is set; otherwise an empty script lets the
    // request be handled normally.
    if (waiting == scripts_.end() || waiting->second.empty()) return decide_ ? decide_(type) : Script{};
    Script script = std::move(waiting->second.front());
    waiting->second.pop_front();
    return script;
}

std::string GameServer::handle(Caller& caller, const protocol::ClientMessage& request) {
    const Router::Route* route = router_.find(request.type());
    require(route, "REQUEST_PARAM_INVALID");
    require(route->access == Access::kAnyone || !caller.passport.empty(), "SESSION_INVALID");
    const std::unique_ptr<Message> body(route->request->New());
    const std::unique_ptr<Message> response(route->response->New());
    require(wire_.decode(request.body(), *body), "REQUEST_PARAM_INVALID");

    // If anything below throws before the commit, the copies vanish with the context. The caller
    // is held by reference, so what a handler sets on him takes effect at once and is not undone.
    Context context(realm_, caller);
    route->handle(context, *body, *response);
    // Encoded before the commit, so a response that cannot be encoded leaves the world as it was.
    std::string bytes = wire_.encode(*response);
    context.commit();
    return bytes;
}

void GameServer::push(Connection& connection) {
    // Set before the work, so a push that fails waits a whole period instead of being tried on
    // every turn.
    connection.caller.nextPush = realm_.now + kPushPeriod;
    attempt("a push", [&] {
        protocol::ServerPushDataResponse data;
        *data.mutable_roledata() = Context(realm_, connection.caller).snapshot();
        data.set_period(realm_.sky.period);
        data.set_weather(realm_.sky.weather);
        connection.stream.queue(frameOf(typeOf(data), kSuccess, wire_.encode(data)));
    });
}

std::string GameServer::frameOf(const std::string& type, const std::string& errorCode, const std::string& body) const {
    protocol::ClientMessage envelope;
    envelope.set_type(type);
    envelope.set_errorcode(errorCode);
    envelope.set_body(body);
    return toFrame(wire_.encode(envelope));
}

void GameServer::pushNow() {
    for (Connection& connection : connections_) {
        // Goes to everyone who has entered the game, whether or not his push is due or timed
        // pushes are on.
        if (connection.caller.nextPush) push(connection);
        connection.stream.flush();
    }
}

std::size_t GameServer::bufferedBytes() const {
    std::size_t bytes = 0;
    for (const Connection& connection : connections_) {
        bytes += connection.stream.buffered();
        for (const auto& [due, frame] : connection.replies) bytes += frame.size();
    }
    return bytes;
}

// Sends the bytes unframed to each connection, logged in or not.
void GameServer::sendRaw(std::string_view bytes) {
    for (Connection& connection : connections_) {
        connection.stream.queue(bytes);
        connection.stream.flush();
    }
}

// The reference points into the live world and holds only until the next commit, which swaps the
// lord's contents away.
const Lord& GameServer::lord(const std::string& passport) const {
    const Lord* found = findLord(realm_.world, passport);
    require(found, "ROLE_NOT_CREATED");
    return *found;
}

void GameServer::edit(const std::string& passport, const std::function<void(Context&)>& change) {
    // Has only a passport, so a change that reads the gate or address finds zero.
    Caller caller{.passport = passport};
    Context context(realm_, caller);
    change(context);
    context.commit();
}

}  // namespace localserver
