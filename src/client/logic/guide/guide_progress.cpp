#include "client/logic/guide/guide_progress.h"

#include "client/game.h"
#include "client/public/lists.h"
#include "client/public/strings.h"
#include "client/screens.h"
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
    return utils::isObjInTable(split(finishedGuides(), ";"), std::to_string(guideId));
}

void recordFinishGuideToClient(const tables::GuideRow& step) {
    const std::string before = finishedGuides();
    record(before + (before.empty() ? "" : ";") + std::to_string(step.guideId), historyPoint());
}

void recordHistoryPoint(int stepId) {
    record(finishedGuides(), stepId);
}

}  // namespace morvex
