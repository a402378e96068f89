/*
 * Presents a new general with his name, stars, walking figure and sound, and reports the steps to
 * the guide. `newGeneral` builds everything at once, and two timers then show the figure after
 * 0.25 seconds and the title parts after 0.65. Closing the panel finishes a further guide step.
 */
#include "client/main/congratulation_panel.h"

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/main/notice_dialogs.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/views.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/director.h"
#include "engine/ui/layout_reader.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kFigureSeconds = 0.25, kTitleSeconds = 0.65;
constexpr double kNameWidth = 40, kStarStep = 20;

void addName(Node& column, const General& general) {
    // Without a table row the name carried by the general himself is shown.
    const tables::GeneralRow* row = findRow(cfg().general, general.cfgGeneralId);
    auto name =
        utils::getLabelWidget({.content = row ? row->name : general.name, .fontSize = 30, .outLineColor = kBlack});
    // A width of 40 at font size 30 has room for one full-width character a line, so the name runs
    // downwards.
    name->setWrapWidth(kNameWidth);
    column.addChild(std::move(name));
}

void addStars(Node& column, int count) {
    // Centres the stars around 0: three stand at -20, 0 and 20, two at -10 and 10. Dividing by 2.0
    // keeps the half step for even counts.
    for (int i = 0; i < count; ++i)
        utils::addAt(column, utils::getImage("UI/star.png"), {0, (i - (count - 1) / 2.0) * kStarStep});
}

}  // namespace

CongratulationPanel::CongratulationPanel(Kind kind, const General& general)
    : Screen(ORDER_CONGRATULATION_LAYER, WindowStack::StandsApart) {
    // Any other kind leaves the panel empty.
    if (kind == Kind::NewGeneral) newGeneral(general);
}

void CongratulationPanel::newGeneral(const General& general) {
    const int id = general.cfgGeneralId;
    game().triggerGuide(GuideTrigger::GeneralRevealed, id);
    game().finishGuideStep(GuideFinish::GeneralOwned, id);

    Widget& root = utils::addCentered(*this, loadLayout("GUI/new_general.ExportJson"));
    utils::onClick(root.find<Widget>("Button_close"), [this] {
        close();
        // The HUD may be absent, so it is tested before the update.
        if (screens::shown().hud) screens::shown().hud->updateNewGeneral();
    });
    addName(root.find("Panel_name"), general);
    addStars(root.find("Panel_stars"), general.star);

    Node& foot = root.find("Image_foot");
    const Vec2 middle = foot.contentRect().center();
    // The id names both the figure and the sound below: 1035 would load model "1035" and
    // "music/sound/1035.ogg".
    auto& figure = foot.add<Armature>(std::to_string(id));
    figure.setPosition({middle.x, 35});
    // Stays hidden while the burst begins; the first timer shows it.
    figure.setVisible(false);
    figure.play("walk", true);
    auto& burst = foot.add<Armature>("djt_texiao");
    burst.setPosition(middle + Vec2{0, 130});
    burst.play("renwuchuxian");

    scheduleOnce(kFigureSeconds, [&figure] { figure.setVisible(true); });
    scheduleOnce(kTitleSeconds, [&foot] {
        // The name and the stars are filled in above, so this only has to reveal them. The delay
        // shows only for parts that the layout starts out hidden.
        for (const char* part : {"Image_shine", "Image_plate", "Panel_name", "Panel_stars"})
            foot.find(part).setVisible(true);
        notices::turnShine(foot.find("Image_shine"));
    });
    playEffectAlone(fmt::format("music/sound/{}.ogg", id));
}

void CongratulationPanel::onClosed() {
    game().finishGuideStep(GuideFinish::GeneralRevealClosed);
}

}  // namespace morvex
