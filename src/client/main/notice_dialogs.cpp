/*
 * Opens the HUD's pop-up notices and fills them once from the values passed in. Two openers serve
 * the public functions: a plain one for previews and events, and one for celebrations that adds
 * turning rays and its own layer order. Level and post celebrations write old and new values in
 * pairs, then hide the rows without a change and close the gaps. Previews and events lay out their
 * text line by line.
 */
#include "client/main/notice_dialogs.h"

#include "client/base/cfg.h"
#include "client/icons/box.h"
#include "client/model/general.h"
#include "client/model/records.h"
#include "client/text/formats.h"
#include "client/widgets/desc.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "engine/scene/action.h"
#include "tables/limits.h"

namespace morvex::notices {

using namespace engine;

namespace {

constexpr double kLineStep = 24;

// Both animations are set here whatever the caller passed; the other options, such as `order`,
// stay the caller's.
Node& open(const std::string& layoutFile, DialogOptions options) {
    options.openAction = DialogOpenAction::EaseInAction;
    options.closeAction = DialogCloseAction::EaseInAction;
    return show(Dialog::createByJson(layoutFile, std::move(options))).root;
}

Node& openCelebration(const std::string& layoutFile) {
    Node& root = open(layoutFile, {.order = ORDER_CONGRATULATION_LAYER});
    turnShine(root.find("Image_shine"));
    return root;
}

/// Fills the label of that name and its twin, whose name ends in "_new".
template <class Value>
void compare(Node& root, const std::string& label, const Value& before, const Value& after) {
    root.find<Label>(label).setText(fmt::to_string(before));
    root.find<Label>(label + "_new").setText(fmt::to_string(after));
}

/// Leaves out the rows of the labels that show no change, and closes up the others about the rows' middle.
void keepChangedRows(Node& root, const std::vector<std::pair<std::string, bool>>& rows) {
    std::vector<Node*> kept;
    double top = 0, bottom = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The label is only the way to find the row: its parent is what gets hidden and moved.
        Node& row = *root.find(rows[i].first).parent();
        const double y = row.position().y;
        if (i == 0) top = y;
        bottom = y;
        row.setVisible(rows[i].second);
        if (rows[i].second) kept.push_back(&row);
    }
    if (kept.empty()) return;
    // Only the first and last heights count, so the rows must be listed from top to bottom and be
    // evenly spaced. Rows at 300, 260, 220 and 180 give a middle of 240 and a step of 40: two kept
    // rows go to 260 and 220, a single one to 240.
    const double middle = (top + bottom) / 2, step = rows.size() > 1 ? (top - bottom) / (rows.size() - 1) : 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        // Needs doubles: two rows give 0.5 and -0.5, and whole numbers would lose the half.
        const double offset = (static_cast<double>(kept.size()) - 1) / 2 - static_cast<double>(i);
        kept[i]->setPositionY(middle + step * offset);
        // The topmost kept row shows no rule, whichever row it is. Rows without a rule are passed
        // over.
        if (Node* line = kept[i]->tryFind("Image_rule")) line->setVisible(i > 0);
    }
}

struct PostTexts {
    std::string name = "无", award = "0元宝", city = "0", shop = "0";
};

/// The defaults stand for a lord without a post.
PostTexts describePost(int post) {
    const tables::PositionRow* row = cfg().positions.find(post);
    if (!row) return {};
    // Only the first award counts, and an empty list shows as 0.
    const std::int64_t ingots = row->award.empty() ? 0 : row->award.front().amount;
    return {row->name, fmt::format("{}元宝", ingots), std::to_string(row->city), std::to_string(row->shop)};
}

std::string hourName(int period) {
    return utils::getCurGamePeriod("", period).hourName;
}

}  // namespace

void turnShine(Node& shine) {
    // Half a turn in 2 seconds, so a full turn takes 4.
    shine.runAction(act::repeatForever(act::rotateBy(2, 180)));
}

