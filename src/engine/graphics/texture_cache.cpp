#include "engine/graphics/texture_cache.h"

#include "engine/io/file_utils.h"

namespace engine {
namespace {

Image loadImage(const FileUtils& files, const std::string& file) {
    return naming(file, [&] { return Image::decodePng(files.read(file)); });
}

}  // namespace

std::shared_ptr<const Texture> TextureCache::get(const std::string& file) {
    if (const auto found = textures_.find(file); found != textures_.end()) return found->second;
    const auto texture = std::make_shared<const Texture>(loadImage(files_, file));
    return textures_[file] = texture;
}

void TextureCache::loadAsync(Owner owner, const std::string& file, std::function<void(bool)> onDone) {
    requests_.push_back({std::move(owner), file, std::move(onDone)});
    if (requests_.size() == 1) startNext();
}

void TextureCache::startNext() {
    if (requests_.empty() || holds(requests_.front().file)) return;
    // The worker gets a copy of the search paths, which may change meanwhile.
    requests_.front().image = std::async(std::launch::async, loadImage, files_, requests_.front().file);
}

void TextureCache::step() {
    if (requests_.empty()) return;
    const auto& image = requests_.front().image;
    if (image.valid() && image.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;

    Request request = std::move(requests_.front());
    requests_.pop_front();
    startNext();
    finish(request);
}

void TextureCache::finish(Request& request) {
    const bool loaded = trap([&] {
        if (request.image.valid()) textures_.emplace(request.file, std::make_shared<Texture>(request.image.get()));
        get(request.file);
    });
    if (request.owner.isAlive()) trap([&] { request.onDone(loaded); });
}

void TextureCache::waitForNext() const {
    if (!requests_.empty() && requests_.front().image.valid()) requests_.front().image.wait();
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
