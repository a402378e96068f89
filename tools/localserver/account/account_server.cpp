#include "localserver/account/account_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <tuple>

#include <nlohmann/json.hpp>

#include "localserver/files.h"

namespace localserver {
namespace {

using nlohmann::json;

/// Each connection holds a worker until its request is answered or times out, so there are enough of them for a
/// few slow peers beside the players.
constexpr int kWorkers = 16;
constexpr std::chrono::seconds kLongestWait{2};
/// From the connection to the last byte of the reply.
constexpr std::chrono::seconds kRequestTime{3};
constexpr std::chrono::milliseconds kWatchPeriod{100};
constexpr std::size_t kLongestBody = 8192;
constexpr char kPackagePath[] = "/morvex/package.zip";

std::string sha256(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    char hex[2 * sizeof digest + 1];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
}

json replyOf(const std::string& name, const Accounts::Outcome& outcome, const std::string& host) {
    if (!outcome.error.empty()) return {{"success", false}, {"error", outcome.error}};
    json reply = {{"success", true}, {"session_id", outcome.sessionId}, {"username", name}};
    for (const Gate& gate : kGates) {
        const json entry = {{"id", gate.id},     {"name", gate.name}, {"status", gate.status},
                            {"mark", gate.mark}, {"ip", host},        {"port", gate.port}};
        reply["server_list"].push_back(entry);
        if (gate.id == outcome.lastServerId) reply["last_login_server"] = entry;
    }
    return reply;
}

/// The library's default would let a second server share the port.
void reuseAddressOnly(int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

AccountServer::AccountServer(Accounts& accounts, const Options& options)
    : accounts_(accounts), host_(options.host), http_(std::make_unique<httplib::Server>()) {
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_->set_socket_options(reuseAddressOnly);
    http_->set_tcp_nodelay(true);
    http_->set_payload_max_length(kLongestBody);
    // A peer that stops sending or reading halfway is given up, and its worker goes back to the others.
    http_->set_read_timeout(kLongestWait);
    http_->set_write_timeout(kLongestWait);
    http_->set_keep_alive_timeout(kLongestWait.count());
    // An idle connection would hold a worker, and the end of the program.
    http_->set_keep_alive_max_count(1);
    addPaths();
    addUpdatePaths(options.package);
    if (!http_->bind_to_port(host_, kAccountPort)) {
        throw std::runtime_error(fmt::format("cannot listen on {}:{}", host_, kAccountPort));
    }
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    // Until it runs, `stop` would have no effect.
    while (!http_->is_running()) std::this_thread::yield();
    watcher_ = std::thread([this] { watchDeadlines(); });
}

AccountServer::~AccountServer() {
    {
        const std::scoped_lock lock(watchMutex_);
        stopping_ = true;
    }
    watchWake_.notify_all();
    watcher_.join();
    http_->stop();
    listener_.join();
}

/// The library hands no accepted socket to its user, so the watcher finds them among the process's descriptors: those
/// whose own end is the account port and that have a peer. A descriptor is known by its peer too, so that one closed
/// and taken again by a new connection starts afresh. A connection out of time is shut down, not closed: its worker
/// sees the end, answers nothing and closes it as usual.
void AccountServer::watchDeadlines() {
    in_addr ownAddress{};
    inet_pton(AF_INET, host_.c_str(), &ownAddress);
    using Key = std::tuple<int, std::uint32_t, std::uint16_t>;
    std::map<Key, std::chrono::steady_clock::time_point> firstSeen;
    std::unique_lock lock(watchMutex_);
    while (!watchWake_.wait_for(lock, kWatchPeriod, [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        std::map<Key, std::chrono::steady_clock::time_point> present;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            int descriptor = -1;
            const std::string name = entry.path().filename().string();
            if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) continue;
            struct stat status {};
            if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) continue;
            sockaddr_in own{}, peer{};
            socklen_t ownSize = sizeof own, peerSize = sizeof peer;
            if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
                own.sin_family != AF_INET || ntohs(own.sin_port) != kAccountPort ||
                own.sin_addr.s_addr != ownAddress.s_addr ||
                getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
                continue;
            }
            const Key key{descriptor, peer.sin_addr.s_addr, peer.sin_port};
            const auto seen = firstSeen.find(key);
            const auto since = seen == firstSeen.end() ? now : seen->second;
            present.emplace(key, since);
            if (now - since >= kRequestTime) shutdown(descriptor, SHUT_RDWR);
        }
        firstSeen.swap(present);
    }
}

void AccountServer::script(const std::string& path, std::string body, int status) {
    const std::scoped_lock lock(scriptsMutex_);
    scripts_[path] = {std::move(body), status};
}

std::optional<AccountServer::Answer> AccountServer::takeScript(const std::string& path) {
    const std::scoped_lock lock(scriptsMutex_);
    const auto scripted = scripts_.extract(path);
    return scripted ? std::optional(scripted.mapped()) : std::nullopt;
}

void AccountServer::addPaths() {
    using Road = std::function<Accounts::Outcome(const std::string& name, const std::string& password)>;
    const auto post = [this](const char* path, const char* nameField, Road road) {
        http_->Post(path, [=, this](const httplib::Request& request, httplib::Response& response) {
            if (const auto scripted = takeScript(path)) {
                response.status = scripted->status;
                return response.set_content(scripted->body, "application/json");
            }
            const std::string name = request.get_param_value(nameField);
            const Accounts::Outcome outcome = road(name, request.get_param_value("password"));
            response.set_content(replyOf(name, outcome, host_).dump(), "application/json");
        });
    };
    const Road byChannel = [this](const std::string& name, const std::string&) {
        return accounts_.loginByChannel(name);
    };
    post("/morvex/login", "username", std::bind_front(&Accounts::login, &accounts_));
    post("/morvex/regist", "username", std::bind_front(&Accounts::regist, &accounts_));
    post("/morvex/loginSdk", "username", byChannel);
    post("/morvex/qjLogin", "sid", byChannel);
}

void AccountServer::addUpdatePaths(const std::filesystem::path& package) {
    http_->Get("/morvex/getVesion", [=, this](const httplib::Request&, httplib::Response& response) {
        json offer = {{"version", ""}};
        if (std::filesystem::exists(package)) {
            const std::string digest = sha256(readWhole(package));
            const std::string url = fmt::format("http://{}:{}{}", host_, kAccountPort, kPackagePath);
            offer = {{"version", digest}, {"url", url}, {"sha256", digest}};
        }
        response.set_content(offer.dump(), "application/json");
    });
    http_->Get(kPackagePath, [=](const httplib::Request&, httplib::Response& response) {
        if (std::filesystem::exists(package)) return response.set_content(readWhole(package), "application/zip");
        response.status = 404;
    });
}

}  // namespace localserver
