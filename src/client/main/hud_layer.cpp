/*
 * Draws the lord's data and the service buttons from the current role and ties the buttons to
 * their screens. The constructor finds the layout's nodes, draws everything once and triggers the
 * guide last. After the role has been rebuilt, `refresh` runs the same drawing steps again, and
 * also renews open exchange dialogs and announces what is new. The drawing steps therefore have to
 * bear repetition: they overwrite or remove what they drew before.
 */
#include "client/main/hud_layer.h"

#include "client/base/cfg.h"
#include "client/base/config.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/logic/bag/bag.h"
#include "client/main/exchanges.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/io/storage.h"
#include "engine/scene/action.h"
#include "engine/ui/layout_reader.h"
#include "tables/limits.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Vec2 kSlide{400, 0};
constexpr double kSlideSeconds = 0.5;
constexpr Vec2 kLeftMark{10, 90}, kRightMark{80, 80};
constexpr int kRechargeOrder = 10, kRechargeGlowTag = 11;
constexpr Vec2 kDeveloperButton{470, 32};
/// What the gold and silver bars leave their numbers between the icon and the bar's end or its "+" button.
constexpr double kGoldRoom = 116, kSilverRoom = 120;

// Pairs a widget's name in the HUD layout with the function its tap calls. Plain function pointers
// keep the table `constexpr`, so an entry may be a lambda only if it captures nothing.
struct Service {
    const char* button;
    void (*open)();
};

constexpr Service kServices[] = {
    {"Btn_head", screens::openRoleInfoLayer},     {"Btn_chong_zhi", screens::openFirstPayPanel},
    {"Btn_li_bao", screens::openSignInPanel},     {"Btn_you_jian", screens::openMailPanel},
    {"Btn_chat", screens::openChatLayer},         {"Btn_wu_jiang", [] { screens::openGeneralPanel(); }},
    {"Btn_bag", screens::openBagPanel},           {"Btn_tu_jian", screens::openAtlasPanel},
    {"Button_turn", screens::openTurntablePanel}, {"Button_welfare", screens::openServerOpenActivityPanel},
};

/// An amount too long for its bar is shown smaller, and whole.
void showAmount(Label& label, std::int64_t amount, double room) {
    label.setText(std::to_string(amount));
    // The width must be measured after the text is set. Text 145 wide in a room of 116 is scaled
    // to 0.8, while shorter text stays at 1 and is never enlarged.
    label.setScale(std::min(1.0, room / label.contentSize().width));
}

// All three must hold: enough soul items for the general's star, no general of that row owned by
// the lord yet, and the row not among the unique ones.
bool canRecruitFromSouls(const tables::GeneralRow& general) {
    return bag::getItemCount(general.upItem) >= tables::soulsToRecruit(general.star) &&
           !game().role->findGeneralByCfgId(general.id) && !cfg().isGeneralInUnique(general.id);
}

}  // namespace

// Members are initialised in the order the header declares them, so `panel` has to stay ahead of
// `Panel_shrinkage`, and that ahead of `shrinkageHome_`. The home position is read here, before
// any slide can have moved the panel.
HUDLayer::HUDLayer()
    : panel(utils::addCentered(*this, loadLayout("GUI/hud.ExportJson"))),
      exchanges_(add<Exchanges>()),
      Panel_shrinkage(panel.find("Panel_50")),
      shrinkageHome_(Panel_shrinkage.position()) {
    game().viewName = "HUDLayer";
    Btn_wu_jiang = panel.find("Btn_wu_jiang");
    Btn_tu_jian = panel.find("Btn_tu_jian");
    Chat_bg = panel.find("Panel_chat_bg");
    anchors().Btn_Hud_stretch = Panel_shrinkage;
    Node& handle = panel.find("Btn_shrinkage");
    shrinkageMark = &utils::addAt(handle, utils::getImage("UI/arrow_right.png"), {50, handle.contentSize().height / 2});

    drawLordInfo();
    bindButtons();
    drawRechargeButton();
    drawServiceMarks();
    updateFunOpen();
    updateGameTime();
    game().triggerGuide(GuideTrigger::CityOpened);
}

void HUDLayer::bindButtons() {
    for (const Service& service : kServices) utils::onClick(panel.find<Widget>(service.button), service.open);
    utils::onClick(panel.find<Widget>("Btn_more_strength"), [this] { createExchangeDialog(ExchangeKind::Stamina); });
    utils::onClick(panel.find<Widget>("Btn_more_copper"), [this] { createExchangeDialog(ExchangeKind::Silver); });
    utils::onClick(panel.find<Widget>("Btn_shrinkage"), [this] { slidePanel(); });
    if (config().settings().developer) addDeveloperButton();
}

void HUDLayer::addDeveloperButton() {
    auto button = utils::getButtonWidget({.normalImage = "UI/btn_universal2.png", .text = {"开发", 26, kWhite}});
    button->setName("Btn_developer");
    button->setScale(0.7);
    // Despite its name, `openLiBao` opens `FuncLayer`; the layout's own `Btn_li_bao` leads to the
    // sign-in panel.
    utils::onClick(*button, openLiBao);
    utils::addAt(panel, std::move(button), kDeveloperButton);
}

