#include "client/battle/battle_action.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/strip.h"
#include "client/public/lists.h"
#include "engine/director.h"
#include "engine/scene/action.h"

namespace morvex::BattleAction {
namespace {

namespace act = engine::act;
using BattleConfig::MODEL_SCALE_COEF;

constexpr double kTextInterval = 0.5;
constexpr std::array kPictured = {StatusText::Miss,     StatusText::Critical,        StatusText::LifeSteal,
                                  StatusText::Absorbed, StatusText::ImmuneToAttacks, StatusText::ImmuneToSkills};
/// In the order of `Digits`.
constexpr std::array kDigitFolders = {"battle/num_hp_add/", "battle/num_hp_sub/", "battle/num_crit/", "battle/mp_add/"};
constexpr double kSignWidth = 40;
constexpr double kDigitWidth = 30;
constexpr double kDigitHeight = 40;

/// Its heights count from the top of the model, and its times are seconds.
struct Rise {
    double from, to;
    double wait, fade, move;
};

constexpr Rise kTextRise{.from = 60, .to = 300, .wait = 0, .fade = 1.5, .move = 1};
constexpr Rise kHpRise{.from = 60, .to = 300, .wait = 0.4, .fade = 1, .move = 0.6};
constexpr Rise kPowerRise{.from = 30, .to = 400, .wait = 0.1, .fade = 0.6, .move = 0.8};

/// Floating texts keep below the top bar and this far inside the window's sides.
constexpr double kCeiling = 636;
constexpr double kSideMargin = 8;
/// The least that a text rises, on screen, when the top bar leaves it little room.
constexpr double kLeastRise = 24;
/// Numbers that come while others still rise take the next of these lanes, on screen, and the older ones recede.
constexpr std::array kLanes = {0.0, 36.0, -36.0};
constexpr double kLaneLift = 14;
constexpr double kRecededScale = 0.8;
constexpr double kRecededOpacity = 150;
constexpr double kRecedeSeconds = 0.1;

/// The window's part of a path that starts and ends there, in `parent`'s space, for a node of that size on screen.
std::pair<Vec2, Vec2> keepInside(const engine::Node& parent, Vec2 from, Vec2 to, engine::Size size) {
    Vec2 start = parent.toWorld(from), end = parent.toWorld(to);
    const double half = size.width / 2;
    const double x = std::clamp(start.x, kSideMargin + half, engine::kDesignSize.width - kSideMargin - half);
    end.y = std::min(end.y, kCeiling - size.height);
    start.y = std::min(start.y, end.y - kLeastRise);
    return {parent.toLocal({x, start.y}), parent.toLocal({x, end.y})};
}

void floatUp(engine::Node& node, const engine::Node& parent, const BattleMember& unit, const Rise& rise,
             Vec2 shift = {}) {
    // The model already carries its shift; the unit's other children take it here.
    const double aside = &parent == &unit ? unit.frameShift : 0;
    const Vec2 top{-40 + aside, unit.heightInfo->height};
    const Vec2 scale = parent.toWorld({1, 1}) - parent.toWorld({0, 0});
    const engine::Size onScreen{node.contentSize().width * std::abs(node.scale().x * scale.x),
                                node.contentSize().height * std::abs(node.scale().y * scale.y)};
    const Vec2 inModel{shift.x / std::abs(scale.x), shift.y / std::abs(scale.y)};
    const auto [from, to] =
        keepInside(parent, top + inModel + Vec2{0, rise.from}, top + inModel + Vec2{0, rise.to}, onScreen);
    node.place(from, engine::anchor::kBottom);
    node.runAction(act::sequence(
        {act::delay(rise.wait), act::spawn({act::fadeOut(rise.fade), act::moveTo(rise.move, to)}), act::removeSelf()}));
}

/// The lane of a new number, after the older ones have receded.
Vec2 makeWay(BattleMember& unit) {
    std::erase_if(unit.floatingNumbers, [](const engine::Weak<engine::Node>& number) { return !number; });
    for (const engine::Weak<engine::Node>& number : unit.floatingNumbers) {
        if (number->opacity() > kRecededOpacity) number->setOpacity(kRecededOpacity);
        number->runAction(act::scaleTo(kRecedeSeconds, number->scale() * kRecededScale));
    }
    const size_t lane = unit.floatingNumbers.size() % kLanes.size();
    return {kLanes[lane], kLaneLift * static_cast<double>(lane)};
}

void floatNumber(BattleMember& unit, double number, Digits digits, const Rise& rise) {
    const Vec2 lane = makeWay(unit);
    engine::Node& panel = unit.addChild(getNumPanel(number, digits), 1);
    if (!unit.isBuilding) panel.setScale(1 / MODEL_SCALE_COEF);
    floatUp(panel, unit, unit, rise, lane);
    unit.floatingNumbers.emplace_back(panel);
}

void floatText(BattleMember& unit, StatusText text) {
    if (!utils::isObjInTable(kPictured, text)) return;
    const std::string picture = fmt::format("battle/action_txt/{}.png", static_cast<int>(text));
    auto& image = unit.armature->addChild(std::make_unique<engine::Sprite>(picture), 1);
    // Mirrored with the model and once more, so that it always reads the right way.
    image.setScale(Vec2{unit.facing(), 1} * (1 / MODEL_SCALE_COEF));
    floatUp(image, *unit.armature, unit, kTextRise);
}

}  // namespace

void onRunTxt(BattleMember& unit) {
    engine::Timer& next = unit.battle._txtScheduler;
    next.cancel();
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
    const Digits digits = amount > 0 ? Digits::Healed : isCrit ? Digits::Critical : Digits::Hurt;
    floatNumber(unit, std::abs(amount), digits, kHpRise);
}

void onPowerGain(BattleMember& unit, double amount) {
    floatNumber(unit, amount, Digits::Power, kPowerRise);
}

void updateBars(BattleMember& unit, double amount) {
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
    for (const char digit : number >= 1 ? fmt::format("{:.0f}", std::floor(number)) : "") {
        addGlyph(digit).setPosition({width + kDigitWidth / 2, kDigitHeight / 2});
        width += kDigitWidth;
    }
    panel->setContentSize({width, kDigitHeight});
    return panel;
}

}  // namespace morvex::BattleAction
