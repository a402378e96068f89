// Requests to the account server.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "client/net/account_reply.h"
#include "engine/core/lifetime.h"

namespace morvex::http {

struct Field {
    Field(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}
    Field(std::string key, std::integral auto value) : Field(std::move(key), std::to_string(value)) {}

    std::string key;
    std::string value;
};

/// No answer within 3 s, another status than 200, or a text that is no JSON object.
struct Failure {
    /// The reply's text, if any came. It may hold secrets: log `summary` instead.
    std::string error;
    int status = 0;

    std::string summary() const;
};

using OnOk = std::function<void(const AccountReply&)>;
using OnError = std::function<void(const Failure&)>;

/// One of the two callbacks runs later, if it is given and the owner is still there. Nothing is shown or retried.
void post(engine::Owner owner, const std::string& url, const std::vector<Field>& form, OnOk onOk = {},
          OnError onError = {});
void get(engine::Owner owner, const std::string& url, OnOk onOk = {}, OnError onError = {});

}  // namespace morvex::http
