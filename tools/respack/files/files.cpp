// What goes into the pack as it stands: plain files, tables and the font.
#include <nlohmann/json.hpp>

#include "respack/core/generator.h"
#include "respack/core/image.h"

namespace respack {
namespace {

void copy(Plan& plan, const std::string& source, const std::string& target) {
    plan.add({.name = source, .run = [=](Workshop& workshop) { workshop.write(target, workshop.read(source)); }});
}

void planFiles(Plan& plan) {
    for (const std::string& source : plan.list("files")) copy(plan, source, nameBelow(source, "files"));
    copy(plan, fontFile(), "GUI/UI/fzzy.TTF");

    for (const std::string& source : plan.list("tables", ".json")) {
        // The folders below belong to the generators of tables.
        if (folderOf(source) != "tables") continue;
        plan.add({.name = source, .run = [=](Workshop& workshop) {
                      workshop.write("cfg/" + nameBelow(source, "tables"), workshop.readJson(source).dump());
                  }});
    }
}

const Generator kFiles("files", planFiles);

}  // namespace
}  // namespace respack
