/*
 * Runs a recruiting game in which the player picks a general from a platform and plays
 * rock-paper-scissors for a prize. The constructor registers the three reply handlers and sends
 * the first request; its reply fills the slots and the counts. A tap on a slot puts that general
 * on the stage with its panes and hand buttons, and a tap on a hand sends the challenge. The
 * result is shown for a moment before finishReveal tells the outcome or, on a draw, sends the same
 * challenge again. A refresh reply empties the stage and draws new slots, while the role and the
 * counts come from the server's replies.
 */
#include "client/logic/recruit/general_recruit_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/lookups.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/widgets/color.h"
#include "client/widgets/desc.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/animation/rig_cache.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/action.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "rules/gates.h"

namespace morvex {

using namespace engine;
using namespace engine::act;

namespace {

// These two platform entries get guide anchors in drawSlot when they are among the drawn ones.
constexpr int kTolbekEntry = 21;
constexpr int kMarvicEntry = 11;
constexpr double kSelectSeconds = 0.2;
constexpr double kRevealSeconds = 2;
// Distance between the centres of neighbouring hand buttons, in the same units as the positions.
constexpr double kHandSpacing = 115;
constexpr double kHandsY = 52;
// Both side panes share this size. With the margin of 20 they end up at x 20 to 370 on the left
// and 910 to 1260 on the right.
constexpr Size kPaneSize{350, 240};
/// The panes lie below the platform's names and stars.
constexpr double kPaneY = 8;
/// The pedestals of neighbouring slots stand apart.
constexpr double kFootScale = 0.8;
constexpr double kPaneMargin = 20;
constexpr Color kOrange{255, 150, 40};
constexpr char kEffects[] = "djt_texiao";
/// A slot's figure stands on its foot, under its name and stars.
constexpr int kFootZ = -2;
constexpr int kFigureZ = -1;
// Indexed by hand number minus one, so the order must follow the numbers of recruit::Hand. The
// random hand has no animation here and must be turned into a real one first.
const std::array kHandAnimations = {"recruit/quantou.gaf", "recruit/jiandao.gaf", "recruit/bu.gaf"};

// Both lookups use at(), so the entry and its general must exist. drawSlot checks this with find()
// before it makes a slot tappable.
const tables::GeneralRow& generalOfEntry(int entryId) {
    return cfg().general.at(cfg().dianJiangTai.at(entryId).generalId);
}

std::unique_ptr<Widget> starRow(int star) {
    return utils::getStarPanel("UI/star_3.png", "UI/star_4.png", "UI/star_2.png", tables::kTopStar, star);
}

std::unique_ptr<Label> outlined(std::string text, int size, Color color = kWhite) {
    return utils::getTextWidget(
        {.content = std::move(text), .fontSize = size, .fontColor = color, .outLineColor = kBlack, .outLineSize = 2});
}

/// Plays one movement of the stage's light over `host`, and takes it away when it has played.
void playEffectOnce(Node& host, const std::string& movement, Vec2 position, double scale) {
    auto& effect = host.add<Armature>(kEffects);
    effect.setPosition(position);
    effect.setScale(scale);
    // The listener is set before the movement starts and refers to the effect itself. The host
    // owns the effect, so clearing the host earlier takes both away.
    effect.setMovementListener([&effect](Armature::MovementEvent event, const std::string&) {
        if (event == Armature::MovementEvent::Complete) effect.removeFromParent();
    });
    effect.play(movement, false);
}

// One string per rule, wrapped to lines by openHelp. The numbers are part of the text, so a rule
// put in the middle means renumbering those after it.
constexpr const char* kHelpRules[] = {
    "1.每天可以猜拳五次，第一次免费，每天5:00重置次数。",
    "2.VIP等级越高，每天可以猜拳的次数越多。",
    "3.猜拳赢了可以获得该武将的将魂碎片，运气好还能直接获得武将；猜拳输了，免费刷新次数+1。",
    "4.点将台上的武将每天凌晨自动更换，未使用的免费刷新次数届时清零。",
};

}  // namespace

// stage_ is looked up inside root_, so root_ has to be initialised first; the order of the members
// in the class decides that, not the order written here. freeTxt exists before the body runs
// because initGenerals writes to it.
GeneralRecruitPanel::GeneralRecruitPanel()
    : Screen("GeneralRecruitPanel"),
      root_(addPanel("GUI/recruit_main.ExportJson")),
      stage_(root_.find<Widget>("Panel_select")),
      freeTxt(utils::addAt(*this, outlined("刷新武将 （免费次数：0）", 24), {640, 690})) {
    hostFights();
    game().finishGuideStep(GuideFinish::RecruitOpened);
    // The handlers are registered before initUI sends the first request, so that its reply finds a
    // listener.
    dispatcher().on(this, &GeneralRecruitPanel::onNetCallback);
    dispatcher().on(this, &GeneralRecruitPanel::onRefreshNetCallback);
    dispatcher().on(this, &GeneralRecruitPanel::onFightNetCallback);
    initUI();
}

// Builds the parts that do not depend on the server. Slots, refresh button and count labels wait
// for the first reply.
void GeneralRecruitPanel::initUI() {
    for (int slot = 0; slot < kSlots; ++slot) {
        // The layout counts its panels from 1 and the code its slots from 0, so slot 0 is Panel_1.
        // A slot stays deaf to taps until drawSlot has put a general in it.
        generalPanels[slot] = &root_.find<Widget>(fmt::format("Panel_{}", slot + 1));
        generalPanels[slot]->setTouchEnabled(false);
    }
    addHandButtons();

    // Along the top, clear of every head: the help and the unique generals beside the refresh line.
    auto& help = utils::addAt(*this, std::make_unique<Button>("public/question.png"), {905, 684});
    help.setName("Button_help");
    utils::onClick(help, [this] { openHelp(); });
    auto& closeButton = root_.find<Widget>("Button_close");
    utils::onClick(closeButton, [this] { close(); });
    anchors().Btn_Recruit_Close = closeButton;
    auto& unique = utils::addAt(*this, std::make_unique<Button>("recruit/btn_1.png"), {995, 676});
    unique.setScale(0.85);
    utils::onClick(unique, [this] {
        // Below the required level the tap shows the level that opens the feature, and this panel
        // stays open.
        if (game().role->level < rules::kUniqueGeneralsLevel)
            return tips(fmt::format("{}级开放", rules::kUniqueGeneralsLevel));
        close();
        screens::openGeneralWYMJPanel();
    });
    anchors().Btn_WYMJ = unique;

    // Until a general is chosen, the empty stage says what it is for.
    stageHint = utils::addAt(*this, outlined("点选一位武将，请上点将台", 26, color::yellow), {640, 300});

    canClick = true;
    sendAndWait(protocol::ZMInitUIRequest());
    for (const char* sheet : {"animations/effect_18.plist", "animations/effect_19.plist"})
        director().spriteFrames().addSheet(sheet);
}

// The buttons start hidden, in one pile at x 640; showHandButtons spreads them. Hands count from
// 1, as in the picture names and the request, while playBtn counts from 0.
void GeneralRecruitPanel::addHandButtons() {
    for (int hand = 1; hand <= kHands; ++hand) {
        auto& button = utils::addAt(*this, std::make_unique<Button>("UI/box_110Yellow.png"), {640, kHandsY});
        button.setName(fmt::format("Button_hand_{}", hand));
        button.setScale(0.8);
        auto& picture = utils::addCentered(button, utils::getImage(fmt::format("recruit/{}.png", hand)));
        if (hand == recruit::kRandomHand) picture.setScale(0.8);
        // The guide points at the picture inside the button, not at the button.
        if (hand == recruit::kRock) anchors().Btn_Recruit_Fist = picture;
        button.setVisible(false);
        button.setTouchEnabled(false);
        utils::onClick(button, [this, hand] { play(static_cast<recruit::Hand>(hand)); });
        playBtn[hand - 1] = &button;
    }
}

// On an error the platform stays as it was. Otherwise the role is taken first, because drawSlot
// looks up owned generals in it and updateCount reads its VIP level.
void GeneralRecruitPanel::onNetCallback(const Reply<protocol::ZMInitUIResponse>& reply) {
    cclog("error_code %s", reply.errorCode());
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    refreshCount = reply->refreshcount();
    freeCount = reply->freecount();
    initGenerals(reply->djtid());
    updateCount(reply->challengecount());
}

// Redraws the whole platform from a list of entry ids. Callers set freeCount beforehand, since the
// first line prints it. Slots beyond the end of the list stay empty and untouchable, and ids
// beyond the last slot are ignored.
void GeneralRecruitPanel::initGenerals(const google::protobuf::RepeatedField<std::int64_t>& list) {
    freeTxt.setText(fmt::format("刷新武将 （免费次数：{}）", freeCount));
    stage_.removeAllChildren();
    // Nothing is on the stage any more, so no entry is chosen until the next tap on a slot.
    stagedId = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        generalPanels[slot]->removeAllChildren();
        generalPanels[slot]->setTouchEnabled(false);
        if (slot < list.size()) drawSlot(slot, tables::clampedInt(list[slot]));
    }

