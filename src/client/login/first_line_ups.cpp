/*
 * Lists the fighters of both sides as plain rows, which LoginScene::gotoFirstBattle hands to the
 * battle. Each row follows the column order given below. The models used here also stand in
 * kFirstBattleModels in login_scene.cpp; a new one belongs there too if it is to be loaded ahead.
 */
#include "client/login/first_line_ups.h"

#include "client/battle/first/scripted_unit.h"

namespace morvex {

// cfgId, model, name, type, range, cast, skills, position, hit points, power, attack, attack speed

std::vector<MemberRecord> firstAttackers() {
    return toRecords({
        {5000101, 1035, "关羽", 1, 10, "0", {{1179, 5}}, {650, 252}, 2000, 500, 112, 2.3},
        {5000102, 1049, "张飞", 1, 10, "0", {{1011, 5}}, {650, 360}, 1800, 380, 133, 2.05},
        {5000103, 1050, "刘备", 3, 18, "0", {{1007, 30}}, {500, 350}, 2000, 380, 96, 2.45},
        {5000104, 2003, "弩车", 0, 30, "0", {}, {320, 288}, 200, 0, 50, 1.8},
        {5000105, 2009, "投石车", 0, 30, "0", {}, {320, 384}, 200, 0, 50, 2.25},
    });
}

// Both towers share model 2014 but have a cfgId of their own. Their skill list starts with an
// empty entry, which keeps 1231 in second place.
std::vector<MemberRecord> firstDefenders() {
    return toRecords({
        {5000110, 2014, "左箭塔", 0, 30, "0,0,1,0,0", {{}, {1231, 1}}, {1029, 386}, 1000, 650, 60, 2},
        {5000109, 2015, "城墙", 0, 0, "0", {{1232, 1}}, {1190, 350}, 900, 900, 80, 1.9},
        {5000111, 2014, "右箭塔", 0, 30, "0,0,1,0,0", {{}, {1231, 1}}, {1022, 234}, 1000, 650, 60, 2},
    });
}

}  // namespace morvex
