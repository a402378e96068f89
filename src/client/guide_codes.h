// The words in which screens tell the tutorial guide what the player did.
#pragma once

namespace morvex {

/// Starts the guide whose first step has this `conditionPid1`. A comment names the value that goes with a code.
enum class GuideTrigger {
    Nothing = 0,
    FirstBattleHead1Ready = 100,
    FirstBattleHead2Ready = 101,
    FirstBattleHead3Ready = 102,
    CityOpened = 103,
    StageWon = 104,         ///< stage id
    GeneralRevealed = 107,  ///< general's config id
    LordLevelUp = 108,      ///< the new level
    PowerBallLanded = 109,
    GuideCompleted = 110,  ///< guide id
    TaskClaimed = 112,     ///< task id
};

/// Ends the running step that has this `conditionPid2`.
enum class GuideFinish {
    SuperSkillUsed = 200,
    RecruitOpened = 201,
    RecruitHandTapped = 202,
    TipBarTapped = 203,
    RecruitGeneralSelected = 204,  ///< general's config id
    Always = 206,                  ///< judged by the guide itself
    OnlyCityOpen = 207,            ///< judged by the guide itself
    TeamMemberAdded = 208,         ///< the team's size afterwards
    BagEquipTapped = 210,          ///< equipment's config id
    GeneralOwned = 211,            ///< general's config id; judged by the guide itself
    WeaponWorn = 212,              ///< judged by the guide itself
    TaskDone = 213,                ///< task id
    CampListOpened = 214,
    StageDialogOpened = 215,  ///< stage id
    FormationOpened = 216,
    BattleRunning = 217,  ///< judged by the guide itself
    EquipBagOpened = 218,
    RecommendedEquipShown = 219,
    TaskPanelOpened = 220,
    AtlasOpened = 221,
    UnsealOpened = 222,
    UnsealTapped = 223,
    GeneralPanelBuilt = 224,
    SkillListBuilt = 225,
    SkillLevelledUp = 226,
    ArenaOpened = 227,
    ArenaDefencePickerOpened = 228,
    ShopOpened = 229,
    WorldMapShown = 230,
    ArenaTenOpened = 232,
    ArenaChallengeOpened = 233,
    UniqueGeneralsOpened = 234,
    AtlasGeneralOpened = 235,  ///< general's config id
    AtlasDialogClosed = 236,
    CampListClosed = 237,
    TaskClaimed = 238,  ///< task id
    GeneralRevealClosed = 239,
    GuildBuildingTapped = 240,
};

/// The screen names and trigger codes that the guide's table uses.
namespace GuideConfig {

inline constexpr char REFER_LAYER_ARENA_PANEL[] = "ArenaPanel";
inline constexpr char REFER_LAYER_ATLAS_GENERAL[] = "AtlasGeneralPanel";
inline constexpr char REFER_LAYER_BATTLE[] = "Battle";
inline constexpr char REFER_LAYER_CAMP[] = "CampList";
inline constexpr char REFER_LAYER_CAMP_FORMATION[] = "UIFormation";
inline constexpr char REFER_LAYER_CAMP_PRE[] = "CampPre";
inline constexpr char REFER_LAYER_FIRST_BATTLE[] = "BattleGuide";
inline constexpr char REFER_LAYER_GENERAL_BAG[] = "RoleBagPanel";
inline constexpr char REFER_LAYER_GENERAL_BAG_TIP[] = "GeneralBagTip";
inline constexpr char REFER_LAYER_GENERAL_INFO[] = "GeneralPanel";
inline constexpr char REFER_LAYER_GENERAL_RECRUIT[] = "GeneralRecruitPanel";
inline constexpr char REFER_LAYER_GENERAL_SKILL[] = "GeneralSkillPanel";
inline constexpr char REFER_LAYER_HUD[] = "HUDLayer";
inline constexpr char REFER_LAYER_PLOT[] = "1";  ///< a narrator step, bound to no screen
inline constexpr char REFER_LAYER_RECOMMEND[] = "AtlasEquipPanel";
inline constexpr char REFER_LAYER_SMITHY_PANEL[] = "SmithyPanel";
inline constexpr char REFER_LAYER_TASK[] = "TaskPanel";
inline constexpr char REFER_LAYER_TUJIAN[] = "AtlasPanel";

inline constexpr GuideTrigger COND_NOTHING = GuideTrigger::Nothing;
inline constexpr GuideTrigger COND_100{100};
inline constexpr GuideTrigger COND_101{101};
inline constexpr GuideTrigger COND_102{102};
inline constexpr GuideTrigger COND_103{103};
inline constexpr GuideTrigger COND_104{104};
inline constexpr GuideTrigger COND_105{105};
inline constexpr GuideTrigger COND_106{106};
inline constexpr GuideTrigger COND_107{107};
inline constexpr GuideTrigger COND_108{108};
inline constexpr GuideTrigger COND_109{109};

}  // namespace GuideConfig
}  // namespace morvex
