/*
 * Fills text templates by walking a string_view forward: takeTag cuts off the next tag, and
 * Filler::fill copies the text before it and puts the tag's result in its place. Block tags go to
 * fillBlock, which calls fill again for the body; an include makes a new Filler for the fragment's
 * folder, one level deeper. Parameters pass by value into fill and include, so what a block or
 * fragment sets does not reach the text around it. The views point into the caller's text, which
 * must outlive the filling.
 */
#include "respack/core/template.h"

#include <fmt/core.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace respack {
namespace {

constexpr char kArtFolder[] = "art";
constexpr char kPaletteFile[] = "art/palette.json";
constexpr int kDeepestInclude = 24;
constexpr std::string_view kSpaces = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    // With nothing but spaces both searches give npos: min then drops the whole text, and npos + 1
    // wraps to 0, so the result is empty.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(kSpaces)));
    return text.substr(0, text.find_last_not_of(kSpaces) + 1);
}

/// Takes the text up to the first of `stops`, and that character too.
std::string takeWord(std::string_view& text, std::string_view stops = kSpaces) {
    text = trimmed(text);
    const std::string_view word = text.substr(0, text.find_first_of(stops));
    // The stop goes too: from "n=3 m=4" with stop "=" this returns "n" and leaves "3 m=4". min
    // covers a last word with no stop after it.
    text.remove_prefix(std::min(text.size(), word.size() + 1));
    return std::string(trimmed(word));
}

struct Tag {
    std::string_view before;
    std::string_view content;
};

std::optional<Tag> takeTag(std::string_view& text) {
    const size_t open = text.find("{{");
    if (open == text.npos) return std::nullopt;
    const size_t close = text.find("}}", open);
    if (close == text.npos) throw std::runtime_error("a {{ is never closed");
    const Tag tag{text.substr(0, open), trimmed(text.substr(open + 2, close - open - 2))};
    text.remove_prefix(close + 2);
    return tag;
}

bool opensBlock(std::string_view tag) {
    return tag.starts_with("#if ") || tag.starts_with("#for ");
}

struct Block {
    std::string_view body;
    std::string_view otherwise;
};

/// Takes the rest of a block whose opening tag has been taken.
Block takeBlock(std::string_view& text) {
    const char* start = text.data();
    std::optional<std::string_view> beforeElse;
    int depth = 0;
    while (const auto tag = takeTag(text)) {
        const std::string_view passed(start, tag->before.end());
        if (opensBlock(tag->content)) {
            // Nested blocks are passed over whole, so that their else and closing tags do not end
            // this one. In a{{#if x}}b{{/if}}c{{/if}} the depth goes 0, 1, 0, and the last tag
            // closes.
            ++depth;
        } else if (tag->content == "else" && depth == 0) {
            beforeElse = passed;
            start = text.data();
        } else if (tag->content.starts_with('/') && depth-- == 0) {
            return beforeElse ? Block{*beforeElse, passed} : Block{passed, {}};
        }
    }
    throw std::runtime_error("a block is never closed");
}

/// Carries out a list of `name=formula`, each of which sees those before it.
void assign(std::string_view assignments, Parameters& parameters) {
    while (!trimmed(assignments).empty()) {
        const std::string name = takeWord(assignments, "=");
        // The formula is worked out before the name is set, so it can still use the name's former
        // value.
        parameters[name] = takeExpression(assignments, parameters);
    }
}

class Filler {
public:
    Filler(Sources& sources, std::string folder, int depth = 0)
        : sources_(sources), folder_(std::move(folder)), depth_(depth) {}

    std::string fill(std::string_view text, Parameters parameters) {
        std::string result;
        while (const auto tag = takeTag(text)) {
            result += tag->before;
            if (opensBlock(tag->content)) {
                result += fillBlock(tag->content, takeBlock(text), parameters);
            } else {
                result +=
                    within(fmt::format("{{{{{}}}}}", tag->content), [&] { return fillTag(tag->content, parameters); });
            }
        }
        return result += text;
    }

private:
    std::string fillTag(std::string_view tag, Parameters& parameters) {
        if (tag.starts_with("--")) return {};
        if (tag.starts_with('>')) return include(tag.substr(1), parameters);
        if (!tag.starts_with("#let ")) return evaluate(tag, parameters);
        takeWord(tag);
        // Changes the map that fill holds, so later tags of the same text see the new values.
        assign(tag, parameters);
        return {};
    }

    std::string fillBlock(std::string_view tag, const Block& block, const Parameters& parameters) {
        if (takeWord(tag) == "#if") {
            return fill(isTrue(evaluate(tag, parameters)) ? block.body : block.otherwise, parameters);
        }
        const std::string counter = takeWord(tag);
        const std::optional<double> count = asNumber(evaluate(tag, parameters));
        if (!count) throw std::runtime_error(fmt::format("'{}' is not a count", tag));
        std::string result;
        Parameters inner = parameters;
        // The count is a double: 2.5 gives three passes with 0, 1 and 2, while zero or less gives
        // none. Each pass fills from a copy of inner, so a #let in the body does not carry over.
        for (int i = 0; i < *count; ++i) {
            inner[counter] = std::to_string(i);
            result += fill(block.body, inner);
        }
        return result;
    }

    std::string include(std::string_view tag, Parameters parameters) {
        // The outermost text has depth 0, so 24 nested includes work and the next one throws.
        if (depth_ == kDeepestInclude) throw std::runtime_error("fragments include each other without end");
        std::string name = takeWord(tag);
        assign(tag, parameters);
        if (const size_t mark = name.find('$'); mark != name.npos) {
            // What follows the $ is a formula. It is worked out after assign, so that it can use
            // names set in the same tag.
            name = name.substr(0, mark) + evaluate(name.substr(mark + 1), parameters);
        }
        const std::string path = findTemplate(sources_, folder_, name);
        return Filler(sources_, folderOf(path), depth_ + 1).fill(sources_.read(path), std::move(parameters));
    }

    Sources& sources_;
    std::string folder_;
    int depth_;
};

}  // namespace

Parameters palette(Sources& sources) {
    return sources.exists(kPaletteFile) ? withMembers({}, sources.readJson(kPaletteFile)) : Parameters{};
}

std::string fillFile(Sources& sources, const std::string& path, const Parameters& parameters) {
    Parameters all = parameters;
    // merge adds only keys that are not there yet, which is how the given parameters win over the
    // palette.
    all.merge(palette(sources));
    return within(path, [&] { return Filler(sources, folderOf(path)).fill(sources.read(path), std::move(all)); });
}

std::string fillText(Sources& sources, std::string_view text, const Parameters& parameters) {
    if (text.find("{{") == text.npos) return std::string(text);
    return Filler(sources, kArtFolder).fill(text, parameters);
}

std::string findTemplate(Sources& sources, const std::string& folder, const std::string& name) {
    const std::string file = std::filesystem::path(name).has_extension() ? name : name + ".svg";
    const std::string nearby = folder + "/" + file;
    // Asking for the nearby file also records its absence as an input. The art path is not tested
    // here; read throws if nothing is there.
    return sources.exists(nearby) ? nearby : fmt::format("{}/{}", kArtFolder, file);
}

}  // namespace respack
