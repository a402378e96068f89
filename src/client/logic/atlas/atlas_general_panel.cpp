/*
 * Shows one general from his table row and, if the player owns him, from the role's own copy, and
 * chooses what the action button does: leave for another panel, star up, recruit or open the ways
 * panel. The attributes and ways panels share the space beside the dialog, so opening one slides
 * the other in; each is made on first use and then kept. A successful reply takes over the new
 * role data and calls `rebuild`, which replaces the whole dialog and redraws the book.
 */
#include "client/logic/atlas/atlas_general_panel.h"

#include <fmt/core.h>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/atlas/atlas_panel.h"
#include "client/logic/atlas/atlas_way_panel.h"
#include "client/logic/atlas/side_panel.h"
#include "client/logic/bag/bag.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "proto/atlas.pb.h"
#include "proto/general.pb.h"
#include "rules/gates.h"
#include "tables/limits.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

constexpr SideShift kAttrShift{260, 460};
constexpr SideShift kWayShift{190, 380};
constexpr Size kBarSize{280, 26};

// Every currency other than `kSilver` gets the second name.
std::string costText(int star) {
    const tables::StarUpCost cost = tables::starUpCost(star);
    return std::to_string(cost.amount) + (cost.currency == tables::kSilver ? "银两" : "元宝");
}

// Ties a label of the layout to its two possible sources, the owned general's attribute and the
// table's column. Member pointers let `fillAttr` serve all the labels with one loop; a new line
// needs a label of that name in the layout.
struct AttrLine {
    const char* label;
    double Attributes::*owned;
    double tables::GeneralRow::*configured;
};
constexpr AttrLine kAttrLines[] = {
    {"Label_strGrow", &Attributes::strengthGrowth, &tables::GeneralRow::str_grow},
    {"Label_agiGrow", &Attributes::agilityGrowth, &tables::GeneralRow::agi_grow},
    {"Label_intGrow", &Attributes::intellectGrowth, &tables::GeneralRow::int_grow},
    {"Label_str", &Attributes::strength, &tables::GeneralRow::str},
    {"Label_agi", &Attributes::agility, &tables::GeneralRow::agi},
    {"Label_int", &Attributes::intellect, &tables::GeneralRow::inte},
    {"Label_hp", &Attributes::hp, &tables::GeneralRow::hp},
    {"Label_crit", &Attributes::phyCrit, &tables::GeneralRow::crit},
    {"Label_att", &Attributes::phyAtk, &tables::GeneralRow::att},
    {"Label_armor", &Attributes::phyDef, &tables::GeneralRow::armor},
    {"Label_mag", &Attributes::magAtk, &tables::GeneralRow::mag},
    {"Label_resistance", &Attributes::magDef, &tables::GeneralRow::resistance},
};

}  // namespace

// `row` is kept by reference in `config` and in the button callbacks, so it must outlive the
// dialog; a row of the config tables does, a local copy would not. The book is held weakly and may
// close first.
AtlasGeneralPanel::AtlasGeneralPanel(const tables::GeneralRow& row, AtlasPanel& book)
    : Dialog(loadLayout("GUI/atlas_info.ExportJson"), {.order = ORDER_LOGIC_LAYER}), parent(book), config(row) {
    setName("AtlasGeneralPanel");
    game().viewName = "AtlasGeneralPanel";
    updateInfo(row);
    // `rebuild` makes a new dialog after each successful reply, so handlers left for these two
    // types are taken off before its own go on.
    dispatcher().un<protocol::GeneralStarUpResponse>();
    dispatcher().un<protocol::GeneralConvertResponse>();
    dispatcher().on(this, &AtlasGeneralPanel::onNetCallback);
    dispatcher().on(this, &AtlasGeneralPanel::onConvertCallback);
    game().finishGuideStep(GuideFinish::AtlasGeneralOpened, row.id);
}