    // Made once, at the first list, because its place is measured from the text: a line starting
    // at x 490 and 300 wide puts the button at 830. Later changes of the text do not move it.
    if (!refreshButton) {
        const Rect line = freeTxt.boundingBox();
        auto& button = utils::addAt(*this, std::make_unique<Button>("UI/btn_refresh.png"),
                                    {line.origin.x + line.size.width + 40, line.center().y});
        button.setName("Button_refresh");
        refreshButton = button;
    }
    utils::onClick(static_cast<Widget&>(*refreshButton), [this] { refreshTapped(); });
}

// Fills one slot that initGenerals has just emptied. An id without an entry, or an entry without a
// general, is logged and leaves the slot empty and untouchable.
void GeneralRecruitPanel::drawSlot(int slot, int entryId) {
    const auto* entry = cfg().dianJiangTai.find(entryId);
    const auto* general = entry ? cfg().general.find(entry->generalId) : nullptr;
    if (!general) return cclog("the platform entry %d has no general", entryId);

    Widget& panel = *generalPanels[slot];
    panel.setTouchEnabled(true);
    const double middle = panel.contentSize().width / 2;
    auto& foot = utils::addAt(panel, utils::getImage("public/foot_djt.png"), {middle, 64});
    foot.setZOrder(kFootZ);
    foot.setScale(kFootScale);
    // A figure's sheets are read on the side, so that the platform stands at once. The foot goes with this list, and
    // with it a load that a newer list has made pointless.
    const std::string model = std::to_string(general->icon);
    director().rigs().loadAsync(foot, Armature::fileOf(model), [this, &panel, slot, model, middle](bool loaded) {
        // Without its sheets the slot still shows foot, name and stars.
        if (!loaded) return;
        // The load may end after the name and stars were added, so the negative z order, not the
        // order of adding, keeps the figure beneath them.
        auto& figure = panel.addChild(std::make_unique<Armature>(model), kFigureZ);
        figure.setPosition({middle, 76});
        figure.setScale(0.8);
        figure.playWithIndex(0);
        // A slot that was chosen meanwhile has its general on the stage.
        figure.setVisible(panel.isTouchEnabled());
        slotFigures[slot] = figure;
    });
    utils::addAt(panel, outlined(general->name, 26), {middle, 22});
    // Narrower than a slot, so that neighbouring rows of stars keep apart.
    utils::addAt(panel, starRow(general->star), {middle, -6}).setScale(0.8);
    if (game().role->findGeneralByCfgId(general->id))
        utils::addAt(panel, outlined("已拥有", 26, color::green), {middle, 56});

    if (entryId == kTolbekEntry) anchors().Recruit_Panel_Tolbek = panel;
    if (entryId == kMarvicEntry) anchors().Recruit_Panel_Marvic = panel;
    utils::onClick(panel, [this, slot, entryId] { selectSlot(slot, entryId); });
}

