// The tutorial's engine: starts the guide that a trigger calls for, shows its steps and moves them on.
#pragma once

#include <optional>

#include "client/guide_codes.h"
#include "client/logic/guide/guide_overlay.h"
#include "tables/rows/guide.h"

namespace morvex {

class UserGuide : public engine::Lifetime {
public:
    using Step = tables::GuideRow;

    UserGuide();

    /// The two halves of the poll, in this order.
    void globalCheckGuideStart();
    void globalCheckGuideFinish();

    void StartStepGuide(const Step& step);
    void StopUserGuide();
    /// Starts again the step that waits for its control, if there is one.
    void ResumeStepGuide();
    /// Starts again the running guide's latest step, up to the running one, that ends with `code`.
    void retryStep(GuideFinish code);

    /// Where the widget's content begins in the world, and how big it is; its own scale is left out, so that a button
    /// that swells as it is pressed keeps its spot.
    static std::pair<engine::Vec2, engine::Size> convertPos(const engine::Node& widget);

    /// Null while no guide runs.
    const Step* currentStep() const { return curUserGuide; }

private:
    /// Stops whatever runs, and starts the guide at its first step.
    void StartUserGuide(const Step& first);
    /// After a step has ended: the next one of its guide, or the guide's completion.
    void GotoNextStepGuide(const Step& finished);
    void startStep(const Step& step, std::vector<const Step*> jumpedFrom);
    /// Jumps from a step whose screen is not shown to its `targetStep`.
    void GotoStepGuide(const Step& step, std::vector<const Step*> jumpedFrom);
    void createUserGuideLayer(const Step& step);
    void createUserTipLayer(const Step& step);
    void removeGuideLayer();
    bool guideIsFinish(const Step& step);
    void askForTask(int taskId);
    void completeGuide(const Step& lastStep);

    const Step* curUserGuide = nullptr;
    engine::Weak<GuideOverlay> overlay_;
    /// When the "CheckTask" that has no answer yet went out.
    std::optional<double> taskAskedAt_;
};

/// Made on first use.
UserGuide& userGuide();

}  // namespace morvex
