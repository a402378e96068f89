// An allocator over a pool of our own.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

/// Takes its blocks from `take` and gives them back to `give`, as a pool that keeps them hands them out. What is made
/// without values is left as the block held it: whoever asks for that fills it.
template <class T, void* (*take)(std::size_t), void (*give)(void*, std::size_t)>
struct BlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = BlockAllocator<U, take, give>;
    };

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U, take, give>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { give(block, count * sizeof(T)); }
    template <class U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
    template <class U>
    bool operator==(const BlockAllocator<U, take, give>&) const {
        return true;
    }
};

}  // namespace engine
