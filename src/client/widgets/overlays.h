// The two overlays that hold the player back while the network is at work. A scene has at most one of each.
#pragma once

#include <string>

namespace morvex {

/// While a request has no answer. A wait opened for a reply belongs to the latest of the player's requests, and closes
/// once the handlers of that request's reply have run, be it a success or a refusal; the handlers themselves never
/// close it. A handler that asks again with `sendAndWait` keeps the wait up for its own request. Losing the connection
/// closes any wait.
namespace Wait {
/// A wait that nothing closes but `close`, for an answer that does not come through the dispatcher.
void show();
/// A wait for the reply of this type, which `answered` closes.
void showFor(const std::string& replyType);
void close();
bool isShown();
/// A request sent without a wait of its own, which a wait that stands now waits for instead; not while a reply is
/// being handled, whose own wait closes after it.
void sent(const std::string& replyType);
/// Brackets the handling of one frame.
void receiving(bool receiving);
/// Called once the handlers of a reply of this type have run.
void answered(const std::string& replyType);
}  // namespace Wait

/// While the connection is being made again.
namespace Connect {
void show();
void close();
}  // namespace Connect

}  // namespace morvex
