// The short celebration that introduces a general whom the lord has just gained.
#pragma once

#include "client/globals.h"
#include "engine/scene/layer.h"

namespace morvex {

struct General;

/// Stays until its close button is tapped. It is no screen of its own to the guide, so `viewName` is left alone.
class CongratulationPanel : public engine::Layer {
public:
    /// Any other kind gives an empty layer.
    enum class Kind { NewGeneral = 1 };

    CongratulationPanel(Kind kind, const General& general);

    int order() const { return ORDER_CONGRATULATION_LAYER; }
    bool isClosable() const override { return true; }
    void close() override;

private:
    void newGeneral(const General& general);
};

}  // namespace morvex
