/*
 * Throws orbs and chests onto the battlefield and hands over what they hold once collected. A
 * static drop builds the pick-up, whose constructor enters it in the fight's table, and toss then
 * sends it through the air to its resting place. From landing until collection, stackPiles groups
 * it with its neighbours. A touch or the end of the fight leads to collect, which empties the
 * table entry, grants the content and schedules the flight off the field. Entries are emptied here
 * rather than erased, because each pick-up remembers its index.
 */
#include "client/battle/pick_ups.h"

#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "engine/scene/action.h"
#include "engine/ui/label.h"

namespace morvex {
namespace {

namespace act = engine::act;

/// By the type of the unit that earned the orb.
constexpr std::array kOrbPictures = {"icon/element/power.png", "icon/element/agile.png", "icon/element/magic.png"};
constexpr double kGround = 200;
constexpr double kLeftmostLanding = 20;
constexpr double kFlightSeconds = 0.3;
/// Pick-ups of a kind that lie this close, in x and in y, make one pile, which shows the first few of them.
constexpr double kPileReach = 48;
constexpr size_t kShownInPile = 3;
constexpr std::array<Vec2, kShownInPile> kPileOffsets = {{{0, 0}, {14, 8}, {28, 0}}};

// Both control points sit 300 above the start, so the curve climbs steeply before it bends towards
// the target.
engine::Action arc(Vec2 from, Vec2 to) {
    const Vec2 above = from + Vec2{0, 300};
    return act::bezierTo(kFlightSeconds, above, above, to);
}

}  // namespace

// The index is read from the table's size before the body appends the entry, so it names the
// pick-up's own entry.
PickUp::PickUp(BattleMember& caster, const std::string& picture, Table& table)
    : ImageView(picture), caster(caster), table_(table), place_(table.size()) {
    table.emplace_back(this);
    setTouchEnabled(true);
    setTouchCallback([this](engine::TouchPhase phase, const engine::Touch&) {
        if (phase == engine::TouchPhase::Began) pick();
    });
}

void PickUp::toss(std::unique_ptr<PickUp> pickUp, const BattleMember& from) {
    const Vec2 start = from.position() + Vec2{0, from.heightInfo->height * from.scale().y - 50};
    // With a start at x 500 and a draw of 0.5 the orb comes down at x 260, and the hop afterwards
    // carries it on to 240. A start left of 20 is raised to 20, which keeps the bounds in order.
    const double landing = std::lerp(kLeftmostLanding, std::max(kLeftmostLanding, start.x), battleUtils::uniform());
    PickUp& added = from.battle.addChild(std::move(pickUp), kAboveField);
    added.setPosition(start);
    // A toss lasts 0.6 seconds, while pickAll sends the first entry off after 0.2, so a pick-up
    // can be collected while still in the air. Touch is off by then, and the landing must not
    // count.
    const auto land = [&added] {
        if (!added.isTouchEnabled()) return;
        added.ground_ = added.position();
        added.onLanded();
    };
    added.runAction(
        act::sequence({arc(start, {landing, kGround}), act::jumpBy(0.3, {-20, 0}, 20, 2), act::call(land)}));
}

void PickUp::stackPiles(const std::vector<engine::Weak<PickUp>>& table) {
    struct Pile {
        Vec2 at;
        std::vector<PickUp*> members;
    };
    std::vector<Pile> piles;
    for (const auto& lying : table) {
        // Collected entries are empty, and one still in flight has no ground yet.
        if (!lying || !lying->ground_ || !lying->isTouchEnabled()) continue;
        const Vec2 ground = *lying->ground_;
        // Distance is measured from the pile's first member, not its nearest. Grounds at x 100,
        // 140 and 180 on one height give a pile of two, and the third starts its own. The recorded
        // ground is compared because the offsets below move the visible position.
        const auto near = std::ranges::find_if(piles, [&](const Pile& pile) {
            return std::abs(pile.at.x - ground.x) <= kPileReach && std::abs(pile.at.y - ground.y) <= kPileReach;
        });
        if (near == piles.end()) {
            piles.push_back({ground, {lying.get()}});
        } else {
            near->members.push_back(lying.get());
        }
    }
    for (const Pile& pile : piles) {
        const size_t count = pile.members.size();
        for (size_t i = 0; i < count; ++i) {
            PickUp& member = *pile.members[i];
            const bool shown = i < kShownInPile;
            member.setVisible(shown);
            if (count > 1 && shown) member.setPosition(pile.at + kPileOffsets[i]);
            // The last visible member carries the count: of five it is the third, with "×5", and
            // of two the second. A lone one shows none.
            const bool counts = count > 1 && i == std::min(count, kShownInPile) - 1;
            if (counts && !member.count_) {
                member.count_ = &utils::addAt(
                    member,
                    utils::getTextWidget(
                        {.fontSize = 22, .fontColor = color::yellow, .outLineColor = engine::kBlack, .outLineSize = 2}),
                    {member.contentSize().width, 0}, engine::anchor::kLeft);
            }
            if (member.count_) {
                member.count_->setVisible(counts);
                member.count_->setText(fmt::format("×{}", count));
            }
        }
    }
}

// Switched-off touch doubles as the mark of being collected, so a second call returns before it
// could grant again.
void PickUp::collect(double flyAfter) {
    if (!isTouchEnabled()) return;
    setTouchEnabled(false);
    // It may have been hidden deep in a pile, and its flight should be seen.
    setVisible(true);
    if (count_) count_->setVisible(false);
    table_.at(place_).reset();
    grant();
    scheduleOnce(flyAfter, [this] { flyOff(); });
}

void PickUp::flyOff() {
    // A toss still running would go on moving the node against the new arc.
    stopAllActions();
    runAction(act::sequence({arc(position(), destination()), act::fadeOut(0.3), act::removeSelf()}));
}

void PowerBall::drop(const BattleMember& from, BattleMember& caster, double value) {
    toss(std::make_unique<PowerBall>(caster, value), from);
}

// Type 2 picks index 1, and a type outside 1 to 3 takes the nearest picture instead of overrunning
// the array.
PowerBall::PowerBall(BattleMember& caster, double value)
    : PickUp(caster, kOrbPictures.at(std::clamp(caster.type, 1, 3) - 1), caster.battle.powerTable), value(value) {}

void PowerBall::onLanded() {
    anchors().Btn_Power_Ball = this;
    game().triggerGuide(GuideTrigger::PowerBallLanded);
}

void PowerBall::grant() {
    caster.updatePower(value);
}

Vec2 PowerBall::destination() const {
    return caster.head ? caster.head->worldBounds().center() : caster.position();
}

void RewardItem::drop(const BattleMember& from, BattleMember& caster, Reward config) {
    toss(std::make_unique<RewardItem>(caster, config), from);
    // The counter rises at the drop, whereas the reward joins the fight's list in grant.
    ++caster.battle.treasureNum;
    caster.battle.updateTreasureInfo();
}

RewardItem::RewardItem(BattleMember& caster, Reward config)
    : PickUp(caster, "icon/element/baoxiang.png", caster.battle.rewardTable), config(config) {}

void RewardItem::grant() {
    caster.battle.reward.push_back(config);
}

}  // namespace morvex