// Moves the choice to this slot. canClick blocks further slot taps until the timer below has
// hidden the chosen figure, so two choices never overlap.
void GeneralRecruitPanel::selectSlot(int slot, int entryId) {
    if (!canClick) return;
    canClick = false;
    Widget& panel = *generalPanels[slot];
    playEffectOnce(panel, "xiaoshi", {panel.contentSize().width / 2, 150}, 1);
    // The earlier choice is not remembered. Slots that have their figure are shown and made
    // touchable again, and the timer then takes the new choice out.
    for (int other = 0; other < kSlots; ++other) {
        if (!slotFigures[other]) continue;
        generalPanels[other]->setTouchEnabled(true);
        slotFigures[other]->setVisible(true);
    }
    // The figure stays for 0.2 seconds while the effect starts over it, and then leaves its slot
    // for the stage.
    panel.scheduleOnce(kSelectSeconds, [this, slot] {
        if (slotFigures[slot]) slotFigures[slot]->setVisible(false);
        generalPanels[slot]->setTouchEnabled(false);
        canClick = true;
    });
    updateSelectGeneral(entryId);
}

// Puts the entry's general on the stage and rebuilds all that belongs to it: hands, counts and
// both panes. stagedId is what play() will challenge.
void GeneralRecruitPanel::updateSelectGeneral(int entryId) {
    const tables::GeneralRow& general = generalOfEntry(entryId);
    stage_.removeAllChildren();
    if (stageHint) stageHint->removeFromParent();
    stagedId = entryId;
    game().finishGuideStep(GuideFinish::RecruitGeneralSelected, general.id);

    const double middle = stage_.contentSize().width / 2;
    auto& stone = utils::addAt(stage_, utils::getImage("UI/foot_stone_stage.png"), {middle, -84});
    // The stone starts below the stage at y -84 and rises by 180 to y 96. The first effect is its
    // child and rises with it; the second belongs to the stage and stays in place.
    stone.runAction(moveBy(0.2, {0, 180}));
    playEffectOnce(stone, "dichuxian", stone.contentSize().center(), 3);
    playEffectOnce(stage_, "renwuchuxian", {middle, 150}, 1.2);
    showStageFigure(stage_, general);

    showHandButtons(entryId);
    // Passing the stored count changes no number, but it makes sure that both labels exist before
    // they are shown below.
    updateCount(count);
    refreshCountText->setVisible(true);
    requireText->setVisible(true);
    countShown = true;
    showAttrPanel(general);
    showSkillPanel(general);
    playEffect(fmt::format("music/sound/{}.ogg", general.id));
}

