// The short celebration that introduces a general whom the lord has just gained.
#pragma once

#include "client/widgets/screen.h"

namespace morvex {

struct General;

/// Stays until its close button is tapped. It is no screen of its own to the guide, so `viewName` is left alone.
class CongratulationPanel : public Screen {
public:
    /// Any other kind gives an empty layer.
    enum class Kind { NewGeneral = 1 };

    CongratulationPanel(Kind kind, const General& general);

private:
    void onClosed() override;
    void newGeneral(const General& general);
};

}  // namespace morvex
