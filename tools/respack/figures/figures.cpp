// The models: for each row of figures/models.json an armature, its sheet and its portraits.
#include <fmt/core.h>

#include <sstream>

#include "respack/core/sheet.h"
#include "respack/core/template.h"
#include "respack/figures/choreography.h"
#include "respack/figures/kit.h"

namespace respack {
namespace {

// Frame numbers in the armature count at this rate, which is written beside them as fps.
constexpr int kFramesPerSecond = 30;
// Half the side of the square in which a part is drawn if it names no reach of its own. A reach of
// 110 means 220 by 220 pixels before the cut.
constexpr int kUsualReach = 110;
constexpr int kMachinePictureSize = 108;
const std::map<std::string, std::pair<int, int>> kPortraitSizes{
    {"head", {108, 108}}, {"headround", {108, 108}}, {"halfbody", {280, 280}}};

using Skills = std::map<int, SkillMotion>;

// Everything that one model's job takes from the tables. The job keeps its own copy, so nothing
// here may point back into the plan.
struct Model {
    std::string id;
    Parameters fields;
    Skills skills;
    /// For a siege machine's model: the first row of each of its machines, and the looks of their levels, one
    /// picture each.
    std::vector<int> machineLines;
    std::vector<Parameters> machineLevels;
};

// An empty text gives no pieces, and a separator at the very end adds none: "a,b," gives a and b.
// Two separators in a row do give an empty piece, which std::stoi in the callers would throw on.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

/// Which skills each model acts out, by the game's tables.
class Repertoire {
public:
    // The skill rows are loaded before the body runs, because addRow looks each skill up in them.
    explicit Repertoire(Sources& sources) : skillRows_(sources.readJson("tables/cfg_skill.json")) {
        for (const Json& row : sources.readJson("tables/cfg_general.json")) addRow(row, "icon");
        for (const Json& row : sources.readJson("tables/progression/machines.json")) addRow(row, "figure");
        for (const Json& row : sources.readJson("tables/cfg_monster.json")) addRow(row, "figure");
    }

    // Ids without a row are passed over, and so are skills without events, which need no movement
    // of their own. Adding the same skill twice does no harm, as the second entry equals the
    // first.
    void add(const std::string& model, int skillId) {
        const auto row = skillRows_.find(std::to_string(skillId));
        if (row == skillRows_.end()) return;
        const std::vector<std::string> events = split(row->value("events", ""), ',');
        if (!events.empty()) skills_[model][skillId] = {row->at("motion"), events};
    }

    // A model without skills gets an empty entry here, so the reference is valid for an id that no
    // table mentions.
    const Skills& of(const std::string& model) { return skills_[model]; }

private:
    void addRow(const Json& row, const char* modelField) {
        // A numeric id becomes its digits, so 1203 gives "1203" and matches the text keys in the
        // table of models. An id stored as a JSON string would keep its quotes and match nothing
        // there.
        const std::string model = row.at(modelField).dump();
        // An absent field counts as skill 0, which add drops unless the table has a row of that
        // number.
        for (const char* field : {"skill1", "skill2", "skill3", "skill4"}) add(model, row.value(field, 0));
        for (const std::string& entry : split(row.value("skill", ""), ';')) add(model, std::stoi(entry));
    }

