/*
 * Ties an animation to the skill it belongs to: show hangs it on a parent node, and destory takes
 * the effect off its list, removes the node and ends the skill.
 */
#include "client/battle/skill_effect.h"

#include "client/battle/battle.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"

namespace morvex {

SkillEffect::SkillEffect(BattleSkill& skill, EffectList& list)
    : skill(skill.shared_from_this()), caster(skill.caster), battle(caster.battle), list_(list) {}

void SkillEffect::destory() {
    // Keeps the effect alive to the end of this method, since the list may hold the last other
    // reference.
    const auto self = shared_from_this();
    if (std::erase(list_, self) == 0) return;
    // Its flight and its watch for contacts belong to the node.
    if (effect) effect->removeFromParent();
    skill->destory();
}

bool SkillEffect::show(GafType kind, int name, engine::Node& parent, int order, Vec2 position) {
    auto animation = media::play(std::to_string(name), kind);
    if (!animation) return false;
    animation->setPosition(position);
    effect = parent.addChild(std::move(animation), order);
    return true;
}

bool SkillEffect::showSkill(Vec2 position) {
    return show(GAF_TYPE_SKILL, skill->skillCfg->skillEffects, battle, kAboveField, position);
}

Vec2 SkillEffect::offset() const {
    return caster.ahead(toVec2(skill->skillCfg->effectPosition));
}

// Ending an effect erases it from the list, so the front is read afresh instead of walking with an
// iterator.
void destroyEffects(EffectList& list) {
    while (!list.empty()) list.front()->destory();
}

}  // namespace morvex
