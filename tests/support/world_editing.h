// Reads and edits the world of a local server as a test sets it up: the lords whom the server plays, the guilds and
// the ladder, beside the players' lords.
#pragma once

#include "localserver/game/game_server.h"

namespace testkit {

/// A copy of the world as it stands.
localserver::World worldOf(localserver::GameServer& server);

/// Runs a change of the world and saves it, as a handler would.
void editWorld(localserver::GameServer& server, const std::function<void(localserver::World&)>& change);

/// Changes a lord by role id, whoever plays him.
void editRole(localserver::GameServer& server, int roleId, const std::function<void(localserver::Lord&)>& change);

/// Puts the account's lord into the guild with that authority, out of his own guild first. A leader put in takes the
/// old leader's place, who becomes a deputy.
void putInGuild(localserver::GameServer& server, const std::string& passport, int guildId, int authority);

/// Gives the account's lord that place on the ladder; those from there on move one place down.
void putOnLadder(localserver::GameServer& server, const std::string& passport, int rank);

}  // namespace testkit
