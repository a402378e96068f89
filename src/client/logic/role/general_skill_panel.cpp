/*
 * Fills a scroll list with one row per skill slot from a private copy of the general, and sends a
 * level-up request when a row's button is tapped. The tap stores the scroll position in the
 * parent, because a successful reply rebuilds that parent instead of patching the rows here. The
 * reply handler then asks the parent for its current tab and, if that is a skill panel, refills it
 * and scrolls it back.
 */
#include "client/logic/role/general_skill_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "proto/general.pb.h"
#include "rules/generals.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kView{510, 420};
// Four rows at a pitch of 130 fill this exactly: row 4 has its top at 520 - 10 - 390 = 120 and is
// 120 high, so it ends at 0.
constexpr double kContentHeight = 520;
constexpr double kRowPitch = 130;
constexpr Size kRow{500, 120};

}  // namespace

GeneralSkillPanel::SkillStep GeneralSkillPanel::stepOf(int slot, int baseLevel, int generalLevel) {
    constexpr int kLesserBook = 10021;
    const rules::SkillStep step = rules::skillStepOf(slot, baseLevel, generalLevel);
    return {step.book, step.book == kLesserBook ? "初级技能书" : "高级技能书", step.books, step.cap};
}

GeneralSkillPanel::GeneralSkillPanel(const General* general, GeneralPanel& parent)
    : parent_(parent), list_(add<ScrollView>(kView, ScrollView::Direction::Vertical)) {
    setContentSize(kView);
    list_.setName("ScrollView_skills");
    list_.setClipping(true);
    list_.setInnerSize({kView.width, kContentHeight});
    game().viewName = "GeneralSkillPanel";
    if (general) {
        general_ = *general;
        initData();
    }
    dispatcher().on(this, &GeneralSkillPanel::onSkillUp);
}

void GeneralSkillPanel::initData() {
    list_.removeAllChildren();
    if (!general_) return;
    // The index starts at 0, but the rules, the widget names and the request count slots from 1. A
    // fifth skill would find no room in the fixed content height.
    for (size_t slot = 0; slot < general_->skills.size() && slot < 4; ++slot) addRow(slot + 1, general_->skills[slot]);
    game().finishGuideStep(GuideFinish::SkillListBuilt);
}

void GeneralSkillPanel::addRow(int slot, const Skill& skill) {
    // The rules and the cap work on the level without the extra part: skill level 12 with 2 extra
    // gives base 10, shown as "LV 10+2".
    const int base = skill.skillLevel - skill.exSkillLevel;
    const SkillStep step = stepOf(slot, base, general_->level);
    const bool locked = skill.skillLevel == 0;
    const bool capped = !locked && base >= step.cap;
    const char* background = locked ? "UI/btn_skill3.png" : capped ? "UI/btn_skill2.png" : "UI/btn_skill1.png";
    auto row = utils::getLayoutWidget(kRow, background);
    row->setName(fmt::format("Panel_skill{}", slot));
    const double middle = kRow.height / 2;

    box::Icon icon = box::getSkillIcon(skill.cfgSkillId);
    icon->setScale(0.85);
    ImageView& shownIcon = utils::addAt(*row, std::move(icon), {66, middle});
    utils::onClick(shownIcon, [id = skill.cfgSkillId] { Tips::createSkill(id); });

    const tables::SkillRow* config = findRow(cfg().skill, skill.cfgSkillId);
    utils::addAt(*row, utils::getOutlinedText(config ? config->name : "", 24, color::yellow), {132, 88}, anchor::kLeft);
    auto& level =
        utils::addAt(*row,
                     utils::getOutlinedText(skill.exSkillLevel > 0 ? fmt::format("LV {}+{}", base, skill.exSkillLevel)
                                                                   : fmt::format("LV {}", base),
                                            22),
                     {300, 88}, anchor::kLeft);
    utils::addAt(*row, utils::getOutlinedText("升级条件", 20, color::brown), {132, 36}, anchor::kLeft);
    const bool hasBooks = bag::getItemCount(step.book) >= step.books;
    auto& cost = utils::addAt(*row,
                              utils::getOutlinedText(locked ? fmt::format("等级{}级开启", rules::skillSlotLevel(slot))
                                                            : fmt::format("{} ×{}", step.bookName, step.books),
                                                     20, locked || !hasBooks ? color::red : color::green),
                              {228, 36}, anchor::kLeft);
    (void)cost;

    auto button = utils::getButtonWidget({.normalImage = capped ? "UI/btn_up_gray.png" : "UI/btn_up.png"});
    button->setName(fmt::format("Button_skill{}", slot));
    Button& up = utils::addAt(*row, std::move(button), {kRow.width - 60, middle});
    if (locked) {
        row->setColor(color::gray);
        row->setCascading(true);
        level.setVisible(false);
        up.setVisible(false);
        up.setEnabled(false);
    } else if (capped) {
        up.setEnabled(false);
    }
    utils::onClick(up, [this, &up, slot] {
        // The content is 520 high in a view of 420, so the inner position runs from -100 to 0 and
        // adding 100 gives a percentage directly: -40 becomes 60.
        parent_.percent = list_.innerPosition().y + 100;
        // Kept weakly so that the reply can enable the button again if it still exists; until then
        // a second tap cannot send another request.
        btn = up;
        up.setEnabled(false);
        protocol::SkillUpRequest request;
        request.set_generalid(general_->id);
        request.set_skillnum(slot);
        game().send(request);
    });
    if (slot == 1) anchors().Btn_General_Skill_Btn1 = up;
    utils::addAt(list_, std::move(row), {kView.width / 2, kContentHeight - 10 - kRowPitch * (slot - 1)}, anchor::kTop);
}

void GeneralSkillPanel::scrollTo(double percent) {
    list_.scrollToPercentVertical(percent);
}

void GeneralSkillPanel::onSkillUp(const Reply<protocol::SkillUpResponse>& reply) {
    // Done before the error check, so that a refused request leaves the button usable.
    if (btn) btn->setEnabled(true);
    cclog("skill error_code %s", reply.errorCode());
    if (!reply) return tips(ErrorCode(reply.errorCode()));
    game().takeRole(reply->roledata());
    // Rebuilding the parent may replace this very panel, so from here on the code uses locals and
    // no members of its own.
    GeneralPanel& parent = parent_;
    parent.initUI();
    parent.update();
    // The cast gives null when the parent's current tab is of another kind, and the refill is
    // skipped.
    if (auto* tab = dynamic_cast<GeneralSkillPanel*>(parent.changePanel())) {
        tab->initData();
        tab->scrollTo(parent.percent);
    }
    game().finishGuideStep(GuideFinish::SkillLevelledUp);
}

}  // namespace morvex
