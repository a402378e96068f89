#include "client/model/records.h"

#include <algorithm>
#include <array>

#include "proto/role.pb.h"

namespace morvex {

Item::Item(const protocol::ItemData& data)
    : id(data.id()), type(static_cast<tables::ItemType>(data.type())), cfgId(data.cfgid()), amount(data.amount()) {}

WornKit::WornKit(const protocol::KitData& data) : index(data.index()), cfgId(data.cfgid()) {}

CampRecord::CampRecord(const protocol::CampData& data)
    : id(data.id()), mapId(data.mapid()), star(data.star()), leftCount(data.leftcount()) {}

Mail::Mail(const protocol::MailData& data)
    : id(data.id()),
      title(data.title()),
      content(data.content()),
      senderName(data.sendername()),
      sendTime(data.sendtime()),
      isRead(data.isread()),
      type(data.type()),
      reward(data.reward()),
      isGetAttachment(data.isgetattachment()) {}

AdEvent::AdEvent(const protocol::AdEventData& data)
    : id(data.id()),
      type(static_cast<EventType>(data.type())),
      status(data.status()),
      figure(data.figure()),
      position(data.position()),
      roleId(data.roleid()),
      name(data.name()),
      desc(data.desc()),
      stime(data.stime()),
      etime(data.etime()) {}

bool AdEvent::belongsTo(int lordId) const {
    using enum EventType;
    constexpr std::array kKnown = {kMysteryMerchant, kBully, kGeneralForSale, kBossAttack, kGuard, kTreasureCave};
    return roleId == lordId && std::ranges::count(kKnown, type) > 0;
}

}  // namespace morvex