// The two rows that carry the levels themselves are kept in every case. The stamina and general
// rows appear only if their cap differs between the two levels, which need not be neighbours.
void showLevelUp(int oldLevel, int newLevel) {
    Node& root = openCelebration("GUI/level_up.ExportJson");
    const int staminaBefore = tables::staminaCap(oldLevel), staminaAfter = tables::staminaCap(newLevel);
    const int capBefore = tables::generalLevelCap(oldLevel), capAfter = tables::generalLevelCap(newLevel);
    compare(root, "Label_level", oldLevel, newLevel);
    compare(root, "Label_pysical", staminaBefore, staminaAfter);
    compare(root, "Label_general", capBefore, capAfter);
    compare(root, "Label_unseal", oldLevel, newLevel);
    keepChangedRows(root, {{"Label_level", true},
                           {"Label_pysical", staminaBefore != staminaAfter},
                           {"Label_general", capBefore != capAfter},
                           {"Label_unseal", true}});
}

void showPostUp(int post) {
    Node& root = openCelebration("GUI/post_up.ExportJson");
    // If the table has no row for `post - 1`, the left side shows the defaults of `PostTexts`.
    const PostTexts before = describePost(post - 1), after = describePost(post);
    compare(root, "Label_post", before.name, after.name);
    compare(root, "Label_award", before.award, after.award);
    compare(root, "Label_city", before.city, after.city);
    compare(root, "Label_shop", before.shop, after.shop);
    keepChangedRows(root, {{"Label_post", true},
                           {"Label_award", before.award != after.award},
                           {"Label_city", before.city != after.city},
                           {"Label_shop", before.shop != after.shop}});
}

void showStarUp(const General& newGeneral, const General& oldGeneral) {
    Node& root = openCelebration("GUI/star_up.ExportJson");
    const auto showHead = [&](const char* holder, int star) {
        auto icon = box::getGeneralIcon(newGeneral.cfgGeneralId, star, {.withStars = true});
        utils::addCentered(root.find(holder), std::move(icon)).setTouchEnabled(false);
    };
    // The earlier head is worked out from the new star count, not read from `oldGeneral`: a
    // general now at 4 stars is shown with 3 and 4.
    showHead("Image_head1", newGeneral.star - 1);
    showHead("Image_head2", newGeneral.star);
    compare(root, "Label_level", fmt::format("LV {}", oldGeneral.level), fmt::format("LV {}", newGeneral.level));

    // `value` and `growth` are member pointers, so one body serves all three attributes. The
    // growth fills a pair of labels, while the value appears only as its gain: from 100 to 112 it
    // is the 12 that is written.
    const auto showGrowth = [&](const std::string& label, const char* name, auto value, auto growth) {
        const Attributes &before = oldGeneral.attr, &after = newGeneral.attr;
        compare(root, label + "Grow", utils::numberText(before.*growth), utils::numberText(after.*growth));
        root.find<Label>(label).setText(fmt::format("({}+{})", name, utils::numberText(after.*value - before.*value)));
    };
    showGrowth("Label_str", "力量", &Attributes::strength, &Attributes::strengthGrowth);
    showGrowth("Label_agi", "敏捷", &Attributes::agility, &Attributes::agilityGrowth);
    showGrowth("Label_int", "智力", &Attributes::intellect, &Attributes::intellectGrowth);
}

void showPreview(const FunctionPreview& preview) {
    Node& root = open("GUI/fun_preview.ExportJson", {});
    root.find<ImageView>("Image_function").setImage(preview.picture);
    root.find<Label>("Label_opens").setText(fmt::format("功能开启：主公等级达到{}级", preview.level));
    Node& lines = root.find("Panel_lines");
    double y = 0;
    // The text is wrapped for font size 18, so the size here and in `getText` below must stay the
    // same. The lines go down from 0 to -24, -48 and so on.
    for (const std::string& line : utils::getTableText(preview.text, 18, 195)) {
        utils::addAt(lines, utils::getText(line, 18, color::black), {0, y}, anchor::kTopLeft);
        y -= kLineStep;
    }
}

void showEvent(const AdEvent& event) {
    Node& root = open("GUI/event_notice.ExportJson", {});
    root.find<Label>("Label_event").setText(event.name);
    root.find<Label>("Label_hours")
        .setText(fmt::format("时间：{}时-{}时", hourName(event.stime), hourName(event.etime)));
    Node& lines = root.find("Panel_lines");
    double y = 0;
    for (auto& line : desc::getText(event.desc, 285, color::black, 20, Align::Center)) {
        // Anchored at the middle of its top edge, so each line is centred about x 0 of the panel.
        utils::addAt(lines, std::move(line), {0, y}, anchor::kTop);
        y -= kLineStep;
    }
}

}  // namespace morvex::notices
