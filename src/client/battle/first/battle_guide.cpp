// The first battle's set-up and its two fights.
#include "client/battle/first/battle_guide.h"

#include "client/base/globals.h"
#include "client/battle/first/battle_first_member.h"
#include "client/battle/first/scripted_unit.h"
#include "client/battle/first/speech_bubble.h"
#include "client/game.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/text/formats.h"
#include "client/widgets/touch.h"
#include "engine/audio/audio.h"
#include "engine/director.h"
#include "engine/scene/action.h"
#include "engine/scene/sprite.h"
#include "engine/ui/label.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using engine::director;
namespace act = engine::act;

constexpr int kHulaoPass = 202;
constexpr char kHulaoDressing[] = "battlefields/hulao.png";
/// The attackers after them are the siege machines.
constexpr int kGenerals = 3;
constexpr double kOpeningPause = 1;
constexpr double kHandOverPause = 1;

constexpr Vec2 kMarch{500, 0};
constexpr double kWalkOffSeconds = 2.5;
// The same 500 units take longer than on the way off: 125 a second instead of 200.
constexpr double kWalkOnSeconds = 4;
// Where the generals at places 1 to 3 start again; `kMarch` then brings them to x 500, 500 and
// 350.
constexpr std::array<Vec2, kGenerals> kRegroupPoints{{{0, 288}, {0, 384}, {-150, 336}}};

// Side and place are still unset here and come from `assignPlaces`. The first row bears `kLuBu`,
// the model that step 14 lets speak.
std::vector<MemberRecord> ambush() {
    // cfgId, model, name, type, range, cast, skills, position, hit points, power, attack, attack speed
    return toRecords({
        {5000106, Model::kLuBu, "吕布", 1, 10, "0,0,1,0,0", {{1043, 60}}, {680, 252}, 3000, 700, 1000, 2.2},
        {5000107, 1016, "张辽", 2, 10, "0,0,1,0,0", {{1039, 60}}, {680, 400}, 3000, 700, 1000, 2.2},
        {5000108, 1029, "貂蝉", 2, 30, "0,0,1,0,0", {{1047, 60}}, {1020, 350}, 3000, 700, 1000, 1.9},
    });
}

// Places count from 1 in list order, and much hangs on them: an attacker's place sets where its
// head stands, whether it shows from the start and where it regroups. With five attackers, 4 and 5
// are the siege machines.
void assignPlaces(std::vector<MemberRecord>& lineUp, Side side) {
    int location = 0;
    for (MemberRecord& record : lineUp) {
        record.side = side;
        record.location = ++location;
    }
}

void tellGuideOfReadyHead(int model) {
    if (model == Model::kGuanYu) game().triggerGuide(GuideTrigger::FirstBattleHead1Ready);
    if (model == Model::kZhangFei) game().triggerGuide(GuideTrigger::FirstBattleHead2Ready);
    if (model == Model::kLiuBei) game().triggerGuide(GuideTrigger::FirstBattleHead3Ready);
}

/// A head's trigger that was left standing would start its guide when the poll comes back, with the head long gone.
void stopGuide() {
    game().lastTriggerGuideCond.reset();
    screens::StopUserGuide();
}

}  // namespace

BattleGuide::BattleGuide(Type type, std::vector<MemberRecord> attackers, std::vector<MemberRecord> defenders,
                         int fightNumber)
    : Battle(type), rounId(fightNumber) {
    game().viewName = GuideConfig::REFER_LAYER_FIRST_BATTLE;
    // In this phase a unit's finished skill movement starts the next step, which steps 5 and 10
    // rely on.
    curPhase = SCENE_TALK;
    runningTime = 0;
    attackUnit = std::move(attackers);
    defendUnit = std::move(defenders);
    addArt();
    loadArt({});
    initData();
    initUnit();
    if (rounId == 1) createBossFigure();

    utils::onLayerClick(*mask, [this] {
        // Between speeches there is no bubble, and the tap does nothing.
        if (talkDialog) talkDialog->hurry();
    });
    scheduleOnce(kOpeningPause, [this] { playPlot(); });
    director().audio().playMusic("music/backGroundMusic/btPVE.ogg");
    addExitListener([this] { onLeave(); });
}

void BattleGuide::initData() {
    createMap(kHulaoPass);
    // The pass is nameless on the campaign's fields; here it is the one that the story tells of.
    map->addChild(std::make_unique<engine::Sprite>(kHulaoDressing)).place({0, 0}, engine::anchor::kBottomLeft);
    assignPlaces(attackUnit, SIDE_ATTACK);
    assignPlaces(defendUnit, SIDE_DEFEND);
}

void BattleGuide::initUnit() {
    // Must come before the units, whose `createHead` measures `battle.headBg`.
    createHeadBg();
    for (const MemberRecord& record : attackUnit) {
        addMember(std::make_unique<BattleFirstMember>(*this), record).setVisible(record.location <= kGenerals);
    }
    for (const MemberRecord& record : defendUnit) addMember(std::make_unique<BattleFirstMember>(*this), record);
    // The siege machines are counted too, though they are still hidden.
    attSize = attackUnit.size();
    defSize = defendUnit.size();
    createTimeLine();
    createTimeLabel();
}

void BattleGuide::createTimeLabel() {
    createTimeBox({40, 660}, 0);
}

