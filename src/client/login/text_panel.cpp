/*
 * Plays one of two story texts on a shared layout, chosen by `Kind`; with `None` neither is
 * started. Each text hides the label of the other. The opening waits for a tap to go on, while the
 * bridge runs to its end and moves on by itself.
 */
#include "client/login/text_panel.h"

#include "client/screens.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Vec2 kStart{640, 10};
constexpr Vec2 kRest{640, 360};
constexpr double kRiseSeconds = 7;
constexpr double kStaySeconds = 1;
constexpr double kFadeSeconds = 3;

}  // namespace

TextPanel::TextPanel(Kind kind)
    : Screen("TextPanel", ORDER_CONGRATULATION_LAYER), panel(addPanel("GUI/begin_text.ExportJson")) {
    if (kind == Kind::Opening) createText1();
    if (kind == Kind::Bridge) createText2();
}

void TextPanel::createText1() {
    panel.find("Label_text2").setVisible(false);
    Node& text = panel.find("Label_text1");
    text.setPosition(kStart);
    text.runAction(act::moveTo(kRiseSeconds, kRest));
    // Lasts as long as the move, so `isEnd` turns true as the text arrives. After an early tap it
    // still fires, but the flag is set by then.
    scheduleOnce(kRiseSeconds, [this] { isEnd = true; });
    utils::onClick(panel, [this, &text] {
        if (isEnd) return screens::gotoFirstBattle();
        // The move has to stop first, or its next step would take the text away from the resting
        // place again.
        text.stopAllActions();
        text.setPosition(kRest);
        isEnd = true;
    });
}

void TextPanel::createText2() {
    panel.find("Label_text1").setVisible(false);
    panel.find("Panel_mask").setVisible(false);
    // The steps run one after another, so role creation opens 1 + 3 = 4 seconds after the panel is
    // made.
    panel.runAction(act::sequence(
        {act::delay(kStaySeconds), act::fadeOut(kFadeSeconds), act::call([] { screens::gotoCreateRole(); })}));
}

}  // namespace morvex
