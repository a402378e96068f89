// The guild's rules as its screens show them.
#pragma once

#include <string>
#include <utility>

namespace morvex::guild {

inline int memberCap(int hallLevel) {
    return 2 * hallLevel + 6;
}
inline int fundsCap(int warehouseLevel) {
    return 2000 * warehouseLevel;
}
inline int materialCap(int warehouseLevel) {
    return 20000 * warehouseLevel;
}

/// "帮主", "副帮主", or "成员" for any other authority.
const char* authorityText(int authority);

/// How the members tab shows a stored announcement: one line while it measures at most `limit`, else the first line
/// as long as it can be without passing `limit` bytes or splitting a character, and the rest in the second.
std::pair<std::string, std::string> announcementLines(const std::string& announce, int limit);

}  // namespace morvex::guild
