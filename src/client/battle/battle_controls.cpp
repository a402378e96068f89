// The top bar, and the player's three controls: pause, speed and auto-battle.
#include "client/battle/battle.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "client/text/formats.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/ui/layout_reader.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using engine::Button;

constexpr int kBarOrder = 200;
constexpr int kPauseDialogOrder = 10002;
/// The middle of the top bar.
constexpr double kBarY = 676;
constexpr engine::Size kBoxSize{159, 33};
constexpr int kGauntletRounds = 10;
constexpr int kStageRounds = 3;
constexpr int kStarsForAutoBattle = 3;
constexpr double kTopSpeed = 1.5;
constexpr char kAutoOff[] = "autoBattle.png";
constexpr char kAutoOn[] = "autoBattleCancle.png";

Button& addButton(engine::Node& bar, const char* name, const char* picture, Vec2 position) {
    Button& button = bar.addChild(std::make_unique<Button>(picture), kBarOrder);
    button.setName(name);
    button.setPosition(position);
    button.setPressZoom(true);
    return button;
}

/// Returns the label of a box with a picture on its left end.
engine::Label& addCounter(engine::Node& bar, const char* picture, Vec2 lowerLeft) {
    auto& box = bar.addChild(utils::getLayoutWidget(kBoxSize, "UI/bg_num2.png"), kBarOrder);
    box.setPosition(lowerLeft);
    utils::addAt(box, utils::getImage(picture), {14, kBoxSize.height / 2});
    // The text is placed 12 to the right of the box's middle, at x 79.5 + 12 = 91.5, which leaves
    // the left end to the picture.
    return utils::addAt(box, utils::getOutlinedText("", 24), kBoxSize.center() + Vec2{12, 0});
}

std::string speedText() {
    return "X " + utils::numberText(game().battlePlaySpeed);
}

// False without a role, without a record of the camp, or below three stars, so a missing record
// keeps auto-battle locked.
bool hasMastered(int campId) {
    const CampRecord* record = game().role ? game().role->findCampRecord(campId) : nullptr;
    return record && record->star >= kStarsForAutoBattle;
}

void showAutoBattle(Button& button) {
    button.setImages(game().autoBattle ? kAutoOn : kAutoOff, kAutoOff, kAutoOff);
}

}  // namespace

void Battle::createTreasureInfo() {
    treasureText = &addCounter(*this, "UI/battle_treasure.png", {1096, kBarY - kBoxSize.height / 2});
    treasureText->setName("Label_treasure");
    updateTreasureInfo();
}

// Does nothing until `createTreasureInfo` has made the label. That method calls here itself, so a
// count that changed earlier still shows up.
void Battle::updateTreasureInfo() {
    if (treasureText) treasureText->setText(std::to_string(treasureNum));
}

void Battle::createTimeLabel() {
    createTimeBox({110, kBarY - kBoxSize.height / 2}, static_cast<int>(runningTime));
}

void Battle::createTimeBox(Vec2 position, int seconds) {
    timeText = &addCounter(*this, "battle_hourglass.png", position);
    timeText->setText(utils::getLenQueTime(seconds));
}

void Battle::createRoundLabel() {
    // The gauntlet shows 10 whatever the config says. Another fight shows the config's total, and
    // gets no plate without one.
    const std::optional<int> totalRound = category == ARENA_TEN ? kGauntletRounds : config.totalRound;
    if (!totalRound) return;
    const double middle = engine::kDesignSize.width / 2;
    auto& plate = addChild(utils::getLayoutWidget({130, 50}, "UI/bg_text78.png"), kBarOrder);
    plate.place({middle, kBarY}, engine::anchor::kCenter);
    utils::addCentered(plate, utils::getOutlinedText(fmt::format("{}/{}", config.curRound, *totalRound), 36));
    // Only the last round of a three-round stage gets the banner: 3/3 passes, while 2/3 and the
    // gauntlet's 3/10 do not.
    if (totalRound == kStageRounds && config.curRound == kStageRounds)
        media::announce(*this, "tongshuai", GAF_TYPE_OTHER, {middle, 560});
}

void Battle::createPlaySpeedBtn() {
    Button& button = addButton(*this, "Button_speed", "battle/add_speed.png", {348, kBarY});
    playSpeedText = &utils::addAt(button, utils::getOutlinedText(speedText(), 24), {80, 25});
    utils::onClick(button, [this] { addPlaySpeed(); });
}

void Battle::addPlaySpeed() {
    double& speed = game().battlePlaySpeed;
    // From 1 a tap gives 1.5, and the next gives 1 again. Both are exact in binary, so comparing
    // with `==` holds. The reference writes into the game's own state, so the speed is not lost
    // with this fight.
    speed = speed == kTopSpeed ? 1 : speed + 0.5;
    playSpeedText->setText(speedText());
}

// One button, three cases: in PVP it shows the "on" picture under a lock and takes no touch; in a
// PVE camp with three stars it toggles `autoBattle`; otherwise it is locked, and a tap only tells
// what unlocks it.
void Battle::createAutoButton() {
    Button& button = addButton(*this, "Button_auto", type == BATTLE_TYPE_PVP ? kAutoOn : kAutoOff, {1190, 80});
    if (type == BATTLE_TYPE_PVE && hasMastered(config.campId)) {
        showAutoBattle(button);
        return utils::onClick(button, [&button] {
            game().autoBattle = !game().autoBattle;
            showAutoBattle(button);
        });
    }
    utils::addCentered(button, utils::getImage("autoBattleLock.png"));
    if (type == BATTLE_TYPE_PVP) return button.setTouchEnabled(false);
    utils::onClick(button, [] { tips("三星通关可开启自动战斗"); });
}

void Battle::createPauseButton() {
    utils::onClick(addButton(*this, "Button_pause", "battle_pause.png", {48, kBarY}), [this] { showPauseDialog(); });
}

void Battle::showPauseDialog() {
    // The children are paused before the dialog becomes one of them, so that call does not reach
    // the dialog.
    if (!_pause) pauseAll();
    engine::Widget& dialog = addChild(engine::loadLayout("GUI/battle_pause.ExportJson"), kPauseDialogOrder);
    utils::onClick(dialog.find<Button>("Button_resume"), [this, &dialog] {
        dialog.removeFromParent();
        resumeAll();
    });
    utils::onClick(dialog.find<Button>("Button_surrender"), [this, &dialog] {
        dialog.removeFromParent();
        // A fight that is decided cannot be given up, and has to run on for its result to leave.
        isEnd ? resumeAll() : surrender();
    });
}

// The flag is set besides pausing the nodes because a halo's strike timer runs on the director's
// scheduler and tests `_pause` itself.
void Battle::pauseAll() {
    _pause = true;
    setPausedWithChildren(true);
}

void Battle::resumeAll() {
    _pause = false;
    setPausedWithChildren(false);
    // Only the talk and walk phases give the living a movement again. In other phases a unit is
    // left with what it was doing, as the dead are in every phase.
    for (const auto& [index, unit] : heroAll) {
        if (unit->isDead) continue;
        if (curPhase == SCENE_TALK) unit->anIdle();
        if (curPhase == SCENE_WALK) unit->anWalk();
    }
}

}  // namespace morvex
