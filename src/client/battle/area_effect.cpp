// The effect that lies on the ground for a while. Its members are the skill's targets.
#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_member.h"
#include "client/battle/battle_skill.h"
#include "client/battle/effects.h"
#include "client/battle/skill_effect.h"
#include "client/battle/targets.h"

namespace morvex::effects {
namespace {

// Keeps skill->target equal to the living enemies inside the rectangle. Each update adds those who
// entered, with a damage-deepening buff, and drops those who left or died, taking the buff back.
class AreaEffect : public SkillEffect {
public:
    AreaEffect(BattleSkill& skill, Rect rect)
        : SkillEffect(skill, skill.caster.battle.effectList), rect(rect), leftTime(skill.skillCfg->time) {}

    void updateTarget(double dt) override {
        time += dt;
        // The members are released before the effect destroys itself, so none keeps the buff.
        if (leftTime > 0 && (time >= leftTime || battle.isEnd)) {
            keepOnly({});
            return destory();
        }
        const Units insiders = battleUtils::unitsInside(caster.getAliveEnemy(), rect);
        for (BattleMember* unit : insiders) addMember(*unit);
        keepOnly(insiders);
    }

private:
    void start() override {
        // When showSkill reports failure, the picture is left alone.
        if (!showSkill(*skill->effectPos + offset())) return;
        effect->setScaleX(caster.facing());
        effect->setLooped(true);
    }

    void addMember(BattleMember& unit) {
        // A unit that stays inside is met again at every update; without this check it would be
        // listed twice and get a new buff each time.
        if (utils::isObjInTable(skill->target, &unit)) return;
        skill->target.push_back(&unit);
        const SkillNumbers numbers = skill->numbers();
        BattleBuff::create(Buff::DAMAGE_DEGREE_UP, caster, unit,
                           {.value = numbers.buffValue1, .time = numbers.time, .config = numbers.skillCfg});
    }

    void removeMember(BattleMember& unit) {
        std::erase(skill->target, &unit);
        // The buff may already be gone, for instance when its own time ran out.
        if (BattleBuff* deepened = unit.findBuff(Buff::DAMAGE_DEGREE_UP)) unit.loseBuff(*deepened);
    }

    void keepOnly(const Units& insiders) {
        // Loops over a copy, because removeMember erases from skill->target.
        for (BattleMember* member : Units(skill->target)) {
            if (!utils::isObjInTable(insiders, member)) removeMember(*member);
        }
    }

    const Rect rect;
    /// 0 lasts until the fight ends.
    const double leftTime;
    double time = 0;
};

}  // namespace

void playRectEffect(BattleSkill& skill) {
    // A skill without a rectangle gets no effect.
    if (skill.rect) SkillEffect::launch<AreaEffect>(skill, *skill.rect);
}

}  // namespace morvex::effects
