#include "client/logic/gang/war/building_def.h"

#include <algorithm>
#include <cmath>

#include "client/base/cfg.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/general_figure.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kCountyPitch = 130;
constexpr double kRowPitch = 135;
constexpr double kRowCardsFrom = 150;
constexpr Size kRowSize{800, 120};
constexpr Color kBeaten{99, 99, 99};
constexpr Color kRowName{255, 198, 0};
constexpr double kMemberScale = 11.0 / 12;

DialogOptions easeIn() {
    return {.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction};
}

void bindClose(Dialog& dialog) {
    utils::onClick(dialog.root.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
}

const char* titleOf(int type) {
    switch (type) {
        case 1: return "UI/title_zhucheng.png";
        case 2: return "UI/title_chengqiang.png";
        default: return "UI/title_jianta.png";
    }
}

Vec2 cardAt(const Node& row, double x) {
    return {x + 60, row.contentSize().height / 2};
}

}  // namespace

int beatenRows(int rows, double percent) {
    // The strength comes as 1 - beaten / rows, which a double holds only nearly: a millionth of a row is noise.
    const double beaten = std::floor(rows * (1 - percent) + 1e-6);
    return static_cast<int>(std::clamp(beaten, 0.0, static_cast<double>(rows)));
}

bool isBeatenRow(int row, int rows, double percent) {
    return row <= beatenRows(rows, percent);
}

void addArmyCards(Node& row, int armyId, double x, double pitch, bool greyed) {
    const tables::ArmyRow* army = cfg().army.find(armyId);
    if (!army) return;
    for (int i = 0; i < army->count && i < std::ssize(army->npcIds); ++i) {
        const tables::MonsterRow* monster = cfg().monster.find(army->npcIds[i].at(0));
        if (!monster) continue;
        Node& frame = utils::addAt(row, utils::getImage(box::getItemBox(monster->quality)), cardAt(row, x + i * pitch));
        Node& head = utils::addCentered(frame, utils::getImage(box::headImage(monster->figure)));
        head.setScale(kMemberScale);
        if (greyed) head.setColor(kBeaten);
    }
    // The boss stands in the army's last place, over the member there.
    const tables::MonsterRow* boss = army->bossId.empty() ? nullptr : cfg().monster.find(army->bossId.front());
    const double bossX = x + std::max(0, army->count - 1) * pitch;
    Node& frame = utils::addAt(row, utils::getImage(box::getGeneralBox(boss ? boss->quality : 1)), cardAt(row, bossX));
    Node& head = utils::addCentered(frame, utils::getImage(box::headImage(army->figure)));
    if (greyed) head.setColor(kBeaten);
    utils::addAt(frame, utils::getImage("UI/mark_boss.png"),
                 {frame.contentSize().width * 0.28, frame.contentSize().height * 0.75});
}

void addTeamCards(Node& row, const Team& team, double x, double pitch, bool greyed) {
    for (const TeamEntry& entry : team) {
        if (entry.type != TeamEntry::kStoredGeneral && entry.type != TeamEntry::kStoredMachine) continue;
        auto card = std::make_unique<GeneralFigure>(cardConfigOf(entry));
        card->setTouchEnabled(false);
        card->setCascading(true);
        if (greyed) card->setColor(kBeaten);
        utils::addAt(row, std::move(card), cardAt(row, x));
        x += pitch;
    }
}

BuildingDef::BuildingDef(const BuildingDefOptions& options)
    : Dialog(loadLayout("GUI/personal_building_def.ExportJson"), easeIn()) {
    game().viewName = "BuildingDef";
    bindClose(*this);
    Node& list = root.find("Panel_list");
    auto& owner = root.find<Label>("Label_owner");
    if (options.npcList) {
        owner.setText("系统npc");
        const auto& armies = *options.npcList;
        const size_t index = static_cast<size_t>(options.buildId - 1);
        if (index < armies.size() && !armies[index].empty())
            addArmyCards(list, armies[index].front(), 0, kCountyPitch, false);
        return;
    }
    owner.setText(options.masterName);
    auto& level = root.find<Label>("Label_level");
    level.setText(fmt::format("LV.{}", options.masterLevel));
    level.setVisible(true);
    level.setPositionX(owner.position().x + owner.contentSize().width + 10);
    root.find<Label>("Label_gang").setText(options.gangName);
    addTeamCards(list, options.generalList, 0, kCountyPitch, false);
}

GangBuildingDef::GangBuildingDef(const GangBuildingDefOptions& options)
    : Dialog(loadLayout("GUI/gang_building_def.ExportJson"), easeIn()) {
    game().viewName = "GangBuildingDef";
    bindClose(*this);
    root.find<ImageView>("Image_title").setImage(titleOf(options.type));
    root.find<LoadingBar>("LoadingBar_strength").setPercent(options.percent * 100);
    const bool isHeld = options.npcList.empty();
    const int rows = static_cast<int>(isHeld ? options.gangDefList.size() : options.npcList.size());
    root.find<Label>("Label_teams_1").setText(std::to_string(rows));
    root.find<Label>("Label_teams_2").setText(std::to_string(rows));
    auto& list = root.find<ListView>("ListView_rows");
    for (int k = 1; k <= rows; ++k) {
        const bool beaten = isBeatenRow(k, rows, options.percent);
        auto row = std::make_unique<Widget>();
        row->setContentSize(kRowSize);
        std::string name;
        if (!isHeld) {
            name = "系统NPC";
            addArmyCards(*row, options.npcList[k - 1], kRowCardsFrom, kRowPitch, beaten);
        } else if (const DefenderGroup& group = options.gangDefList[k - 1]; group.masterName.empty()) {
            name = "系统帮手NPC";
            const tables::ArmyRow* army = cfg().army.find(group.helperArmy);
            auto card = std::make_unique<GeneralFigure>(CardConfig{.figureId = army ? army->figure : 0, .quality = 1});
            card->setTouchEnabled(false);
            card->setCascading(true);
            // The army's name on the card's foot, for the helper is no general whose face one knows.
            auto caption = getCardCaption(army ? army->name : "", 18);
            caption->setName("Label_helper_name");
            // Right of the star row, which stands at the lower left.
            utils::addAt(*card, std::move(caption), {card->contentSize().width - 5, 5}, anchor::kBottomRight);
            if (beaten) card->setColor(kBeaten);
            utils::addAt(*row, std::move(card), cardAt(*row, kRowCardsFrom));
        } else {
            name = group.masterName;
            addTeamCards(*row, group.team, kRowCardsFrom, kRowPitch, beaten);
        }
        auto& label = utils::addAt(*row, utils::getText(name, 22, kRowName), {10, kRowSize.height / 2}, anchor::kLeft);
        if (beaten) label.setColor(kBeaten);
        list.pushBack(std::move(row));
    }
}

}  // namespace morvex
