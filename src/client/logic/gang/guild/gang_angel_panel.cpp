/*
 * Shows the guardian spirit's level, experience and bonuses, takes prayers, and plays out a prize
 * draw whose result comes from the server. Info and prayer replies both go through updateInfo,
 * which also gives the prayer and draw buttons their handlers, so these do nothing before the
 * first successful reply. A draw reply hands its box to wheelAction, which fills spin_; step then
 * reschedules itself through spinTimer until the focus frame rests on that box. While spinning is
 * set, wheelAction ignores further calls.
 */
#include "client/logic/gang/guild/gang_angel_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/gang/guild/gang_building_panel.h"
#include "client/logic/gang/guild/gang_panel.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/text/formats.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"

namespace morvex {

using namespace engine;
using tables::AngelRow;

namespace {

constexpr double kFirstDelay = 0.01;
constexpr double kDelayGrowth = 0.005;
constexpr int kFullRounds = 3;
constexpr int kFocusOrder = 5;

struct Bonus {
    const char* text;
    double AngelRow::*value;
};
// The order fixes which text lands in Label_bonus_1 to Label_bonus_6. The member pointer lets one
// loop read a different column for each line.
constexpr Bonus kBonuses[] = {
    {"参战武将力量", &AngelRow::str},     {"参战武将智力", &AngelRow::inte},
    {"参战武将敏捷", &AngelRow::agi},     {"关卡武将经验", &AngelRow::expAdd},
    {"关卡银两收益", &AngelRow::monyAdd}, {"帮派物资产量", &AngelRow::gangmaterialsAdd},
};

constexpr const char* kPrices[] = {"15000银两", "20元宝", "50元宝"};
constexpr const char* kPrizeTips[GangAngelPanel::kBoxes] = {"获得50000银两",  "获得500帮派贡献",  "获得10元宝",
                                                            "获得200000银两", "获得5000帮派贡献", "获得50元宝"};

Widget& boxOf(Widget& root, int box) {
    return root.find<Widget>(fmt::format("Image_box_{}", box));
}

}  // namespace

// Level 0 has no row to look up, so it and a level missing from the table still give all six
// lines, each ending in "+0".
std::vector<std::string> GangAngelPanel::bonusLines(int level) {
    std::vector<std::string> lines;
    const AngelRow* row = level > 0 ? cfg().angel.find(level) : nullptr;
    for (const Bonus& bonus : kBonuses)
        lines.push_back(fmt::format("{} +{}", bonus.text, row ? utils::getAttrVlue(row->*bonus.value) : "0"));
    return lines;
}

GangAngelPanel::GangAngelPanel()
    : Screen("GangAngelPanel"),
      root_(addPanel("GUI/gang_angel.ExportJson")),
      btnDraw(root_.find<Widget>("Button_draw")) {
    dispatcher().on(this, &GangAngelPanel::onNetCallback);
    dispatcher().on(this, &GangAngelPanel::onPrayCallback);
    dispatcher().on(this, &GangAngelPanel::onAwardCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    for (const char* name : {"Label_level", "Label_exp", "Label_draws"}) root_.find<Label>(name).setText("");
    sendAndWait(protocol::GangAngelInfoRequest());
}

void GangAngelPanel::close() {
    // The pending step captures this panel, so it is cancelled before the screen closes.
    spinTimer.cancel();
    Screen::close();
}

template <class Response>
void GangAngelPanel::updateInfo(const Response& reply) {
    const int level = std::clamp(tables::clampedInt(reply.level()), 0, kTopLevel);
    root_.find<Label>("Label_draws").setText(std::to_string(reply.pray()));
    root_.find<Label>("Label_level").setText(fmt::format("LV {}", level));
    auto& bar = root_.find<LoadingBar>("LoadingBar_exp");
    if (level >= kTopLevel) {
        root_.find<Label>("Label_exp").setText("已满级");
        bar.setPercent(100);
    } else {
        // The row of the next level holds the experience needed to reach it. The branch above
        // keeps level + 1 within kTopLevel.
        const int needed = cfg().angel.at(level + 1).exp;
        root_.find<Label>("Label_exp").setText(fmt::format("{}/{}", reply.exp(), needed));
        // Multiplying by 100.0 first keeps the division out of integers: 30 of 120 gives 25, not
        // 0.
        bar.setPercent(needed > 0 ? 100.0 * reply.exp() / needed : 0);
    }
    const std::vector<std::string> lines = bonusLines(level);
    for (int line = 1; line <= static_cast<int>(lines.size()); ++line)
        root_.find<Label>(fmt::format("Label_bonus_{}", line)).setText(lines[line - 1]);
    for (int offering = 1; offering <= 3; ++offering) {
        utils::onClick(root_.find<Widget>(fmt::format("Button_pray_{}", offering)), [this, offering] {
            confirm(
                fmt::format("是否消耗{}进行祈福", kPrices[offering - 1]),
                [offering] {
                    protocol::GangPrayRequest request;
                    request.set_index(offering);
                    sendAndWait(request);
                },
                this);
        });
    }
    utils::onClick(btnDraw, [this] {
        // Blocks a second request while this one is under way; onAwardCallback enables the button
        // again, also after a failure.
        btnDraw.setTouchEnabled(false);
        game().send(protocol::GangAwardRequest());
    });
}

void GangAngelPanel::onNetCallback(const Reply<protocol::GangAngelInfoResponse>& reply) {
    if (!succeeded(reply)) return;
    updateInfo(*reply);
}

void GangAngelPanel::onPrayCallback(const Reply<protocol::GangPrayResponse>& reply) {
    if (!succeeded(reply)) return;
    updateInfo(*reply);
    game().takeRole(reply->roledata());
    if (GangPanel::mark) GangPanel::mark->removeFromParent();
    // The guild window may be showing another tab, hence the cast; the shrine's dot exists only on
    // the compound tab.
    if (auto* compound = dynamic_cast<GangBuildingPanel*>(GangPanel::childPanel.get()); compound && compound->mark)
        compound->mark->removeFromParent();
}

void GangAngelPanel::onAwardCallback(const Reply<protocol::GangAwardResponse>& reply) {
    btnDraw.setTouchEnabled(true);
    if (!succeeded(reply)) return;
    auto& draws = root_.find<Label>("Label_draws");
    // The label itself holds the count of draws left. Empty text reads as 0, and max keeps it from
    // going negative.
    draws.setText(std::to_string(std::max(0, std::atoi(draws.text().c_str()) - 1)));
    wheelAction(std::clamp(tables::clampedInt(reply->index()), 1, kBoxes));
    game().takeRole(reply->roledata());
}

void GangAngelPanel::wheelAction(int index) {
    if (spinning) return;
    if (!focus) {
        // The frame is made on the first spin and placed under the boxes' own parent, so box
        // positions can be copied to it unchanged.
        focus = utils::addAt(boxOf(root_, 1).parent() ? *boxOf(root_, 1).parent() : root_,
                             utils::getImage("UI/select_156.png"), boxOf(root_, 1).position());
        focus->setZOrder(kFocusOrder);
    }
    focus->setPosition(boxOf(root_, 1).position());
    spinning = true;
    btnDraw.setTouchEnabled(false);
    // The countdown starts once three rounds are done, on box 1. For box 4 it is 10: step 18
    // reaches box 1 and leaves 9, and step 27 reaches box 4 and leaves 0. The extra kBoxes adds
    // one more lap before the stop.
    spin_ = {.target = index, .position = 1, .rounds = 0, .countdown = index + kBoxes, .delay = kFirstDelay};
    spinTimer = scheduleOnce(spin_.delay, [this] { step(); });
}

void GangAngelPanel::step() {
    spin_.position = spin_.position % kBoxes + 1;
    if (spin_.position == 1) ++spin_.rounds;
    focus->setPosition(boxOf(root_, spin_.position).position());
    // The order of the test matters: countdown is not touched until the full rounds are done.
    if (spin_.rounds >= kFullRounds && --spin_.countdown <= 0) {
        spinning = false;
        tips(kPrizeTips[spin_.target - 1]);
        btnDraw.setTouchEnabled(true);
        if (game().role->isSoundOpen) playEffect("music/effect/get.ogg");
        return;
    }
    // The first lap runs at a steady pace while rounds is 0; after that the delay grows faster
    // with each lap, which slows the wheel down.
    spin_.delay += kDelayGrowth * spin_.rounds;
    spinTimer = scheduleOnce(spin_.delay, [this] { step(); });
}

void screens::openGangAngelPanel() {
    show<GangAngelPanel>();
}

}  // namespace morvex
