// What goes into the pack more or less as it stands: plain files, text templates, tables and the font.
#include <nlohmann/json.hpp>

#include "respack/campaign/campaign_tables.h"
#include "respack/core/generator.h"
#include "respack/core/image.h"
#include "respack/core/template.h"

namespace respack {
namespace {

constexpr std::string_view kTemplateEnding = ".template";

void copy(Plan& plan, const std::string& source, const std::string& target) {
    plan.add({.name = source, .run = [=](Workshop& workshop) { workshop.write(target, workshop.read(source)); }});
}

void fill(Plan& plan, const std::string& source, const std::string& target) {
    plan.add({.name = source, .run = [=](Workshop& workshop) { workshop.write(target, fillFile(workshop, source)); }});
}

void planFiles(Plan& plan) {
    for (const std::string& source : plan.list("files")) {
        if (source.ends_with(kTemplateEnding)) {
            fill(plan, source, nameBelow(source, "files", kTemplateEnding));
        } else {
            copy(plan, source, nameBelow(source, "files"));
        }
    }
    copy(plan, fontFile(), "GUI/UI/fzzy.TTF");

    for (const std::string& source : plan.list("tables", ".json")) {
        // The folders below belong to the generators of tables.
        if (folderOf(source) != "tables" || isCampaignTable(nameBelow(source, "tables", ".json"))) continue;
        plan.add({.name = source, .run = [=](Workshop& workshop) {
                      workshop.write("cfg/" + nameBelow(source, "tables"), workshop.readJson(source).dump());
                  }});
    }
}

const Generator kFiles("files", planFiles);

}  // namespace
}  // namespace respack
