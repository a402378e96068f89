// Which slots of the lasting shops stay locked until the lord or his guild rises.
#pragma once

#include <optional>

namespace rules {

/// The post that a slot (from 1) of the war-merit shop asks for; nothing for a slot open to all.
std::optional<int> postForSlot(int slot);
/// The treasure pavilion's level that a slot (from 1) of the guild shop asks for; nothing for a slot open to all.
std::optional<int> pavilionLevelForSlot(int slot);

}  // namespace rules
