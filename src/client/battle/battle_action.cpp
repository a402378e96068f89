#include "client/battle/battle_action.h"

#include <span>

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
/// Where a number may start, on screen, beside its place over the head: the first that is clear of the numbers already
/// rising there. Meanwhile the unit's older numbers recede.
constexpr std::array<Vec2, 9> kLanes = {
    {{0, 0}, {56, 12}, {-56, 12}, {112, 24}, {-112, 24}, {0, -40}, {168, 36}, {-168, 36}, {56, -40}}};
constexpr std::array<Vec2, 1> kStill = {{{0, 0}}};
constexpr double kRecededScale = 0.8;
constexpr engine::Color kReceded{150, 150, 150};
constexpr double kRecedeSeconds = 0.1;

/// The window's part of a path, on screen, for a node of that size on screen.
std::pair<Vec2, Vec2> keepInside(Vec2 start, Vec2 end, engine::Size size) {
    const double half = size.width / 2;
    const double x = std::clamp(start.x, kSideMargin + half, engine::kDesignSize.width - kSideMargin - half);
    end.y = std::min(end.y, kCeiling - size.height);
    start.y = std::min(start.y, end.y - kLeastRise);
    return {{x, start.y}, {x, end.y}};
}

/// Floats the node up from over the unit's head as `space` sees it, moved by the first of `shifts` (on screen) at
/// which it starts clear of the texts already rising beside it.
void floatUp(engine::Node& node, const engine::Node& space, const BattleMember& unit, const Rise& rise,
             std::span<const Vec2> shifts = kStill) {
    // The model already carries its shift; the unit's other children take it here.
    const double aside = &space == &unit ? unit.frameShift : 0;
    const Vec2 top{-40 + aside, unit.heightInfo->height};
    const engine::Node& host = *node.parent();
    const Vec2 scale = space.toWorld({1, 1}) - space.toWorld({0, 0});
    const Vec2 hostScale = host.toWorld({1, 1}) - host.toWorld({0, 0});
    const engine::Size onScreen{node.contentSize().width * std::abs(node.scale().x * hostScale.x),
                                node.contentSize().height * std::abs(node.scale().y * hostScale.y)};
    // Clear where it starts of the texts as they are now, and where it ends of where they end.
    auto& rising = unit.battle.risingTexts;
    std::erase_if(rising, [](const auto& text) { return !text.first; });
    const auto rectAt = [&](Vec2 bottom) { return engine::Rect{bottom - Vec2{onScreen.width / 2, 0}, onScreen}; };
    const auto isClear = [&](const std::pair<Vec2, Vec2>& path) {
        return std::ranges::none_of(rising, [&](const auto& text) {
            return text.first->worldBounds().intersects(rectAt(path.first)) ||
                   text.second.intersects(rectAt(path.second));
        });
    };
    std::pair<Vec2, Vec2> path;
    for (const Vec2 shift : shifts) {
        const Vec2 inModel{shift.x / std::abs(scale.x), shift.y / std::abs(scale.y)};
        path = keepInside(space.toWorld(top + inModel + Vec2{0, rise.from}),
                          space.toWorld(top + inModel + Vec2{0, rise.to}), onScreen);
        if (isClear(path)) break;
    }
    rising.emplace_back(node, rectAt(path.second));
    node.place(host.toLocal(path.first), engine::anchor::kBottom);
    node.runAction(act::sequence(
        {act::delay(rise.wait),
         act::spawn({act::fadeOut(rise.fade), act::moveTo(rise.move, host.toLocal(path.second))}), act::removeSelf()}));
}

/// The numbers already rising near a new one recede behind it: dimmer and smaller, so that the newest reads first.
void makeWay(Battle& battle, const engine::Node& newest) {
    const auto& [node, end] = battle.risingTexts.back();
    const engine::Rect start = newest.worldBounds();
    const engine::Rect path = engine::Rect::between({std::min(start.left(), end.left()), start.bottom()},
                                                    {std::max(start.right(), end.right()), end.top()});
    for (auto& [other, otherEnd] : battle.risingTexts) {
        if (!other || other.get() == &newest || other->color() == kReceded) continue;
        if (!other->worldBounds().intersects(path) && !otherEnd.intersects(path)) continue;
        other->setColor(kReceded);
        other->runAction(act::scaleTo(kRecedeSeconds, other->scale() * kRecededScale));
    }
}

void floatNumber(BattleMember& unit, double number, Digits digits, const Rise& rise) {
    // On the field's own layer, so that no name or unit in front covers it.
    engine::Node& panel = unit.battle.floatingTexts().addChild(getNumPanel(number, digits));
    panel.setScale(unit.scale().y * (unit.isBuilding ? 1 : 1 / MODEL_SCALE_COEF));
    floatUp(panel, unit, unit, rise, kLanes);
    makeWay(unit.battle, panel);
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
