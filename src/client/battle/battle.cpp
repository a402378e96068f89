/*
 * Sets up one round of a battle as a node of the running scene and keeps the lists of its units.
 * Creation reads both line-ups, puts the battle into the scene and then builds it, in the first
 * round after a loading screen. Building makes the map, then the units, then the controls, and
 * starts the fight. The scene tree owns the units; the lists by side and by index hold plain
 * pointers to them. Summoned units join the same lists later through enlist.
 */
#include "client/battle/battle.h"

#include "client/base/globals.h"
#include "client/battle/battle_media.h"
#include "client/battle/battle_member.h"
#include "client/game.h"
#include "client/screens.h"
#include "client/widgets/loading.h"
#include "client/widgets/panel.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/action.h"
#include "engine/ui/layout.h"
#include "proto/battle_data.pb.h"

namespace morvex {
namespace {

using namespace BattleConfig;
namespace act = engine::act;

constexpr std::array kMaps = {101, 102, 103, 201, 202, 203, 301, 302, 303};
constexpr std::array kSheets = {"GUI/Map_attack0", "GUI/Map_attack1"};
constexpr int kBattleTag = 3;
constexpr int kCommanderRound = 3;
constexpr int kHeadPanelOrder = 200;
/// Over every unit, whose order is at most 720 less its height on the field.
constexpr int kNamesOrder = 700;
constexpr double kDimmedOpacity = 180;
/// The attackers take more of the field when they outnumber the defenders in this general.
constexpr int kGroundTaker = 1038;
/// Above the indexes of both line-ups.
constexpr int kFirstSummonIndex = 100;

// This picture is a frame of its own, outside the sheets, so both ways of getting the art must add
// it.
void addShade() {
    engine::director().spriteFrames().addFrame("shade.png", "animations/shade.png");
}

}  // namespace

Battle::Battle(Type type, Kind kind, BattleOptions options)
    : type(type), category(kind), config(std::move(options)), treasureNum(config.treasureNum) {
    game().viewName = "Battle";
}

Battle& Battle::create(Type type, const LineUp& attackers, const LineUp& defenders, Kind kind, std::int64_t battleId,
                       BattleOptions options) {
    // The scene takes over ownership in show; the reference taken here stays valid, as the object
    // itself does not move.
    std::unique_ptr<Battle> owned(new Battle(type, kind, std::move(options)));
    Battle& battle = *owned;
    battle.battleData.id = battleId;
    battle.attackUnit = readLineUp(attackers, SIDE_ATTACK, type);
    battle.defendUnit = readLineUp(defenders, SIDE_DEFEND, type);
    // In the commander's round of a camp battle, the last defender in the line-up is the
    // commander. The check for an empty line-up must come first, as there would be no last entry
    // to read.
    if (kind == CAMP && battle.config.curRound == kCommanderRound && !defenders.empty())
        battle.bossCfgId = tables::clampedInt(defenders.rbegin()->cfgid());

    battle.show(std::move(owned));
    // In the first round the units are made only when the loading has finished, so a caller must
    // not count on them being there when create returns. Later rounds build at once.
    if (battle.config.curRound == 1) {
        battle.loadArt([&battle] { battle.build(); });
    } else {
        battle.build();
    }
    return battle;
}

void Battle::show(std::unique_ptr<Battle> self) {
    engine::director().runningScene()->addChild(std::move(self), ORDER_BATTLE_LAYER, kBattleTag);
}

void Battle::loadArt(std::function<void()> then) {
    addShade();
    Loading loading = Loading::create(*this, {.onFinished = std::move(then)});
    for (const char* sheet : kSheets) loading.addSprite(sheet);
    loading.start();
}

// Sheets already held are skipped, so this can run at each build, and a later round gets its art
// without a loading screen.
void Battle::addArt() {
    addShade();
    engine::SpriteFrameCache& frames = engine::director().spriteFrames();
    for (const std::string sheet : kSheets) {
        if (!frames.hasSheet(sheet + ".plist")) frames.addSheet(sheet + ".plist");
    }
}

// The order matters: initData makes the map and the layers over it before initUnit fills the field
// and starts the fight. battleMain is set after that, so code run from initUnit cannot yet count
// on finding this battle there.
void Battle::build() {
    addArt();
    createAutoButton();
    registCallback();
    initData();
    initUnit();
    screens::shown().battleMain = this;
    playOpening();
}

void Battle::playOpening() {
    if (config.roundId == 1) media::announce(*this, "zhandoukais", GAF_TYPE_BATTLE, engine::kDesignSize.center());
    media::playTheme(type == BATTLE_TYPE_PVP ? "btPVP" : "btPVE");
}

void Battle::initData() {
    // A signed count keeps the remainder signed, and adding it once more brings a negative
    // remainder back into range. An id of 10 gives index 1 and map 102; an id of -1 gives index 8
    // and map 303.
    const int count = kMaps.size();
    createMap(kMaps.at((battleData.id % count + count) % count));
    // Strictly more are needed: with equal numbers on both sides the grids keep their usual
    // values.
    if (std::ranges::count(attackUnit, kGroundTaker, &MemberRecord::cfgId) >
        std::ranges::count(defendUnit, kGroundTaker, &MemberRecord::cfgId)) {
        attToGrid = 22;
        defToGrid = 14;
    }
}

void Battle::createMap(int number) {
    map = &addChild(Panel::createByJson(fmt::format("GUI/zhangdou_map_{}.ExportJson", number)));
    map->place(engine::kDesignSize.center(), engine::anchor::kCenter);
    // The black layer starts fully transparent; setDimmed makes it visible.
    mask = &add<engine::LayerColor>(engine::kBlack, 0);
    names_ = &addChild(std::make_unique<engine::Node>(), kNamesOrder);
    // One order above the names, so that floating texts are drawn over them.
    floatingTexts_ = &addChild(std::make_unique<engine::Node>(), kNamesOrder + 1);
    dressLast();
}

void Battle::dressLast() {
    // Armed anew at the end of every frame, it comes after whatever moved the units in the next.
    scheduleOnce(0, [this] {
        dressField();
        dressLast();
    });
}

// Both line-ups must be enlisted before the steps that read the lists: the rings, the side sizes
// and the time line's markers. The fight starts last, when all controls exist.
void Battle::initUnit() {
    createHeadBg();
    for (const MemberRecord& record : attackUnit) addMember(std::make_unique<BattleMember>(*this), record);
    for (const MemberRecord& record : defendUnit) addMember(std::make_unique<BattleMember>(*this), record);
    ringCommanders();
    // From here on these count the units still standing; addDeadMember lowers them.
    attSize = hero[SIDE_ATTACK].size();
    defSize = hero[SIDE_DEFEND].size();
    createTimeLine();
    createTreasureInfo();
    createPlaySpeedBtn();
    createTimeLabel();
    createRoundLabel();
    createPauseButton();
    startBattle();
}

void Battle::createHeadBg() {
    headBg = &addChild(std::make_unique<engine::Layout>(engine::Size{912, 200}, "UI/bg_black.png"), kHeadPanelOrder);
    headBg->place({engine::kDesignSize.width / 2, 0}, engine::anchor::kBottom);
}

// The node tree takes ownership first, then the lists get the pointer. The index must be unused,
// or the earlier unit would drop out of heroAll while staying in its side's list.
BattleMember& Battle::enlist(std::unique_ptr<BattleMember> unit, const MemberRecord& record, int index) {
    BattleMember& added = addChild(std::move(unit), BattleMember::orderAt(record.position.y));
    added.setPosition(record.position);
    added.index = index;
    hero[record.side].push_back(&added);
    heroAll[index] = &added;
    return added;
}

BattleMember& Battle::addMember(std::unique_ptr<BattleMember> unit, const MemberRecord& record) {
    // Side 1 and location 3 give 13, so the indexes of the sides stay apart as long as locations
    // are below 10. The unit is in the scene and the lists before its own create runs.
    BattleMember& added = enlist(std::move(unit), record, record.side * 10 + record.location);
    added.create(record);
    return added;
}

void Battle::ringCommanders() {
    for (BattleMember* unit : hero[SIDE_DEFEND]) {
        // Without a known commander the id is not above 0 and no ring is shown. Every defender
        // with the commander's cfgId gets one.
        if (bossCfgId > 0 && unit->cfgId == bossCfgId) unit->showCommanderRing();
    }
}

void Battle::createTimeLine() {
    timeLine = &add<engine::Node>();
    timeLine->setVisible(false);
    for (const auto& [index, unit] : heroAll) addMarker(*unit);
}

void Battle::addMarker(BattleMember& unit) {
    unit.mark = &timeLine->add<engine::Node>();
}

// The record comes by value, so the summoner's side and the new position are written into a copy.
void Battle::addSummonMember(BattleMember& summoner, MemberRecord summon, Vec2 position, double lifeTime) {
    // A new summon replaces the summoner's earlier ones with the same id, which die first.
    for (BattleMember* earlier : summoner.slaveMember) {
        if (earlier->id == summon.id) earlier->onDead(*earlier);
    }
    summon.side = summoner.side;
    summon.position = position;
    // With 10 units enlisted the next summon gets 110 and the one after it 111. This stays unique
    // only while nothing is removed from heroAll.
    const int index = kFirstSummonIndex + heroAll.size();
    BattleMember& unit = enlist(std::make_unique<BattleMember>(*this), summon, index);
    unit.createSummon(summon, summoner, lifeTime);
    // The marker has to exist before the unit starts to run along the time line.
    addMarker(unit);
    unit.runTimeLine();
    summoner.slaveMember.push_back(&unit);
}

// Must be called once for each death: every call moves one unit from the living count to the dead
// count of its side.
void Battle::addDeadMember(Side side, BattleMember& unit) {
    deadHero[side][unit.index] = &unit;
    ++(side == SIDE_ATTACK ? attDeadSize : defDeadSize);
    --(side == SIDE_ATTACK ? attSize : defSize);
}

void Battle::shockScreen(int count) {
    // A shake asked for while another runs is ignored; the last action of the sequence clears the
    // flag.
    if (std::exchange(isShocking, true)) return;
    std::vector<engine::Action> jolts;
    // The jolts end at the origin, so the battle comes back to its place after each round. Five
    // moves of 1/24 second with a count of 2 take about 0.42 seconds.
    for (const Vec2 point : {Vec2{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {0, 0}})
        jolts.push_back(act::moveTo(1.0 / 24, point));
    runAction(act::sequence({act::repeat(act::sequence(jolts), count), act::call([this] { isShocking = false; })}));
}

// The mask is made in createMap, so this must not be called before the battle is built.
void Battle::setDimmed(bool dimmed) {
    mask->setOpacity(dimmed ? kDimmedOpacity : 0);
}

}  // namespace morvex
