/*
 * Reads frame lists into sheets and finds a picture by name, first among the added sheets and then
 * as a file. Added sheets are held in one map, while a second map remembers loaded ones weakly, so
 * a list is read again only when nobody holds its sheet any longer.
 */
#include "engine/graphics/sprite_frame_cache.h"

#include <sstream>

#include "engine/graphics/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/xml.h"

namespace engine {
namespace {

SpriteFrame readFrame(pugi::xml_node element, std::shared_ptr<const Texture> texture) {
    // A missing attribute reads as -1, which the check below refuses, so no frame gets a position
    // or size by default.
    const auto number = [&](const char* name) { return element.attribute(name).as_double(-1); };
    const Rect source{{number("x"), number("y")}, {number("w"), number("h")}};
    const Rect whole{{}, texture->size()};
    if (source.size.width < 0 || source.size.height < 0 || !whole.contains(source.origin) ||
        !whole.contains({source.right(), source.top()})) {
        throw Error(fmt::format("frame \"{}\" lies outside its picture", element.attribute("name").value()));
    }
    Insets insets = SpriteFrame::thirdsOf(source.size);
    if (const auto given = element.attribute("insets")) {
        std::istringstream(given.value()) >> insets.left >> insets.top >> insets.right >> insets.bottom;
    }
    return {std::move(texture), source, insets};
}

}  // namespace

void SpriteFrameCache::addSheet(const std::string& frameList) {
    // A list that fails to load throws here, before the known sheets change.
    auto sheet = loadSheet(frameList);
    sheets_[frameList] = std::move(sheet);
}

void SpriteFrameCache::addFrame(const std::string& name, const std::string& file) {
    // A sheet of one frame, filed under the picture's file: removeSheet with that file drops it,
    // and a second name for the same file replaces the first.
    auto sheet = std::make_shared<Sheet>(Sheet{{{name, SpriteFrame::whole(textures_.get(file))}}});
    sheets_[file] = std::move(sheet);
}

std::shared_ptr<const Sheet> SpriteFrameCache::loadSheet(const std::string& frameList) {
    // A list not seen before gets an empty entry, which locks to null just as an expired one does.
    auto sheet = loaded_[frameList].lock();
    if (!sheet) {
        sheet = std::make_shared<const Sheet>(naming(frameList, [&] { return readSheet(frameList); }));
        loaded_[frameList] = sheet;
    }
    return sheet;
}

Sheet SpriteFrameCache::readSheet(const std::string& frameList) {
    const pugi::xml_document document = parseXml(files_.read(frameList), "frames");
    // The picture lies beside its list: "GUI/UI_PUB~10.plist" goes with "GUI/UI_PUB~10.png".
    const auto texture = textures_.get(std::filesystem::path(frameList).replace_extension(".png"));
    Sheet sheet{.lineHeight = document.document_element().attribute("lineHeight").as_double()};
    for (const pugi::xml_node element : document.document_element().children("frame")) {
        // A name listed twice keeps its first frame.
        sheet.frames.emplace(element.attribute("name").value(), readFrame(element, texture));
    }
    return sheet;
}

const SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
    // Sheets are searched in the order of their file names, not of their adding, which decides who
    // wins when two share a frame name. The pointer holds only while its sheet stays, so get
    // copies the frame.
    for (const auto& [file, sheet] : sheets_) {
        if (const auto found = sheet->frames.find(name); found != sheet->frames.end()) return &found->second;
    }
    return nullptr;
}

SpriteFrame SpriteFrameCache::get(const std::string& name) {
    const SpriteFrame* frame = findFrame(name);
    return frame ? *frame : SpriteFrame::whole(textures_.get(name));
}

void SpriteFrameCache::prefetch(std::span<const std::string> names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (!findFrame(name)) files.push_back(name);
    }
    textures_.prefetch(files);
}

bool SpriteFrameCache::exists(const std::string& name) const {
    return findFrame(name) || files_.find(name);
}

}  // namespace engine
