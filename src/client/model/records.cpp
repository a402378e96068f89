/*
 * Copies the lord's small records out of their messages and decides which random events count as
 * his. The copies own their strings, so they do not depend on the message afterwards. Type numbers
 * are cast without a check, which leaves it to later code to recognise the kinds it handles.
 */
#include "client/model/records.h"

#include <algorithm>
#include <array>

#include "proto/role.pb.h"

namespace morvex {

Item::Item(const protocol::ItemData& data)
    : id(data.id()),
      type(static_cast<tables::ItemType>(data.type())),
      cfgId(tables::clampedInt(data.cfgid())),
      amount(data.amount()) {}

WornKit::WornKit(const protocol::KitData& data)
    : index(tables::clampedInt(data.index())), cfgId(tables::clampedInt(data.cfgid())) {}

CampRecord::CampRecord(const protocol::CampData& data)
    : id(tables::clampedInt(data.id())),
      mapId(tables::clampedInt(data.mapid())),
      star(tables::clampedInt(data.star())),
      leftCount(data.leftcount()) {}

Mail::Mail(const protocol::MailData& data)
    : id(data.id()),
      title(data.title()),
      content(data.content()),
      senderName(data.sendername()),
      sendTime(data.sendtime()),
      isRead(data.isread()),
      type(tables::clampedInt(data.type())),
      reward(data.reward()),
      isGetAttachment(data.isgetattachment()) {}

AdEvent::AdEvent(const protocol::AdEventData& data)
    : id(data.id()),
      type(static_cast<EventType>(data.type())),
      status(tables::clampedInt(data.status())),
      figure(tables::clampedInt(data.figure())),
      position(data.position()),
      roleId(data.roleid()),
      name(data.name()),
      desc(data.desc()),
      stime(tables::clampedInt(data.stime())),
      etime(tables::clampedInt(data.etime())) {}

// `Role` drops every event for which this is false when it is built. A new event kind must
// therefore join the list below, or its records vanish without a message. The default kind `kNone`
// is not listed, so an event without a kind fails too.
bool AdEvent::belongsTo(std::int64_t lordId) const {
    using enum EventType;
    constexpr std::array kKnown = {kMysteryMerchant, kBully, kGeneralForSale, kBossAttack, kGuard, kTreasureCave};
    return roleId == lordId && std::ranges::count(kKnown, type) > 0;
}

}  // namespace morvex
