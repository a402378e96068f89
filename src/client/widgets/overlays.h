// The two overlays that hold the player back while the network is at work. A scene has at most one of each.
#pragma once

#include "client/net/codec.h"

namespace morvex {

/// While a request has no answer.
namespace Wait {
void show();
void close();
bool isShown();
}  // namespace Wait

/// While the connection is being made again.
namespace Connect {
void show();
void close();
}  // namespace Connect

/// Sends the request and shows `Wait`, which its reply closes.
void sendAndWait(const Message& request);

}  // namespace morvex
