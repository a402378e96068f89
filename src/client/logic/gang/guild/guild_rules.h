// The guild's rules as its screens show them.
#pragma once

#include <string>
#include <utility>

#include "rules/guild.h"

namespace morvex::guild {

using rules::fundsCap;
using rules::materialCap;
using rules::memberCap;

/// "帮主", "副帮主", or "成员" for any other authority.
const char* authorityText(int authority);

/// How the members tab shows a stored announcement: one line while it measures at most `limit`, else the first line
/// as long as it can be without passing `limit` bytes or splitting a character, and the rest in the second.
std::pair<std::string, std::string> announcementLines(const std::string& announce, int limit);

}  // namespace morvex::guild
