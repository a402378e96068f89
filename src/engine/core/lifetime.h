// Knowing whether something still exists without keeping it alive.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/block_allocator.h"
#include "engine/core/faults.h"

namespace engine {
namespace detail {

/// The blocks of the liveness tokens, side by side in slabs rather than scattered among what they stand for, so that
/// the checks of a frame, one for each timer, walk few cache lines. Any thread may take and give back.
void* takeTokenBlock(std::size_t bytes);
void giveBackTokenBlock(void* block, std::size_t bytes);

}  // namespace detail

/// Base class (or member) of whatever owns callbacks or is pointed at weakly.
/// The life ends with the object, or earlier through `endLife`.
class Lifetime {
public:
    Lifetime() = default;
    /// A copy is another object, with a life of its own.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) = delete;

    bool isAlive() const { return token_ != nullptr; }

protected:
    void endLife() { token_.reset(); }

private:
    friend class Owner;
    std::shared_ptr<const void> token_ =
        std::allocate_shared<char>(BlockAllocator<char, detail::takeTokenBlock, detail::giveBackTokenBlock>());
};

/// Stored beside a callback: the callback may only be called while its owner is alive.
class Owner {
public:
    Owner() = default;
    Owner(const Lifetime& lifetime) : token_(lifetime.token_) {}

    bool isAlive() const { return !token_.expired(); }

private:
    std::weak_ptr<const void> token_;
};

/// A pointer that reads as empty once its target's life has ended. Following an empty one throws.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Weak(U& target) : target_(&target), owner_(target) {}
    template <std::derived_from<T> U>
    Weak(U* target) : target_(target), owner_(target ? Owner(*target) : Owner()) {}

    T* get() const { return owner_.isAlive() ? target_ : nullptr; }
    explicit operator bool() const { return owner_.isAlive(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!owner_.isAlive()) throw Error("use of an object that is gone");
        return *target_;
    }
    void reset() { *this = {}; }

private:
    T* target_ = nullptr;
    Owner owner_;
};

}  // namespace engine
