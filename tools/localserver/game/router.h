// Which handler answers which request.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "localserver/game/context.h"
#include "localserver/rules/refusal.h"

namespace localserver {

using Message = google::protobuf::Message;

enum class Access { kLoggedIn, kAnyone };

/// "Login" for a `LoginRequest` or a `LoginResponse`.
std::string typeOf(const Message& message);

class Router {
public:
    struct Route {
        const Message* request;
        const Message* response;
        Access access;
        std::function<void(Context&, const Message& request, Message& response)> handle;
    };

    /// A handler fills the response or throws a `Refusal`. Where the response has a `roleData`, the lord's snapshot
    /// is put there afterwards.
    template <class Request, class Response>
    void on(void (*handler)(Context&, const Request&, Response&), Access access = Access::kLoggedIn) {
        const auto handle = [handler](Context& context, const Message& request, Message& message) {
            auto& response = static_cast<Response&>(message);
            handler(context, static_cast<const Request&>(request), response);
            if constexpr (requires { response.mutable_roledata(); }) *response.mutable_roledata() = context.snapshot();
        };
        add({&Request::default_instance(), &Response::default_instance(), access, handle});
    }

    /// Null for a type without a handler.
    const Route* find(const std::string& type) const;

private:
    void add(Route route);

    std::map<std::string, Route> routes_;
};

}  // namespace localserver
