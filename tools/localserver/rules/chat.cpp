/*
 * Appends lines to a chat, the world's own or any other list of lines, and numbers them.
 */
#include "localserver/rules/chat.h"

namespace localserver {

void addChatLine(World& world, const std::string& content, const std::string& sender, int gangId) {
    addChatLine(*world.mutable_chat(), content, sender, gangId);
}

void addChatLine(google::protobuf::RepeatedPtrField<ChatLine>& lines, const std::string& content,
                 const std::string& sender, int gangId) {
    constexpr int kLinesKept = 30;
    // Continues from the last line rather than from the size, so numbers keep rising after old
    // lines are dropped: the 31st line gets 31 although 30 remain.
    const int index = lines.empty() ? 1 : lines.rbegin()->index() + 1;
    ChatLine& line = *lines.Add();
    line.set_index(index);
    line.set_gangid(gangId);
    line.mutable_message()->set_channel(gangId == 0 ? kWorldChannel : kGuildChannel);
    line.mutable_message()->set_content(content);
    if (!sender.empty()) line.mutable_message()->mutable_sender()->set_name(sender);
    if (lines.size() > kLinesKept) lines.erase(lines.begin());
}

}  // namespace localserver
