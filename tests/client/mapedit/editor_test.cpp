/*
 * Drives the map editor through its widgets and checks the JSON graph that it keeps for each
 * stage. Every test gets its own client, started in editor mode, with the scene already up. Taps
 * change the configuration in memory, Button_save writes it out, and saved() parses the file
 * afresh. Comparing the file with battleMapCfg() therefore tells a pending change from a saved
 * one.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "client/game.h"
#include "client/mapedit/map_edit_scene.h"
#include "engine/io/file_utils.h"
#include "engine/ui/text_field.h"
#include "proto/camp.pb.h"
#include "tests/support/game_driver.h"

namespace morvex::mapedit {
namespace {

using testing::ElementsAre;
using Json = nlohmann::json;

struct EditorTest : testing::Test, testkit::GameDriver {
    EditorTest() : GameDriver(Settings{.mapEditor = true}) {
        // editor() dereferences the instance unchecked, so no test body may run before the scene
        // exists.
        waitUntil("the editor", [] { return MapEditSceneInstance() != nullptr; });
    }

    MapEditScene& editor() const { return *MapEditSceneInstance(); }
    std::filesystem::path cfgFile(const std::string& stage) const { return editor().cfgFolder() / (stage + ".json"); }
    Json saved(const std::string& stage = "100101") const { return Json::parse(engine::readFile(cfgFile(stage))); }

    void openTile(int tag) {
        tap(fmt::format("Tile_{}", tag));
        waitForWidget("Button_save");
    }
    // The tap elsewhere and the short wait let the entry finish before the test goes on to the
    // next widget.
    void enterNumber(const std::string& field, const std::string& text) {
        type(field, text);
        tapAt({640, 120});
        wait(0.3);
    }
};

TEST_F(EditorTest, ALoadWritesTheGraphWithNeighboursFromThePictures) {
    // No save has been tapped yet, so this file has to come from the load alone.
    const Json graph = saved();
    // The array has one entry for each difficulty, at index difficulty - 1. Only difficulty 1 has
    // been opened here, so the second has no nodes and the third no start.
    ASSERT_EQ(graph.size(), 3u);
    const Json& nodes = graph[0]["nodes"];
    EXPECT_EQ(nodes["20000"]["neighbors"], Json::object());
    EXPECT_EQ(nodes["10001"]["type"], "walk");
    EXPECT_EQ(nodes["10001"]["params"], Json::object());
    // The gap has to show from both sides: 20000 lists no neighbours, and 10001 lists no tag from
    // 20000 up.
    const std::vector<int> neighbors = nodes["10001"]["neighbors"].get<std::vector<int>>();
    EXPECT_NE(std::ranges::find(neighbors, 10002), neighbors.end());
    EXPECT_EQ(std::ranges::count_if(neighbors, [](int tag) { return tag >= 20000; }), 0);
    EXPECT_EQ(graph[1]["nodes"], Json::object());
    EXPECT_EQ(graph[2]["start_tag"], 0);
    screenshot("mapedit");
    EXPECT_TRUE(shows("编号: 10001"));

    // Saved by hand and loaded again, the file stays as it was.
    const std::string first = engine::readFile(cfgFile("100101"));
    tap("Button_save");
    editor().reloadScene();
    EXPECT_EQ(engine::readFile(cfgFile("100101")), first);
}

TEST_F(EditorTest, EachKindsDialogEditsItsParametersAndCloseUndoesThem) {
    openTile(10003);
    screenshot("mapedit_tile_walk");
    tap("CheckBox_army");
    waitForWidget("ListView_army");
    tap("Row_army_1001012");
    tap("CheckBox_boss");
    screenshot("mapedit_tile_army");
    tap("CheckBox_chest");
    enterNumber("TextField_chest_id", "77");
    screenshot("mapedit_tile_chest");
    tap("CheckBox_rewards");
    enterNumber("TextField_exp", "50");
    screenshot("mapedit_tile_rewards");
    tap("CheckBox_building");
    tap("CheckBox_tower");
    screenshot("mapedit_tile_building");
    tap("CheckBox_npc");
    enterNumber("TextField_cost_2", "300");
    screenshot("mapedit_tile_npc");
    tap("CheckBox_buff");
    // Text that is no number is stored as 0, as the check of buff_value shows.
    enterNumber("TextField_buff_value", "abc");
    screenshot("mapedit_tile_buff");
    // The kind ticked last is the one saved, but what was entered under the other kinds stays in
    // params: the type is army, yet item_chest_id is 77 and cost_2 is 300.
    tap("CheckBox_army");
    tap("Button_save");
    wait(0.5);

    const Json graph = saved();
    const Json& tile = graph[0]["nodes"]["10003"];
    EXPECT_EQ(tile["type"], "army");
    const Json& params = tile["params"];
    EXPECT_EQ(params["army_id"], 1001012);
    EXPECT_EQ(params["is_boss"], true);
    EXPECT_EQ(params["item_chest_id"], 77);
    EXPECT_EQ(params["exp"], 50);
    EXPECT_EQ(params["type"], "tower");
    EXPECT_EQ(params["cost_2"], 300);
    EXPECT_EQ(params["buff_value"], 0);
    EXPECT_EQ(params["npc"], "shop");

    // Closing puts the kind and parameters back, but keeps a change of the start.
    const std::string before = engine::readFile(cfgFile("100101"));
    openTile(10003);
    tap("CheckBox_start");
    tap("CheckBox_walk");
    tap("Button_close");
    EXPECT_EQ(editor().battleMapCfg().nodes.at(10003).type, "army");
    EXPECT_EQ(editor().battleMapCfg().startTag, 10003);
    // Closing writes nothing, so the new start exists only in memory until the save below.
    EXPECT_EQ(engine::readFile(cfgFile("100101")), before);
    tap("Button_save");
    EXPECT_EQ(saved()[0]["start_tag"], 10003);
}

TEST_F(EditorTest, TheWalkerFollowsTheShortestRouteAndStopsBeforeABoss) {
    openTile(10001);
    tap("CheckBox_start");
    tap("Button_save");
    // Saving a start tile puts the walker on it, and the walk below sets out from there.
    waitUntil("the walker", [&] { return editor().standTag() == 10001; });
    // 10005 lies on every way from 10001 to 10006.
    openTile(10005);
    tap("CheckBox_army");
    tap("Row_army_1001011");
    tap("CheckBox_boss");
    tap("Button_save");
    wait(0.5);

    tap("Button_walk");
    EXPECT_TRUE(shows("测试行走"));
    tap("Tile_10006");
    wait(3);
    // The route to 10006 leads over the boss on 10005, so the walk ends on 10003, the tile before
    // it.
    EXPECT_EQ(editor().standTag(), 10003);
    // The editor logs in nowhere, so the request stays the client's last one.
    EXPECT_EQ(game().lastRequestType, "Battle");
    screenshot("mapedit_walk");

    // The walker already stands here. For an equal start and destination findPath gives no route,
    // and the walker has to stay.
    tap("Tile_10003");
    wait(1);
    EXPECT_EQ(editor().standTag(), 10003);
}

TEST_F(EditorTest, TheChooserOpensAFileOfTheFolderAndDifficultiesStayApart) {
    tap("Button_stage");
    waitForWidget("Button_open");
    screenshot("mapedit_chooser");
    // Nothing is chosen yet, so this brings only the prompt, which must be confirmed before a file
    // can be picked.
    tap("Button_open");
    waitForText("请选择要加载的文件");
    tapText("确定");
    tap("Button_file_100201.json");
    tap("Button_open");
    waitUntil("the second stage", [&] { return editor().curCampId() == "100201"; });
    EXPECT_TRUE(std::filesystem::exists(cfgFile("100201")));

    type("TextField_difficult", "2");
    tap("Button_difficult");
    EXPECT_EQ(editor().difficult(), 2);
    // Index 1 is difficulty 2. Its nodes were empty after the load and are filled once that
    // difficulty is opened.
    EXPECT_FALSE(saved("100201")[1]["nodes"].empty());
    type("TextField_difficult", "4");
    tap("Button_difficult");
    EXPECT_TRUE(shows("难度只能是1、2或3"));
    EXPECT_EQ(editor().difficult(), 2);
}

TEST_F(EditorTest, AFileThatCannotBeReadIsKeptUntilASaveByHand) {
    engine::writeFile(cfgFile("100301"), "[{\"start_tag\": ");
    tap("Button_stage");
    waitForWidget("Button_open");
    tap("Button_file_100301.json");
    tap("Button_open");
    waitForText("无法读取");
    // A load that succeeds writes the file, so the broken text must be checked both after the
    // failed load and after the chooser closes. Only the save by hand replaces it with three
    // entries.
    EXPECT_EQ(engine::readFile(cfgFile("100301")), "[{\"start_tag\": ");
    screenshot("mapedit_unreadable");
    tapText("确定");
    tap("Button_close_stage");
    EXPECT_EQ(engine::readFile(cfgFile("100301")), "[{\"start_tag\": ");
    tap("Button_save");
    EXPECT_EQ(saved("100301").size(), 3u);
}

TEST_F(EditorTest, AFileTooLargeForAGraphIsNotReadButSaidSoOnScreen) {
    engine::writeFile(cfgFile("100301"), "[");
    // Grows the file to 160 * 1024 * 1024 bytes without building that text in memory; the message
    // gives this size as 160MB.
    std::filesystem::resize_file(cfgFile("100301"), 160 << 20);
    tap("Button_stage");
    waitForWidget("Button_open");
    tap("Button_file_100301.json");
    tap("Button_open");
    waitForText("地图配置100301.json过大（160MB），无法读取");
    screenshot("mapedit_too_large");
    tapText("确定");
    EXPECT_EQ(std::filesystem::file_size(cfgFile("100301")), 160u << 20);
}

}  // namespace
}  // namespace morvex::mapedit