// Fades the figure in with its first skill, then alternates: the skill ends and sets idles to 0,
// three idle movements count it to 1, 2 and 3, and the skill plays again. A figure without that
// skill movement plays idle instead.
void GeneralRecruitPanel::showStageFigure(Node& stage, const tables::GeneralRow& general) {
    auto& figure = stage.add<Armature>(std::to_string(general.icon));
    figure.setPosition({stage.contentSize().width / 2, 130});
    figure.setScale(1.2);
    figure.setOpacity(0);
    figure.runAction(fadeIn(0.5));
    const std::string skill = fmt::format("skill{}", general.skills[0]);
    const auto playSkill = [&figure, skill] { figure.play(figure.hasMovement(skill) ? skill : "idle", false); };
    playSkill();
    // The counter is shared because the listener goes on using it after this method has returned.
    auto idles = std::make_shared<int>(0);
    figure.setMovementListener([&figure, idles, playSkill](Armature::MovementEvent event, const std::string& movement) {
        if (event != Armature::MovementEvent::Complete) return;
        if (movement != "idle") {
            *idles = 0;
            return figure.play("idle", false);
        }
        if (++*idles >= 3) return playSkill();
        figure.play("idle", false);
    });
}

void GeneralRecruitPanel::showHandButtons(int entryId) {
    for (int hand = 0; hand < kHands; ++hand) {
        Button& button = *playBtn[hand];
        // A slide still running from an earlier choice would work against the new one, so it is
        // stopped before the position is reset.
        button.stopAllActions();
        button.setPosition({640, kHandsY});
        button.setVisible(true);
        button.setTouchEnabled(true);
        button.runAction(moveTo(0.2, {640 + (hand - 1.5) * kHandSpacing, kHandsY}));
    }
    if (entryId == kTolbekEntry) anchors().Btn_Tolbek_Challenge = *playBtn[0];
}

