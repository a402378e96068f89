/*
 * Builds a list of the places where an item can be had and leads the player to the one tapped. The
 * constructor loads the layout and hands the item to bind(), which fills the head and count and
 * has createList() make a row for each way number. A tap on an open row goes through takeWay(),
 * which closes the surrounding screens before the new one opens. A sweep stays in the panel
 * instead: sweep() sends the request and onSaoDangCallback() finishes it with the stage and button
 * remembered between the two.
 */
#include "client/logic/atlas/atlas_way_panel.h"

#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/camp/sweep.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/strings.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "proto/camp.pb.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

// These numbers share one range with stage ids in an item's way list: a number that is not one of
// these is looked up as a stage.
enum Way { kRecruit = 1, kTenKill = 2, kGuildShop = 3, kWarShop = 4 };

constexpr Size kRowSize{320, 85};
// Three rows of 85 take 255, so a list of up to three fits into this height.
constexpr double kShortListHeight = 290;
constexpr size_t kRowsOfAShortList = 3;
// The one stage that counts as open without a record of another stage.
constexpr int kFirstStage = 100101;

const char* screenWayName(int way) {
    switch (way) {
        case kRecruit: return "点将台";
        case kTenKill: return "十连斩";
        case kGuildShop: return "帮派商店";
        case kWarShop: return "战场商店";
        default: return nullptr;
    }
}

// A stage opens once the lord has a record of the stage it requires; how many stars that record
// holds does not matter here.
bool isStageOpen(const tables::CampRow& stage) {
    return stage.id == kFirstStage || game().role->findCampRecord(stage.requireBattle);
}

// Stricter than being open: the stage itself must have a record with at least kStageStars stars.
// The record is null for a stage not yet fought, so it is tested before its stars are read.
bool canSweep(const tables::CampRow& stage) {
    const CampRecord* record = game().role->findCampRecord(stage.id);
    return isStageOpen(stage) && record && record->star >= tables::kStageStars;
}

// The frame common to both kinds of row: a rule along the bottom edge and an icon at the left.
// Callers put their text from x = 70 on, clear of the icon.
std::unique_ptr<Layout> emptyRow() {
    auto row = std::make_unique<Layout>(kRowSize);
    row->setTouchEnabled(true);
    addAt(*row, utils::getImage("UI/line_3.png"), {kRowSize.width / 2, 2}).setContentSize({kRowSize.width - 10, 4});
    addAt(*row, utils::getImage("UI/icon_prestige.png"), {34, kRowSize.height / 2});
    return row;
}

}  // namespace

// `list_` is a reference and must be bound in the initialiser list, so the layout is loaded there,
// inside the lambda. By the time the body calls bind(), the labels and the list it looks up exist.
AtlasWayPanel::AtlasWayPanel(int itemCfgId, std::function<void()> leave)
    : func(std::move(leave)), list_([this]() -> ListView& {
          Widget& root = addChild(loadLayout("GUI/atlas_way.ExportJson"));
          setContentSize(root.contentSize());
          return root.find<ListView>("ListView_list");
      }()) {
    setName("AtlasWayPanel");
    game().viewName = "AtlasWayPanel";
    bind(itemCfgId);
    // No other screen that sweeps is open beside it.
    dispatcher().un<protocol::SaoDangResponse>();
    dispatcher().on(this, &AtlasWayPanel::onSaoDangCallback);
}

// Looks through the recipes in table order and stops at the first that uses the item: if that one
// asks for 5 and a later one for 20, the answer is 5. bind() takes 0 as the sign to hide the
// count.
int AtlasWayPanel::neededByRecipes(int itemId) {
    for (const tables::EquipMakeRow& recipe : cfg().equipMake) {
        for (std::size_t i = 0; i < recipe.items.size(); ++i) {
            if (recipe.items[i] == itemId) return recipe.nums[i];
        }
    }
    return 0;
}

// An id without a row is logged and shown with an empty name, and the rest is still drawn. The
// count reads held/needed: 3 of 5 gives a red "3/5", 5 of 5 a green one.
void AtlasWayPanel::bind(int itemId) {
    const tables::ItemRow* row = cfg().getItemCfg(itemId);
    if (!row) cclog("item %d has no row", itemId);
    find<Label>("Label_name").setText(row ? row->name : "");
    utils::addCentered(find("Image_head"), box::getItemIcon(itemId));
    auto& count = find<Label>("Label_num");
    const int need = neededByRecipes(itemId);
    const std::int64_t have = bag::getItemCount(itemId);
    count.setVisible(need > 0);
    count.setText(fmt::format("{}/{}", have, need));
    count.setTextColor(have < need ? color::red : color::green);
    createList(itemId);
}

