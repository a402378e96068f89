// The world's lists that keep a record for each guild: its clock, its research, its guardian spirit.
#pragma once

#include <google/protobuf/repeated_ptr_field.h>

#include "localserver/world/society.h"

namespace localserver {

/// The guild's record in such a list. The records of guilds that are gone are dropped as they are met; a guild without
/// one gets a fresh record, which `isNew` then reports.
template <class Record>
Record& guildRecordIn(const World& world, google::protobuf::RepeatedPtrField<Record>& records, int guildId,
                      bool* isNew = nullptr) {
    for (int i = records.size() - 1; i >= 0; --i) {
        if (!findGuild(world, records.Get(i).guildid())) records.DeleteSubrange(i, 1);
    }
    if (isNew) *isNew = false;
    for (Record& record : records) {
        if (record.guildid() == guildId) return record;
    }
    Record& record = *records.Add();
    record.set_guildid(guildId);
    if (isNew) *isNew = true;
    return record;
}

}  // namespace localserver