    Json skillRows_;
    std::map<std::string, Skills> skills_;
};

// The placeholders are filled before parsing, so a field can stand for any piece of the JSON. The
// style is then merged over the rig: objects merge key by key, arrays are replaced whole, and a
// null removes a key.
Json styledRig(Sources& sources, const Parameters& fields) {
    const std::string text = fillFile(sources, fmt::format("figures/rigs/{}.json", fields.at("rig")), fields);
    Json rig = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    // This has to be a copy, since the merge changes the very object that holds the styles.
    const Json style = rig.at("styles").at(fields.at("style"));
    rig.merge_patch(style);
    return rig;
}

/// Draws the rig's parts onto `sheet`, each drawing once, and returns them as the engine reads them.
Json drawParts(const Model& model, const Json& rig, const Kit& kit, Sheet& sheet) {
    const Choreography choreography(rig);
    // The entry for the empty name is there from the start, so a part without art is never new and
    // the kit is not asked for it.
    std::map<std::string, Json> pictures{{"", Json::object()}};
    Json parts = Json::array();
    for (const Json& source : rig.at("parts")) {
        const std::string art = source.value("art", "");
        // Parts that share an art share one picture, cut with the reach of the first of them. If
        // the drawing is empty for this model, the entry stays an empty object and the part gets
        // no image.
        const auto [picture, isNew] = pictures.try_emplace(art, Json::object());
        if (auto cutout = isNew ? kit.cutOut(art, source.value("reach", kUsualReach)) : std::nullopt) {
            const std::string frame = model.id + "/" + art;
            const double width = cutout->image.width;
            const double height = cutout->image.height;
            // The pivot is a fraction of the picture, with y counted from the bottom: an origin 20
            // pixels down in a height of 80 gives 0.75. The size is read before the image is moved
            // into the sheet.
            picture->second = {{"image", frame}, {"pivot", {cutout->originX / width, 1 - cutout->originY / height}}};
            sheet.add(frame, std::move(cutout->image));
        }
        parts.push_back(choreography.restingPart(source));
        parts.back().update(picture->second);
    }
    return parts;
}

void buildModel(Workshop& workshop, const Model& model) {
    const Json rig = styledRig(workshop, model.fields);
    const Kit kit(workshop, model.fields);
    const std::string sheetPath = "animations/" + model.fields.at("sheet");

    Sheet sheet;
    // Building the armature also fills the sheet, through drawParts, so the sheet can only be
    // written afterwards.
    const Json armature{{"sheets", {sheetPath}},
                        {"fps", kFramesPerSecond},
                        {"bounds", rig.at("bounds")},
                        {"parts", drawParts(model, rig, kit, sheet)},
                        {"movements", Choreography(rig).movements(model.skills)}};
    sheet.write(workshop, sheetPath);
    workshop.write(fmt::format("animations/{}.json", model.id), armature.dump());

    // A kind that has no entry in kPortraitSizes throws.
    for (const std::string kind : rig.at("portraits")) {
        const auto [width, height] = kPortraitSizes.at(kind);
        workshop.write(fmt::format("figure/{}/{}.png", kind, model.id),
                       encodePicture(kit.draw("portrait-" + kind, width, height)));
    }
    for (const int line : model.machineLines) {
        for (size_t level = 0; level < model.machineLevels.size(); ++level) {
            Parameters fields = model.fields;
            for (const auto& [name, value] : model.machineLevels[level]) fields[name] = value;
            fields["machineLevel"] = std::to_string(level + 1);
            // A kit fills in its fields while it reads the drawings, so each look needs a kit of
            // its own.
            const Kit levelKit(workshop, fields);
            workshop.write(fmt::format("icon/machine/{}.png", line + static_cast<int>(level)),
                           encodePicture(levelKit.draw("portrait-head", kMachinePictureSize, kMachinePictureSize)));
        }
    }
    if (const auto copy = model.fields.find("halfbodyAs"); copy != model.fields.end()) {
        const auto [width, height] = kPortraitSizes.at("halfbody");
        workshop.write(copy->second, encodePicture(kit.draw("portrait-halfbody", width, height)));
    }
}

// The run works from a captured copy of the model, so whatever it uses from there belongs in this
// key. A new member of Model has to be added here as well.
std::string keyOf(const Model& model) {
    Json key(model.fields);
    for (const auto& [id, skill] : model.skills) key[std::to_string(id)] = {skill.motion, skill.events};
    for (const int line : model.machineLines) key["machines"].push_back(line);
    for (const Parameters& look : model.machineLevels) key["machineLevels"].push_back(Json(look));
    return key.dump();
}

void planFigures(Plan& plan) {
    constexpr char kTable[] = "figures/models.json";
    if (!plan.exists(kTable)) return;
    const Json table = plan.readJson(kTable);
    const Parameters defaults = withMembers({}, table.at("defaults"));
    Repertoire repertoire(plan);
    std::map<std::string, std::vector<int>> machineLines;
    // Grouped by figure in the order of the table, with the same text form of the id that
    // Repertoire uses.
    for (const Json& line : plan.readJson("tables/progression/machines.json"))
        machineLines[line.at("figure").dump()].push_back(line.at("id").get<int>());
    std::vector<Parameters> machineLevels;
    for (const Json& look : table.value("machineLevels", Json::array())) machineLevels.push_back(withMembers({}, look));
    for (const auto& [id, row] : table.at("models").items()) {
        Model model{.id = id, .fields = withMembers(defaults, row)};
        if (const auto lines = machineLines.find(id); lines != machineLines.end()) {
            model.machineLines = lines->second;
            model.machineLevels = machineLevels;
        }
        // Without a sheet in the row or the defaults, the model gets one named after itself.
        model.fields.try_emplace("sheet", id);
        // These come on top of the skills from the tables, so they must be added before the
        // repertoire is read. The field has to exist, but it may be empty.
        for (const std::string& skill : split(model.fields.at("skills"), ' ')) repertoire.add(id, std::stoi(skill));
        model.skills = repertoire.of(id);
        plan.add({.name = fmt::format("{}: {}", kTable, id), .key = keyOf(model), .run = [model](Workshop& workshop) {
                      buildModel(workshop, model);
                  }});
    }
}

const Generator kFigures("figures", planFigures);

}  // namespace
}  // namespace respack
