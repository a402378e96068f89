#include "engine/core/lifetime.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MORVEX_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define MORVEX_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define MORVEX_POISON(block, bytes)
#define MORVEX_UNPOISON(block, bytes)
#endif

namespace engine::detail {
namespace {

/// A token's block holds its two counts and little else.
constexpr std::size_t kBlockBytes = 24;
constexpr std::size_t kBlocksPerSlab = 4096;

class TokenPool {
public:
    void* take() {
        const std::scoped_lock lock(mutex_);
        if (Block* block = free_) {
            MORVEX_UNPOISON(block, sizeof(Block));
            free_ = block->next;
            return block;
        }
        if (next_ == kBlocksPerSlab) {
            slabs_.push_back(std::make_unique<Block[]>(kBlocksPerSlab));
            next_ = 0;
        }
        return &slabs_.back()[next_++];
    }
    /// A block given back is out of bounds for the address sanitizer until it is taken again.
    void giveBack(void* block) {
        const std::scoped_lock lock(mutex_);
        free_ = new (block) Block{free_};
        MORVEX_POISON(block, sizeof(Block));
    }

private:
    union Block {
        Block* next;
        alignas(8) std::byte bytes[kBlockBytes];
    };

    std::mutex mutex_;
    Block* free_ = nullptr;
    std::vector<std::unique_ptr<Block[]>> slabs_;
    std::size_t next_ = kBlocksPerSlab;
};

/// Never destroyed: tokens may go after every other static.
TokenPool& pool() {
    static TokenPool& pool = *new TokenPool;
    return pool;
}

}  // namespace

void* takeTokenBlock(std::size_t bytes) {
    return bytes <= kBlockBytes ? pool().take() : ::operator new(bytes);
}

void giveBackTokenBlock(void* block, std::size_t bytes) {
    if (bytes <= kBlockBytes) return pool().giveBack(block);
    ::operator delete(block, bytes);
}

}  // namespace engine::detail
