// The lines of the chat.
#pragma once

#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr int kWorldChannel = 1;
constexpr int kGuildChannel = 2;

/// Without a sender it is a line of the system; with a guild only its members read it. Old lines are dropped.
void addChatLine(World& world, const std::string& content, const std::string& sender = "", int gangId = 0);
void addChatLine(google::protobuf::RepeatedPtrField<ChatLine>& lines, const std::string& content,
                 const std::string& sender = "", int gangId = 0);

}  // namespace localserver
