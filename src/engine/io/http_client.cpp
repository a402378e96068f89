/*
 * Runs libcurl transfers beside the caller's loop and hands their results back on it. `send` wraps
 * a request in a `Transfer`, whose easy handle joins the shared multi handle; `poll` lets curl
 * move the bytes, marks what has finished and then runs the callbacks. Curl keeps pointers into
 * each `Transfer`, so these live in a list, where an element never changes its address.
 */
#include "engine/io/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <utility>

namespace engine {
namespace {

// Together with the limit of one byte per second set in `configure`, this ends a silent transfer
// even when the request has no timeout.
constexpr long kStallSeconds = 15;
constexpr long kMaxRedirects = 5;
constexpr uint32_t kLoopbackNet = 127;

bool isLoopback(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parts(curl_url(), curl_url_cleanup);
    char* text = nullptr;
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    if (curl_url_get(parts.get(), CURLUPART_HOST, &text, 0) != CURLUE_OK) return false;
    const std::string host = text;
    curl_free(text);
    in_addr address;
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) return ntohl(address.s_addr) >> 24 == kLoopbackNet;
    return host == "localhost" || host == "[::1]";
}

long toMilliseconds(double seconds) {
    return std::lround(seconds * 1000);
}

}  // namespace

struct HttpClient::Transfer {
    Transfer(CURLM* multi, Owner owner, HttpRequest request, Completion onDone)
        : multi(multi), owner(std::move(owner)), request(std::move(request)), onDone(std::move(onDone)) {
        configure();
        // A handle that cannot be added is finished from the start with status 0, so the next
        // `poll` delivers a failure instead of keeping the request forever.
        finished = curl_multi_add_handle(multi, easy) != CURLM_OK;
    }
    ~Transfer() {
        // Curl requires an easy handle to leave its multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;

    void configure() {
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(request.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(request.timeout));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Otherwise giving up would wait for a name lookup that hangs.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        if (isLoopback(request.url)) curl_easy_setopt(easy, CURLOPT_PROXY, "");
        if (request.form) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.form->size()));
            // Curl does not copy these bytes. They belong to `request`, which lives as long as the
            // handle.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.form->data());
        } else {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        }
    }

    static size_t onBytes(char* bytes, size_t, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Taking fewer bytes than offered makes curl abort the transfer. With a limit of 10 and 8
        // bytes held, a piece of 3 is refused whole.
        if (transfer.response.body.size() + count > transfer.request.maxBytes) return 0;
        transfer.response.body.append(bytes, count);
        return count;
    }

    int status() const {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }

    void reportProgress() {
        curl_off_t length = 0;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!request.onProgress || length <= 0 || status() != 200) return;
        // 512 bytes of 2048 give 25. Large pieces can skip percentages.
        const int percent = static_cast<int>(response.body.size() * 100 / length);
        if (std::exchange(reportedPercent, percent) != percent) request.onProgress(percent);
    }

    CURLM* multi;
    Owner owner;
    HttpRequest request;
    Completion onDone;
    CURL* easy = curl_easy_init();
    HttpResponse response;
    int reportedPercent = -1;
    bool finished = false;
};

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Each `Transfer` still needs the multi handle in its destructor, so the list is emptied
    // first.
    transfers_.clear();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

void HttpClient::send(Owner owner, HttpRequest request, Completion onDone) {
    transfers_.emplace_back(multi_, std::move(owner), std::move(request), std::move(onDone));
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    collectResults();
    // Callbacks may append requests; those wait for the next poll.
    auto transfer = transfers_.begin();
    // The count is taken before any callback runs, which keeps appended requests out of this
    // round.
    for (size_t left = transfers_.size(); left > 0; --left) {
        if (transfer->owner.isAlive()) trap([&] { transfer->reportProgress(); });
        // The owner is asked again because the progress callback may have ended it.
        if (transfer->owner.isAlive() && transfer->finished) trap([&] { transfer->onDone(transfer->response); });
        const bool isOver = transfer->finished || !transfer->owner.isAlive();
        transfer = isOver ? transfers_.erase(transfer) : std::next(transfer);
    }
}

size_t HttpClient::pendingCount() const {
    return transfers_.size();
}

void HttpClient::collectResults() {
    int count = 0;
    // `count` only satisfies the two curl calls; its value is not used.
    curl_multi_perform(multi_, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
        for (Transfer& transfer : transfers_) {
            if (transfer.easy != message->easy_handle) continue;
            transfer.finished = true;
            // A reply cut off after a 200 header still gets status 0, though its body may hold the
            // bytes that came.
            transfer.response.status = message->data.result == CURLE_OK ? transfer.status() : 0;
        }
    }
}

}  // namespace engine
