/*
 * Shows the guild's five buildings with their levels, durability and effects, and the stock of
 * funds and materials, and sends repairs and upgrades. Info, repair and upgrade replies share one
 * handler, which turns each into a State, keeps it in last_ and redraws everything from it.
 * updateData fills the stock and tints all buildings; updateInfo fills the details of the building
 * in index. Buildings count from 1 in widget names, requests and index, but from 0 in the arrays.
 */
#include "client/logic/gang/guild/gang_hall_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/guild/guild_rules.h"
#include "client/logic/gang/guild/guild_screens.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "rules/guild.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kTopLevel = rules::kTopBuildingLevel;
constexpr char kFull[] = "已满级";
constexpr const char* kNames[GangHallPanel::kBuildings] = {"聚义厅", "资源库", "藏书楼", "珍宝阁", "军营"};

// Lists only the materials that the building uses, parted by a space. With stone and wood in use
// and 50 of each, the text is "石料：50 木材：50"; with none in use it is empty.
std::string materials(const rules::BuildingUses& uses, int stone, int wood, int iron) {
    std::vector<std::string> parts;
    if (uses.stone) parts.push_back(fmt::format("石料：{}", stone));
    if (uses.wood) parts.push_back(fmt::format("木材：{}", wood));
    if (uses.iron) parts.push_back(fmt::format("铁矿：{}", iron));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

// Works for the three reply types because they share these fields.
template <class Response>
GangHallPanel::State stateOf(const Response& reply) {
    GangHallPanel::State state{.level = {reply.level().begin(), reply.level().end()},
                               .durability = {reply.durability().begin(), reply.durability().end()},
                               .money = reply.money(),
                               .wood = reply.wood(),
                               .iron = reply.iron(),
                               .stone = reply.stone()};
    // Both lists are brought to exactly kBuildings entries, with 0 for those that the reply lacks,
    // so the code below can index them without a check.
    state.level.resize(GangHallPanel::kBuildings);
    state.durability.resize(GangHallPanel::kBuildings);
    return state;
}

}  // namespace

// Describes one building at one level. detailsOf calls it for the current level and again for the
// next, so both texts have the same form.
std::string GangHallPanel::effectOf(int index, int level) {
    switch (index) {
        case 1: return fmt::format("帮派总人数为{}人，帮派等级为{}级", guild::memberCap(level), level);
        case 2:
            return fmt::format("资金上限{}，物资上限{}，产量{}/小时", guild::fundsCap(level), guild::materialCap(level),
                               rules::hourlyOutput(level));
        case 3: return fmt::format("帮派技能可研究最高等级{}", rules::researchCap(level));
        // The number of kinds runs three ahead of the level: level 2 gives 5.
        case 4: return fmt::format("道具种类个数{}个", level + 3);
        default: return fmt::format("驻守奖励为{}/30分钟", rules::guardPayPerHalfHour(level));
    }
}

GangHallPanel::Details GangHallPanel::detailsOf(int index, int level, int durability) {
    const rules::BuildingUses uses = rules::usesOf(index);
    // Durability above the level's top counts as nothing missing, which keeps the cost from going
    // negative. If 30 points are missing, each material in use costs 30 times rules::kRepairCost.
    const int missing = std::max(0, rules::topDurability(level) - durability);
    Details details{.effectNow = effectOf(index, level),
                    .repair = materials(uses, rules::kRepairCost * missing, rules::kRepairCost * missing,
                                        rules::kRepairCost * missing)};
    // At the top level there is no next one to describe or look up. The repair cost is already
    // filled in above, since such a building can still lose durability.
    if (level >= kTopLevel) {
        details.effectNext = details.upgrade = kFull;
        return details;
    }
    details.effectNext = effectOf(index, level + 1);
    // The table holds kTopLevel rows for each building, one after another, and a row gives the
    // cost of reaching its level. Building 2 at level 3 reads row kTopLevel + 4. Without a row the
    // upgrade text stays empty.
    if (const tables::GangRow* row = cfg().gang.find((index - 1) * kTopLevel + level + 1)) {
        details.upgrade = fmt::format("资金：{} {}", row->fund, materials(uses, row->stone, row->wood, row->iron));
    }
    return details;
}

