// What the pointing overlay and the tip bar have in common.
#pragma once

#include "engine/scene/layer.h"
#include "engine/ui/label.h"

namespace morvex {

/// Dims the screen. It is no screen but stands over whichever is shown, for as long as its step runs, and only the
/// guide takes it away; it is not closable, so the way back to the city leaves it alone.
class GuideOverlay : public engine::LayerColor {
public:
    void closeGuide() { removeFromParent(); }

protected:
    GuideOverlay() : LayerColor(engine::kBlack, 100) {}

    static std::unique_ptr<engine::Label> makePrompt(std::string text) {
        return std::make_unique<engine::Label>(
            std::move(text), engine::TextStyle{.fontSize = 24, .color = {248, 226, 150}, .outline = engine::kBlack});
    }
};

}  // namespace morvex
