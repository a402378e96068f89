// Bitmap fonts: white glyphs of the game's typeface, for ASCII and every other character of some source files.
#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "respack/core/sheet.h"

namespace respack {
namespace {

using Characters = std::set<std::string>;

// Bytes of the form 10xxxxxx continue a character, so each piece runs from a lead byte to the next
// one. Single bytes are skipped, as charactersOf adds printable ASCII itself.
void collect(std::string_view utf8, Characters& characters) {
    for (size_t start = 0, end = 0; start < utf8.size(); start = end) {
        end = start + 1;
        while (end < utf8.size() && (utf8[end] & 0xc0) == 0x80) ++end;
        if (end - start > 1) characters.emplace(utf8.substr(start, end - start));
    }
}

Characters charactersOf(Sources& sources, const Json& font) {
    Characters characters;
    for (char c = ' '; c <= '~'; ++c) characters.emplace(1, c);
    collect(font.value("characters", ""), characters);
    for (const std::string folder : font.value("from", Json::array())) {
        for (const std::string& file : sources.list(folder)) collect(sources.read(file), characters);
    }
    return characters;
}

// Narrow characters get two thirds of the size: at size 30, "a" is 20 wide, while "W", "m" and
// every character beyond ASCII are 30.
Image drawGlyph(const std::string& character, int size, int lineHeight) {
    const bool isNarrow = character.size() == 1 && !std::isupper(character[0]) && character.find_first_of("%&@mw") != 0;
    const int width = isNarrow ? size * 2 / 3 : size;
    // The baseline lies three eighths of the size below the middle: a line height of 40 and a size
    // of 32 put it at 32. Escaping is needed because the ASCII range includes & and <.
    return rasterise(fmt::format(
        R"(<svg width="{}" height="{}"><text x="50%" y="{}" font-size="{}" text-anchor="middle" fill="#fff">{}</text></svg>)",
        width, lineHeight, lineHeight / 2 + size * 3 / 8, size, escapeXml(character)));
}

void writeFont(Workshop& workshop, const std::string& file, const Characters& characters) {
    const Json font = workshop.readJson(file);
    const int lineHeight = font.at("lineHeight");
    Sheet sheet;
    for (const std::string& character : characters) {
        sheet.add(character, drawGlyph(character, font.at("size"), lineHeight));
    }
    sheet.writeFont(workshop, nameBelow(file, "fonts", ".json"), lineHeight);
}

void planFonts(Plan& plan) {
    for (const std::string& file : plan.list("fonts", ".json")) {
        // Collected here, so that an edit which brings no new character draws nothing again.
        const Characters characters = within(file, [&] { return charactersOf(plan, plan.readJson(file)); });
        // The set is sorted, so the key does not depend on the order in which the files yield
        // their characters.
        plan.add({.name = file,
                  .key = within(file, [&] { return Json(characters).dump(); }),
                  .run = [=](Workshop& workshop) { writeFont(workshop, file, characters); }});
    }
}

const Generator kFonts("fonts", planFonts);

}  // namespace
}  // namespace respack
