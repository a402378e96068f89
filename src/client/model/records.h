// The small records inside the lord, each a copy of its message.
#pragma once

#include <cstdint>
#include <string>

#include "tables/ids.h"

namespace protocol {
class AdEventData;
class CampData;
class ItemData;
class KitData;
class MailData;
}  // namespace protocol

namespace morvex {

using tables::EventType;

/// An entry of the bag.
struct Item {
    Item() = default;
    explicit Item(const protocol::ItemData& data);

    std::int64_t id = 0;
    tables::ItemType type = tables::ItemType::kNone;
    int cfgId = 0;
    std::int64_t amount = 0;
};

/// A kit in one of the four kit bags.
struct WornKit {
    WornKit() = default;
    explicit WornKit(const protocol::KitData& data);

    int index = 0;  // the bag, 1 to 4
    int cfgId = 0;
};

/// The progress on a stage that has been cleared.
struct CampRecord {
    CampRecord() = default;
    explicit CampRecord(const protocol::CampData& data);

    int id = 0;
    int mapId = 0;
    int star = 0;
    std::int64_t leftCount = 0;  // fights left today
};

struct Mail {
    Mail() = default;
    explicit Mail(const protocol::MailData& data);

    std::int64_t id = 0;
    std::string title;
    std::string content;
    std::string senderName;
    std::int64_t sendTime = 0;  // Unix seconds
    bool isRead = false;
    int type = 0;  // 3 invites to a boss attack
    std::string reward;
    bool isGetAttachment = false;
};

/// A random event on one of the maps.
struct AdEvent {
    AdEvent() = default;
    explicit AdEvent(const protocol::AdEventData& data);

    bool hasEnded() const { return status == tables::kEventEnded; }
    /// One of the kinds that the game knows, and found by that lord: any other record is skipped.
    bool belongsTo(std::int64_t lordId) const;

    std::int64_t id = 0;
    EventType type = EventType::kNone;
    int status = 0;
    int figure = 0;
    std::string position;     // "x,y"
    std::int64_t roleId = 0;  // the lord who found it
    std::string name;
    std::string desc;
    int stime = 0;  // game hours, 1 to 12
    int etime = 0;
};

}  // namespace morvex
