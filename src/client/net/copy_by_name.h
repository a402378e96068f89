// Copying between two definitions of one message.
#pragma once

#include "client/net/codec.h"

namespace morvex {

/// Replaces `to` by the fields of `from` that it has by the same name. Numbers of any kind convert, clamped to the
/// narrower range. Throws an `Error` that names a field whose two kinds don't convert.
void copyByName(const Message& from, Message& to);

}  // namespace morvex
