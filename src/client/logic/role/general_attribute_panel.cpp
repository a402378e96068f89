/*
 * Fills one tab of the generals screen for one general and handles raising his stars. The
 * constructor draws attributes, experience and stars once, and nothing here redraws them in place.
 * A confirmed star-up sends a request; its reply updates the role, then has the parent rebuild its
 * list and select again, which replaces this panel with a new one.
 */
#include "client/logic/role/general_attribute_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/bag/bag.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/views.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"
#include "proto/general.pb.h"

namespace morvex {

using namespace engine;

namespace {

// Pairs a caption with a pointer to the member that holds its value, so one loop can draw them
// all. The order here is the order on screen.
constexpr struct {
    const char* label;
    double Attributes::*field;
} kLines[] = {{"力量", &Attributes::strength},     {"力量成长", &Attributes::strengthGrowth},
              {"智力", &Attributes::intellect},    {"智力成长", &Attributes::intellectGrowth},
              {"敏捷", &Attributes::agility},      {"敏捷成长", &Attributes::agilityGrowth},
              {"最大生命", &Attributes::hp},       {"物理攻击", &Attributes::phyAtk},
              {"法术强度", &Attributes::magAtk},   {"物理护甲", &Attributes::phyDef},
              {"法术抗性", &Attributes::magDef},   {"护甲穿透", &Attributes::igAttDef},
              {"法抗忽视", &Attributes::igMagDef}, {"物理暴击", &Attributes::phyCrit},
              {"法术暴击", &Attributes::magCrit},  {"闪避", &Attributes::dod},
              {"物理吸血", &Attributes::phyBlood}, {"法术吸血", &Attributes::magBlood},
              {"生命回复", &Attributes::autoHp},   {"能量回复", &Attributes::autoMp}};

constexpr double kRowPitch = 30;
constexpr double kColumnPitch = 250;
constexpr double kGapAfterSixth = 15;
constexpr size_t kGoldLines = 6;
constexpr Color kGold{255, 198, 0};
constexpr Color kPaleGold{248, 226, 150};

}  // namespace

// Stars outside 1 to 4 take the nearest row: 0 gives the first, 5 the last. Star 2 gives 50
// fragments and the cost of 120000.
GeneralAttributePanel::StarStep GeneralAttributePanel::starStepOf(int star) {
    constexpr StarStep kSteps[] = {{20, "35000银两"}, {50, "120000银两"}, {100, "250000银两"}, {320, "200元宝"}};
    return kSteps[std::clamp(star, 1, 4) - 1];
}

GeneralAttributePanel::GeneralAttributePanel(const General* general, GeneralPanel& parent)
    : parent_(parent), root_(addChild(loadLayout("GUI/general_attribute.ExportJson"))) {
    setContentSize(root_.contentSize());
    dispatcher().on(this, &GeneralAttributePanel::onStarUp);
    // Without a general the layout stays hidden and general_ stays empty, which onStarUp() tests
    // before it compares.
    root_.setVisible(general != nullptr);
    if (!general) return;
    // A copy, because the pointer leads into the parent's list, which initUI() replaces.
    general_ = *general;
    showAttributes(*general);
    showExperience(*general);
    showStars(*general);
}

void GeneralAttributePanel::showAttributes(const General& general) {
    Node& area = root_.find("Panel_attributes");
    area.removeAllChildren();
    // Counts drawn lines only, so a skipped value leaves no hole. Colour and the extra gap
    // therefore go by position, not by attribute.
    size_t shown = 0;
    for (const auto& line : kLines) {
        const double value = general.attr.*line.field;
        if (value <= 0) continue;
        // Two columns share a row. The seventh drawn line has shown = 6, so it starts 3 * 30 + 15
        // = 105 below the top, in the left column.
        const double y =
            area.contentSize().height - (shown / 2) * kRowPitch - (shown >= kGoldLines ? kGapAfterSixth : 0);
        auto text = utils::getOutlinedText(std::string(line.label) + "：  " + utils::numberText(value), 20,
                                           shown < kGoldLines ? kGold : kPaleGold);
        utils::addAt(area, std::move(text), {10 + (shown % 2) * kColumnPitch, y}, anchor::kTopLeft);
        ++shown;
    }
}

void GeneralAttributePanel::showExperience(const General& general) {
    auto& label = root_.find<Label>("Label_exp");
    // Must come first: the last line looks up the row of level + 1.
    if (general.level >= tables::kTopLevel) return label.setText("已满级");
    if (general.checkExpFull(game().role->level, cfg())) return label.setText("等级不能超过主角等级");
    label.setText(fmt::format("{}/{}", general.exp, cfg().exp.at(general.level + 1).generalExp));
}

void GeneralAttributePanel::showStars(const General& general) {
    auto& button = root_.find<Button>("Button_star");
    auto& bar = root_.find<LoadingBar>("LoadingBar_star");
    auto& label = root_.find<Label>("Label_star");
    // These generals have no star-up at all, so the button goes and the bar is simply full.
    if (cfg().isGeneralInUnique(general.cfgGeneralId)) {
        button.setVisible(false);
        bar.setPercent(100);
        return label.setText("全服唯一无法升星");
    }
    const int soul = cfg().general.at(general.cfgGeneralId).upItem;
    const auto getMore = [this, soul] { openWays(soul); };
    button.setVisible(true);
    if (general.star >= tables::kTopStar) {
        button.setTitle("获取");
        label.setText("已满级");
        bar.setPercent(100);
        return utils::onClick(button, getMore);
    }
    const std::int64_t fragments = bag::getItemCount(soul);
    const StarStep step = starStepOf(general.star);
    label.setText(fmt::format("{}/{}", fragments, step.fragments));
    // At star 2, 30 fragments read "30/50" and fill 60 percent; a surplus is held at 100.
    bar.setPercent(std::min(100.0, 100.0 * fragments / step.fragments));
    if (fragments < step.fragments) {
        button.setTitle("获取");
        return utils::onClick(button, getMore);
    }
    button.setTitle("升星");
    // Id and cost are captured by value, so the question and the request do not depend on the
    // general passed in.
    utils::onClick(button, [this, id = general.id, cost = std::string(step.cost)] {
        confirm(
            "是否花费" + cost + "来升星武将？",
            [id] {
                protocol::GeneralStarUpRequest request;
                request.set_generalid(id);
                game().send(request);
            },
            this);
    });
}

void GeneralAttributePanel::openWays(int propId) {
    // Taking a way closes the dialog and the generals screen before the way's screen opens.
    auto holder = std::make_shared<Weak<Dialog>>();
    // The callback is made before its dialog exists, so both share a holder that is filled once
    // show() returns. The holder is weak, hence the test before closing.
    auto panel = screens::makeAtlasWayPanel(propId, [holder] {
        if (*holder) (*holder)->close();
        if (GeneralPanel* panel = findScreen<GeneralPanel>()) panel->close();
    });
    if (!panel) return;
    *holder = show(Dialog::createByNode(std::move(panel), {.openAction = DialogOpenAction::EaseInAction,
                                                           .closeAction = DialogCloseAction::EaseInAction}));
}

void GeneralAttributePanel::onStarUp(const Reply<protocol::GeneralStarUpResponse>& reply) {
    cclog("error_code %s", reply.errorCode());
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    // Kept from before takeRole(), so that the HUD can be given the old and the new state
    // together.
    const std::optional<General> before = general_;
    game().takeRole(reply->roledata());
    const General* after = before ? game().role->findGeneralById(before->id) : nullptr;
    if (after && screens::shown().hud) screens::shown().hud->updateStarUp(*after, *before);
    GeneralPanel& parent = parent_;
    parent.initUI();
    // update() selects the general again, and toggle() then removes this very tab. Nothing may
    // touch the panel's members after this call.
    parent.update();
}

}  // namespace morvex
