// What the field does to its units' looks alone: names that read at any scale and stand clear of every bar and of
// each other, rising texts in lanes clear of them all, pick-ups lying together in piles, and drawings that stay inside
// the window. None of it moves a unit's feet or changes a rule.
#include <algorithm>

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/pick_ups.h"
#include "client/battle/strip.h"
#include "client/widgets/factories.h"
#include "engine/director.h"

namespace morvex {
namespace {

using namespace BattleConfig;

/// On screen.
constexpr int kNameSize = 20;
constexpr double kNameOutline = 2;
constexpr double kWindowMargin = 4;
/// How fast a drawing slides to stay inside, on screen, in pixels a second.
constexpr double kShiftSpeed = 240;
/// Names keep this far from what they would touch, on screen.
constexpr double kNamePadding = 2;
/// A name is lifted at most this far, on screen, past a bar in its way.
constexpr double kHighestLift = 30;
constexpr double kFeetGap = 4;

double screenScale(const engine::Node& node) {
    return std::abs(node.toWorld({1, 0}).x - node.toWorld({0, 0}).x);
}

engine::Rect padded(engine::Rect rect) {
    return {rect.origin - Vec2{kNamePadding, kNamePadding},
            {rect.size.width + 2 * kNamePadding, rect.size.height + 2 * kNamePadding}};
}

/// The upper part of a unit's drawing, where its head and face are.
engine::Rect faceOf(const BattleMember& unit) {
    constexpr double kFaceShare = 0.4;
    const engine::Rect drawing = unit.armature->worldBounds();
    const double height = drawing.size.height * kFaceShare;
    return {{drawing.origin.x, drawing.top() - height}, {drawing.size.width, height}};
}

bool standsOnField(const BattleMember& unit) {
    return !unit.isDead && unit.isVisible() && unit.armature && unit.armature->isVisible();
}

}  // namespace

std::unique_ptr<engine::Node> BattleMember::nameOf(const std::string& name, double unitScale) {
    const int size = static_cast<int>(std::lround(kNameSize / unitScale));
    return utils::getTextWidget({.content = name,
                                 .fontSize = size,
                                 .outLineColor = engine::kBlack,
                                 .outLineSize = static_cast<int>(std::lround(kNameOutline / unitScale))});
}

Vec2 BattleMember::namePlace() const {
    return {5 + frameShift, heightInfo->height + 40};
}

void BattleMember::keepInFrame(double seconds) {
    // A building is drawn for the place where it stands, reaching beyond the window where it must.
    if (isBuilding) return;
    const Vec2 feet = position();
    const double step = lastFeet ? feet.x - lastFeet->x : 0;
    const bool walking = lastFeet && *lastFeet != feet;
    lastFeet = feet;
    // A unit that walks in from beyond an edge is not held at it, nor one that walks out. Once the walk-in is over,
    // one whose feet stand or come in beyond an edge is drawn inside the window all the same.
    if (battle.curPhase == SCENE_WALK && walking) return;
    const double scale = screenScale(*this);
    if (scale <= 0) return;
    const bool walksOut = (feet.x < 0 && step < 0) || (feet.x > engine::kDesignSize.width && step > 0);
    double wanted = 0;
    if (!walksOut) {
        engine::Rect drawing = armature->worldBounds();
        drawing.origin.x -= frameShift * scale;
        const double right = engine::kDesignSize.width - kWindowMargin;
        if (drawing.left() < kWindowMargin)
            wanted = kWindowMargin - drawing.left();
        else if (drawing.right() > right)
            wanted = right - drawing.right();
        wanted /= scale;
    }
    const double most = kShiftSpeed * seconds / scale;
    frameShift += std::clamp(wanted - frameShift, -most, most);
    armature->setPositionX(frameShift);
    hpStrip->setPositionX(frameShift);
}

void Battle::dressField() {
    const double seconds = 1.0 / 60;
    std::vector<BattleMember*> units, fading;
    for (const auto& [index, unit] : heroAll) {
        if (!unit->nameLabel) continue;
        engine::Node& name = *unit->nameLabel;
        name.setVisible(unit->isVisible());
        name.setOpacity(unit->opacity());
        name.setScale(unit->scale().x);
        name.place(names().toLocal(unit->toWorld(unit->namePlace())), engine::anchor::kBottom);
        if (standsOnField(*unit)) {
            unit->keepInFrame(seconds);
            units.push_back(unit);
        } else if (unit->isVisible() && unit->opacity() > 0) {
            fading.push_back(unit);
        }
    }
    // The one in front keeps its place; those behind make way for it, or give way to their bars where the heap leaves
    // no room near them, so that no name stands far from its unit. The fallen, as they fade, give way to all.
    std::ranges::stable_sort(units, {}, [](const BattleMember* unit) { return unit->position().y; });
    std::vector<engine::Rect> taken;
    units.insert(units.end(), fading.begin(), fading.end());
    for (const BattleMember* unit : units) taken.push_back(padded(unit->hpStrip->worldBounds()));
    const auto isClear = [&](const engine::Rect& rect) {
        return std::ranges::none_of(taken, [&](const engine::Rect& other) { return other.intersects(rect); });
    };
    const std::vector<engine::Rect> talk = talkCover();
    for (BattleMember* unit : units) {
        engine::Node& name = *unit->nameLabel;
        const double scale = screenScale(*unit);
        const auto placeAt = [&](Vec2 inUnit, Vec2 anchor) {
            name.place(names().toLocal(unit->toWorld(inUnit)), anchor);
            return name.worldBounds();
        };
        const engine::Rect over = placeAt(unit->namePlace(), engine::anchor::kBottom);
        const auto atFeet = [&] { return placeAt({unit->namePlace().x, -kFeetGap / scale}, engine::anchor::kTop); };
        const auto onAnother = [&](const engine::Rect& rect) {
            return std::ranges::any_of(units, [&](const BattleMember* other) {
                return other != unit && other->armature->worldBounds().intersects(rect);
            });
        };
        // Under a speech, the name reads at the unit's feet instead, unless another unit stands there.
        if (std::ranges::any_of(talk, [&](const engine::Rect& cover) { return cover.intersects(over); })) {
            const engine::Rect feet = atFeet();
            name.setVisible(!onAnother(feet) && isClear(padded(feet)));
            if (name.isVisible()) taken.push_back(padded(feet));
            continue;
        }
        // A name that would lie on the face of one standing just behind reads at its own unit's feet, where they are
        // free; else it keeps to its place above.
        const bool onAFace = std::ranges::any_of(units, [&](const BattleMember* other) {
            return other != unit && other->position().y > unit->position().y && !other->isDead && !other->isBuilding &&
                   faceOf(*other).intersects(over);
        });
        if (onAFace) {
            const engine::Rect feet = atFeet();
            if (!onAnother(feet) && isClear(padded(feet))) {
                taken.push_back(padded(feet));
                continue;
            }
            placeAt(unit->namePlace(), engine::anchor::kBottom);
        }
        const double width = over.size.width, height = over.size.height;
        std::optional<engine::Rect> found;
        for (const Vec2 shift : {Vec2{0, 0}, Vec2{0, height}, Vec2{width / 2, 0}, Vec2{-width / 2, 0},
                                 Vec2{width / 2, height}, Vec2{-width / 2, height}, Vec2{0, kHighestLift}}) {
            engine::Rect rect = over;
            rect.origin += shift;
            if (!isClear(padded(rect))) continue;
            found = rect;
            break;
        }
        name.setVisible(found.has_value());
        if (!found) continue;
        name.setPosition(name.position() + names().toLocal(found->origin) - names().toLocal(over.origin));
        taken.push_back(padded(*found));
    }
    risingTexts.arrange(seconds, taken);
    PickUp::stackPiles(powerTable);
    PickUp::stackPiles(rewardTable);
}

}  // namespace morvex
