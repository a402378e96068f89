/*
 * Captures raw return addresses when an `Error` is built and turns them into text only when a
 * trace is asked for. A reported fault goes to the registered handlers in the order in which they
 * joined a shared list.
 */
#include "engine/core/faults.h"

#include <execinfo.h>
#include <fmt/core.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr int kMaxFrames = 32;

std::vector<const std::function<void(const Fault&)>*>& handlers() {
    static std::vector<const std::function<void(const Fault&)>*> all;
    return all;
}

}  // namespace

Error::Error(const std::string& message) : std::runtime_error(message), frames_(kMaxFrames) {
    frames_.resize(backtrace(frames_.data(), kMaxFrames));
}

std::string Error::stackTrace() const {
    const std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames_.data(), frames_.size()), std::free);
    std::string trace = "stack traceback:";
    // Frame 0 is the constructor of `Error` itself, so it is left out; null `symbols` leave just
    // the heading.
    for (size_t i = 1; symbols && i < frames_.size(); ++i) trace += fmt::format("\n\t{}", symbols.get()[i]);
    return trace;
}

FaultListener::FaultListener(std::function<void(const Fault&)> handler) : handler_(std::move(handler)) {
    handlers().push_back(&handler_);
}

FaultListener::~FaultListener() {
    std::erase(handlers(), &handler_);
}

void reportFault(const std::exception& error) {
    const auto* traced = dynamic_cast<const Error*>(&error);
    // Other exceptions carry no frames, so their trace shows this call instead of the throw.
    const Fault fault{error.what(), traced ? traced->stackTrace() : Error(error.what()).stackTrace()};
    if (handlers().empty()) fmt::print(stderr, "{}\n", fault.message);
    for (const auto* handler : handlers()) (*handler)(fault);
}

void reportFault(const std::string& message) {
    reportFault(Error(message));
}

}  // namespace engine
