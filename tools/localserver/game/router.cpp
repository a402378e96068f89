/*
 * Derives the key that joins requests to handlers from protobuf message names, and refuses at
 * registration a route whose two messages disagree or whose key is taken.
 */
#include "localserver/game/router.h"

namespace localserver {

std::string typeOf(const Message& message) {
    const std::string& name = message.GetDescriptor()->name();
    // A name with neither ending makes rfind return npos, so substr keeps it whole.
    return name.substr(0, name.rfind(name.ends_with("Request") ? "Request" : "Response"));
}

const Router::Route* Router::find(const std::string& type) const {
    const auto found = routes_.find(type);
    return found == routes_.end() ? nullptr : &found->second;
}

void Router::add(Route route) {
    const std::string type = typeOf(*route.request);
    if (typeOf(*route.response) != type) throw std::logic_error(type + " is answered with another type's response");
    if (!routes_.emplace(type, std::move(route)).second) throw std::logic_error(type + " has two handlers");
}

}  // namespace localserver
