#include "engine/graphics/texture_cache.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "engine/io/file_utils.h"

namespace engine {
namespace {

/// Requests decoded ahead of the one whose completion is next.
constexpr size_t kDecodedAhead = 2;

/// Files up to this size are read into a buffer that each thread keeps, which costs less than mapping and unmapping
/// them: the icons and heads that a screen shows by the dozen.
constexpr size_t kReadUpTo = size_t{256} << 10;

/// A file's bytes. A large one's are those that the system keeps, not copied: a large picture's file then takes no
/// buffer of its own, which would stay with the allocator long after the picture was decoded.
class FileBytes {
public:
    /// Until the next on the same thread.
    explicit FileBytes(const std::filesystem::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        bool readable = descriptor >= 0 && ::fstat(descriptor, &status) == 0;
        if (readable && status.st_size > 0) {
            size_ = static_cast<size_t>(status.st_size);
            if (size_ <= kReadUpTo) {
                thread_local const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kReadUpTo);
                data_ = buffer.get();
                readable = readAll(descriptor);
            } else {
                mapped_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
                readable = mapped_ != MAP_FAILED;
                data_ = static_cast<const char*>(mapped_);
            }
        }
        if (descriptor >= 0) ::close(descriptor);
        if (!readable) throw Error(fmt::format("{}: cannot be read", path.string()));
    }
    ~FileBytes() {
        if (mapped_ != MAP_FAILED) ::munmap(mapped_, size_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view bytes() const { return {data_, size_}; }

private:
    bool readAll(int descriptor) {
        for (size_t done = 0; done < size_;) {
            const ssize_t got = ::pread(descriptor, const_cast<char*>(data_) + done, size_ - done, off_t(done));
            if (got <= 0) return false;
            done += size_t(got);
        }
        return true;
    }

    const char* data_ = nullptr;
    size_t size_ = 0;
    void* mapped_ = MAP_FAILED;
};

Image loadImage(const FileUtils& files, const std::string& file) {
    return naming(file, [&] {
        const auto path = files.find(file);
        if (!path) throw Error(fmt::format("{}: no such resource", file));
        return Image::decode(FileBytes(*path).bytes());
    });
}

size_t bytesOf(const Image& image) {
    return image.pixels.size() * sizeof(Pixel);
}

}  // namespace

/// A picture decoded ahead by whichever thread takes it first.
struct TextureCache::Prefetch {
    std::string file;
    std::atomic_flag taken;
    std::promise<Image> promise;
    std::future<Image> image = promise.get_future();

    explicit Prefetch(std::string name) : file(std::move(name)) {}