void GeneralRecruitPanel::hideHandButtons() {
    for (Button* button : playBtn) button->setVisible(false);
    setHandsTouchable(false);
}

// play() turns the hands off so that one tap sends one challenge, and finishReveal turns them on
// after a win or a loss.
void GeneralRecruitPanel::setHandsTouchable(bool touchable) {
    for (Button* button : playBtn) button->setTouchEnabled(touchable);
}

// Replaces the earlier pane with a new one that starts just outside the left edge, at x -350, and
// slides in to x 20.
void GeneralRecruitPanel::showAttrPanel(const tables::GeneralRow& general) {
    if (attrPanel) attrPanel->removeFromParent();
    auto& pane = utils::addAt(*this, utils::getLayoutWidget(kPaneSize, "public/kuang_greay.png"),
                              {-kPaneSize.width, kPaneY}, anchor::kBottomLeft);
    pane.runAction(sequence({delay(0.05), moveTo(0.4, {kPaneMargin, kPaneY})}));
    utils::addAt(pane, outlined(general.name, 30, kOrange), {30, 204}, anchor::kLeft);
    utils::addAt(pane, starRow(general.star), {250, 204});
    const struct {
        const char *name, *growth;
        double value, grow;
    } rows[] = {{"力量：", "力量成长：", general.str, general.str_grow},
                {"敏捷：", "敏捷成长：", general.agi, general.agi_grow},
                {"智力：", "智力成长：", general.inte, general.int_grow}};
    double y = 150;
    for (const auto& row : rows) {
        // The g format drops trailing zeros, so 2.50 reads 2.5 and 30.0 reads 30. The three rows
        // stand at y 150, 102 and 54.
        utils::addAt(pane, outlined(fmt::format("{}{:g}", row.name, row.value), 22), {30, y}, anchor::kLeft);
        utils::addAt(pane, outlined(fmt::format("{}{:g}", row.growth, row.grow), 22), {180, y}, anchor::kLeft);
        y -= 48;
    }
    attrPanel = pane;
}

void GeneralRecruitPanel::showSkillPanel(const tables::GeneralRow& general) {
    if (skillPanel) skillPanel->removeFromParent();
    // Starts just beyond the right edge, at x 1280, and slides in to 1280 - 20 - 350 = 910.
    auto& pane = utils::addAt(*this, utils::getLayoutWidget(kPaneSize, "public/kuang_greay.png"), {1280, kPaneY},
                              anchor::kBottomLeft);
    pane.runAction(moveTo(0.4, {1280 - kPaneMargin - kPaneSize.width, kPaneY}));
    for (int i = 0; i < 4; ++i) {
        const int skill = general.skills[i];
        // Two columns and two rows: skills 0 and 1 stand at (105, 178) and (245, 178), skills 2
        // and 3 below them at y 62.
        auto& icon = utils::addAt(pane, box::getSkillIcon(skill), {105 + 140.0 * (i % 2), 178 - 116.0 * (i / 2)});
        icon.setScale(0.85);
        utils::onClick(icon, [skill] { Tips::createSkill(skill); });
    }
    skillPanel = pane;
}

