/*
 * Turns the campaign's source file into chapters with numbered, linked stages and registers the
 * work that follows from them. The file is read once while planning, to learn which maps there
 * are, and again when the job for the tables runs. Each chapter gets a job of its own, keyed by
 * its map and stages.
 */
#include "respack/campaign/chapters.h"

#include <fmt/core.h>

namespace respack {
namespace {

const std::string kChaptersFile = "campaign/chapters.json";

// The id comes from the number of stages already in the chapter, so each stage must be appended
// before the next is read.
Stage readStage(const Json& entry, const Chapter& chapter) {
    return {.id = chapter.mapId() * 100 + static_cast<int>(chapter.stages.size()) + 1,
            .name = entry.at(0),
            .boss = entry.at(1),
            .bossName = entry.size() > 4 ? entry[4].get<std::string>() : "",
            .battlefield = entry.at(2),
            .description = entry.at(3)};
}

/// The main line is one chain through all chapters. The side stages branch off a chapter's last main stages.
std::vector<Chapter> readChapters(Sources& sources) {
    std::vector<Chapter> chapters;
    int lastMain = 0;
    for (const Json& source : sources.readJson(kChaptersFile)) {
        Chapter chapter{.number = static_cast<int>(chapters.size()) + 1, .source = source};
        chapter.mainStages = std::ssize(source.at("main"));
        for (const Json& entry : source.at("main")) {
            Stage stage = readStage(entry, chapter);
            // Needs at least two main stages, as the divisor is one less: the third of five lies
            // at 2 / 4 = 0.5.
            stage.progress = chapter.stages.size() / (chapter.mainStages - 1.0);
            stage.prerequisite = std::exchange(lastMain, stage.id);
            chapter.stages.push_back(stage);
        }
        const Json& sides = source.at("sides");
        for (size_t i = 0; i < sides.size(); ++i) {
            // A copy, since push_back may move the stages. With ten main stages and three sides,
            // the forks are the eighth to the tenth.
            const Stage fork = chapter.stages.at(chapter.mainStages - sides.size() + i);
            Stage stage = readStage(sides[i], chapter);
            stage.type = static_cast<int>(i) + 2;
            stage.progress = fork.progress;
            stage.prerequisite = fork.id;
            chapter.stages.push_back(stage);
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

void planCampaign(Plan& plan) {
    const std::vector<Chapter> chapters = within(kChaptersFile, [&] { return readChapters(plan); });
    plan.add({.name = kChaptersFile, .run = [](Workshop& workshop) { writeTables(workshop, readChapters(workshop)); }});
    for (const Chapter& chapter : chapters) {
        plan.add({.name = fmt::format("the map of chapter {}", chapter.number),
                  .key = chapter.source.at("map").dump() + chapter.source.at("main").dump() +
                         chapter.source.at("sides").dump(),
                  .run = [=](Workshop& workshop) { writePage(workshop, chapter); }});
    }
}

const Generator kCampaign("campaign", planCampaign);

}  // namespace
}  // namespace respack