// Only adds nodes and clears none, so it is meant to run once, from the constructor. A second call
// would draw over the first; changes go through `rebuild` instead.
void AtlasGeneralPanel::updateInfo(const tables::GeneralRow& row) {
    root.find<Label>("Label_name").setText(row.name);
    // Null when the player does not have him. The head then shows the table's star instead of his
    // own, and the recruiting branch below applies.
    const General* owned = game().role->findGeneralByCfgId(row.id);
    Node& head = root.find("Image_head");
    utils::addCentered(
        head, box::getGeneralIcon(row.id, owned ? owned->star : row.star, {.withBadge = true, .withStars = true}));
    if (owned) {
        auto& level = root.find<Label>("Label_level");
        level.setText("LV " + std::to_string(owned->level));
        // The mark is pressed into the upper right corner of its clear square: this lays the stamp itself just
        // under the level, beside the head.
        addAt(root, utils::getImage("UI/mark_recruit.png"), level.position() + Vec2{32, -82});
    }
    auto& action = root.find<Button>("Button_1");
    auto& attributes = root.find<Button>("Button_2");
    attributes.setTitle("武将属性");
    utils::onClick(attributes, [this, &row] { openAttr(row); });

    // Comes before the other cases and returns, so these generals get no progress bar and can
    // neither star up nor be recruited from here.
    if (cfg().isGeneralInUnique(row.id)) {
        utils::addCentered(root.find("Panel_desc"), utils::getImage("UI/mark_unique.png"));
        action.setTitle("前往");
        utils::onClick(action, [this] {
            // The level is tested on the click, not when the dialog is built. Below it a tip
            // appears and both dialog and book stay open.
            if (game().role->level < rules::kUniqueGeneralsLevel)
                return tips(std::to_string(rules::kUniqueGeneralsLevel) + "级开启");
            // The book is closed while `parent` can still be read; after `close()` nothing of this
            // dialog is used.
            if (parent) parent->close();
            close();
            screens::openGeneralWYMJPanel();
        });
        return;
    }
    const std::int64_t have = bag::getItemCount(row.upItem);
    const auto ways = [this, &row] { openWay(row); };
    if (owned && owned->star >= tables::kTopStar) {
        // The need of 0 is a filler: with `topStar` set, `showProgress` neither divides by it nor
        // prints it.
        showProgress("升星条件", have, 0, true);
        action.setTitle("获得途径");
        utils::onClick(action, ways);
    } else if (owned) {
        const int need = tables::soulsToStarUp(owned->star);
        const std::string cost = costText(owned->star);
        showProgress("升星条件", have, need, false);
        Node& desc = root.find("Panel_desc");
        Label& caption = addAt(desc, utils::getOutlinedText("升星需花费：", 22, color::brown), {24, 40}, anchor::kLeft);
        addAt(desc, utils::getOutlinedText(cost, 22, color::yellow),
              caption.position() + Vec2{caption.contentSize().width, 0}, anchor::kLeft);
        // Title and handler turn on the same comparison. With a need of 20, 19 souls lead to the
        // ways panel and 20 to the star-up.
        action.setTitle(have >= need ? "升星" : "获得途径");
        if (have < need) return utils::onClick(action, ways);
        // Keeps the id and not the `owned` pointer, which points into role data that `takeRole`
        // renews. The general is looked up again on the click, and if he is not found nothing
        // happens.
        utils::onClick(action, [this, generalId = owned->id, cost] {
            const General* now = game().role->findGeneralById(generalId);
            if (now) starUp(*now, cost);
        });
    } else {
        // `AtlasPanel::markGeneral` uses the same threshold, so a card with the red mark leads to
        // a dialog that offers recruiting.
        const int need = tables::soulsToRecruit(row.star);
        showProgress("招募条件", have, need, false);
        Node& desc = root.find("Panel_desc");
        Label& line = addAt(desc, utils::getOutlinedText("收集一定量的武将碎片，可召唤当前武将", 22, color::brown),
                            {24, 60}, anchor::kTopLeft);
        // Takes 24 off on both sides, to match the left offset of 24.
        line.setContentSize({desc.contentSize().width - 48, 0});
        action.setTitle(have >= need ? "招募" : "获得途径");
        if (have < need) return utils::onClick(action, ways);
        // Set only where the button recruits, so the guide is not pointed at a button that opens
        // the ways panel.
        anchors().Btn_Atlas_General_Exchange = action;
        // Sends at once, without the question that `starUp` asks. The dialog changes only when the
        // reply arrives.
        utils::onClick(action, [&row] {
            protocol::GeneralConvertRequest request;
            request.set_cfggeneralid(row.id);
            game().send(request);
        });
    }
}

void AtlasGeneralPanel::showProgress(const std::string& title, std::int64_t have, int need, bool topStar) {
    Node& desc = root.find("Panel_desc");
    const double top = desc.contentSize().height;
    addAt(desc, utils::getOutlinedText(title, 24, color::brown), {24, top - 28}, anchor::kLeft);
    utils::ProgressBar bar = utils::getProgressBarWidget(
        {.bgImage = "UI/strip_gray2.png", .bgSize = kBarSize, .barImage = "UI/strip_red2.png"});
    // The bar stops at 100 while the text shows the real count: 30 of 20 fills the bar and reads
    // 30/20. Multiplying by 100.0 first keeps the division fractional, so 5 of 20 gives 25 and not
    // 0.
    bar.bar.setPercent(topStar ? 100 : std::min(100.0, 100.0 * have / need));
    Node& frame = addAt(desc, std::move(bar.frame), {desc.contentSize().width / 2, top - 80});
    const std::string count = topStar ? "已满级" : fmt::format("{}/{}", have, need);
    utils::addCentered(frame, utils::getOutlinedText(count, 20)).setName("Label_souls");
}

