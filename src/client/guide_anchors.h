// The widgets at which the tutorial guide can point.
#pragma once

#include <string_view>

#include "client/base/current.h"
#include "engine/core/lifetime.h"

namespace engine {
class Node;
}

namespace morvex {

/// A screen publishes a widget by assigning it. An anchor reads as empty once its widget is gone.
struct GuideAnchors : Current<GuideAnchors> {
    using Anchor = engine::Weak<engine::Node>;

    // Battles
    Anchor First_Battle_General_Head1, First_Battle_General_Head2, First_Battle_General_Head3;
    Anchor Btn_Power_Ball;

    // Recruiting
    Anchor Recruit_Panel_Tolbek, Recruit_Panel_Marvic;
    Anchor Btn_Recruit_Fist, Btn_Recruit_Close, Btn_Tolbek_Challenge, Btn_WYMJ;

    // The team picker
    Anchor Formation_Layer, Formation_General_Btn1, Formation_General_Btn2, Formation_General_Btn3;
    Anchor Btn_Formation_Start;

    // Generals, equipment and the collection book. `Btn_General_Equip_Btn1` is the bag's best weapon that the chosen
    // general can wear, `Btn_Equip_Use_Btn` the equip button of the card that a bag piece opens.
    Anchor Btn_general_equip, Btn_General_Equip_Btn1, Btn_Equip_Use_Btn, Btn_Equip_Recommend, Btn_General_Close;
    Anchor Btn_general_skill, Btn_General_Skill_Btn1;
    Anchor Btn_Equip_Unlock;
    Anchor Btn_Atlas_General1, Btn_Atlas_General_Exchange;

    // The campaign
    Anchor Btn_First_Camp, Btn_Second_Camp, Btn_Third_Camp, Btn_Fourth_Camp, Btn_Camp_Pre_Start, Btn_Camp_close;

    // The arena
    Anchor Btn_Area_Ten, Btn_Area_Challenge, Btn_Area_Formation;

    // Tasks and the HUD
    Anchor Btn_task_reward1, Btn_task_reward2, Btn_task_reward3, Btn_task_goTo1, Btn_Task_Close;
    Anchor Btn_Hud_stretch;
};

inline GuideAnchors& anchors() {
    return GuideAnchors::current();
}

/// The widget that a guide step's `controlId` names; null for an unknown key, and while the widget does not exist.
engine::Node* findGuideWidgetByName(std::string_view controlId);

}  // namespace morvex
