// A unit's bookkeeping of its buffs and halos.
#include "client/base/lists.h"
#include "client/battle/battle.h"
#include "client/battle/battle_buff.h"
#include "client/battle/battle_halo.h"
#include "client/battle/battle_member.h"
#include "client/battle/buff_trigger.h"

namespace morvex {

using namespace BattleConfig;

bool BattleMember::addBuff(const BattleBuff& buff) {
    // The rest of the blow that ends a fight must leave nothing on the units that are about to be reported.
    if (isDead || battle.isEnd) return false;
    if (buff.id != Buff::MODEL_WU_SHUANG && buff.id != Buff::MODEL_ZHAN_MO) {
        BuffTrigger::triggerBeforeAddBuff(*this);
        if (!(buff.type == BE_BUFF ? canAddBeBuf : canAddDeBuf)) return false;
    }
    updateBuff(buff);
    return true;
}

void BattleMember::updateBuff(const BattleBuff& buff) {
    if (BattleBuff* earlier = findBuff(buff.id)) loseBuff(*earlier);
}

void BattleMember::loseBuff(BattleBuff& buff) {
    if (findBuff(buff.id) != &buff) return;
    const auto entry = buffList[buff.type].extract(buff.id);
    buff.loseEffect();
}

void BattleMember::clearBuffs(BuffKind kind) {
    for (const auto held = buffList[kind]; const auto& [buffId, buff] : held) loseBuff(*buff);
}

BattleBuff* BattleMember::findBuff(int buffId) const {
    const auto& held = buffList[Buff::kindOf(buffId)];
    const auto found = held.find(buffId);
    return found == held.end() ? nullptr : found->second.get();
}

void BattleMember::obtainHalo(BattleHalo& halo) {
    if (!utils::isObjInTable(haloList, &halo)) haloList.push_back(&halo);
}

void BattleMember::loseHalo(BattleHalo& halo) {
    halo.removeMember(*this);
    std::erase(haloList, &halo);
}

}  // namespace morvex
