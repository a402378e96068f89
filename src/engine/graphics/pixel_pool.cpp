#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/graphics/image.h"

namespace engine::pixel_pool {
namespace {

/// Smaller buffers are the allocator's own business: it keeps them close at hand anyway.
constexpr size_t kSmallest = size_t{64} << 10;
/// Enough for a background that fills the screen, the largest picture that a screen opens with; what goes beyond is
/// freed.
constexpr size_t kMostHeld = size_t{4} << 20;

struct Pool {
    std::mutex mutex;
    /// Free blocks by their size.
    std::multimap<size_t, void*> free;
    size_t freeBytes = 0;
    /// The size of each large block handed out, which may exceed what was asked.
    std::unordered_map<void*, size_t> lent;
};

Pool& pool() {
    // Never destroyed, so that pictures that outlive everything else can still let their buffers go.
    static Pool* const instance = new Pool;
    return *instance;
}

/// Whether this thread stands in an `AllAtOnce`.
thread_local bool allAtOnce = false;

/// Takes the pages of the block that are not ours yet; those that are stay as they are. Older systems do not know
/// the advice, and give the pages as they are written.
void populate(void* block, size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

void* take(size_t bytes) {
    if (bytes < kSmallest) {
        void* block = ::operator new(bytes);
        if (allAtOnce) populate(block, bytes);
        return block;
    }
    Pool& shared = pool();
    {
        const std::scoped_lock lock(shared.mutex);
        // The smallest block that is large enough will do, as long as little of it lies unused: its pages are already
        // ours, which is the point, but what a picture does not fill still counts against the memory that we take.
        if (const auto found = shared.free.lower_bound(bytes);
            found != shared.free.end() && found->first <= bytes * 5 / 4) {
            const auto [size, block] = *found;
            shared.free.erase(found);
            shared.freeBytes -= size;
            shared.lent[block] = size;
            return block;
        }
    }
    // Outside the lock, which the other threads that decode want meanwhile.
    void* block = ::operator new(bytes);
    if (allAtOnce) populate(block, bytes);
    const std::scoped_lock lock(shared.mutex);
    shared.lent[block] = bytes;
    return block;
}

void give(void* block, size_t bytes) {
    if (bytes < kSmallest) return ::operator delete(block);
    Pool& shared = pool();
    const std::scoped_lock lock(shared.mutex);
    const auto lent = shared.lent.find(block);
    const size_t size = lent->second;
    shared.lent.erase(lent);
    // The largest blocks are the likeliest to serve again (backgrounds fill the screen), so the smallest make room.
    shared.free.emplace(size, block);
    shared.freeBytes += size;
    while (shared.freeBytes > kMostHeld) {
        const auto smallest = shared.free.begin();
        shared.freeBytes -= smallest->first;
        ::operator delete(smallest->second);
        shared.free.erase(smallest);
    }
}

AllAtOnce::AllAtOnce() : outer_(!std::exchange(allAtOnce, true)) {}

AllAtOnce::~AllAtOnce() {
    if (outer_) allAtOnce = false;
}

size_t heldBytes() {
    Pool& shared = pool();
    const std::scoped_lock lock(shared.mutex);
    return shared.freeBytes;
}

}  // namespace engine::pixel_pool
