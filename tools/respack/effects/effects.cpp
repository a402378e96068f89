// The frame animations of a fight with the sheet that they share, and the skill icons made of the same shapes.
#include <fmt/core.h>

#include "respack/core/sheet.h"
#include "respack/core/template.h"
#include "respack/effects/rig_builder.h"

namespace respack {
namespace {

constexpr char kEffectsFile[] = "effects/effects.json";
constexpr char kIconsFile[] = "effects/icons.json";
constexpr char kPalettesFile[] = "effects/palettes.json";
constexpr char kShapesFile[] = "effects/shapes.json";
constexpr char kTemplatesFolder[] = "effects/templates";

/// The sheet that the fights' effects share.
constexpr char kEffectSheet[] = "gaf/effects";
/// The kind whose effects screens show outside a fight has a small sheet of its own, so that a screen which shows
/// one does not bring in all of a fight's.
constexpr char kOwnSheetKind[] = "others";
constexpr char kOwnSheet[] = "gaf/others";

// writeRegistry goes through this list, not through the table of effects: a kind missing here
// still gets its files from writeEffects, but no names in the registry.
constexpr std::pair<const char*, const char*> kKindNumbers[] = {{"attack", "1"}, {"battle", "2"}, {"buff", "3"},
                                                                {"hurt", "4"},   {"others", "6"}, {"skill", "7"}};

Json readTemplates(Sources& sources) {
    Json templates = Json::object();
    // The list is sorted and update overwrites, so of two templates with one name, that in the
    // later file wins.
    for (const std::string& file : sources.list(kTemplatesFolder, ".json")) templates.update(sources.readJson(file));
    return templates;
}

Parameters parametersOf(const PaintedShape& painted, const Json& palettes) {
    // operator[] on a const Json must not be given an unknown key, hence the test first.
    if (!palettes.contains(painted.palette)) throw std::runtime_error("no palette named " + painted.palette);
    return withMembers({{"shape", painted.shape}}, palettes[painted.palette]);
}

// An effect "slash" of kind "attack" goes to gaf/attack/slash/slash.gaf, one of "others" to
// gaf/others/slash.gaf. The kind is spelled out here, so it must change together with
// kOwnSheetKind.
std::string pathOf(const std::string& kind, const std::string& name) {
    return kind == "others" ? fmt::format("gaf/others/{}.gaf", name) : fmt::format("gaf/{0}/{1}/{1}.gaf", kind, name);
}

// Draws each pair of shape and palette once, as a set holds no duplicates. shapes can be indexed
// without a test because showShape lets only known shapes into the set; palettes are tested in
// parametersOf.
void writeSheet(Workshop& workshop, const std::set<PaintedShape>& shown, const Json& shapes, const std::string& path) {
    const Json palettes = workshop.readJson(kPalettesFile);
    Sheet sheet;
    for (const PaintedShape& painted : shown) {
        const Json& measures = shapes[painted.shape];
        const Parameters parameters =
            withMembers(parametersOf(painted, palettes),
                        {{"pixels", measures.at(0)}, {"w", measures.at(1)}, {"h", measures.at(2)}});
        sheet.add(painted.frameName(), rasterise(fillFile(workshop, "art/effects/_frame.svg", parameters)));
    }
    sheet.write(workshop, path);
}

void writeEffects(Workshop& workshop) {
    const Json templates = readTemplates(workshop);
    const Json shapes = workshop.readJson(kShapesFile);
    const Json kinds = workshop.readJson(kEffectsFile);
    RigBuilder fights(templates, shapes, kEffectSheet);
    RigBuilder own(templates, shapes, kOwnSheet);
    for (const auto& kind : kinds.items()) {
        RigBuilder& builder = kind.key() == kOwnSheetKind ? own : fights;
        for (const auto& effect : kind.value().items()) {
            const std::string path = pathOf(kind.key(), effect.key());
            within(path, [&] { workshop.write(path, builder.build(effect.value()).dump()); });
        }
    }
    // The sheets come after the loop because building the rigs is what fills shapesShown; written
    // earlier, they would lack frames.
    writeSheet(workshop, fights.shapesShown(), shapes, kEffectSheet);
    writeSheet(workshop, own.shapesShown(), shapes, kOwnSheet);
}

/// The names of the effects by the client's number of their kind, with the hand-written ones of `files`.
void writeRegistry(Workshop& workshop) {
    const Json kinds = workshop.readJson(kEffectsFile);
    Json registry;
    for (const auto& [kind, number] : kKindNumbers) {
        // Members of an ordered Json lie in a vector, so the next new key may move this array: the
        // reference is good only for its own pass.
        Json& names = registry[number] = Json::array();
        const Json effects = kinds.value(kind, Json::object());
        for (const auto& effect : effects.items()) names.push_back(effect.key());
        for (const std::string& file : workshop.list(fmt::format("files/gaf/{}", kind))) {
            const std::string name = std::filesystem::path(file).filename();
            // Cuts at the first dot, so slash.gaf.json is listed as slash. Subfolders do not show
            // in the name.
            names.push_back(name.substr(0, name.find('.')));
        }
    }
    workshop.write("gaf/gaf_config.json", registry.dump());
}

void writeIcons(Workshop& workshop) {
    const Json palettes = workshop.readJson(kPalettesFile);
    const Json icons = workshop.readJson(kIconsFile);
    for (const auto& [id, icon] : icons.items()) {
        Parameters parameters = parametersOf({icon.at(0), icon.at(1)}, palettes);
        parameters["seed"] = id;
        // The third entry of a row is optional; dump turns it into the text that a parameter
        // needs.
        parameters["turn"] = icon.size() > 2 ? icon[2].dump() : "0";
        const std::string svg = fillFile(workshop, "art/effects/_icon.svg", parameters);
        workshop.write(fmt::format("icon/skill/{}.png", id), encodePicture(rasterise(svg)));
    }
}

void planEffects(Plan& plan) {
    if (plan.exists(kEffectsFile)) plan.add({.name = kEffectsFile, .run = writeEffects});
    // Hangs on the table of effects too, so hand-written files alone bring about no registry.
    if (plan.exists(kEffectsFile)) plan.add({.name = "registry", .run = writeRegistry});
    if (plan.exists(kIconsFile)) plan.add({.name = kIconsFile, .run = writeIcons});
}

// planEffects has internal linkage, so this object is the only way to reach it from elsewhere.
const Generator kEffects("effects", planEffects);

}  // namespace
}  // namespace respack