void HUDLayer::createExchangeDialog(ExchangeKind kind) {
    exchanges_.createExchangeDialog(kind);
}

void HUDLayer::slidePanel() {
    hide = !hide;
    shrinkageMark->setImage(hide ? "UI/arrow_left.png" : "UI/arrow_right.png");
    // Ends a slide that is still running. As the target is reckoned from the stored home and not
    // from the present position, quick taps cannot make the panel drift.
    Panel_shrinkage.stopAllActions();
    Panel_shrinkage.runAction(act::moveTo(kSlideSeconds, hide ? shrinkageHome_ + kSlide : shrinkageHome_));
}

void HUDLayer::refresh() {
    drawLordInfo();
    exchanges_.refresh();
    // Marked while the bag holds more equipment than `equipList` does, for instance 12 pieces
    // against 11. The constructor does not set this mark, so it first appears at a refresh.
    utils::setRedMark(*Btn_wu_jiang, bag::getAllEquip().size() > game().equipList.size(), kLeftMark);
    drawRechargeButton();
    announceChanges();
    drawServiceMarks();
    updateFunOpen();
    updateGameTime();
}

void HUDLayer::drawLordInfo() {
    const Role& role = *game().role;
    Node& figure = panel.find("Panel_figure");
    // Each redraw adds a new portrait button, so the previous one has to go first.
    figure.removeAllChildren();
    auto portrait = std::make_unique<Button>(fmt::format("figure/headround/{}.png", role.figure));
    utils::onClick(utils::addCentered(figure, std::move(portrait)), screens::openRoleInfoLayer);

    panel.find<Label>("Label_name").setText(role.name);
    panel.find<Label>("Label_vip_level").setText(std::to_string(role.vip));
    panel.find<Label>("Label_level").setText(std::to_string(role.level));
    showAmount(panel.find<Label>("Label_gold"), role.gold, kGoldRoom);
    showAmount(panel.find<Label>("Label_copper"), role.copper, kSilverRoom);

    const int cap = tables::staminaCap(role.level);
    Label& stamina = panel.find<Label>("Label_owner_strength");
    stamina.setText(fmt::format("{}/{}", role.physical, cap));
    stamina.setTextColor(role.physical >= cap ? color::green : color::white);
}

void HUDLayer::drawRechargeButton() {
    Button& button = panel.find<Button>("Btn_chong_zhi");
    // Removes the glow of the previous draw before the visibility check, so that it neither piles
    // up at each refresh nor stays on a hidden button. The button shows only while
    // `isGetFirstRecharge` is false.
    button.removeAllChildren();
    button.setVisible(!game().role->isGetFirstRecharge);
    if (!button.isVisible()) return;
    button.setImages("UI/hud_firstRecharge.png");
    button.setZOrder(kRechargeOrder);
    auto& glow =
        button.addChild(std::make_unique<FrameAnimation>("gaf/others/shouchong.gaf"), kRechargeOrder, kRechargeGlowTag);
    glow.setPosition({45, 42});
    glow.startLooping();
}

void HUDLayer::drawServiceMarks() {
    const Role& role = *game().role;
    // One general in the table who passes the test is enough for the mark.
    utils::setRedMark(*Btn_tu_jian, cfg().general.findIf(canRecruitFromSouls), kLeftMark);
    utils::setRedMark(panel.find("Btn_li_bao"), role.signCount == 0 || role.signExCount == 0, kRightMark);
    // A single unread mail sets the mark; an empty mailbox counts as all read and clears it.
    utils::setRedMark(panel.find("Btn_you_jian"), !std::ranges::all_of(role.mails, &Mail::isRead), kRightMark);
}

// The step id comes from local storage, and an id of zero or less is not looked up. With no such
// step, or with its guide finished, the next guide is taken up unless one is already running.
void HUDLayer::checkNewGuide() {
    const int stepId = director().storage().getInteger(game().historyPointKey());
    const tables::GuideRow* step = stepId > 0 ? cfg().guide.find(stepId) : nullptr;
    if (!step || screens::checkGuideHasFinish(step->guideId)) {
        if (!globals().globalInUserGuide) screens::takeUpNextGuide();
        return;
    }
    // The trigger and its value are restored from the step's own row before the step starts, since
    // they may still hold those of another guide. Whatever guide is running is stopped first.
    game().lastTriggerGuideCond = GuideTrigger{step->conditionPid1};
    game().lastTriggerGuideCondValue = step->conditionVar1;
    screens::StopUserGuide();
    screens::StartStepGuide(*step);
}

void HUDLayer::openArena() {
    screens::openArenaPanel();
}

void HUDLayer::openShop() {
    screens::openShopPanel(screens::ShopType::Main);
}

void HUDLayer::openArmory() {
    screens::openMaterialPanel();
}

void HUDLayer::openGang() {
    screens::openGangPanel();
}

void HUDLayer::openLiBao() {
    screens::openFuncLayer();
}

void HUDLayer::unOpen() {
    tips("暂未开放功能");
}

}  // namespace morvex
