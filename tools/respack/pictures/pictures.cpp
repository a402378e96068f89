// Pictures and sheets, from single SVG files and from families of variants of a template.
#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "respack/core/sheet.h"
#include "respack/core/template.h"

namespace respack {
namespace {

constexpr std::string_view kSheetEnding = ".sheet";
/// Families whose variants are named "S.sheet/F", for the sheets that are too small for a folder each.
constexpr char kSmallSheetsFile[] = "sheets/small_sheets.json";

// One picture still to be drawn. Planning only collects these, and the SVG is filled and
// rasterised when draw is called.
struct Picture {
    /// Its name in the pack or in its sheet.
    std::string name;
    /// Where it is declared.
    std::string origin;
    std::string svgFile;
    Parameters parameters;

    // Drawing happens inside the origin, so that an error names the declaration and not just the
    // template.
    Image draw(Sources& sources) const {
        return within(origin, [&] { return rasterise(fillFile(sources, svgFile, parameters)); });
    }
};

std::string pictureName(const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".jpg") ? name : name + ".png";
}

Picture readVariant(Sources& sources, const std::string& file, const std::string& root, const std::string& name,
                    const Parameters& scope, const Json& members) {
    Picture picture;
    // Values can use the palette and i, but not each other, since they are all filled from the
    // same scope.
    for (const auto& [key, value] : withMembers({}, members)) picture.parameters[key] = fillText(sources, value, scope);
    // A variant that sets its own i keeps it, because emplace does not overwrite.
    picture.parameters.emplace("i", scope.at("i"));
    if (!picture.parameters.contains("template")) throw std::runtime_error(name + " has no template");

    const std::string filledName = fillText(sources, name, scope);
    // Names count from the folder of the declaring file: "red" in pictures/ui/buttons.json, with
    // the root pictures, becomes "ui/red.png".
    picture.name = pictureName(nameBelow(folderOf(file) + "/" + filledName, root));
    picture.origin = fmt::format("{} ({})", file, filledName);
    picture.svgFile = findTemplate(sources, folderOf(file), picture.parameters["template"]);
    return picture;
}

void readFamily(Sources& sources, const std::string& file, const std::string& root, Json family,
                std::vector<Picture>& pictures) {
    const Json variants = family.at("variants");
    // What remains after this are the defaults for each variant. The family is passed by value so
    // that it can be cut down here.
    family.erase("variants");
    Parameters scope = palette(sources);
    for (const auto& [name, own] : variants.items()) {
        Json members = family;
        // A variant's own member replaces the family's whole.
        members.update(own);
        // Both ends count, so [1, 3] gives three pictures, and a variant without a range gives one
        // with i at 0. The name should use i when there are several, or they share a name.
        const auto [first, last] = members.value("range", std::array{0, 0});
        for (int i = first; i <= last; ++i) {
            scope["i"] = std::to_string(i);
            pictures.push_back(readVariant(sources, file, root, name, scope, members));
        }
    }
}

void readFamilies(Sources& sources, const std::string& file, const std::string& root, std::vector<Picture>& pictures) {
    within(file, [&] {
        const Json content = sources.readJson(file);
        // A file holds either one family or a list of them.
        for (const Json& family : content.is_array() ? content : Json::array({content})) {
            readFamily(sources, file, root, family, pictures);
        }
    });
}

/// All pictures declared below `root`. A file whose name starts with "_" is only a template or a fragment.
std::vector<Picture> picturesBelow(Sources& sources, const std::string& root) {
    std::vector<Picture> pictures;
    for (const std::string& file : sources.list(root)) {
        // The search covers the whole path below the root, so a folder whose name starts with an
        // underscore is skipped with all it contains.
        if (file.find("/_", root.size()) != file.npos) continue;
        if (file.ends_with(".svg")) {
            // A lone SVG is its own origin and has no parameters. Every other file is read as JSON
            // families.
            pictures.push_back({pictureName(nameBelow(file, root, ".svg")), file, file});
            continue;
        }
        readFamilies(sources, file, root, pictures);
    }
    return pictures;
}

// Cuts the path after the first sheet folder: "sheets/icons.sheet/red.svg" gives
// "sheets/icons.sheet".
std::string sheetFolderOf(const std::string& path) {
    const size_t end = path.find(std::string(kSheetEnding) + "/");
    if (end == path.npos) throw std::runtime_error(path + ": lies in no .sheet folder");
    return path.substr(0, end + kSheetEnding.size());
}

/// By the folder of their sheet.
std::map<std::string, std::vector<Picture>> framesOfSmallSheets(Sources& sources) {
    std::vector<Picture> pictures;
    if (sources.exists(kSmallSheetsFile)) readFamilies(sources, kSmallSheetsFile, "sheets", pictures);
    std::map<std::string, std::vector<Picture>> frames;
    for (Picture& picture : pictures) {
        const std::string folder = sheetFolderOf(picture.name);
        // The frame loses its folder and the key gains the root: "S.sheet/F.png" becomes the frame
        // "F.png" under "sheets/S.sheet". The key thus has the form that planPictures and
        // writeSheet use for folders.
        picture.name = nameBelow(picture.name, folder);
        frames["sheets/" + folder].push_back(picture);
    }
    return frames;
}

void writeSheet(Workshop& workshop, const std::string& folder) {
    std::vector<Picture> pictures = picturesBelow(workshop, folder);
    // A sheet can draw on both its own folder and the shared file. If the shared file has nothing
    // for it, the lookup yields an empty list.
    std::ranges::copy(framesOfSmallSheets(workshop)[folder], std::back_inserter(pictures));
    Sheet sheet;
    for (const Picture& picture : pictures) {
        within(picture.origin, [&] { sheet.add(picture.name, picture.draw(workshop)); });
    }
    sheet.write(workshop, nameBelow(folder, "sheets", kSheetEnding));
}

void planPictures(Plan& plan) {
    // A set, so that a sheet declared both as a folder and in the shared file is still one job.
    std::set<std::string> sheets;
    for (const std::string& file : plan.list("sheets")) {
        if (file != kSmallSheetsFile) sheets.insert(sheetFolderOf(file));
    }
    for (const auto& [folder, frames] : framesOfSmallSheets(plan)) sheets.insert(folder);
    for (const std::string& folder : sheets) {
        plan.add({.name = folder, .run = [=](Workshop& workshop) { writeSheet(workshop, folder); }});
    }
    // Single pictures get a job each, unlike frames, which are drawn together with their sheet.
    for (const Picture& picture : picturesBelow(plan, "pictures")) {
        plan.add(
            {.name = picture.origin,
             .key = picture.svgFile + Json(picture.parameters).dump(),
             .run = [=](Workshop& workshop) { workshop.write(picture.name, encodePicture(picture.draw(workshop))); }});
    }
}

const Generator kPictures("pictures", planPictures);

}  // namespace
}  // namespace respack