    /// Whether it was this call that decoded it.
    bool decode(const FileUtils& files) {
        if (taken.test_and_set(std::memory_order_acq_rel)) return false;
        // The frame loop waits for it.
        const pixel_pool::AllAtOnce waitedFor;
        try {
            promise.set_value(loadImage(files, file));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        return true;
    }
};

TextureCache::TextureCache(const FileUtils& files, size_t keptBytes) : files_(files), keptBytes_(keptBytes) {}

std::shared_ptr<const Texture> TextureCache::get(const std::string& file) {
    if (const auto found = textures_.find(file); found != textures_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.texture;
    }
    const pixel_pool::AllAtOnce waitedFor;
    const auto ahead = std::ranges::find(prefetches_, file, [](const auto& prefetch) { return prefetch->file; });
    if (ahead == prefetches_.end()) {
        add(file, loadImage(files_, file));
    } else {
        const std::shared_ptr<Prefetch> prefetch = *ahead;
        prefetches_.erase(ahead);
        add(file, receive(*prefetch));
    }
    return textures_.at(file).texture;
}

void TextureCache::prefetch(std::span<const std::string> files) {
    // The workers get one copy of the search paths, which may change meanwhile.
    std::shared_ptr<const FileUtils> paths;
    for (const std::string& file : files) {
        if (file.empty() || holds(file) ||
            std::ranges::any_of(prefetches_, [&](const auto& prefetch) { return prefetch->file == file; })) {
            continue;
        }
        if (!paths) paths = std::make_shared<const FileUtils>(files_);
        auto prefetch = std::make_shared<Prefetch>(file);
        prefetches_.push_back(prefetch);
        workers_.run([prefetch, paths] { prefetch->decode(*paths); });
    }
}

Image TextureCache::receive(Prefetch& prefetch) {
    if (!prefetch.decode(files_)) {
        for (const auto& other : prefetches_) {
            if (prefetch.image.wait_for(std::chrono::seconds(0)) == std::future_status::ready) break;
            other->decode(files_);
        }
    }
    return prefetch.image.get();
}

void TextureCache::add(const std::string& file, Image image) {
    const size_t bytes = bytesOf(image);
    textures_[file] = {std::make_shared<const Texture>(std::move(image)), bytes, ++uses_};
}

void TextureCache::loadAsync(Owner owner, const std::string& file, std::function<void(bool)> onDone) {
    requests_.push_back({std::move(owner), file, std::move(onDone)});
    startDecoding();
}

void TextureCache::startDecoding() {
    for (size_t i = 0; i < std::min(kDecodedAhead, requests_.size()); ++i) {
        Request& request = requests_[i];
        if (request.image.valid() || holds(request.file)) continue;
        // The worker gets a copy of the search paths, which may change meanwhile.
        request.image = workers_.run([files = files_, file = request.file] { return loadImage(files, file); });
    }
}

void TextureCache::step() {
    if (requests_.empty()) return;
    const auto& image = requests_.front().image;
    if (image.valid() && image.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;

    Request request = std::move(requests_.front());
    requests_.pop_front();
    startDecoding();
    finish(request);
}

void TextureCache::finish(Request& request) {
    const bool loaded = trap([&] {
        if (request.image.valid()) {
            Image image = request.image.get();
            if (!holds(request.file)) add(request.file, std::move(image));
        }
        get(request.file);
    });
    if (request.owner.isAlive()) trap([&] { request.onDone(loaded); });
}

void TextureCache::waitForNext() const {
    if (!requests_.empty() && requests_.front().image.valid()) requests_.front().image.wait();
}

void TextureCache::removeUnused(size_t keptBytes) {
    // The frame has ended: what no one has taken yet is not decoded, and what was decoded goes.
    for (const auto& prefetch : prefetches_) prefetch->taken.test_and_set(std::memory_order_acq_rel);
    prefetches_.clear();
    std::vector<std::map<std::string, Entry>::iterator> unused;
    size_t bytes = 0;
    for (auto entry = textures_.begin(); entry != textures_.end(); ++entry) {
        if (entry->second.texture.use_count() > 1) continue;
        unused.push_back(entry);
        bytes += entry->second.bytes;
    }
    if (bytes <= keptBytes) return;
    std::ranges::sort(unused, std::greater{}, [](const auto& entry) { return entry->second.lastUse; });
    bytes = 0;
    for (const auto& entry : unused) {
        bytes += entry->second.bytes;
        if (bytes > keptBytes) textures_.erase(entry);
    }
}

size_t TextureCache::unusedBytes() const {
    size_t bytes = 0;
    for (const auto& [file, entry] : textures_) {
        if (entry.texture.use_count() == 1) bytes += entry.bytes;
    }
    return bytes;
}

std::shared_ptr<const HitMask> TextureCache::hitMask(const std::string& file, std::uint8_t leastAlpha) {
    const std::string key = file + "@" + std::to_string(leastAlpha);
    if (const auto found = hitMasks_.find(key); found != hitMasks_.end()) return found->second;
    const Image image = loadImage(files_, file);
    auto mask = std::make_shared<HitMask>(image.width, image.height);
    mask->solid.reserve(image.pixels.size());
    for (const Pixel pixel : image.pixels) mask->solid.push_back(pixel.a >= leastAlpha);
    return hitMasks_[key] = std::move(mask);
}

}  // namespace engine
