// One fight, from the start reply of a mode's screen until that screen closes it.
#pragma once

#include <map>

#include "client/battle/battle_module.h"
#include "client/battle/member_record.h"
#include "client/battle/rising_texts.h"
#include "client/views.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace morvex {

class PickUp;

/// The fight is played wholly on the client; the server only hears of the outcome. Its units, skills, buffs and
/// effects work on the public fields. The class is split by concern into the files named below.
class Battle : public BattleView {
public:
    using Kind = BattleConfig::Kind;
    using Side = BattleConfig::Side;

    static constexpr double horizontalGrid = BattleConfig::MAP_GRID_WIDTH;
    static constexpr double verticalGrid = BattleConfig::MAP_GRID_HEIGHT;
    /// The seconds of the walk-in.
    static constexpr double enterTime = 2;

    // Set-up (battle.cpp)

    /// Shows a fight between the line-ups of a start reply. In round 1 it stays empty, and is not yet
    /// `screens::shown().battleMain`, until the loading screen has finished.
    static Battle& create(BattleConfig::Type type, const LineUp& attackers, const LineUp& defenders, Kind kind,
                          std::int64_t battleId, BattleOptions options = {});

    void addSummonMember(BattleMember& summoner, MemberRecord summon, Vec2 position, double lifeTime);
    void addDeadMember(Side side, BattleMember& unit);
    void shockScreen(int count);
    /// Darkens the field behind the units while a player's super skill plays.
    void setDimmed(bool dimmed);

    // The end (battle_end.cpp)

    /// Sets `isEnd`, `result` and `star` when the fight is over.
    virtual void checkBattleEnd();
    virtual void endBattle(bool givenUp = false);
    /// Does nothing to a fight that is decided.
    void surrender();
    /// Leaves the fight without a result card.
    void abandon();

    // The controls (battle_controls.cpp)

    void updateTreasureInfo();
    void showPauseDialog();
    void pauseAll();
    void resumeAll();
    void addPlaySpeed();

    const BattleConfig::Type type;
    const Kind category;
    const BattleOptions config;
    BattleConfig::Phase curPhase = BattleConfig::SCENE_WALK;
    /// The seconds left.
    double runningTime = kFightSeconds;
    bool _pause = false;
    bool isEnd = false;
    bool result = false;
    int star = 0;

    std::vector<MemberRecord> attackUnit, defendUnit;
    /// How far each side walks in, in grid cells.
    double attToGrid = 18, defToGrid = 18;
    /// By the side that a unit was built on, in slot order, and then the summons.
    OnePer<Side, Units> hero;
    /// By the units' `index`, the fallen included.
    std::map<int, BattleMember*> heroAll;
    OnePer<Side, std::map<int, BattleMember*>> deadHero;
    /// The living and the fallen, without the summons.
    int attSize = 0, defSize = 0, attDeadSize = 0, defDeadSize = 0;

    EffectList effectList;
    std::vector<std::shared_ptr<BattleHalo>> haloList;
    /// The orbs and the chests of this fight in drop order. The entry of one that has been picked is empty.
    std::vector<engine::Weak<PickUp>> powerTable, rewardTable;
    /// What the picked chests held.
    std::vector<Reward> reward;
    /// The chests dropped in this stage so far.
    int treasureNum = 0;

    /// The panel that holds the heads of the player's units.
    engine::Node* headBg = nullptr;
    /// The one pending step of the floating status texts.
    engine::Timer _txtScheduler;
    /// How many damage links the current blow has passed through.
    int linkDepth = 0;

    /// What the result message reports. The lists stay empty in a fight that is given up.
    struct Report {
        int id = 1;
        Units attacker, defender;
    } battleData;

    /// The units' names, drawn over all the units so that none hides another's.
    engine::Node& names() { return *names_; }
    /// The numbers and status texts that float over the units, drawn over their names.
    engine::Node& floatingTexts() { return *floatingTexts_; }
    /// The texts that rise over the field.
    RisingTexts risingTexts;

protected:
    /// Builds nothing, so that a scripted fight can put itself together from the steps below.
    explicit Battle(BattleConfig::Type type, Kind kind = {}, BattleOptions options = {});

    /// Stops its callbacks and timers; what it brought is announced once it has gone.
    void leave() override;

    // Set-up (battle.cpp)

    /// Loads the fight's sheets behind the loading screen, and then goes on unless the fight is gone.
    void loadArt(std::function<void()> then);
    /// Makes the fight's sheets known at once.
    static void addArt();
    virtual void initData();
    virtual void initUnit();
    /// The battlefield of that number, and the mask above it.
    void createMap(int number);
    /// Every frame, once the units have moved: keeps each unit wholly in the window, sets the names, the rising texts
    /// and the piles of pick-ups clear of each other.
    void dressField();
    void dressLast();
    /// What a speech covers on screen, where no name may stand.
    virtual std::vector<engine::Rect> talkCover() const { return {}; }
    void createHeadBg();
    /// Builds a line-up unit at its record's position, and enters it into `hero` and `heroAll`.
    BattleMember& addMember(std::unique_ptr<BattleMember> unit, const MemberRecord& record);
    /// Gives every unit its marker.
    void createTimeLine();
    void addMarker(BattleMember& unit);

    // The clock (battle_clock.cpp)

    virtual void startBattle();
    /// Enters the fight phase: the units' clocks start, and their passives take effect.
    void startUnits();
    void updateHalosAndAreas();

    // The end (battle_end.cpp)

    /// Enters the last phase: no mask, effect or halo remains, and what lies on the field is picked.
    void clearField();
    virtual void endAnimation();

    // The controls (battle_controls.cpp)

    virtual void createTimeLabel();
    /// Makes `timeText`, in a box whose lower left lies at the position.
    void createTimeBox(Vec2 position, int seconds);

    engine::Node* map = nullptr;
    engine::Node* mask = nullptr;
    engine::Node* timeLine = nullptr;
    engine::Label* timeText = nullptr;
    engine::Timer timeScheduler;

private:
    engine::Node* names_ = nullptr;
    engine::Node* floatingTexts_ = nullptr;
    void show(std::unique_ptr<Battle> self);
    void build();
    void playOpening();
    BattleMember& enlist(std::unique_ptr<BattleMember> unit, const MemberRecord& record, int index);
    void ringCommanders();

    void tick();
    void offerSuperSkill(BattleMember& unit);

    void createBattleData(BattleMember& unit);
    void report();

    // The replies (battle_replies.cpp)

    void registCallback();
    void destoryCallback();
    template <class Body>
    void onCallBack(const Reply<Body>& reply);
    template <class Body>
    void onOthersReply(const Reply<Body>& reply);

    void createTreasureInfo();
    void createPlaySpeedBtn();
    void createRoundLabel();
    void createPauseButton();
    void createAutoButton();

    /// The commander of a campaign stage's third round; 0 otherwise.
    int bossCfgId = 0;
    bool isShocking = false;
    engine::Label* treasureText = nullptr;
    engine::Label* playSpeedText = nullptr;
};

}  // namespace morvex
