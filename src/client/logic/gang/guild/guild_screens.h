// The guild's own screens that the compound opens.
#pragma once

namespace morvex::guild {

void openGangHallPanel();
void openGangSkillPanel();
void openGangWareHousePanel();

}  // namespace morvex::guild
