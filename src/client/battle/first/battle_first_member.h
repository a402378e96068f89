// A unit of the scripted first battle.
#pragma once

#include "client/battle/battle_member.h"

namespace morvex {

class BattleGuide;

/// It stands where its record places it, drops nothing, and tells the guide and the plot what it does.
class BattleFirstMember : public BattleMember {
public:
    explicit BattleFirstMember(BattleGuide& battle);

    void create(const MemberRecord& record) override;
    /// Its head takes a tap at any time, so that the guide's step can always be finished.
    void openHeadClick(bool) override {}
    void onSkill() override;
    void onDead(BattleMember& killer) override;
    void anIdle() override;
    void anWalk() override;

protected:
    void createHead() override;
    void callFunc(MovementEvent event, const std::string& movement) override;

private:
    BattleGuide& script_;
};

}  // namespace morvex