void GeneralRecruitPanel::removePanes() {
    if (attrPanel) attrPanel->removeFromParent();
    if (skillPanel) skillPanel->removeFromParent();
}

// Makes the two labels at the first call and rewrites them at later ones. The first count arrives
// before a general is chosen, so their visibility follows countShown, which updateSelectGeneral
// sets.
void GeneralRecruitPanel::updateCount(std::int64_t challengeCount) {
    if (!refreshCountText) {
        refreshCountText = utils::addAt(*this, outlined("", 24), {24, 698}, anchor::kLeft);
        requireText = utils::addAt(*this, outlined("", 26, color::yellow), {24, 662}, anchor::kLeft);
        refreshCountText->setVisible(countShown);
        requireText->setVisible(countShown);
    }
    refreshCountText->setText(recruit::challengesLeftText(game().role->vip, challengeCount));
    requireText->setText(recruit::costText(challengeCount));
    // Kept so that updateSelectGeneral can write the labels again without a new reply.
    count = challengeCount;
}

// A free refresh is sent without asking; otherwise the player first confirms a price worked out
// from refreshCount. Neither count is changed here, as the reply brings the new ones.
void GeneralRecruitPanel::refreshTapped() {
    if (freeCount > 0) return sendAndWait(protocol::ZMRefreshGeneralRequest());
    confirm(
        fmt::format("是否花费{}元宝刷新一次武将？", recruit::refreshPrice(refreshCount)),
        [] { sendAndWait(protocol::ZMRefreshGeneralRequest()); }, this);
}

void GeneralRecruitPanel::onRefreshNetCallback(const Reply<protocol::ZMRefreshGeneralResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    // initGenerals below clears the chosen entry, so the hands go too: they would have no general
    // to play for.
    hideHandButtons();
    refreshCount = reply->refreshcount();
    freeCount = reply->freecount();
    // Needs the role and freeCount from the lines above, for the owned marks and the free refresh
    // text.
    initGenerals(reply->djtid());
    removePanes();
}

void GeneralRecruitPanel::play(recruit::Hand hand) {
    index = hand;
    // A copy, so that the replay after a draw keeps to the same entry even if another general has
    // been put on the stage since.
    djtId = stagedId;
    sendChallenge();
    if (hand == recruit::kRock) game().finishGuideStep(GuideFinish::RecruitHandTapped);
    setHandsTouchable(false);
}

// Sends the stored entry and hand, so play() must have set both. finishReveal calls it again after
// a draw.
void GeneralRecruitPanel::sendChallenge() {
    protocol::ZMBattleRequest request;
    request.set_djtid(djtId);
    request.set_index(index);
    game().send(request);
}

void GeneralRecruitPanel::onFightNetCallback(const Reply<protocol::ZMBattleResponse>& reply) {
    if (!reply) return ShowError(reply.errorCode());
    // What was won is the lord's at once, even if the screen closes before the hands are shown.
    game().buildRole(reply->roledata());
    // The role is already up to date, but the city is refreshed only when the hands have been
    // shown. The flag tells close() that this refresh is still due.
    revealPending = true;
    reveal(*reply);
}

