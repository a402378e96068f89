/*
 * Sends requests to the account server and turns each response into one of two callbacks. `get`
 * and `post` only build the request, while `send` adds the time limit and judges the response.
 */
#include "client/net/http.h"

#include <fmt/core.h>

#include "engine/director.h"
#include "engine/io/http_client.h"
#include "engine/io/percent_encoding.h"

namespace morvex::http {
namespace {

constexpr double kTimeoutSeconds = 3;

void send(engine::Owner owner, engine::HttpRequest request, OnOk onOk, OnError onError) {
    request.timeout = kTimeoutSeconds;
    const auto onDone = [onOk, onError](const engine::HttpResponse& response) {
        // Only the form of the reply is judged here. A log-in that the server refuses with a JSON
        // object still reaches `onOk`, so the callee has to look at `success`.
        const auto reply = response.isOk() ? AccountReply::parse(response.body) : std::nullopt;
        if (reply && onOk) onOk(*reply);
        if (!reply && onError) onError({response.body, response.status});
    };
    engine::director().http().send(std::move(owner), std::move(request), onDone);
}

}  // namespace

std::string Failure::summary() const {
    // A 200 can appear here too, when its text was no JSON object.
    return status == 0 ? "no reply" : fmt::format("an unusable reply with status {}", status);
}

void post(engine::Owner owner, const std::string& url, const std::vector<Field>& form, OnOk onOk, OnError onError) {
    std::string body;
    for (const Field& field : form) {
        // Encoding keeps a "&" or "=" inside a value from splitting the form. Each pair ends with
        // "&", the last one too: "a=1&b=2&".
        body += fmt::format("{}={}&", engine::percentEncode(field.key), engine::percentEncode(field.value));
    }
    send(std::move(owner), {.url = url, .form = body}, std::move(onOk), std::move(onError));
}

void get(engine::Owner owner, const std::string& url, OnOk onOk, OnError onError) {
    send(std::move(owner), {.url = url}, std::move(onOk), std::move(onError));
}

}  // namespace morvex::http
