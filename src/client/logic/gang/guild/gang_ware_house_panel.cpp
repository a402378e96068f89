/*
 * Shows the guild's stocks and leads the player through a raid: search for a warehouse, choose a
 * team, fight, see the gain. The reply to a search sets robId and level at once, but the target
 * appears when the magnifier's animation ends, and the raid button stays disabled until then. The
 * formation screen sends the raid, its reply starts the fight, and the result updates the stocks
 * and returns the panel to its state before the search. isDrawn holds searches and raids back
 * until the first stocks have arrived, since the gain is measured against them.
 */
#include "client/logic/gang/guild/gang_ware_house_panel.h"

#include <cmath>
#include <numbers>

#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/guild/guild_rules.h"
#include "client/logic/gang/guild/guild_screens.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "proto/battle_result.pb.h"
#include "proto/gang_warehouse.pb.h"
#include "rules/guild.h"

namespace morvex {

using namespace engine;

namespace {

// Long enough for two full turns of the magnifier at 1.25 seconds each.
constexpr double kSearchSeconds = 2.5;
/// The magnifier goes round once in this time, in this many steps, this far from the point it circles.
constexpr double kTurnSeconds = 1.25;
// Gives a step of about 19 degrees every 0.066 seconds.
constexpr int kTurnSteps = 19;
constexpr double kRadius = 50;
constexpr Vec2 kSearchCentre{760, 370};
constexpr int kMagnifierOrder = 20;
using rules::kRaidsADay;
using rules::kRaidShare;

// Sine for x and cosine for y make step 0 the top of the circle, (760, 420), and lead clockwise
// from there. Step 19 is the same point again, so the counter can run on without being reset.
Vec2 magnifierAt(int step) {
    const double angle = 2 * std::numbers::pi * step / kTurnSteps;
    return {kSearchCentre.x + kRadius * std::sin(angle), kSearchCentre.y + kRadius * std::cos(angle)};
}

// Colour and touch change together, so a button that looks grey does not react either.
void setActive(Widget& button, bool active) {
    button.setColor(active ? color::white : color::gray);
    button.setTouchEnabled(active);
}

}  // namespace

// A band's warehouse gives one figure, the share of a single raid. A guild's gives what is left
// over the whole, less one share for each raid counted so far. If the share were 0.1 and the whole
// 1000, a band would read 100 and a guild raided 3 times 700/1000. Many raids stop at 0 instead of
// turning negative.
std::string GangWareHousePanel::expectedOutput(std::int64_t robId, int animyLevel, std::int64_t animyCount) {
    const int whole = rules::sixHoursOutput(animyLevel);
    if (rules::isBandWarehouse(robId)) return std::to_string(std::lround(whole * kRaidShare));
    const long left = std::max(0L, std::lround(whole * (1 - kRaidShare * animyCount)));
    return fmt::format("{}/{}", left, whole);
}

// Shows the raids left, not those made: with a limit of 3, one raid gives 2/3, and a count of 4
// gives 0/3.
std::string GangWareHousePanel::raidCount(std::int64_t myCount) {
    return fmt::format("掠夺次数：{}/{}", std::max<std::int64_t>(0, kRaidsADay - myCount), kRaidsADay);
}

// The button references are found through root_, which therefore has to be declared before them in
// the class: members are initialised in the order of declaration.
GangWareHousePanel::GangWareHousePanel()
    : Screen("GangWareHousePanel"),
      root_(addPanel("GUI/gang_wareHouse.ExportJson")),
      btnSearch(root_.find<Widget>("Button_search")),
      btnAgain(root_.find<Widget>("Button_again")),
      btnRob(root_.find<Widget>("Button_rob")) {
    dispatcher().on(this, &GangWareHousePanel::onInfoCallback);
    dispatcher().on(this, &GangWareHousePanel::onResearchCallback);
    dispatcher().on(this, &GangWareHousePanel::onRobCallback);
    dispatcher().on(this, &GangWareHousePanel::onBattleResultCallback);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(btnSearch, [this] { search(); });
    utils::onClick(btnAgain, [this] { search(); });
    utils::onClick(btnRob, [this] { showFormation(); });
    for (const char* key : {"money", "wood", "iron", "stone"}) {
        root_.find<Label>(fmt::format("Label_{}", key)).setText("");
        root_.find<Label>(fmt::format("Label_{}_cap", key)).setText("");
    }
    game().send(protocol::GangWareHouseInfoRequest());
}

// Takes both the info reply and the raid result, which name their stock fields alike. Money has a
// cap of its own; the three materials share another.
template <class Stocks>
void GangWareHousePanel::drawStocks(const Stocks& stocks) {
    root_.find<Label>("Label_money").setText(std::to_string(stocks.money()));
    root_.find<Label>("Label_wood").setText(std::to_string(stocks.wood()));
    root_.find<Label>("Label_iron").setText(std::to_string(stocks.iron()));
    root_.find<Label>("Label_stone").setText(std::to_string(stocks.stone()));
    root_.find<Label>("Label_money_cap")
        .setText(fmt::format("/{}", guild::fundsCap(tables::clampedInt(stocks.level()))));
    for (const char* key : {"wood", "iron", "stone"})
        root_.find<Label>(fmt::format("Label_{}_cap", key))
            .setText(fmt::format("/{}", guild::materialCap(tables::clampedInt(stocks.level()))));
    // These two are the baseline for the next raid's gain. Wood alone is kept to measure the
    // material.
    contribution = stocks.contribution();
    material = stocks.wood();
    // From here on a search or a raid may start, as the baseline now exists.
    isDrawn = true;
}

void GangWareHousePanel::onInfoCallback(const Reply<protocol::GangWareHouseInfoResponse>& reply) {
    if (!succeeded(reply)) return;
    drawStocks(*reply);
}

// The search

void GangWareHousePanel::search() {
    if (isDrawn) game().send(protocol::GangRobResearchRequest());
}

// robId and level are stored now for showFormation to use later. A refused search leaves the
// earlier target and its buttons untouched.
void GangWareHousePanel::onResearchCallback(const Reply<protocol::GangRobResearchResponse>& reply) {
    if (!succeeded(reply)) return;
    robId = reply->robid();
    level = tables::clampedInt(reply->animylevel());
    playSearch();
    // The reply is copied into the timer's handler, because the handler runs long after this
    // callback has returned.
    searchTimer = scheduleOnce(kSearchSeconds, [this, target = *reply] { showTarget(target); });
}

// Starts the animation and locks the buttons for its duration, so neither a second search nor a
// raid can be tapped meanwhile. An earlier magnifier and its timer are cleared away first, which
// keeps one on screen.
void GangWareHousePanel::playSearch() {
    btnSearch.setVisible(false);
    setActive(btnRob, false);
    setActive(btnAgain, false);
    if (magnifier) magnifier->removeFromParent();
    circleTimer.cancel();
    // The counter lives on the heap, shared with the timer's handler, because it must outlast this
    // call and keep its value between ticks. The glass stands at step 1, and the first tick moves
    // it to 2.
    auto step = std::make_shared<int>(1);
    Node& glass = utils::addAt(root_, utils::getImage("UI/btn_search.png"), magnifierAt(*step));
    glass.setZOrder(kMagnifierOrder);
    glass.setName("Image_magnifier");
    magnifier = glass;
    circleTimer = glass.schedule(kTurnSeconds / kTurnSteps, [this, step] {
        if (magnifier) magnifier->setPosition(magnifierAt(++*step));
    });
}

void GangWareHousePanel::showTarget(const protocol::GangRobResearchResponse& target) {
    circleTimer.cancel();
    if (magnifier) magnifier->removeFromParent();
    root_.find<ImageView>("Image_bg").setImage("UI/bg_warehouse2.png");
    // Both settings are needed: clearTarget or the layout may have hidden the buttons, and
    // playSearch has greyed them.
    for (Widget* button : {&btnRob, &btnAgain}) {
        button->setVisible(true);
        setActive(*button, true);
    }
    auto& count = root_.find<Label>("Label_count");
    count.setVisible(true);
    count.setText(raidCount(target.mycount()));
    root_.find<Widget>("Panel_target").setVisible(true);
    root_.find<Label>("Label_target").setText(fmt::format("【{}】的产量：", target.name()));
    // The three materials are expected in equal amounts, so one text serves them all.
    const std::string output =
        expectedOutput(target.robid(), tables::clampedInt(target.animylevel()), target.animycount());
    for (const char* key : {"wood", "iron", "stone"})
        root_.find<Label>(fmt::format("Label_{}_out", key)).setText(output);
}

// Returns the panel to the plain search view. robId and level keep their old values, but the
// button that uses them stays hidden until another target is shown.
void GangWareHousePanel::clearTarget() {
    root_.find<Widget>("Panel_target").setVisible(false);
    root_.find<Widget>("Label_count").setVisible(false);
    btnRob.setVisible(false);
    btnAgain.setVisible(false);
    btnSearch.setVisible(true);
    root_.find<ImageView>("Image_bg").setImage("UI/bg_warehouse.png");
}

// The raid

void GangWareHousePanel::showFormation() {
    if (!isDrawn) return;
    // The target is read when the start button is pressed, not when the screen opens. If
    // requireMembers fails, nothing is sent.
    formation = show<UIFormation>(FormationOptions{.startBtnText = "开始\n战斗",
                                                   .onStart =
                                                       [this](UIFormation& picker) {
                                                           if (!picker.requireMembers()) return;
                                                           protocol::GangRobRequest request;
                                                           request.set_robid(robId);
                                                           request.set_level(level);
                                                           setGeneralIds(request, picker.getSelectGenerals());
                                                           sendAndWait(request);
                                                       },
                                                   .scope = *this});
}

void GangWareHousePanel::onRobCallback(const Reply<protocol::GangRobResponse>& reply) {
    // Nobody is left in a fight that the server would not start.
    if (fight_.refused(reply)) return;
    // The kind of fight depends on whether the target is a band or a guild, decided by the same
    // test as the output text.
    fight_.start(fightTypeOf(!rules::isBandWarehouse(robId)), reply->battledata(), BattleConfig::GANG_ROB, 0,
                 {.moduleObj = this, .robId = robId, .level = level}, formation.get());
}

void GangWareHousePanel::onBattleResultCallback(const Reply<protocol::GangRobResultResponse>& reply) {
    // No card follows a refused result, so the fight closes rather than leave the player in it.
    if (fight_.refused(reply)) return;
    // The gain is the new total less the stored one, so this must run before drawStocks overwrites
    // the stored values. With 500 contribution before and 530 in the reply the card shows 30; in
    // the reverse order it would show 0.
    BattleResult::show(reply->result(), reply->star(), BattleConfig::GANG_ROB,
                       {.money = reply->contribution() - contribution, .material = reply->wood() - material}, *this);
    game().takeRole(reply->roledata());
    drawStocks(*reply);
    clearTarget();
}

void guild::openGangWareHousePanel() {
    show<GangWareHousePanel>();
}

}  // namespace morvex
