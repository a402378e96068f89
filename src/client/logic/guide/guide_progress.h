// How far the account has come in the tutorial: kept on this device and mirrored to the server.
#pragma once

#include "tables/rows/guide.h"

namespace morvex {

void recordFinishGuideToClient(const tables::GuideRow& step);

/// The step from which the tutorial goes on when the city opens.
void recordHistoryPoint(int stepId);

}  // namespace morvex
