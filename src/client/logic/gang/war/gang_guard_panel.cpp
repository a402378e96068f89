/*
 * Shows the gang's hired guards in a window with two tabs. The members tab is drawn by the window
 * itself from a list it requests on each visit, while the mine tab is a child panel with its own
 * requests and reply handlers. That child shows the player's guard, lets them post or recall one,
 * and lists the cities with the player's line-up in each. Changes are sent to the server and drawn
 * from its replies; a saved garrison makes the panel request the city list again. Switching tabs
 * destroys the old tab's content, so nothing is carried over between visits.
 */
#include "client/logic/gang/war/gang_guard_panel.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/formation/ui_formation.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/color.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "client/widgets/touch.h"
#include "client/widgets/window_stack.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/scroll_view.h"
#include "proto/gang_war.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kGuardPitch = 140;
constexpr CardGrid kGuards{.columns = 6, .pitch = {kGuardPitch, kGuardPitch}, .first = {80, 70}};
constexpr int kLevelOrder = 20;
// Smallest inner height of the members list, equal to the height of its scroll view.
constexpr double kMembersPage = 595;
// Distance from one city card's top to the next; with cards 170 high this leaves a gap of 30.
constexpr double kCardPitch = 200;
constexpr Size kCityCard{860, 170};
/// The five frames of a garrison card stand between the city's name and its button.
constexpr double kFirstFrame = 222;
constexpr double kFramePitch = 108;
constexpr double kFrameScale = 0.85;
constexpr CardGrid kPicker{.columns = 5, .pitch = {140, 140}, .first = {90, 80}};
constexpr char kGuardTip[] = "帮派驻守的武将可以根据驻守的时间获得银两，帮派的其他玩家可以支付银两雇佣你的武将。";

/// A general's framed head with its badge and stars, and its level on it.
std::unique_ptr<Widget> headOf(int cfgId, int star, int level) {
    box::Icon icon = box::getGeneralIcon(cfgId, star, {.withBadge = true, .withStars = true});
    const Size size = icon->contentSize();
    // Drawn above the badge and stars. The place is measured from the head's own size, so the
    // label keeps to the lower right corner.
    icon->addChild(utils::getOutlinedText(fmt::format("LV{}", level), 20), kLevelOrder)
        .place({size.width - 10, 22}, anchor::kRight);
    return icon;
}

}  // namespace

// Finds the player's team among a city's buildings. A team is matched by the owner of its first
// entry; if several match the last one wins, and without a match the result is empty.
Team lineUpOf(const google::protobuf::RepeatedPtrField<protocol::CityBuildingData>& buildings, std::int64_t roleId) {
    Team found;
    for (const protocol::CityBuildingData& building : buildings) {
        for (const std::string& text : building.formation()) {
            Team team = parseTeam(text);
            if (!team.empty() && team.front().ownerId == roleId) found = std::move(team);
        }
    }
    return found;
}

// The window

