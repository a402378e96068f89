// What units drop for the player to tap: power orbs and treasure chests.
#pragma once

#include "client/battle/battle_types.h"
#include "engine/ui/image_view.h"

namespace engine {
class Label;
}

namespace morvex {

class PickUp : public engine::ImageView {
public:
    /// The player's touch.
    void pick() { collect(0); }
    /// The end of the fight. It counts at once, but flies off in the order of the drops.
    void pickAll() { collect(0.1 + 0.1 * (place_ + 1)); }

    /// Every frame: those of a kind that lie close together show as a pile of a few, topped by their count. A tap
    /// takes the one on top, and the next comes into sight.
    static void stackPiles(const std::vector<engine::Weak<PickUp>>& table);

protected:
    using Table = std::vector<engine::Weak<PickUp>>;

    /// `table` is the fight's list of its kind.
    PickUp(BattleMember& caster, const std::string& picture, Table& table);

    /// Throws it from the unit onto the ground.
    static void toss(std::unique_ptr<PickUp> pickUp, const BattleMember& from);

    virtual void onLanded() {}
    virtual void grant() = 0;
    virtual Vec2 destination() const = 0;

    /// The player's unit that earned it.
    BattleMember& caster;

private:
    void collect(double flyAfter);
    void flyOff();

    Table& table_;
    size_t place_;
    /// Where it came to lie, once it has.
    std::optional<Vec2> ground_;
    engine::Label* count_ = nullptr;
};

class PowerBall : public PickUp {
public:
    static void drop(const BattleMember& from, BattleMember& caster, double value);
    PowerBall(BattleMember& caster, double value);

private:
    void onLanded() override;
    void grant() override;
    Vec2 destination() const override;

    double value;
};

class RewardItem : public PickUp {
public:
    static void drop(const BattleMember& from, BattleMember& caster, Reward config);
    RewardItem(BattleMember& caster, Reward config);

private:
    void grant() override;
    Vec2 destination() const override { return {40, 660}; }

    Reward config;
};

}  // namespace morvex
