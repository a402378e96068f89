// The constants and the little shared state that every feature reads.
#pragma once

#include <array>
#include <memory>

#include "client/base/current.h"
#include "engine/core/lifetime.h"

namespace chanhub {
class Agent;
class UserPlugin;
}  // namespace chanhub

namespace morvex {

/// The periods of the heartbeat and the chat poll, in seconds.
inline constexpr int HEART_BEAT_TICK_TIME = 10;
inline constexpr int CLIENT_DATA_UPDATA_TIME = 1;

/// Every screen lies in the running scene at one of these z-orders.
inline constexpr int ORDER_MAP_LAYER = 1;
inline constexpr int ORDER_HUD_LAYER = 100;
inline constexpr int ORDER_LOGIC_LAYER = 101;
inline constexpr int ORDER_BATTLE_WORLD = 103;
inline constexpr int ORDER_BATTLE_AREA = 104;
inline constexpr int ORDER_BATTLE_AREA_MSG = 105;
inline constexpr int ORDER_BATTLE_CITY = 106;
inline constexpr int ORDER_BATTLE_CITY_LOGIC_LAYER = 108;
inline constexpr int ORDER_PRE_LAYER = 110;
inline constexpr int ORDER_BATTLE_LAYER = 1001;
inline constexpr int ORDER_BATTLE_RESULT = 1002;
inline constexpr int ORDER_DIALOG_LAYER = 2100;
inline constexpr int ORDER_TIPS_LAYER = 3003;
inline constexpr int ORDER_GUIDE_LAYER = 4000;
inline constexpr int ORDER_CONGRATULATION_LAYER = 4010;
inline constexpr int ORDER_WAITING = 10000;
inline constexpr int ORDER_CONNECT = 10001;
inline constexpr int ORDER_QUIT_GAME = 10002;

/// The tags of the random events' figures on their map sections.
inline constexpr int TAG_EVENT_BULLY = 7000;
inline constexpr int TAG_EVENT_MAKE_GENERAL = 7001;
inline constexpr int TAG_EVENT_BOSS_ATTACK = 7002;
inline constexpr int TAG_EVENT_TREASURE_CAVE = 7003;

/// Where the guide's finger points.
enum GuideDirection {
    GuideDirectionLeftUp = 1,
    GuideDirectionRightUp = 2,
    GuideDirectionRightDown = 3,
    GuideDirectionLeftDown = 4,
};

inline constexpr std::array LOADING_TIPS = {
    "能量球积攒越多，技能威力越大",
    "成功通关关卡后，便可以开启扫荡功能",
    "集齐武将将魂，可以在图鉴处兑换武将",
    "多看看三国日历，会有小事件触发哦",
    "神秘商人会携带大量稀有道具，记得不要错过哦",
    "装备解封可以大大增强武将装备的属性",
    "精英关卡和点将台是获得武将将魂的重要途径",
    "在校场可以获得大量元宝、银两、星辰石奖励",
    "在战场中占领城池可以获得银两、元宝、经验丹奖励",
    "每日18点到22点各个帮派可以在战场中占领郡城和州城",
    "25级即可加入帮派，会有更多的福利哦。",
    "名将录出现的武将均是全服唯一武将，一定要记得结交",
    "武将30级后的装备需要合成，记得多多积攒材料",
    "完成每日任务可以获得大量的主公经验",
};

class ChatData;
class ChatLayer;
class UserGuide;

/// State that outlives scenes. Each feature fills its own fields on first use, and they end with the client.
struct Globals : Current<Globals> {
    engine::Weak<ChatLayer> GlobalChatPanel;
    std::shared_ptr<ChatData> GlobalChatData;

    std::shared_ptr<UserGuide> userGuide;
    /// True while a guide step runs.
    bool globalInUserGuide = false;

    /// Set only on the aggregator's log-in road.
    std::shared_ptr<chanhub::Agent> ChanhubAgent;
    std::shared_ptr<chanhub::UserPlugin> ChanhubUserPlugin;
};

inline Globals& globals() {
    return Globals::current();
}

}  // namespace morvex