// `owned` is copied into the callback because the question may stay open longer than the reference
// is good for.
void AtlasGeneralPanel::starUp(const General& owned, const std::string& cost) {
    confirm(
        "是否花费" + cost + "来升星武将？",
        [this, owned] {
            // Stored before sending: the reply brings new role data, and `onNetCallback` needs the
            // state from before it to show the difference.
            general = owned;
            protocol::GeneralStarUpRequest request;
            request.set_generalid(owned.id);
            game().send(request);
        },
        this);
}

void AtlasGeneralPanel::openAttr(const tables::GeneralRow& row) {
    // The two methods call each other, which ends because at most one flag is set. With the ways
    // panel out, `openWay` finds `isAttr` false, clears `isWay`, slides its panel in and returns;
    // the attributes then open.
    if (isWay) openWay(row);
    if (isAttr) {
        isAttr = false;
        return slideSidePanel(root, *_attrPanel, kAttrShift, false);
    }
    // Filled once, since the row is fixed for the life of the dialog. Changed attributes appear
    // through the new dialog that `rebuild` makes.
    if (!_attrPanel) {
        Widget& panel = addAt(root, loadLayout("GUI/atlas_general.ExportJson"), root.contentRect().center());
        panel.setName("Panel_attributes");
        panel.setZOrder(-1);
        panel.setVisible(false);
        fillAttr(panel, row);
        _attrPanel = panel;
    }
    isAttr = true;
    slideSidePanel(root, *_attrPanel, kAttrShift, true);
}

void AtlasGeneralPanel::fillAttr(Widget& panel, const tables::GeneralRow& row) {
    const General* owned = game().role->findGeneralByCfgId(row.id);
    for (const AttrLine& line : kAttrLines) {
        const double value = owned ? owned->attr.*line.owned : row.*line.configured;
        panel.find<Label>(line.label).setText(utils::numberText(value));
    }
    for (size_t slot = 0; slot < row.skills.size(); ++slot) {
        // A slot holding 0 or less has no skill and its frame stays empty. Slots count from 0, the
        // layout's frames from 1, so slot 2 goes into `Image_skill3`.
        if (row.skills[slot] <= 0) continue;
        Node& frame = panel.find(fmt::format("Image_skill{}", slot + 1));
        Widget& icon = utils::addCentered(frame, box::getSkillIcon(row.skills[slot]));
        // Fits the icon to the frame's width: an icon 120 wide in a frame of 60 is scaled to 0.5.
        icon.setScale(frame.contentSize().width / icon.contentSize().width);
        utils::onClick(icon, [skill = row.skills[slot]] { Tips::createSkill(skill); });
    }
}

// Mirrors `openAttr`: it slides the attributes in first if they are out, then toggles its own
// panel.
void AtlasGeneralPanel::openWay(const tables::GeneralRow& row) {
    if (isAttr) openAttr(row);
    if (isWay) {
        isWay = false;
        return slideSidePanel(root, *_wayPanel, kWayShift, false);
    }
    if (!_wayPanel) {
        // The callback tests `parent` because the book may have closed by then; the dialog closes
        // either way.
        auto ways = std::make_unique<AtlasWayPanel>(row.upItem, [this] {
            if (parent) parent->close();
            close();
        });
        Widget& panel = addAt(root, std::move(ways), root.contentRect().center());
        panel.setZOrder(-1);
        panel.setVisible(false);
        _wayPanel = panel;
    }
    isWay = true;
    slideSidePanel(root, *_wayPanel, kWayShift, true);
}

// Copies what it needs into locals before `close()` and touches no member after it. Both
// references stay good, as they lead to the book and the table row, not into the dialog. Without a
// book it just closes.
void AtlasGeneralPanel::rebuild() {
    if (!parent) return close();
    AtlasPanel& book = *parent;
    const tables::GeneralRow& row = config;
    close();
    auto& again = show<AtlasGeneralPanel>(row, book);
    // A new dialog starts with both side panels in, so this brings the attributes out at once.
    again.openAttr(row);
    // Both requests start only from generals outside the unique list, and sub-tab 1 is the one
    // that lists those. The `true` keeps the reader on the current page.
    book.updateGeneral(1, true);
}

void AtlasGeneralPanel::onNetCallback(const Reply<protocol::GeneralStarUpResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    if (screens::shown().hud && general) {
        // Looks the general up again by id after `takeRole`, so `risen` is the new state and
        // `general` the old one. Without a HUD or a saved general the comparison is skipped, but
        // the dialog is still rebuilt.
        if (const General* risen = game().role->findGeneralById(general->id))
            screens::shown().hud->updateStarUp(*risen, *general);
    }
    rebuild();
}

void AtlasGeneralPanel::onConvertCallback(const Reply<protocol::GeneralConvertResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    // Has to follow `takeRole`, since the new dialog decides from the role data whether the
    // general is owned.
    rebuild();
}

}  // namespace morvex
