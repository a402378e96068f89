/*
 * Builds roster entries and their skills from the server's messages and answers two questions
 * about an entry: whether its experience is full and what it wears in a part. Levels, stars and
 * table ids are narrowed to int through `tables::clampedInt`, while id, experience and power keep
 * their 64 bits.
 */
#include "client/model/general.h"

#include "proto/role.pb.h"
#include "tables/config.h"

namespace morvex {

Skill::Skill(const protocol::SkillData& data)
    : cfgSkillId(tables::clampedInt(data.cfgskillid())),
      skillLevel(tables::clampedInt(data.skilllevel())),
      exSkillLevel(tables::clampedInt(data.exskilllevel())),
      isActive(data.isactive()) {}

General::General(const protocol::GeneralData& data)
    : id(data.id()),
      name(data.name()),
      star(tables::clampedInt(data.star())),
      level(tables::clampedInt(data.level())),
      cfgGeneralId(tables::clampedInt(data.cfgid())),
      type(static_cast<tables::UnitType>(data.type())),
      exp(data.exp()),
      power(data.power()),
      equip_weapon(tables::clampedInt(data.equipweapon())),
      equip_hat(tables::clampedInt(data.equiphat())),
      equip_clothes(tables::clampedInt(data.equipclothes())),
      equip_shows(tables::clampedInt(data.equipshows())),
      equip_jewelry(tables::clampedInt(data.equipjewelry())),
      equip_assist(tables::clampedInt(data.equipassist())),
      attr(toAttributes(data.attributedata())),
      skills(data.skilldata().begin(), data.skilldata().end()) {}

bool General::checkExpFull(int lordLevel, const tables::Config& cfg) const {
    // Below the lord's level he can still gain: at level 39 under a lord of level 40 the answer is
    // false, whatever his experience.
    if (level < lordLevel || level < tables::kFreeGeneralLevel) return false;
    // The top level is tested first, so that the row of the next level is not looked up when there
    // is none.
    return level >= tables::kTopLevel || exp >= cfg.exp.at(level + 1).generalExp;
}

int General::equipOf(int part) const {
    switch (part) {
        case 1: return equip_weapon;
        case 2: return equip_hat;
        case 3: return equip_clothes;
        case 4: return equip_shows;
        case 5: return equip_jewelry;
        default: return equip_assist;
    }
}

}  // namespace morvex
