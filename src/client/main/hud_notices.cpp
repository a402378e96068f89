// When the HUD announces something, and the notices that stay on it: the next function, the hour and the event.
#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/lookups.h"
#include "client/main/city_gates.h"
#include "client/main/congratulation_panel.h"
#include "client/main/hud_layer.h"
#include "client/main/notice_dialogs.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kFirstGuidedLevel = 10;
constexpr double kNoticeTurnSeconds = 0.1;
constexpr Vec2 kUpperNotice{1200, 460}, kLowerNotice{1200, 340};

constexpr FunctionPreview kPreviews[] = {
    {gates::kArenaLevel, "funstep/fun_tinker.png", "主公麾下兵强马壮，何不到校场一较高下？"},
    {gates::kShopLevel, "funstep/fun_shop.png", "正规实体店，甩行脚商人、神秘商人那些小商贩两条街啊。"},
    {gates::kWorldMapLevel, "funstep/fun_battle_area.png", "裂土封侯的时候到了，打起精神来，冲锋！冲锋！冲锋！"},
    {gates::kGuildLevel, "funstep/fun_gang.png", "不要一个人的江湖，加入帮派，与兄弟们一起征服世界。"},
    {30, "funstep/fun_ten_kill.png", "一个个打太费劲？来，直接上十个，分分钟教你做人。"},
    {35, "funstep/fun_only_gen.png", "都是些全服唯一的牛人，为了能结识这些人，无数主公都对掐过。"},
    {40, "funstep/fun_area.png", "邀三五知己同赴擂台约战，还是主公早已难逢敌手？"},
};
constexpr int kLastPreviewLevel = std::end(kPreviews)[-1].level;

/// Null once everything is open.
const FunctionPreview* nextFunction() {
    const auto* next = std::ranges::upper_bound(kPreviews, game().role->level, {}, &FunctionPreview::level);
    return next == std::end(kPreviews) ? nullptr : next;
}

/// A general whom the tables lack has no figure or voice to be revealed with, so he is left out, as from the grids.
bool isRevealable(const General& general) {
    if (findRow(cfg().general, general.cfgGeneralId)) return true;
    cclogOnce("the general %d has no row %d and is left out", general.id, general.cfgGeneralId);
    return false;
}

}  // namespace

/// Only one notice asks for a tap at a time: one that comes while a reveal, a card or the guide's narrator is in
/// front waits until that has gone. New generals still come together, the later in front.
void HUDLayer::announceChanges() {
    // A fight's result card comes first; the notices follow at the refresh that closing the fight brings.
    if (screens::shown().battleMain) return;
    for (const auto notice : {&HUDLayer::updateNewGeneral, &HUDLayer::updateLevelUp, &HUDLayer::updatePostUp}) {
        if (!hasNews()) return;
        if (noticeAwaitsTap()) {
            if (!noticeTurn_.isArmed()) noticeTurn_ = scheduleOnce(kNoticeTurnSeconds, [this] { announceChanges(); });
            return;
        }
        (this->*notice)();
    }
}

bool HUDLayer::hasNews() const {
    const Role& role = *game().role;
    const auto announced = [](const General* general) {
        return !isRevealable(*general) ||
               std::ranges::count(game().generalList, general->cfgGeneralId, &General::cfgGeneralId) > 0;
    };
    return role.level > game().level || role.getPost(cfg()) > game().post ||
           !std::ranges::all_of(role.getAllGenerals(), announced);
}

void HUDLayer::updateNewGeneral() {
    std::vector<General>& announced = game().generalList;
    for (const General* general : game().role->getAllGenerals()) {
        if (!isRevealable(*general) || std::ranges::count(announced, general->cfgGeneralId, &General::cfgGeneralId) > 0)
            continue;
        show<CongratulationPanel>(CongratulationPanel::Kind::NewGeneral, *general);
        announced.push_back(*general);
    }
}

void HUDLayer::updateLevelUp() {
    const int level = game().role->level;
    if (level <= game().level) return;
    notices::showLevelUp(std::exchange(game().level, level), level);
    if (level >= kFirstGuidedLevel) game().triggerGuide(GuideTrigger::LordLevelUp, level);
    playEffectAlone("music/effect/up.ogg");
}

void HUDLayer::updatePostUp() {
    const int post = game().role->getPost(cfg());
    if (post <= game().post) return;
    notices::showPostUp(post);
    game().post = post;
    playEffectAlone("music/effect/up.ogg");
}

void HUDLayer::updateStarUp(const General& newGeneral, const General& oldGeneral) {
    notices::showStarUp(newGeneral, oldGeneral);
    playEffect("music/effect/win.ogg");
}

Button& HUDLayer::addNoticeButton(const std::string& image, Vec2 position, std::function<void()> onTap) {
    Button& button = utils::addAt(panel, std::make_unique<Button>(image), position);
    button.setPressZoom(true);
    utils::onClick(button, std::move(onTap));
    return button;
}

void HUDLayer::updateFunOpen() {
    if (nextFunTipButton) nextFunTipButton->removeFromParent();
    const FunctionPreview* next = nextFunction();
    if (!next) return;
    nextFunTipButton = addNoticeButton(next->picture, kUpperNotice, [this] { showFunOpenDialog(); });
    nextFunTipButton->setName("nextFunTipButton");
    auto& caption = nextFunTipButton->add<FrameAnimation>("gaf/funstep/jijiangkaifang/jijiangkaifang.gaf");
    caption.setPosition({nextFunTipButton->contentSize().width / 2, -20});
    caption.startLooping();
    // The seal says when: the building stands in the city already, and opens at that level.
    utils::addAt(caption, utils::getOutlinedText(fmt::format("{}级开启", next->level), 17, color::yellow), {0, 6});
}

void HUDLayer::showFunOpenDialog() {
    if (const FunctionPreview* next = nextFunction()) notices::showPreview(*next);
}

void HUDLayer::updateGameTime() {
    if (gameTimeLayer) gameTimeLayer->removeFromParent();
    gameTimeLayer = utils::addAt(panel, std::make_unique<Layout>(Size{320, 30}), {150, 670}, anchor::kBottomLeft);
    const auto [imageName, hourName] = utils::getCurGamePeriod(std::to_string(game().weather), game().period);
    const std::string text = fmt::format("{} {}时", utils::isNight() ? "黑夜" : "白天", hourName);
    utils::addAt(*gameTimeLayer, utils::getOutlinedText(text, 18), {0, 15}, anchor::kLeft);
    utils::addAt(*gameTimeLayer, utils::getImage("weather/" + imageName + ".png"), {100, 15}, anchor::kLeft)
        .setName("Image_weather");
}

void HUDLayer::showEventIcon(const AdEvent& event) {
    if (event.hasEnded() || (triggerEventTipButton && curShowEventType == event.type)) return;
    if (triggerEventTipButton) triggerEventTipButton->removeFromParent();
    const Vec2 position = game().role->level > kLastPreviewLevel ? kUpperNotice : kLowerNotice;
    triggerEventTipButton = addNoticeButton("funstep/event.png", position, [event] { notices::showEvent(event); });
    triggerEventTipButton->setName("triggerEventTipButton");
    curShowEventType = event.type;
}

void HUDLayer::hideEventIcon(const AdEvent& event) {
    if (!triggerEventTipButton || curShowEventType != event.type) return;
    triggerEventTipButton->removeFromParent();
    curShowEventType = EventType::kNone;
}

}  // namespace morvex
