#include "client/logic/gang/guild/guild_rules.h"

#include "client/text/strings.h"

namespace morvex::guild {

const char* authorityText(int authority) {
    switch (authority) {
        case 3: return "帮主";
        case 2: return "副帮主";
        default: return "成员";
    }
}

std::pair<std::string, std::string> announcementLines(const std::string& announce, int limit) {
    if (getStringLength(announce) <= limit) return {announce, ""};
    const std::string first(cutToBytes(announce, static_cast<size_t>(limit)));
    return {first, announce.substr(first.size())};
}

}  // namespace morvex::guild
