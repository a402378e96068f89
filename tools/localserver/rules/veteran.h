// The ready-made lord who has finished the tutorial and can reach every screen.
#pragma once

#include "localserver/rules/lords.h"

namespace localserver {

/// Everything he has comes from the tables, so he grows with them. He still has levels to gain and generals to win.
Lord& addVeteran(const tables::Config& cfg, World& world, const std::string& passport, Millis now);

/// Marks every guide of the table as finished.
void finishTutorial(const tables::Config& cfg, Lord& lord);

}  // namespace localserver
