// The steps of the tutorial.
#pragma once

#include "tables/row.h"

namespace tables {

struct GuideRow : Row {
    using Row::Row;
    int guideId = readInt("guideId");
    int step = readInt("step");                                 // 1 to n without gaps
    int conditionPid1 = readInt("conditionPid1");               // the trigger code, the same in all steps of a guide
    std::string conditionVar1 = readText("conditionVar1", "");  // "" matches any value
    int conditionPid2 = readInt("conditionPid2");               // the finish code
    std::string conditionVar2 = readText("conditionVar2", "");
    std::string reference = readText("reference");  // the step's screen, or "1" for a narrator's tip
    int targetStep = readInt("targetStep", 0);      // where to jump while another screen is in front
    int mouseType = readInt("mouseType", 0);        // 1 points at (mouseX, mouseY), anything else at controlId
    double mouseX = readNumber("mouseX", 0);
    double mouseY = readNumber("mouseY", 0);
    std::string controlId = readText("controlId", "");
    int textType = readInt("textType", 0);
    std::string promptText = readText("promptText", "");
    int arrow = readInt("arrow", 1);
    int masking = readInt("masking", 0);
    int commit = readInt("commit", 0);
    int postAction = readInt("postAction", 0);
    std::string postActionVar = readText("postActionVar", "");
};

}  // namespace tables