void AtlasWayPanel::createList(int itemId) {
    const std::vector<int> ways = cfg().getWayList(itemId);
    for (const int way : ways) {
        // createRow() returns null for a number that is neither a screen nor a known stage, and
        // such a way gets no row.
        if (std::unique_ptr<Widget> row = createRow(way)) list_.pushBack(std::move(row));
    }
    // Four ways give 4 * 85 = 340, three or fewer give 290. The maximum below keeps the scrolled
    // content from being smaller than the list's own view.
    const double height = ways.size() > kRowsOfAShortList ? kRowSize.height * ways.size() : kShortListHeight;
    list_.setInnerSize({list_.contentSize().width, std::max(height, list_.contentSize().height)});
    list_.arrange();
}

// screenWayName() also decides the kind of row: null means that the number is to be read as a
// stage id.
std::unique_ptr<Widget> AtlasWayPanel::createRow(int way) {
    if (!screenWayName(way)) return createStageRow(way);
    std::unique_ptr<Layout> row = emptyRow();
    addAt(*row, utils::getText(screenWayName(way), 26, color::yellow), {70, kRowSize.height / 2}, anchor::kLeft);
    utils::onClick(*row, [this, way] {
        takeWay([way] {
            if (way == kRecruit) screens::openGeneralRecruitPanel();
            if (way == kTenKill) screens::openArenaPanel(screens::ArenaTab::Ten);
        });
    });
    return row;
}

std::unique_ptr<Widget> AtlasWayPanel::createStageRow(int campId) {
    const tables::CampRow* stage = findRow(cfg().camp, campId);
    if (!stage) return nullptr;
    std::unique_ptr<Layout> row = emptyRow();
    // A chapter for which getNumberText() has no text is written in digits.
    const std::string chapter = getNumberText(stage->chapter());
    addAt(
        *row,
        utils::getText("第" + (chapter.empty() ? std::to_string(stage->chapter()) : chapter) + "章", 22, color::brown),
        {70, 62}, anchor::kLeft);
    Label& name = addAt(*row, utils::getText(stage->battleName, 24, color::brown), {70, 28}, anchor::kLeft);
    // Read once while the row is built, and copied into the tap handler below, so the label and
    // the answer to a tap agree as long as the row exists.
    const bool open = isStageOpen(*stage);
    if (!open) {
        // The name starts at x = 70, so 74 plus its width leaves a gap of 4: after a name 120 wide
        // the note begins at 194.
        addAt(*row, utils::getText("未开启", 22, color::red), {74 + name.contentSize().width, 28}, anchor::kLeft);
    } else if (canSweep(*stage)) {
        // The row owns the button, so the button's handler may hold the row.
        auto button = utils::getUniversalButton(
            "扫荡", 24, [this, campId, &owner = *row] { sweep(campId, owner.find<Button>("Button_sweep")); });
        // The handler above finds the button by this name when it is tapped, because the button
        // does not exist yet when its handler is made. The two names must stay equal.
        button->setName("Button_sweep");
        button->setNineSlice(true);
        button->setContentSize({100, 50});
        addAt(*row, std::move(button), {kRowSize.width - 58, kRowSize.height / 2});
    }
    utils::onClick(*row, [this, campId, open] {
        if (!open) return tips("关卡未解锁");
        takeWay([campId] { screens::openCampStage(campId); });
    });
    return row;
}

// Nothing after leave() may touch a member. The `open` callbacks passed in capture only a number,
// never the panel, so they can still run when it is gone.
void AtlasWayPanel::takeWay(const std::function<void()>& open) {
    // Leaving may end this panel, so the callback is taken out first.
    const std::function<void()> leave = func;
    if (leave) leave();
    open();
}

void AtlasWayPanel::sweep(int stageId, Widget& button) {
    const tables::CampRow& stage = cfg().camp.at(stageId);
    // Checked again at the tap, since the button reflects the lord as he was when the row was
    // drawn.
    if (!canSweep(stage)) return tips("三星通关后开启");
    // Kept for the reply handler, which passes it on to showSweep().
    campId = stageId;
    const auto send = [this, stageId, &button] {
        // Out of use while the request is under way, so a second tap cannot send another.
        button.setEnabled(false);
        sweepButton_ = button;
        protocol::SaoDangRequest request;
        request.set_campid(stageId);
        request.set_count(1);
        game().send(request);
    };
    // With a ticket in the bag the request goes out at once; without one it waits for the player's
    // consent to the purchase.
    if (bag::getItemCount(tables::kSweepTicket) >= 1) return send();
    confirm("扫荡券不足，是否花费1元宝购买1张扫荡券", send, this);
}

void AtlasWayPanel::onSaoDangCallback(const Reply<protocol::SaoDangResponse>& reply) {
    // Done before the error check, so that a refused sweep can be tried again. The button is held
    // weakly and may be gone by now.
    if (sweepButton_) sweepButton_->setEnabled(true);
    sweepButton_.reset();
    if (!reply) return ShowError(reply.errorCode());
    showSweep(*reply, campId);
    screens::refreshSmithyComposeTab();
}

namespace screens {

std::unique_ptr<Widget> makeAtlasWayPanel(int itemCfgId, std::function<void()> leave) {
    return std::make_unique<AtlasWayPanel>(itemCfgId, std::move(leave));
}

}  // namespace screens
}  // namespace morvex
