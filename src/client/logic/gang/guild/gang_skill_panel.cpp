/*
 * Shows the eight guild skills and sends the requests to research them for the guild or learn them
 * for oneself. All three replies carry the complete state, so one handler stores it in last_ and
 * redraws the selected skill. Until the first reply last_ is empty, and selecting, researching and
 * studying do nothing. The texts come from detailsOf, which touches no widget and works from the
 * state and silver it is given.
 */
#include "client/logic/gang/guild/gang_skill_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/guild/guild_screens.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/text/formats.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "rules/guild.h"

namespace morvex {

using namespace engine;
using tables::GangSkillRow;

namespace {

constexpr int kTopLevel = rules::kTopGuildSkillLevel;
constexpr char kFull[] = "已满级";
constexpr double kIconScale = 0.9;

// Ties a skill to its column of the level table through a pointer to member, so one piece of code
// reads the bonus of all eight.
struct LibrarySkill {
    const char* name;
    const char* bonus;
    double GangSkillRow::*value;
};

// The order is a contract: entry 0 is skill 1, and the same number names the button and the icon
// and goes to the server as the index.
constexpr LibrarySkill kSkillList[GangSkillPanel::kSkills] = {
    {"物理暴击", "参战武将物理暴击", &GangSkillRow::att},
    {"法术暴击", "参战武将法术暴击", &GangSkillRow::mag},
    {"物理吸血", "参战武将物理吸血", &GangSkillRow::attBlood},
    {"法术吸血", "参战武将法术吸血", &GangSkillRow::magBlood},
    {"护甲穿透", "参战武将护甲穿透", &GangSkillRow::igArmor},
    {"法抗忽视", "参战武将法抗忽视", &GangSkillRow::igResistance},
    {"技能加成", "参战武将技能加成", &GangSkillRow::skillDegree},
    {"治疗效果", "参战武将治疗效果", &GangSkillRow::treatment},
};

// Works for the three reply types because their fields have the same names.
template <class Response>
GangSkillPanel::State stateOf(const Response& reply) {
    GangSkillPanel::State state{.level = {reply.level().begin(), reply.level().end()},
                                .levelMax = {reply.levelmax().begin(), reply.levelmax().end()},
                                .condition = tables::clampedInt(reply.condition()),
                                .money = reply.money()};
    // A list that is too short is filled with level 0 and one that is too long is cut, so
    // detailsOf can index both lists for skills 1 to 8.
    state.level.resize(GangSkillPanel::kSkills);
    state.levelMax.resize(GangSkillPanel::kSkills);
    return state;
}

}  // namespace

// Own learning and guild research advance separately, each priced by the row of the level it would
// reach. With learned 3 and researched 5, the present bonus comes from row 3, the next bonus,
// contribution and silver from row 4, and the guild's funds from row 6. Amounts read as
// owned/needed. `index` must lie in 1 to 8.
GangSkillPanel::Details GangSkillPanel::detailsOf(int index, const State& state, long long silver) {
    const LibrarySkill& skill = kSkillList[index - 1];
    const int learned = state.level[index - 1];
    const int researched = state.levelMax[index - 1];
    const auto bonusAt = [&](int level) { return utils::getAttrVlue(cfg().gangSkill.at(level).*skill.value); };
    Details details;
    // Level 0 shows a plain 0 and is not looked up in the table.
    details.now = fmt::format("{} +{}", skill.bonus, learned > 0 ? bonusAt(learned) : "0");
    // At the top level there is no next row to read, so the three lines say so instead; research
    // has its own check below, because it can be complete while learning is not.
    if (learned >= kTopLevel) {
        details.next = details.contribution = details.silver = kFull;
    } else {
        const GangSkillRow& row = cfg().gangSkill.at(learned + 1);
        details.next = fmt::format("{} +{}", skill.bonus, bonusAt(learned + 1));
        details.contribution = fmt::format("帮派贡献：{}/{}", state.condition, row.bangContribution);
        details.silver = fmt::format("银两：{}/{}", silver, row.money);
    }
    details.fund = researched >= kTopLevel
                       ? std::string(kFull)
                       : fmt::format("帮派资金：{}/{}", state.money, cfg().gangSkill.at(researched + 1).bangMoney);
    return details;
}

GangSkillPanel::GangSkillPanel() : Screen("GangSkillPanel"), root_(addPanel("GUI/gang_skill.ExportJson")) {
    dispatcher().on(this, &GangSkillPanel::onNetCallback<protocol::GangSkillInfoResponse>);
    dispatcher().on(this, &GangSkillPanel::onNetCallback<protocol::GangSkillResearchResponse>);
    dispatcher().on(this, &GangSkillPanel::onNetCallback<protocol::GangSkillStudyResponse>);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (int skill = 1; skill <= kSkills; ++skill) {
        Widget& button = root_.find<Widget>(fmt::format("Button_skill_{}", skill));
        utils::addCentered(button, utils::getImage(fmt::format("icon/skill/{}.png", skill))).setScale(kIconScale);
        // Before the first reply a tap selects nothing.
        utils::onClick(button, [this, skill] {
            if (!last_) return;
            index = skill;
            updateInfo(*last_);
        });
    }
    utils::onClick(root_.find<Widget>("Button_research"), [this] { research(); });
    // Reads `index` at the moment of the tap, so the skill selected then is the one learned.
    utils::onClick(root_.find<Widget>("Button_study"), [this] {
        if (!last_) return;
        protocol::GangSkillStudyRequest request;
        request.set_index(index);
        sendAndWait(request);
    });
    // Blanked so that the layout's own texts do not show as data while the first reply is under
    // way.
    for (const char* name : {"Label_name", "Label_level", "Label_research", "Label_now", "Label_next",
                             "Label_contribution", "Label_silver", "Label_fund"})
        root_.find<Label>(name).setText("");
    sendAndWait(protocol::GangSkillInfoRequest());
}

// The level check also protects the price lookup, which reads the row above the researched level.
void GangSkillPanel::research() {
    if (!last_) return;
    const int researched = last_->levelMax[index - 1];
    if (researched >= kTopLevel) return tips("等级已满");
    const int cost = cfg().gangSkill.at(researched + 1).bangMoney;
    // The skill is copied into the handler: the question names the cost of this one, so a later
    // change of selection must not redirect the request.
    confirm(
        fmt::format("是否花费{}帮派资金来提升帮派技能等级？", cost),
        [skill = index] {
            protocol::GangSkillResearchRequest request;
            request.set_index(skill);
            sendAndWait(request);
        },
        this);
}

template <class Response>
void GangSkillPanel::onNetCallback(const Reply<Response>& reply) {
    if (!succeeded(reply)) return;
    // Must come before updateInfo, which reads the player's silver from the role; the other way
    // round the label would show the amount before the purchase.
    game().takeRole(reply->roledata());
    last_ = stateOf(*reply);
    updateInfo(*last_);
}

// Draws the selected skill alone; the others need nothing, as a tap on them comes back here with
// the stored state.
void GangSkillPanel::updateInfo(const State& state) {
    // frame_ is weak, so on the first call it is empty and nothing is removed; later the old frame
    // goes before the new one is set, which keeps a single skill marked.
    if (frame_) frame_->removeFromParent();
    Widget& button = root_.find<Widget>(fmt::format("Button_skill_{}", index));
    frame_ = utils::addCentered(button, utils::getImage("UI/select_156.png"));
    const Details details = detailsOf(index, state, game().role->copper);
    root_.find<Label>("Label_name").setText(kSkillList[index - 1].name);
    root_.find<Label>("Label_level").setText(fmt::format("LV {}", state.level[index - 1]));
    root_.find<Label>("Label_research").setText(fmt::format("（帮派已将该技能研究至{}级）", state.levelMax[index - 1]));
    root_.find<Label>("Label_now").setText(details.now);
    root_.find<Label>("Label_next").setText(details.next);
    root_.find<Label>("Label_contribution").setText(details.contribution);
    root_.find<Label>("Label_silver").setText(details.silver);
    root_.find<Label>("Label_fund").setText(details.fund);
}

void guild::openGangSkillPanel() {
    show<GangSkillPanel>();
}

}  // namespace morvex
