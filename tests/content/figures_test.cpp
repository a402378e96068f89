// The models and battlefields, played and drawn by the engine. A fight rests on the models' movements: a blow lands on
// a frame event, and a unit is only free again when its movement completes.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/animation/armature.h"
#include "engine/io/file_utils.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout_reader.h"
#include "tests/support/engine_driver.h"
#include "tests/support/paths.h"
#include "tests/support/tables.h"

namespace engine {
namespace {

/// The skills that the first battle's line-ups and script play, by model.
const std::multimap<int, int> kFirstBattleSkills{{1035, 1179}, {1049, 1011}, {1049, 1009}, {1050, 1007}, {2014, 1231},
                                                 {2015, 1232}, {1021, 1043}, {1016, 1039}, {1029, 1047}};

// Inheriting from EngineDriver gives a test its own driver for as long as the test runs; whatever
// put adds lives in the driver's scene, not in the fixture.
struct FiguresTest : testing::Test, testkit::EngineDriver {
    // The scene owns the armature, so the returned reference is good only until the next
    // removeAllChildren, which both perform and setStage call.
    Armature& put(const std::string& model, Vec2 position = {}, double scale = 1) {
        Armature& armature = scene().add<Armature>(model);
        armature.setPosition(position);
        armature.setScale(scale);
        return armature;
    }

    /// The frame events of one run of a movement and how it ended, such as "1001,1000,done" or "loop".
    std::string perform(int model, const std::string& movement) {
        // With the last figure gone, only this one can report events, and references from earlier
        // calls must no longer be used.
        scene().removeAllChildren();
        Armature& armature = put(std::to_string(model));
        std::string story;
        armature.setFrameListener([&](const std::string& event) { story += event + ","; });
        // Start is passed over, and the first end of any other kind closes the story. The stop
        // matters for looping movements: without it "idle" would stay in play, and the wait below
        // would see no end. It also keeps later events from reaching story, which these listeners
        // hold by reference and which ends with this call.
        armature.setMovementListener([&](Armature::MovementEvent event, const std::string&) {
            if (event == Armature::MovementEvent::Start) return;
            story += event == Armature::MovementEvent::Complete ? "done" : "loop";
            armature.stop();
        });
        // Both listeners are set before play, so that an event at the very start of the movement
        // would be caught too.
        armature.play(movement);
        waitUntil(
            movement + " to end", [&] { return !armature.isPlaying(); }, 2);
        return story;
    }

    // Everything in the scene is replaced, so the fighters have to be put in after the stage.
    void setStage(int battlefield) {
        scene().removeAllChildren();
        scene().addChild(loadLayout(fmt::format("GUI/zhangdou_map_{}.ExportJson", battlefield)));
    }

