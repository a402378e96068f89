// How a rule or a handler says no.
#pragma once

#include <stdexcept>

namespace localserver {

/// Its text is the error code of the reply. Whatever the request had changed until then is forgotten.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void require(bool condition, const char* errorCode) {
    if (!condition) throw Refusal(errorCode);
}

}  // namespace localserver
