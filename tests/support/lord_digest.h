// The facts of a lord that the generals screen, the armory and the smithy change, written out for comparison.
#pragma once

#include <string>

#include "client/model/role.h"
#include "proto/role.pb.h"

namespace testkit {

std::string digestOf(const morvex::Role& role);
inline std::string digestOf(const protocol::RoleData& data) {
    return digestOf(morvex::Role(data));
}

}  // namespace testkit