    const tables::Config& cfg = testkit::packTables();
};

// The whole story is compared, so a blow that lands twice ("101,101,done") or a stray event in
// "hurt" fails just as a missing one does. A melee model must report 101 and any other model 1000,
// once per attack.
TEST_F(FiguresTest, EveryModelHasThePlainMovementsAndAttacksAsItsTableRowSays) {
    for (const tables::HeightRow& model : cfg.height) {
        SCOPED_TRACE(model.id);
        const std::string blow = model.attModel == tables::AttackModel::kMelee ? "101,done" : "1000,done";
        const std::map<std::string, std::string> expected{{"idle", "loop"},   {"walk", "loop"}, {"attack", blow},
                                                          {"attack2", blow},  {"hurt", "done"}, {"die", "done"},
                                                          {"revive", "done"}, {"win", "done"}};
        for (const auto& [movement, story] : expected) EXPECT_EQ(perform(model.id, movement), story) << movement;

        // The armature that perform left behind is still in the scene; this is a second one. Index
        // 0 must be "idle" in each rig, so that code which plays by index gets the resting
        // movement.
        Armature& shown = put(std::to_string(model.id));
        shown.playWithIndex(0);
        EXPECT_EQ(shown.currentMovement(), "idle");
    }
}

TEST_F(FiguresTest, EveryCasterActsOutItsSkillsWithTheirEvents) {
    // Being a set of (model, skill) pairs, casts plays a pair once even if the list above and
    // several table rows name it. Model 1049 keeps both its skills, since the pairs differ.
    std::set<std::pair<int, int>> casts(kFirstBattleSkills.begin(), kFirstBattleSkills.end());
    // The skills parameter is generic because the three tables are free to hold their ids in
    // different containers.
    const auto addActive = [&](int model, const auto& skills) {
        for (const int id : skills) {
            // Zero has to be ruled out before the lookup, whose result is dereferenced at once.
            // Skills that are not active are left out, as no movement is asked of them here.
            if (id != 0 && cfg.skill.find(id)->isActive) casts.emplace(model, id);
        }
    };
    // The column that names the model differs: generals go by their icon, monsters and materials
    // by their figure.
    for (const tables::GeneralRow& row : cfg.general) addActive(row.icon, row.skills);
    for (const tables::MonsterRow& row : cfg.monster) addActive(row.figure, row.skills);
    for (const tables::MaterialRow& row : cfg.material) addActive(row.figure, row.skill);

    // The expected events come from the table's JSON file itself, keyed by the skill's id as text.
    // A row or field that is absent makes at() throw, which fails the test.
    const auto rows = nlohmann::json::parse(readFile(testkit::packDir() / cfg.skill.fileName()));
    for (const auto& [model, skill] : casts) {
        const std::string events = rows.at(std::to_string(skill)).at("events");
        // The events field is already in the form that perform builds: "1001,1000" becomes
        // "1001,1000,done". An empty field would ask for ",done", which a movement without events,
        // giving just "done", does not match, so an active skill needs at least one event.
        EXPECT_EQ(perform(model, fmt::format("skill{}", skill)), events + ",done") << model << " " << skill;
    }
}

TEST_F(FiguresTest, EveryModelIsDrawnAndHasItsPortraits) {
    // These never fight: the two default heads and the map editor's walker.
    std::vector<int> models{1000, 10201, 1095};
    for (const tables::HeightRow& row : cfg.height) models.push_back(row.id);

    scene().add<LayerColor>(Color{184, 174, 140});
    int place = 0;
    for (const int model : models) {
        // Thirteen to a row, counted by integer division: place 14 is column 1 of row 1, at x = 52
        // + 97 = 149 and y = 580 - 142 = 438.
        put(std::to_string(model), {52.0 + place % 13 * 97, 580.0 - place / 13 * 142}, 0.38);
        ++place;
    }
    screenshot("figures_models");

    scene().removeAllChildren();
    place = 0;
    for (const int model : models) {
        // Eleven to a row here, so place 12 lands at x = 176, y = 538. Both portraits of a model
        // share the spot.
        const Vec2 position{60.0 + place % 11 * 116, 656.0 - place / 11 * 118};
        scene().add<Sprite>(fmt::format("figure/headround/{}.png", model)).setPosition(position);
        scene().add<Sprite>(fmt::format("figure/head/{}.png", model)).setPosition(position);
        ++place;
    }
    screenshot("figures_portraits");
}

/// The collection book shows the levels of one machine side by side, so that each needs its own picture.
TEST_F(FiguresTest, EachLevelOfASiegeMachineHasAPictureOfItsOwn) {
    scene().add<LayerColor>(Color{184, 174, 140});
    // A machine to a row, its levels from left to right.
    std::map<int, std::set<std::string>> drawings;
    for (const tables::MaterialRow& machine : cfg.material) {
        SCOPED_TRACE(machine.id);
        // This one has to end the test: with an empty name the path below would be the pack's
        // folder itself.
        ASSERT_FALSE(machine.picture.empty());
        std::set<std::string>& line = drawings[machine.feature];
        // The set holds whole files, so a copy under another name is caught as well, though only
        // byte for byte. Machines with different features have separate sets and may share a
        // picture.
        EXPECT_TRUE(line.insert(readFile(testkit::packDir() / machine.picture)).second);
        // The row is the feature's rank among those met so far. Since the map is sorted, rows keep
        // their place only while features arrive in ascending order; a smaller one coming later
        // would take a row already drawn on.
        const double row = static_cast<double>(std::distance(drawings.begin(), drawings.find(machine.feature)));
        Sprite& picture = scene().add<Sprite>(machine.picture);
        // Level 3 in the second row stands at x = 70 + 2 * 116 = 302, y = 660 - 100 = 560.
        picture.setPosition({70.0 + (machine.level - 1) * 116, 660 - row * 100});
        picture.setScale(0.85);
    }
    screenshot("figures_machines");
}

TEST_F(FiguresTest, EveryBattlefieldStagesAScene) {
    using Cast = std::vector<std::pair<std::string, std::string>>;
    const Cast left{{"2009", "attack"}, {"1006", "attack"}, {"1010", "attack2"}, {"1018", "walk"}, {"1035", "attack"}};
    const Cast right{{"2014", "idle"}, {"1029", "win"}, {"3001", "die"}, {"1030", "hurt"}, {"1021", "attack2"}};
    int steps = 4;
    for (const int battlefield : {101, 102, 103, 201, 202, 203, 301, 302, 303}) {
        setStage(battlefield);
        for (int i = 0; i < 5; ++i) {
            // Even places stand at 360 and odd ones at 260, which staggers both lines; the left
            // runs from x = 110 to 550, the right from 1170 down to 730.
            const double y = i % 2 ? 260 : 360;
            put(left[i].first, {110.0 + i * 110, y}, 0.5).play(left[i].second);
            Armature& enemy = put(right[i].first, {1170.0 - i * 110, y}, 0.5);
            // Only the horizontal scale turns negative, so the enemy is mirrored to face left and
            // keeps the height that put gave it.
            enemy.setScaleX(-0.5);
            enemy.play(right[i].second);
        }
        put("djt_texiao", {640, 240}).play(battlefield % 2 ? "renwuchuxian" : "xiaoshi");
        // The count grows before it is used: 7 steps for the first battlefield, 10 for the second,
        // 31 for the ninth. The pictures thus catch the same movements at different moments.
        step(steps += 3);
        screenshot(fmt::format("battlefield_{}", battlefield));
    }
}

}  // namespace
}  // namespace engine
