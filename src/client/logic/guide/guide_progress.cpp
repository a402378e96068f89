/*
 * Stores the tutorial's progress and finds the guide to go on with. The progress is two values,
 * the finished guides' ids joined by ";" and one step id, and both are stored and sent together on
 * each change. Whoever changes one therefore reads the other back first, or it would be
 * overwritten.
 */
#include "client/logic/guide/guide_progress.h"

#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "engine/director.h"
#include "engine/io/storage.h"
#include "proto/guide.pb.h"

namespace morvex {
namespace {

std::string finishedGuides() {
    return engine::director().storage().getString(game().finishGuideKey());
}

int historyPoint() {
    return engine::director().storage().getInteger(game().historyPointKey());
}

void record(const std::string& finished, int point) {
    game().storeGuideProgress(finished, point);
    protocol::GuideSynchronousRequest request;
    request.set_finishguide(finished);
    request.set_historypointguide(point);
    game().send(request);
}

}  // namespace

bool screens::checkGuideHasFinish(int guideId) {
    // Whole ids are compared, so guide 1 does not count as finished because "11" is in the list.
    return utils::isObjInTable(split(finishedGuides(), ";"), std::to_string(guideId));
}

// Tries the won stages, then the guide finished last, then the lord's levels from 1 up, and stops
// at the first trigger that an unfinished guide answers to.
void screens::takeUpNextGuide() {
    const auto calledFor = [](GuideTrigger trigger, int value) {
        const tables::Config::Guides* guides = cfg().getGuideCondInfo(static_cast<int>(trigger));
        return guides && std::ranges::any_of(*guides, [&](const auto& guide) {
                   // Only a guide's step 1 holds its starting condition, and an empty
                   // `conditionVar1` accepts any value.
                   const auto first = guide.second.find(1);
                   return first != guide.second.end() && !checkGuideHasFinish(guide.first) &&
                          (first->second->conditionVar1.empty() ||
                           first->second->conditionVar1 == std::to_string(value));
               });
    };
    const auto raise = [&](GuideTrigger trigger, int value) {
        if (!calledFor(trigger, value)) return false;
        game().triggerGuide(trigger, value);
        return true;
    };

    const Role& role = *game().role;
    std::vector<int> won;
    for (const CampRecord& record : role.campData) {
        if (record.star > 0) won.push_back(record.id);
    }
    // Sorted, so that the lowest stage id is tried first, whatever order the records are in.
    std::ranges::sort(won);
    for (const int stage : won) {
        if (raise(GuideTrigger::StageWon, stage)) return;
    }
    const auto finished = split(finishedGuides(), ";");
    const std::optional<double> last = finished.empty() ? std::nullopt : toNumber(finished.back());
    if (last && raise(GuideTrigger::GuideCompleted, static_cast<int>(*last))) return;
    for (int level = 1; level <= role.level; ++level) {
        if (raise(GuideTrigger::LordLevelUp, level)) return;
    }
}

void recordFinishGuideToClient(const tables::GuideRow& step) {
    const std::string before = finishedGuides();
    // "3;5" and guide 7 give "3;5;7", and an empty list gives "7" with no separator in front. The
    // new id must go last, as `takeUpNextGuide` reads the last entry as the latest guide.
    record(before + (before.empty() ? "" : ";") + std::to_string(step.guideId), historyPoint());
}

void recordHistoryPoint(int stepId) {
    record(finishedGuides(), stepId);
}

}  // namespace morvex
