// The tutorial's engine: starts the guide that a trigger calls for, shows its steps and moves them on.
#pragma once

#include <optional>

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

    /// Null while no guide runs.
    const Step* currentStep() const { return curUserGuide; }

private:
    void startStep(const Step& step, std::vector<const Step*> jumpedFrom);
    void jumpFrom(const Step& step, std::vector<const Step*> jumpedFrom);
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
