/*
 * Turns the control id of a guide step into the widget that stands for it at this moment. Three
 * constant tables map ids to data members, one each for the HUD, the city map and the published
 * anchors, and a lookup tries them in that order. The tables hold no widgets, only which field to
 * read, so a reopened screen is found without any registration here.
 */
#include "client/guide_anchors.h"

#include <map>

#include "client/game.h"
#include "client/screens.h"
#include "client/views.h"

namespace morvex {
namespace {

// The keys are views, so they must point to text that outlives the map, as string literals do.
template <class Holder>
using Controls = std::map<std::string_view, GuideAnchors::Anchor Holder::*>;

// Ids must match exactly, case included. Should an id be entered twice, the map keeps the first
// row and silently drops the second. An anchor without a row, such as `Btn_Hud_stretch`, can't be
// reached by a control id.
const Controls<GuideAnchors> kAnchored = {
    {"guide_001", &GuideAnchors::First_Battle_General_Head1},
    {"guide_002", &GuideAnchors::First_Battle_General_Head2},
    {"guide_003", &GuideAnchors::First_Battle_General_Head3},
    {"guide_004", &GuideAnchors::Recruit_Panel_Tolbek},
    {"guide_005", &GuideAnchors::Btn_Recruit_Fist},
    {"guide_006", &GuideAnchors::Recruit_Panel_Marvic},
    {"guide_007", &GuideAnchors::Btn_General_Equip_Btn1},
    {"guide_008", &GuideAnchors::Formation_General_Btn1},
    {"guide_009", &GuideAnchors::Formation_General_Btn2},
    {"guide_010", &GuideAnchors::Formation_General_Btn3},
    {"guide_011", &GuideAnchors::Btn_Power_Ball},
    {"guide_012", &GuideAnchors::Btn_Atlas_General1},
    {"guide_013", &GuideAnchors::Btn_General_Skill_Btn1},
    {"guide_014", &GuideAnchors::Btn_WYMJ},
    {"Button_close_01", &GuideAnchors::Btn_Recruit_Close},
    {"Button_close_02", &GuideAnchors::Btn_Camp_close},
    {"Button_close_03", &GuideAnchors::Btn_General_Close},
    {"Button_close_04", &GuideAnchors::Btn_Task_Close},
    {"Button_100101", &GuideAnchors::Btn_First_Camp},
    {"Button_100102", &GuideAnchors::Btn_Second_Camp},
    {"Button_100103", &GuideAnchors::Btn_Third_Camp},
    {"Button_100104", &GuideAnchors::Btn_Fourth_Camp},
    {"Button_battle", &GuideAnchors::Btn_Camp_Pre_Start},
    {"Button_start", &GuideAnchors::Btn_Formation_Start},
    {"Button_recommend", &GuideAnchors::Btn_Equip_Recommend},
    {"Button_equip", &GuideAnchors::Btn_Equip_Use_Btn},
    {"Button_1", &GuideAnchors::Btn_Atlas_General_Exchange},
    {"Button_unseal", &GuideAnchors::Btn_Equip_Unlock},
    {"Button_formation", &GuideAnchors::Btn_Area_Formation},
    {"Button_ten_select", &GuideAnchors::Btn_Area_Ten},
    {"Button_challenge_select", &GuideAnchors::Btn_Area_Challenge},
    {"CheckBox_bag", &GuideAnchors::Btn_general_equip},
    {"CheckBox_skill", &GuideAnchors::Btn_general_skill},
};

const Controls<HudView> kHudButtons = {
    {"Btn_wu_jiang", &HudView::Btn_wu_jiang},
    {"Btn_tu_jian", &HudView::Btn_tu_jian},
};

const Controls<CityMapView> kBuildings = {
    {"Panel_building_1", &CityMapView::btnGang},    {"Panel_building_6", &CityMapView::btnSmithy},
    {"Panel_building_7", &CityMapView::btnTask},    {"Panel_building_8", &CityMapView::btnShop1},
    {"Panel_building_9", &CityMapView::btnRecruit}, {"Panel_building_10", &CityMapView::btnArena},
    {"Panel_building_11", &CityMapView::btnCamp},   {"Panel_building_12", &CityMapView::btnWorld},
};

// Null has three causes that the caller can't tell apart: the holder's screen is closed, the id
// isn't in this table, or the widget behind the field is gone.
template <class Holder>
engine::Node* findIn(const Holder* holder, const Controls<Holder>& controls, std::string_view controlId) {
    const auto found = controls.find(controlId);
    return holder && found != controls.end() ? (holder->*found->second).get() : nullptr;
}

}  // namespace

// "Panel_building_9" misses in the HUD's table and yields `btnRecruit` while the city map is open;
// with the map closed it falls through to the anchors, which lack it, and ends as null. The tables
// share no id, so their order doesn't affect the result. The pointer doesn't own the widget, so
// look it up again rather than keep it.
engine::Node* findGuideWidgetByName(std::string_view controlId) {
    if (engine::Node* button = findIn(screens::shown().hud.get(), kHudButtons, controlId)) return button;
    if (engine::Node* building = findIn(screens::shown().map.get(), kBuildings, controlId)) return building;
    return findIn(&anchors(), kAnchored, controlId);
}

}  // namespace morvex
