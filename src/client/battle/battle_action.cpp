/*
 * Puts status pictures and numbers over a unit and moves its health bars. Both kinds end the same
 * way: a sprite or a panel of digits becomes a child of the fight's floatingTexts layer, is scaled
 * by textScale and goes to risingTexts with a Rise. Numbers go out at once, whereas status texts
 * pass through the unit's own txtList, paced by the one _txtScheduler that all units of the fight
 * share.
 */
#include "client/battle/battle_action.h"

#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/strip.h"
#include "engine/director.h"

namespace morvex::BattleAction {
namespace {

using BattleConfig::MODEL_SCALE_COEF;

constexpr double kTextInterval = 0.5;
// A status that is not listed here passes through the queue but draws nothing.
constexpr std::array kPictured = {StatusText::Miss,     StatusText::Critical,        StatusText::LifeSteal,
                                  StatusText::Absorbed, StatusText::ImmuneToAttacks, StatusText::ImmuneToSkills};
/// In the order of `Digits`.
constexpr std::array kDigitFolders = {"battle/num_hp_add/", "battle/num_hp_sub/", "battle/num_crit/", "battle/mp_add/"};
constexpr double kSignWidth = 40;
constexpr double kDigitWidth = 30;
constexpr double kDigitHeight = 40;

constexpr Rise kTextRise{.from = 60, .to = 300, .wait = 0, .fade = 1.5, .move = 1};
constexpr Rise kHpRise{.from = 60, .to = 300, .wait = 0.4, .fade = 1, .move = 0.6};
constexpr Rise kPowerRise{.from = 30, .to = 400, .wait = 0.1, .fade = 0.6, .move = 0.8};

/// On screen as large as over a unit drawn at the usual scale, and as large as it is over a building.
double textScale(const BattleMember& unit) {
    // A unit at the usual 0.5 gets 0.5 * 2 = 1, and one enlarged to 0.6 gets 1.2. A building's
    // scale is taken as it stands.
    return unit.scale().y * (unit.isBuilding ? 1 : 1 / MODEL_SCALE_COEF);
}

void floatNumber(BattleMember& unit, double number, Digits digits, const Rise& rise) {
    // On the field's own layer, so that no name or unit in front covers it.
    engine::Node& panel = unit.battle.floatingTexts().addChild(getNumPanel(number, digits));
    panel.setScale(textScale(unit));
    unit.battle.risingTexts.add(panel, unit, rise);
}

void floatText(BattleMember& unit, StatusText text) {
    // Nothing shows over a unit that has faded away.
    if (!utils::isObjInTable(kPictured, text) || !unit.isVisible()) return;
    // The enum's values are file names: Miss is 6 and loads "battle/action_txt/6.png", so
    // renumbering StatusText would change the pictures.
    const std::string picture = fmt::format("battle/action_txt/{}.png", static_cast<int>(text));
    // Over the names, and never mirrored with the model.
    auto& image = unit.battle.floatingTexts().addChild(std::make_unique<engine::Sprite>(picture));
    image.setScale(textScale(unit));
    unit.battle.risingTexts.add(image, unit, kTextRise);
}

}  // namespace

void onRunTxt(BattleMember& unit) {
    engine::Timer& next = unit.battle._txtScheduler;
    // Cancels whichever unit's step is pending. A call therefore shows the next text at once and
    // starts the half second anew.
    next.cancel();
    // The list is emptied only when txtNum has passed its end, so texts pushed in the meantime
    // keep their place and the index stays valid.
    if (unit.txtNum >= unit.txtList.size()) {
        unit.txtList.clear();
        unit.txtNum = 0;
        return;
    }
    floatText(unit, unit.txtList[unit.txtNum++]);
    next = engine::director().scheduler().after(unit, kTextInterval, [&unit] { onRunTxt(unit); });
}

void showStatus(BattleMember& unit, StatusText text) {
    unit.txtList.push_back(text);
    onRunTxt(unit);
}

void onPointChange(BattleMember& unit, double amount, bool isCrit) {
    updateBars(unit, amount);
    // A rise counts as healing even if isCrit is set. An amount of 0 falls to the hurt or critical
    // digits and shows a bare minus.
    const Digits digits = amount > 0 ? Digits::Healed : isCrit ? Digits::Critical : Digits::Hurt;
    // The panel brings its own sign, so only the magnitude is passed on; the bars above need the
    // signed amount.
    floatNumber(unit, std::abs(amount), digits, kHpRise);
}

void onPowerGain(BattleMember& unit, double amount) {
    floatNumber(unit, amount, Digits::Power, kPowerRise);
}

void updateBars(BattleMember& unit, double amount) {
    // hpStrip has to exist for each unit that comes here; headHp may be null.
    unit.hpStrip->updateHP(amount);
    if (unit.headHp) unit.headHp->updateHP(amount);
}

void lifeChange(BattleMember& unit, double delta) {
    unit.hpStrip->updateHPMax(delta);
    if (unit.headHp) unit.headHp->updateHPMax(delta);
}

std::unique_ptr<engine::Node> getNumPanel(double number, Digits digits) {
    const char* folder = kDigitFolders.at(static_cast<size_t>(digits));
    auto panel = std::make_unique<engine::Node>();
    const auto addGlyph = [&](char glyph) -> engine::Sprite& {
        return panel->add<engine::Sprite>(fmt::format("{}{}.png", folder, glyph));
    };

    addGlyph(digits == Digits::Healed || digits == Digits::Power ? '+' : '-').setAnchor(engine::anchor::kBottomLeft);
    double width = kSignWidth;
    // Rounds down first because the format alone would turn 12.7 into 13. Anything below 1 adds no
    // digit.
    for (const char digit : number >= 1 ? fmt::format("{:.0f}", std::floor(number)) : "") {
        // Digits are placed by their centres: for 123 they stand at x = 55, 85 and 115, and the
        // panel ends up 130 wide.
        addGlyph(digit).setPosition({width + kDigitWidth / 2, kDigitHeight / 2});
        width += kDigitWidth;
    }
    panel->setContentSize({width, kDigitHeight});
    return panel;
}

}  // namespace morvex::BattleAction
