// How the client's few shared objects are reached by name.
#pragma once

#include "engine/core/faults.h"

namespace morvex {

/// Base of a class that has one instance at a time. `Client` builds and destroys them all, so none is a static.
template <class T>
class Current {
public:
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    static bool exists() { return instance_ != nullptr; }
    static T& current() {
        if (!instance_) throw engine::Error("a part of the client is used while no client runs");
        return static_cast<T&>(*instance_);
    }

protected:
    Current() {
        if (instance_) throw engine::Error("a part of the client is built twice");
        instance_ = this;
    }
    ~Current() { instance_ = nullptr; }

private:
    static inline Current* instance_ = nullptr;
};

}  // namespace morvex
