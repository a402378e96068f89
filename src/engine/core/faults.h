// The error trap: a fault is reported and the frame loop goes on.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// An exception that remembers where it was thrown.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    std::string stackTrace() const;

private:
    std::vector<void*> frames_;
};

struct Fault {
    std::string message;
    std::string stackTrace;
};

/// Receives every fault for as long as it exists. With no listener, faults go to the standard error stream.
class FaultListener {
public:
    explicit FaultListener(std::function<void(const Fault&)> handler);
    ~FaultListener();
    FaultListener(const FaultListener&) = delete;
    FaultListener& operator=(const FaultListener&) = delete;

private:
    std::function<void(const Fault&)> handler_;
};

void reportFault(const std::exception& error);
void reportFault(const std::string& message);

/// Runs a callback and reports what it throws. Returns whether it ran to its end.
template <class Callback>
bool trap(Callback&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& error) {
        reportFault(error);
        return false;
    }
}

/// Runs the reading of a file; whatever goes wrong in it comes out as an `Error` that names the file.
template <class Read>
auto naming(const std::string& file, Read&& read) {
    try {
        return read();
    } catch (const std::exception& error) {
        const std::string reason = error.what();
        throw Error(reason.starts_with(file + ": ") ? reason : file + ": " + reason);
    }
}

}  // namespace engine
