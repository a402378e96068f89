// HTTP requests that run beside the frame loop and complete on it.
#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>

#include "engine/core/lifetime.h"

namespace engine {

struct HttpRequest {
    /// Only http and https are spoken.
    std::string url;
    /// With a form the request is a POST, otherwise a GET.
    std::optional<std::string> form;
    /// Real seconds for the whole request; 0 sets no limit, but a transfer that stalls still fails.
    double timeout = 0;
    double connectTimeout = 30;
    /// A longer reply fails the request.
    size_t maxBytes = 16 << 20;
    /// Called with each new whole percentage, when the server has told the length.
    std::function<void(int percent)> onProgress;
};

struct HttpResponse {
    /// 0 when no whole reply came.
    int status = 0;
    std::string body;

    bool isOk() const { return status == 200; }
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The callbacks run inside a later `poll`. Once the owner is gone, the request is dropped.
    void send(Owner owner, HttpRequest request, Completion onDone);

    /// Moves the transfers on, without waiting, and delivers progress and completions.
    void poll();

    /// Requests whose completion has not been delivered yet.
    size_t pendingCount() const;

private:
    struct Transfer;
    void collectResults();

    void* multi_;
    std::list<Transfer> transfers_;
};

}  // namespace engine