GangGuardPanel::GangGuardPanel()
    : Screen("GangGuardPanel"), root_(addPanel("GUI/gang_guard.ExportJson")), content_(root_.find("Panel_content")) {
    dispatcher().on(this, &GangGuardPanel::createGuardList);
    utils::onClick(root_.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(root_.find<Widget>("Image_mine_off"), [this] { selectTab(Tab::Mine); });
    utils::onClick(root_.find<Widget>("Image_members_off"), [this] { selectTab(Tab::Members); });
    // Opens on the mine tab, which also builds the first content.
    selectTab(Tab::Mine);
}

// Shows the matching on and off images and rebuilds the content. Selecting a tab always starts
// from an empty panel, and both tabs request their data anew.
void GangGuardPanel::selectTab(Tab tab) {
    const auto showTab = [this](const char* name, bool selected) {
        root_.find(fmt::format("Image_{}_on", name)).setVisible(selected);
        root_.find(fmt::format("Image_{}_off", name)).setVisible(!selected);
    };
    showTab("mine", tab == Tab::Mine);
    showTab("members", tab == Tab::Members);
    // Set before the request below, because createGuardList() checks it when the reply comes.
    tab_ = tab;
    // The tab's reply handlers end with it.
    content_.removeAllChildren();
    if (tab == Tab::Mine) {
        // The tree owns the panel; childPanel only refers to it and must not be relied on after
        // the content is cleared.
        childPanel = utils::addAt(content_, std::make_unique<GangMyGuardPanel>(), {40, 40}, anchor::kBottomLeft);
        return;
    }
    sendAndWait(protocol::GangInitAllGuardRequest());
}

void GangGuardPanel::createGuardList(const Reply<protocol::GangInitAllGuardResponse>& reply) {
    // The reply can come after the player has gone back to the mine tab, and drawing it then would
    // wipe that tab's panel.
    if (!succeeded(reply) || tab_ != Tab::Members) return;
    content_.removeAllChildren();
    auto& frame =
        utils::addAt(content_, utils::getLayoutWidget({920, 605}, "UI/bg_inner4.png"), {40, 36}, anchor::kBottomLeft);
    // Only the height is stretched, to fill the content area less 40: a content height of 645
    // gives scale 1.
    frame.setScale({1, (content_.contentSize().height - 40) / 605});
    auto& view = utils::addCentered(frame, std::make_unique<ScrollView>(Size{900, 595}));
    view.setName("ScrollView_guards");
    const int count = reply->generaldata_size();
    // A short list still fills the page, so its rows start at the top. With more rows the inner
    // height grows and the view scrolls.
    const double height = std::max(kMembersPage, kGuards.height(count) + 20);
    view.setInnerSize({900, height});
    for (int i = 0; i < count; ++i) {
        const protocol::GeneralData& guard = reply->generaldata(i);
        const Vec2 place = kGuards.centre(i, height);
        utils::addAt(view.inner(),
                     headOf(tables::clampedInt(guard.cfgid()), tables::clampedInt(guard.star()),
                            tables::clampedInt(guard.level())),
                     place);
        // Names come in a list parallel to the guards; a guard beyond its end gets an empty name.
        const std::string owner = i < reply->mastername_size() ? reply->mastername(i) : "";
        // 76 below the centre of the head, which leaves 64 to the centre of the next row.
        utils::addAt(view.inner(), utils::getText(owner, 20, color::yellow), place - Vec2{0, 76});
    }
}

// The tab's content goes first, while the window around it is still in place.
void GangGuardPanel::close() {
    content_.removeAllChildren();
    Screen::close();
}

void screens::openGangGuardPanel() {
    show<GangGuardPanel>();
}

// The mine tab

GangMyGuardPanel::GangMyGuardPanel() : root_(addChild(loadLayout("GUI/gang_myGuard.ExportJson"))) {
    game().viewName = "GangMyGuardPanel";
    setContentSize(root_.contentSize());
    Dispatcher& replies = dispatcher();
    replies.on(this, &GangMyGuardPanel::onInitMyGuard);
    replies.on(this, &GangMyGuardPanel::onAddGuard);
    replies.on(this, &GangMyGuardPanel::onRecallGuard);
    replies.on(this, &GangMyGuardPanel::onAllCityInfo);
    replies.on(this, &GangMyGuardPanel::onFormationSave);
    utils::onClick(root_.find<Widget>("Button_recall"), [] { sendAndWait(protocol::GangRecallGuardRequest()); });
    game().send(protocol::GangInitMyGuardRequest());
    game().send(protocol::GangAllCityInfoRequest());
    // The tab shows once its guard has come; the cities fill in after.
    Wait::showFor(messageType(protocol::GangInitMyGuardRequest()));
}

// Draws either the guard on duty with its silver and time, or the tip with a button to post one.
// Both states share the head panel, which is emptied first.
void GangMyGuardPanel::updateMyGuard(const protocol::GeneralData& guard, std::int64_t silver, const std::string& time) {
    Node& head = root_.find("Panel_head");
    head.removeAllChildren();
    auto& tip = root_.find<Label>("Label_tip");
    // An empty record has id 0 and therefore means that no guard is posted; onRecallGuard() relies
    // on this.
    const bool isOnDuty = guard.id() > 0;
    root_.find("Panel_msg").setVisible(isOnDuty);
    root_.find("Button_recall").setVisible(isOnDuty);
    tip.setVisible(!isOnDuty);
    if (isOnDuty) {
        tip.setText("");
        utils::addCentered(head, headOf(tables::clampedInt(guard.cfgid()), tables::clampedInt(guard.star()),
                                        tables::clampedInt(guard.level())));
        root_.find<Label>("Label_silver").setText(std::to_string(silver));
        root_.find<Label>("Label_time").setText(time);
        return;
    }
    tip.setText(kGuardTip);
    auto& join = utils::addCentered(head, std::make_unique<Button>("UI/btn_join.png"));
    join.setName("Button_join");
    utils::onClick(join, [this] { createGeneralPanel(); });
}

// Opens a window with the player's generals. Picking one sends it as guard and closes the window
// without waiting for the answer; onAddGuard() draws the result.
void GangMyGuardPanel::createGeneralPanel() {
    constexpr Size kPanel{800, 500};
    auto panel = utils::getLayoutWidget(kPanel, "UI/bg_general.png");
    // Makes the panel take touches itself, so they do not fall through to what lies beneath.
    panel->setTouchEnabled(true);
    panel->setName("Panel_generals");
    auto& view = utils::addCentered(*panel, std::make_unique<ScrollView>(Size{740, 420}));
    const std::vector<const General*> generals = game().role->getAllGenerals();
    // At least as high as the view, with 20 spare below the rows.
    const double height = std::max(420.0, kPicker.height(generals.size()) + 20);
    view.setInnerSize({740, height});
    for (size_t i = 0; i < generals.size(); ++i) {
        const General& general = *generals[i];
        auto head = headOf(general.cfgGeneralId, general.star, general.level);
        head->setName(fmt::format("Button_general_{}", general.id));
        auto& placed = utils::addAt(view.inner(), std::move(head), kPicker.centre(i, height));
        // The handler keeps the id and not the General, so it does not depend on that object still
        // existing when the click comes.
        const std::int64_t generalId = general.id;
        utils::onClick(placed, [this, generalId] {
            protocol::GangAddGuardRequest request;
            request.set_generalid(generalId);
            sendAndWait(request);
            if (generalPanel_) generalPanel_->removeFromParent();
        });
    }
    auto& closeButton = utils::addAt(*panel, std::make_unique<Button>("UI/btn_close.png"),
                                     {kPanel.width - 8, kPanel.height - 8}, anchor::kTopRight);
    closeButton.setName("Button_generals_close");
    Node& added = utils::addAt(*this, std::move(panel), contentRect().center());
    added.setZOrder(10);
    // A window over the barracks: it dims them, and its close button is the one shown.
    ImageView& veil = utils::addAt(added, utils::getImage(kDimMask), added.toLocal(utils::winCenter()));
    veil.setContentSize(engine::kDesignSize);
    // Below the panel's other children, which would otherwise be dimmed as well.
    veil.setZOrder(-100);
    followWindowStack(added);
    restackWindows();
    // Kept so that the click handlers can remove the window; the handle tests false once it is
    // gone.
    generalPanel_ = added;
    utils::onClick(closeButton, [this] {
        if (generalPanel_) generalPanel_->removeFromParent();
    });
}

// Rebuilds the list of city cards from the top down. Three cities give a height of 600, unless the
// view is higher, with card tops at 590, 390 and 190.
void GangMyGuardPanel::updateCityGuard(const google::protobuf::RepeatedPtrField<protocol::GarrisonCityData>& cities) {
    auto& view = root_.find<ScrollView>("ScrollView_cities");
    view.inner().removeAllChildren();
    const double height = cities.size() <= 1 ? 320 : kCardPitch * cities.size();
    // Never lower than the view itself, so that a short list stays at the top.
    view.setInnerSize({view.contentSize().width, std::max(height, view.contentSize().height)});
    double top = view.innerSize().height;
    for (const protocol::GarrisonCityData& entry : cities) {
        const tables::CityRow* city = cfg().city.find(entry.cityid());
        // An id without a table row gets no card, and top stays where it is, so the next card
        // closes the gap.
        if (!city) continue;
        Team lineUp = lineUpOf(entry.buildingdata(), game().role->id);
        auto card = utils::getLayoutWidget(kCityCard, "UI/bg_inner2.png");
        utils::addAt(*card, utils::getText(city->cityName, 26, color::yellow), {100, 130});
        auto& plate = utils::addAt(*card, utils::getImage("UI/bg_inner3.png"), {100, 60});
        plate.setContentSize({130, 40});
        utils::addCentered(plate, utils::getText("【" + city->areaName + "】", 20));
        for (size_t slot = 0; slot < kTeamSize; ++slot) {
            // The slots run from x = 222 in steps of 108, so the fifth is centred at 654, clear of
            // the button at 790.
            const Vec2 place{kFirstFrame + slot * kFramePitch, kCityCard.height / 2};
            auto& frame = utils::addAt(*card, utils::getImage(box::getGeneralBox(0)), place);
            frame.setScale(kFrameScale);
            // The empty frame stays visible for slots that the line-up does not fill.
            if (slot >= lineUp.size()) continue;
            const TeamEntry& member = lineUp[slot];
            // Entries without quality or level are drawn with 1 for each.
            utils::addCentered(frame, headOf(member.cfgId, member.quality.value_or(1), member.level.value_or(1)));
        }
        // The id and the line-up are captured by value, because both the loop's variables and the
        // reply are gone by the time of the click.
        auto garrison = utils::getUniversalButton(
            "驻守", 24, [this, cityId = city->id, lineUp] { garrisonGangCity(cityId, lineUp); });
        garrison->setName(fmt::format("Button_garrison_{}", city->id));
        utils::addAt(*card, std::move(garrison), {kCityCard.width - 70, kCityCard.height / 2});
        utils::addAt(view.inner(), std::move(card), {(view.contentSize().width - kCityCard.width) / 2, top - 10},
                     anchor::kTopLeft);
        top -= kCardPitch;
    }
}

// Opens the picker with the line-up from the card. The handler needs only the city id, and an
// empty line-up is not sent.
void GangMyGuardPanel::garrisonGangCity(int cityId, Team lineUp) {
    picker_ = show<UIFormation>(FormationOptions{.startBtnText = "完成\n布置",
                                                 .formation = std::move(lineUp),
                                                 .onStart =
                                                     [cityId](UIFormation& picker) {
                                                         if (!picker.requireMembers()) return;
                                                         protocol::GangFormationSaveRequest request;
                                                         request.set_cfgcityid(cityId);
                                                         request.set_formation(teamText(picker.getFormation()));
                                                         sendAndWait(request);
                                                     },
                                                 .scope = *this,
                                                 .helper = false,
                                                 .cfgCity = cfg().city.find(cityId),
                                                 .isFromGangBuilding = true});
}

void GangMyGuardPanel::onInitMyGuard(const Reply<protocol::GangInitMyGuardResponse>& reply) {
    if (!succeeded(reply)) return;
    updateMyGuard(reply->generaldata(), reply->money(), reply->time());
}

void GangMyGuardPanel::onAddGuard(const Reply<protocol::GangAddGuardResponse>& reply) {
    if (!succeeded(reply)) return;
    // A guard that has just been posted has earned nothing yet, so silver and time start at zero
    // without a further request.
    updateMyGuard(reply->generaldata(), 0, "0分钟");
}

void GangMyGuardPanel::onRecallGuard(const Reply<protocol::GangRecallGuardResponse>& reply) {
    if (!succeeded(reply)) return;
    // The empty record brings back the tip and the join button.
    updateMyGuard(protocol::GeneralData(), 0, "");
    tips(fmt::format("获得银两{}", reply->money()));
}

void GangMyGuardPanel::onAllCityInfo(const Reply<protocol::GangAllCityInfoResponse>& reply) {
    if (!succeeded(reply)) return;
    updateCityGuard(reply->mycity());
}

void GangMyGuardPanel::onFormationSave(const Reply<protocol::GangFormationSaveResponse>& reply) {
    // A refused save shows its error and leaves the picker open for another try.
    if (!reply) return ShowError(reply.errorCode());
    tips("驻守成功");
    game().takeRole(reply->roledata());
    if (picker_) picker_->close();
    // Requests the cities again so that the cards, and the line-ups held by their buttons, match
    // what was saved.
    game().send(protocol::GangAllCityInfoRequest());
}

}  // namespace morvex