GangHallPanel::GangHallPanel() : Screen("GangHallPanel"), root_(addPanel("GUI/gang_hall.ExportJson")) {
    dispatcher().on(this, &GangHallPanel::onNetCallback<protocol::GangBuildingInfoResponse>);
    dispatcher().on(this, &GangHallPanel::onNetCallback<protocol::GangBuildingRepairResponse>);
    dispatcher().on(this, &GangHallPanel::onNetCallback<protocol::GangBuildingUpResponse>);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (int building = 1; building <= kBuildings; ++building) {
        utils::onClick(root_.find<Widget>(fmt::format("Button_building_{}", building)), [this, building] {
            index = building;
            // Switching buildings redraws from the last reply and asks the server nothing. Before
            // the first reply only the choice is kept, and that reply then draws it.
            if (last_) updateInfo(*last_);
        });
    }
    utils::onClick(root_.find<Widget>("Button_repair"), [this] {
        protocol::GangBuildingRepairRequest request;
        // The handler reads index at the tap, so the request goes to the building selected at that
        // moment.
        request.set_index(index);
        sendAndWait(request);
    });
    utils::onClick(root_.find<Widget>("Button_up"), [this] {
        protocol::GangBuildingUpRequest request;
        request.set_index(index);
        sendAndWait(request);
    });
    // Blanks the detail labels until the first reply fills them.
    for (const char* name : {"Label_name", "Label_level", "Label_durability", "Label_effect_now", "Label_effect_next",
                             "Label_repair", "Label_upgrade"})
        root_.find<Label>(name).setText("");
    sendAndWait(protocol::GangBuildingInfoRequest());
}

template <class Response>
void GangHallPanel::onNetCallback(const Reply<Response>& reply) {
    if (!succeeded(reply)) return;
    last_ = stateOf(*reply);
    updateData(*last_);
    updateInfo(*last_);
}

void GangHallPanel::updateData(const State& state) {
    // Entry 1 is building 2, the storehouse; its level sets the caps on funds and on each
    // material.
    const int warehouse = state.level[1];
    root_.find<Label>("Label_money").setText(std::to_string(state.money));
    root_.find<Label>("Label_wood").setText(std::to_string(state.wood));
    root_.find<Label>("Label_iron").setText(std::to_string(state.iron));
    root_.find<Label>("Label_stone").setText(std::to_string(state.stone));
    root_.find<Label>("Label_money_cap").setText(fmt::format("/{}", guild::fundsCap(warehouse)));
    for (const char* key : {"wood", "iron", "stone"})
        root_.find<Label>(fmt::format("Label_{}_cap", key)).setText(fmt::format("/{}", guild::materialCap(warehouse)));
    for (int building = 1; building <= kBuildings; ++building) {
        const int level = state.level[building - 1];
        const int durability = state.durability[building - 1];
        // Each reply tints anew, so a repaired building loses its tint.
        Color tint = kWhite;
        // Gray for a ruined building is tested first, since 0 would also pass the test for red.
        // Doubling the durability avoids rounding half of the top: 7 of 15 gives 14 < 15 and turns
        // red, while 7 < 15 / 2 would not.
        if (durability <= 0) {
            tint = color::gray;
        } else if (durability * 2 < rules::topDurability(level)) {
            tint = color::red;
        }
        root_.find<Widget>(fmt::format("Button_building_{}", building)).setColor(tint);
    }
}

void GangHallPanel::updateInfo(const State& state) {
    Widget& button = root_.find<Widget>(fmt::format("Button_building_{}", index));
    // The frame hangs on the selected button, so the old one is removed before another is added;
    // otherwise every redraw would leave one more behind.
    if (frame_) frame_->removeFromParent();
    frame_ = utils::addCentered(button, utils::getImage("UI/select_156.png"));
    const int level = state.level[index - 1];
    const int durability = state.durability[index - 1];
    const Details details = detailsOf(index, level, durability);
    root_.find<Label>("Label_name").setText(kNames[index - 1]);
    root_.find<Label>("Label_level").setText(fmt::format("LV {}", level));
    root_.find<Label>("Label_durability").setText(fmt::format("{}/{}", durability, rules::topDurability(level)));
    root_.find<Label>("Label_effect_now").setText(details.effectNow);
    root_.find<Label>("Label_effect_next").setText(details.effectNext);
    root_.find<Label>("Label_repair").setText(details.repair);
    root_.find<Label>("Label_upgrade").setText(details.upgrade);
}

void guild::openGangHallPanel() {
    show<GangHallPanel>();
}

}  // namespace morvex
