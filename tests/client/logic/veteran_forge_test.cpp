/*
 * Walks the ready-made veteran through the tabs of the generals screen, the armory and the smithy
 * in one sitting, taking a screenshot at each stop and checking a few values that his belongings
 * must produce. Each screen is closed before the next is opened from the city, while the smithy's
 * tabs are visited one after another.
 */
#include <gmock/gmock.h>

#include "client/game.h"
#include "client/logic/material/material_panel.h"
#include "client/logic/role/general_panel.h"
#include "client/logic/smithy/kits_meter_panel.h"
#include "client/logic/smithy/smithy_panel.h"
#include "client/screens.h"
#include "client/views.h"
#include "localserver/account/accounts.h"
#include "tests/support/game_driver.h"

namespace morvex {
namespace {

/// The ready-made lord reaches every tab of the generals screen, the armory and the smithy, and has things in each.
struct VeteranForgeTest : testing::Test, testkit::GameDriver {
    VeteranForgeTest() { logInAs(localserver::kVeteran); }
};

TEST_F(VeteranForgeTest, EveryTabShowsWhatHeOwns) {
    tap("Btn_wu_jiang");
    screenshot("veteran_generals_attributes");
    tap("CheckBox_bag");
    EXPECT_NE(tryFind("Bag_item_1"), nullptr);
    screenshot("veteran_generals_bag");
    tap("CheckBox_skill");
    EXPECT_EQ(find<GeneralPanel>().selectToggle(), GeneralPanel::kSkillTab);
    screenshot("veteran_generals_skills");
    tap("Button_close");

    screens::openMaterialPanel();
    EXPECT_TRUE(shows("LV10"));
    screenshot("veteran_armory");
    tap("Button_owned_unselected");
    screenshot("veteran_armory_owned");
    find<MaterialPanel>().close();

    // The smithy's building is on page 1 of the city map, so the map is turned there before the
    // tap.
    screens::shown().map->rotationPage(1);
    tap("Panel_building_6");
    screenshot("veteran_smithy_unseal");
    tap("Button_compose_unselected");
    tap("Header_1");
    // Gives the tapped header time to unfold before one of its rows is tapped.
    wait(0.3);
    tap("Row_20112");
    screenshot("veteran_smithy_craft");
    tap("Button_kits_unselected");
    EXPECT_EQ(KitsMeterPanel::setLevelOf(1), 3);
    screenshot("veteran_smithy_kits");
    tap("Button_gem_unselected");
    tap("Header_2");
    wait(0.3);
    screenshot("veteran_smithy_kit_compose");
}

}  // namespace
}  // namespace morvex
