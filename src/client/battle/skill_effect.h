// What all kinds of effect share: the action that they belong to, one animation, and the list that holds them.
#pragma once

#include "client/base/config.h"
#include "client/battle/battle_types.h"
#include "engine/animation/frame_animation.h"

namespace morvex {

class SkillEffect : public std::enable_shared_from_this<SkillEffect> {
public:
    /// `list` is the fight's, or that of the unit that the effect is drawn on.
    SkillEffect(BattleSkill& skill, EffectList& list);
    virtual ~SkillEffect() = default;

    /// Makes an effect of a kind, enters it into its list and starts it.
    template <std::derived_from<SkillEffect> Kind, class... Arguments>
    static void launch(Arguments&&... arguments) {
        const std::shared_ptr<SkillEffect> made = std::make_shared<Kind>(std::forward<Arguments>(arguments)...);
        made->list_.push_back(made);
        made->start();
    }

    /// The fight's tick, which only a zone cares for.
    virtual void updateTarget(double /*dt*/) {}
    /// Ends the effect, and with it its action. Harmless the second time.
    void destory();

protected:
    /// An effect whose animation cannot be had shows nothing and deals nothing.
    virtual void start() = 0;

    /// Starts the animation as `effect`, and returns whether there is one.
    bool show(GafType kind, int name, engine::Node& parent, int order, Vec2 position);
    /// The skill's own animation, on the field.
    bool showSkill(Vec2 position);
    /// The offset of the skill's row, as the caster faces.
    Vec2 offset() const;

    /// For the callbacks of `effect`: the effect lasts through the call even if that ends it.
    template <class Callback>
    auto holding(Callback callback) {
        return [self = shared_from_this(), callback](auto... arguments) { callback(arguments...); };
    }

    const std::shared_ptr<BattleSkill> skill;
    BattleMember& caster;
    Battle& battle;
    engine::Weak<engine::FrameAnimation> effect;

private:
    EffectList& list_;
};

/// Ends every effect of a list, which leaves it empty.
void destroyEffects(EffectList& list);

}  // namespace morvex
