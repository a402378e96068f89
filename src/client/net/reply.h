// A message from the game server, as its handler sees it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/faults.h"

namespace morvex {

inline constexpr char kSuccess[] = "SUCCESS";
/// What the handlers hear in place of a successful reply whose body does not decode.
inline constexpr char kUndecodableReply[] = "SYSTEM_ERROR";

/// True, and with a body, exactly when the code is "SUCCESS". Cheap to copy and to keep.
template <class Body>
class Reply {
public:
    Reply(std::string errorCode, std::shared_ptr<const Body> body)
        : errorCode_(std::move(errorCode)), body_(std::move(body)) {}

    explicit operator bool() const { return body_ != nullptr; }
    const std::string& errorCode() const { return errorCode_; }

    const Body* operator->() const { return &**this; }
    const Body& operator*() const {
        if (!body_) throw engine::Error("a reply with the code " + errorCode_ + " has no body");
        return *body_;
    }

private:
    std::string errorCode_;
    std::shared_ptr<const Body> body_;
};

}  // namespace morvex
