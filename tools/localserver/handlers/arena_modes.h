// The three modes of the arena, each in a file of its own.
#pragma once

#include "localserver/game/router.h"
#include "localserver/rules/units.h"

namespace localserver {

void addArenaRankHandlers(Router& router);
void addArenaTenHandlers(Router& router);
void addArenaRingHandlers(Router& router);

/// A fight's result message that comes again after a reconnection gets the answer that it had, and changes nothing.
template <class Request, class Response>
bool answeredBefore(const Lord& lord, const Request& request, Response& response) {
    const ArenaLord& arena = lord.arena();
    if (arena.answeredtype() != typeOf(request) || arena.answeredrequest() != request.SerializeAsString()) return false;
    return response.ParseFromString(arena.answer());
}

/// Keeps the answer for `answeredBefore`, without the snapshot that every reply gets afresh.
template <class Request, class Response>
void rememberAnswer(Lord& lord, const Request& request, const Response& response) {
    ArenaLord& arena = *lord.mutable_arena();
    arena.set_answeredtype(typeOf(request));
    arena.set_answeredrequest(request.SerializeAsString());
    arena.set_answer(response.SerializeAsString());
}

/// Every start of a fight forgets the last answer, so that only a result message repeated before the next start is
/// answered from memory.
inline void forgetAnswer(Lord& lord) {
    ArenaLord& arena = *lord.mutable_arena();
    arena.clear_answeredtype();
    arena.clear_answeredrequest();
    arena.clear_answer();
}

/// Keeps the survivors of a won round, with their hit points and power, for the next one. Refuses a report without any.

}  // namespace localserver
