// What the lords whom the server plays call their guilds and say to each other.
#pragma once

#include <array>

namespace localserver {

inline constexpr std::array kGuildNameHeads = {"青龙", "白虎", "朱雀", "玄武", "天下", "逍遥", "铁血", "凌云",
                                               "忠义", "破军", "龙吟", "风云", "赤壁", "长坂", "虎牢", "江东",
                                               "西凉", "北府", "南山", "神机", "烈火", "无双", "踏雪", "听涛"};
inline constexpr std::array kGuildNameTails = {"堂", "会", "营", "盟", "阁", "军", "门", "府", "寨", "殿"};

inline constexpr std::array kAnnouncements = {
    "每日按时上线，城战不缺席，共图霸业。",           "新人入帮请先修缮建筑，有事找副帮主。",
    "今晚十九点宣战，全员集合，不得迟到。",           "团结一心，其利断金。多捐资金，早升聚义厅。",
    "欢迎各路英雄加入，只要肯打，帮里就有你的位置。", "守城的兄弟辛苦了，驻守武将记得换上最强阵容。",
    "本帮不养闲人，三日不上线者移出帮派。",           "以和为贵，不主动招惹他帮，来犯者必诛。",
};

// Lines that claim nothing of the world: questions, wishes and greetings. What a lord says of himself, his guild or
// the world is made from the facts in world/talk.cpp.
inline constexpr std::array kWorldLines = {
    "谁知道星辰石哪里刷得快？", "吕布到底值不值得培养？",       "新区开服，大家一起冲级啊！",
    "晚上好，各位主公！",       "诸葛亮的技能先升哪个好？",     "元宝先花在哪里比较划算，求建议。",
    "有没有一起推精英关卡的？", "大家的主力阵容都带几个谋士？", "今天的签到奖励都领了吧？",
    "转盘抽到的积分该换什么？", "铸造坊的锦囊哪套最好用？",     "大家的体力都是怎么安排的？",
};

inline constexpr std::array kGuildLines = {
    "今晚宣战记得叫上我！",   "守护神今天大家都祈福了吗？", "明天我上线晚，城战帮我顶一下。",
    "帮派技能研究到几级了？", "大家记得每天捐献帮贡。",     "有空的兄弟去资源库看看，能掠夺就掠夺。",
};

}  // namespace localserver
