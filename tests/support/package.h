// Update packages made to order.
#pragma once

#include <map>
#include <string>

namespace testkit {

/// A zip archive of the given names and contents.
std::string zipOf(const std::map<std::string, std::string>& entries);

std::string sha256Of(const std::string& bytes);

}  // namespace testkit