// Opens both fights, in steps 11 and 15. In the first it also brings out the siege machines that
// `initUnit` hid.
void BattleGuide::startBattle() {
    for (BattleMember* unit : hero[SIDE_ATTACK]) {
        if (!unit->isDead) unit->setVisible(true);
    }
    startUnits();
    timeScheduler = schedule(kBattleTick, [this] { tickUp(); });
}

void BattleGuide::tickUp() {
    // Whole ticks are counted and then converted, so rounding errors do not add up. With a tick of
    // 0.1 s, 25 ticks would give 2.5, cut to 2 for the label.
    runningTime = ++ticks_ / (1 / kBattleTick);
    timeText->setText(utils::getLenQueTime(static_cast<int>(runningTime)));
    updateHalosAndAreas();
    for (const auto& [index, unit] : heroAll) {
        if (unit->isDead) continue;
        unit->checkRound();
        if (unit->canSuperSkill) offerOrCast(*unit);
    }
}

// Runs again on each tick for as long as the super skill is ready. A commanded unit waits for the
// tap on its head unless `autoBattle` is on; the rest cast at once.
void BattleGuide::offerOrCast(BattleMember& unit) {
    if (unit.operation && rounId == 1) tellGuideOfReadyHead(unit.curIcon);
    if (!unit.operation || game().autoBattle) unit.onSkill();
}

void BattleGuide::checkBattleEnd() {
    isEnd = attSize <= 0 || defSize <= 0;
    // If both sides are gone, it counts as a loss.
    result = isEnd && attSize > 0;
}

void BattleGuide::onDeath() {
    // Once the fight is decided, further deaths change nothing, so `endBattle` is not started
    // twice from here.
    if (isEnd) return;
    checkBattleEnd();
    if (!isEnd) return;
    if (rounId == 1) return endBattle();
    scheduleOnce(kHandOverPause, [this] { endBattle(); });
}

void BattleGuide::endBattle(bool) {
    for (const auto& [index, unit] : heroAll) {
        if (!unit->isDead) unit->clear();
    }
    // Without this, `tickUp` would go on through the walk and the talk.
    timeScheduler.cancel();
    clearField();
    if (rounId != 1) return scene().loginScene->gotoSecondPlotScene();

    // `onLeave` opens it again.
    game().closeGuideScheduler();
    stopGuide();
    endAnimation();
}

void BattleGuide::endAnimation() {
    for (BattleMember* unit : hero[SIDE_ATTACK]) {
        if (unit->isDead) continue;
        unit->face(kFacingRight);
        unit->anWalk();
        unit->runAction(act::moveBy(kWalkOffSeconds, kMarch));
    }
    scheduleOnce(kWalkOffSeconds, [this] { regroup(); });
}

void BattleGuide::regroup() {
    const int survivors = std::ranges::count(hero[SIDE_ATTACK], false, &BattleMember::isDead);
    // `endAnimation` runs after a defeat as well, so the loss is only acted on here.
    if (!result || survivors == 0) return scene().loginScene->gotoSecondPlotScene();

    rounId = 2;
    // `onDeath` returns early while `isEnd` is set, so the second fight could not end without
    // this.
    isEnd = result = false;
    curPhase = SCENE_WALK;
    runningTime = ticks_ = 0;
    attDeadSize = defDeadSize = 0;
    // Three losses end the second fight, but it must also end for fewer survivors than that.
    attSize = std::min(kGenerals, survivors);
    hero[SIDE_DEFEND].clear();
    deadHero[SIDE_DEFEND].clear();
    powerTable.clear();
    rewardTable.clear();
    reward.clear();

    for (BattleMember* unit : hero[SIDE_ATTACK]) {
        if (unit->isDead) continue;
        // A rest of the walk-off would otherwise add to the new position, as both are due after
        // the same 2.5 s.
        unit->stopAllActions();
        // Siege machines stay where the walk-off took them.
        if (unit->location > kGenerals) {
            unit->anIdle();
            continue;
        }
        unit->setPosition(kRegroupPoints.at(unit->location - 1));
        // The march is level, so one draw order serves for all of it.
        unit->setZOrder(BattleMember::orderAt(unit->position().y));
        unit->runAction(act::sequence({act::moveBy(kWalkOnSeconds, kMarch), act::call([unit] { unit->anIdle(); })}));
    }
    scheduleOnce(kWalkOnSeconds, [this] { playPlot(); });
}

void BattleGuide::startSecondBattle() {
    defendUnit = ambush();
    assignPlaces(defendUnit, SIDE_DEFEND);
    defSize = defendUnit.size();
    for (const MemberRecord& record : defendUnit) {
        BattleMember& unit = addMember(std::make_unique<BattleFirstMember>(*this), record);
        unit.setVisible(false);
        addMarker(unit);
        playStageEffect("renwuchuxian", record.position, [this, &unit] {
            unit.setVisible(true);
            // Just the last one goes on with the plot; a call from each would start steps 14 and
            // 15 without waiting for the speech.
            if (&unit == hero[SIDE_DEFEND].back()) playPlot();
        });
    }
}

/// At the hand-over, and also when a lost connection starts the road afresh.
void BattleGuide::onLeave() {
    if (globals().globalInUserGuide) stopGuide();
    director().audio().stopMusic();
    game().openGuideScheduler();
}

}  // namespace morvex
