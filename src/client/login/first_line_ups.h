// Who meets whom in the first fight of a new player.
#pragma once

#include "client/battle/member_record.h"

namespace morvex {

/// The three sworn brothers, and their two siege machines.
std::vector<MemberRecord> firstAttackers();
/// The wall of the pass between its two towers.
std::vector<MemberRecord> firstDefenders();

}  // namespace morvex
