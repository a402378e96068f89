// The facts of a lord that the generals screen, the armory and the smithy change, written out for comparison.
#pragma once

#include <string>

#include "client/model/role.h"
#include "proto/role.pb.h"

namespace testkit {

class GameDriver;

std::string digestOf(const morvex::Role& role);
inline std::string digestOf(const protocol::RoleData& data) {
    return digestOf(morvex::Role(data));
}

/// The lord as the server would send him now.
std::string serverDigestOf(GameDriver& driver, const std::string& account);

}  // namespace testkit