void GeneralRecruitPanel::reveal(const protocol::ZMBattleResponse& reply) {
    // For the random hand a real one from 1 to 3 is drawn just for the picture, and the other hand
    // is then worked out from it and the result. index keeps the random choice, so a replay sends
    // it again.
    const auto own =
        index == recruit::kRandomHand ? static_cast<recruit::Hand>(director().random().between(1, 3)) : index;
    const recruit::Hand other = recruit::opponentHand(own, tables::clampedInt(reply.result()));
    revealTitle = utils::addAt(*this, utils::getImage("recruit/title.png"), {640, 612});
    // Beside the title, between the two groups of the platform, so that no head lies under them.
    auto& mine = utils::addAt(*this, std::make_unique<FrameAnimation>(kHandAnimations[own - 1]), {480, 600});
    mine.setScale(1.5);
    mine.start();
    auto& theirs = utils::addAt(*this, std::make_unique<FrameAnimation>(kHandAnimations[other - 1]), {800, 600});
    // The negative x scale mirrors the right hand. The hands stand at x 480 and 800, both 160 from
    // the title's centre.
    theirs.setScale(Vec2{-1.5, 1.5});
    theirs.start();
    ownHand = mine;
    otherHand = theirs;
    // The reply is captured by copy, because the reference does not last until the timer fires two
    // seconds later.
    revealTimer = scheduleOnce(kRevealSeconds, [this, reply] { finishReveal(reply); });
}

// Ends the showing: the held back city refresh and the new counts come first, whatever the result.
// Then the title and hands are removed, so that the next reveal after a draw does not pile up on
// them.
void GeneralRecruitPanel::finishReveal(const protocol::ZMBattleResponse& reply) {
    revealPending = false;
    game().refreshCity();
    freeCount = reply.freecount();
    freeTxt.setText(fmt::format("刷新武将 （免费次数：{}）", freeCount));
    updateCount(reply.challengecount());
    for (auto* node : {&revealTitle, &ownHand, &otherHand}) {
        if (*node) (*node)->removeFromParent();
    }
    if (reply.result() == recruit::kWin) {
        tips(fmt::format("赢了，获得{}×{}", utils::getItemName(reply.award().cfgid()), reply.award().amount()));
    } else if (reply.result() == recruit::kLose) {
        tips("输了，免费刷新次数+1");
        // The tutorial's round is played until it is won.
        screens::retryGuideStep(GuideFinish::RecruitHandTapped);
    } else {
        // A draw is played again with the same entry and hand; the hands wait for its answer.
        return sendChallenge();
    }
    setHandsTouchable(true);
}

// Builds the help text from top to bottom, since the wrapped height of a rule is known only once
// its lines are made.
void GeneralRecruitPanel::openHelp() {
    auto content = utils::getLayoutWidget({700, 450}, "UI/bg_general.png");
    // The dialog takes over the widget, but the widget itself stays where it is in memory, so this
    // reference still serves after the move.
    Widget& frame = *content;
    utils::addAt(frame, outlined("帮助说明：", 28, color::yellow), {50, 400}, anchor::kLeft);
    double y = 370;
    for (const char* rule : kHelpRules) {
        for (auto& line : desc::getText(rule, 600, kWhite, 22)) {
            const double height = line->contentSize().height;
            utils::addAt(frame, std::move(line), {50, y}, anchor::kTopLeft);
            y -= height + 10;
        }
    }
    auto dialog =
        std::make_unique<Dialog>(std::move(content), DialogOptions{.clickRemove = false,
                                                                   .openAction = DialogOpenAction::EaseInAction,
                                                                   .closeAction = DialogCloseAction::EaseInAction});
    Dialog& shown = show(std::move(dialog));
    // Added after show(), because its tap handler needs the shown dialog.
    auto& closeButton = utils::addAt(frame, std::make_unique<Button>("UI/btn_close.png"), {674, 424});
    closeButton.setName("Button_close");
    utils::onClick(closeButton, [&shown] { shown.close(); });
}

void GeneralRecruitPanel::close() {
    // When the screen closes during a reveal, the city refresh that finishReveal would have made
    // is done here. Clearing the flag marks it as done.
    if (revealPending) game().refreshCity();
    revealPending = false;
    Screen::close();
    // Set last, so that this name stands whatever Screen::close() does before it.
    game().viewName = "HUDLayer";
}

void screens::openGeneralRecruitPanel() {
    show<GeneralRecruitPanel>();
}

}  // namespace morvex
