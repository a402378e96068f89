// The game server: connections, requests and pushes, all inside `poll` and on the caller's clock.
#pragma once

#include <deque>
#include <list>

#include "localserver/game/router.h"
#include "localserver/game/sockets.h"
#include "proto/envelope.pb.h"

namespace localserver {

/// What becomes of one request in place of the usual. The default changes nothing.
struct Script {
    /// The request is lost on its way: neither handled nor answered.
    bool ignore = false;
    /// Answers with this code, and leaves the request unhandled.
    std::string errorCode;
    /// Answers "SUCCESS" with this body, and leaves the request unhandled.
    std::optional<std::string> body;
    /// The request is handled, but its reply is lost.
    bool dropReply = false;
    /// Later replies overtake this one.
    Millis delay = 0;
    /// Changes the reply's frame, whose first four bytes are its length.
    std::function<void(std::string& frame)> mutate;
};

/// How messages become bytes and back; by default, by the built-in definitions.
struct Wire {
    std::function<std::string(const Message&)> encode = &Message::SerializeAsString;
    std::function<bool(const std::string&, Message&)> decode = [](const std::string& bytes, Message& message) {
        return message.ParseFromString(bytes);
    };
};

class GameServer {
public:
    static constexpr Millis kPushPeriod = 30 * kSecond;
    /// Connections that have not logged in, from one address and from all, beyond which a new one is closed at once.
    /// Lords who have logged in are capped by `Options::mostLords` alone.
    static constexpr std::size_t kMostWaitingPerAddress = 16;
    static constexpr std::size_t kMostWaiting = 256;
    /// A connection that has not logged in within this time from its start is closed.
    static constexpr Millis kLogInTime = 2 * kMinute;
    /// A connection that has sent no whole frame and taken no byte for this long is closed; a client beats every 10 s.
    static constexpr Millis kIdleTime = 60 * kSecond;
    /// A frame must arrive whole within this time from its first byte.
    static constexpr Millis kFrameTime = 10 * kSecond;
    /// While a connection has more than this unsent, nothing more is read from it.
    static constexpr std::size_t kLongestBacklog = 256 << 10;
    /// Frames handled for one connection in one poll, so that each waits for the others at most that long.
    static constexpr int kFramesPerTurn = 8;

    /// Listens on the port of every gate, or throws.
    GameServer(const tables::Config& cfg, Store& store, Accounts& accounts, const Options& options);

    /// Accepts, reads, handles, moves the game hours on and pushes, without ever waiting. The first call is the dawn
    /// of a clear day.
    void poll(Millis now);

    // The rest is for tests.

    /// Scripts the next request of a type ("Login") that has no script yet.
    void script(const std::string& type, Script script) { scripts_[type].push_back(std::move(script)); }
    /// Answers the next request of the response's type with it.
    void scriptReply(const Message& response) { script(typeOf(response), {.body = wire_.encode(response)}); }
    /// Decides about every request without a script of its own; an empty function ends that.
    void scriptAll(std::function<Script(const std::string& type)> decide) { decide_ = std::move(decide); }
    void setWire(Wire wire) { wire_ = std::move(wire); }
    /// While off, the game hours and the world's life stand still too.
    void setTimedPushes(bool on) { timedPushes_ = on; }
    void setSky(Sky sky) { realm_.sky = sky; }
    /// While off, new connections are refused.
    void setListening(bool on);

    void pushNow();
    /// Sends the bytes as they are over every connection.
    void sendRaw(std::string_view bytes);
    void cutConnections() { connections_.clear(); }
    std::size_t connectionCount() const { return connections_.size(); }
    /// What the connections hold in memory: frames half received, replies unsent or held back.
    std::size_t bufferedBytes() const;

    /// Every envelope received, if the options ask for it.
    const std::vector<protocol::ClientMessage>& requests() const { return requests_; }
    template <class Request>
    std::vector<Request> requestsOf() const {
        std::vector<Request> found;
        for (const protocol::ClientMessage& envelope : requests_) {
            if (envelope.type() == typeOf(Request::default_instance()))
                wire_.decode(envelope.body(), found.emplace_back());
        }
        return found;
    }

    /// As stored; throws for an account without a lord. Valid until the next change.
    const Lord& lord(const std::string& passport) const;
    /// Runs a change as a handler of that account would, and saves it.
    void edit(const std::string& passport, const std::function<void(Context&)>& change);

private:
    struct Connection {
        FrameStream stream;
        Caller caller;
        /// Frames by the time they are due, which is at once unless a script holds them back.
        std::multimap<Millis, std::string> replies;
        /// When a whole frame last came in, or the peer last took a byte.
        Millis lastActive = 0;
        /// When the first byte of the frame that is arriving came.
        std::optional<Millis> frameBegan;
        Millis began = 0;
    };

    void acceptConnections();
    void moveHoursOn();
    void serve(Connection& connection);
    void receive(Connection& connection);
    void closeIfStalled(Connection& connection) const;
    /// Whether a log-in on this connection would be one lord too many.
    bool isFull(const Connection& connection) const;
    void answer(Connection& connection, const protocol::ClientMessage& request);
    Script takeScript(const std::string& type);
    /// The reply's body; throws a `Refusal`.
    std::string handle(Caller& caller, const protocol::ClientMessage& request);
    void push(Connection& connection);
    std::string frameOf(const std::string& type, const std::string& errorCode, const std::string& body) const;

    Realm realm_;
    Router router_;
    Wire wire_;
    std::map<int, Socket> listeners_;  // by gate
    std::list<Connection> connections_;
    std::optional<Millis> hourBegan_;
    bool timedPushes_ = true;
    std::map<std::string, std::deque<Script>> scripts_;
    std::function<Script(const std::string&)> decide_;
    std::vector<protocol::ClientMessage> requests_;
};

}  // namespace localserver
