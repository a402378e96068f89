/*
 * Converts a team between its JSON text and the entries that the pickers edit. Reading takes the
 * known fields out of each object and keeps the rest as text; writing starts from that rest and
 * puts the known fields back. Fields that the client does not know thus survive an edit.
 */
#include "client/model/team.h"

#include <nlohmann/json.hpp>

namespace morvex {
namespace {

using nlohmann::json;

/// Removes a field and returns it.
template <class Value>
std::optional<Value> take(json& object, const char* field) {
    // A copy, since the erase below destroys the original. A missing field and an explicit null
    // both end up as no value.
    const json value = object.value(field, json());
    object.erase(field);
    return value.is_null() ? std::nullopt : std::optional(value.get<Value>());
}

// The initializers run from top to bottom, so `otherFields` must stay last: by then only unknown
// fields are left. From type 4, value 12 and an unknown "x", it keeps just "x".
TeamEntry toEntry(json fields) {
    return {.ownerId = take<std::int64_t>(fields, "ownerId").value_or(0),
            .type = take<int>(fields, "type").value_or(TeamEntry::kPicked),
            .value = take<std::int64_t>(fields, "value").value_or(0),
            .priority = take<int>(fields, "priority").value_or(0),
            .cfgId = take<int>(fields, "cfgId").value_or(0),
            .quality = take<int>(fields, "quality"),
            .level = take<int>(fields, "level"),
            .ownerName = take<std::string>(fields, "ownerName"),
            .otherFields = fields.dump()};
}

json toJson(const TeamEntry& entry) {
    json fields = json::parse(entry.otherFields);
    fields.update({{"ownerId", entry.ownerId},
                   {"type", entry.type},
                   {"value", entry.value},
                   {"priority", entry.priority},
                   {"cfgId", entry.cfgId}});
    if (entry.quality) fields["quality"] = *entry.quality;
    if (entry.level) fields["level"] = *entry.level;
    if (entry.ownerName) fields["ownerName"] = *entry.ownerName;
    return fields;
}

}  // namespace

Team parseTeam(const std::string& text) {
    const json list = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) return {};
    // A field of the wrong type, or an entry that is no object, throws here and discards the whole
    // team, not just that entry.
    try {
        Team team;
        for (const json& fields : list) team.push_back(toEntry(fields));
        return team;
    } catch (const json::exception&) {
        return {};
    }
}

// An empty team becomes "[]", not an empty string.
std::string teamText(const Team& team) {
    json list = json::array();
    for (const TeamEntry& entry : team) list.push_back(toJson(entry));
    return list.dump();
}

}  // namespace morvex
