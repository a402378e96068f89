// The battle-map editor: a developer's scene that shows a stage's map, numbers its tiles, keeps the stage's tile graph
// for three difficulties and test-walks routes over it. The game never enters it; the program's `--map-editor` does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/mapedit/tile_graph.h"
#include "client/net/reply.h"
#include "engine/scene/layer.h"
#include "engine/ui/widget.h"

namespace protocol {
class BattleResponse;
}

namespace engine {
class Armature;
class ScrollView;
}  // namespace engine

namespace morvex::mapedit {

enum class Mode { Edit = 1, Walk = 2 };

class MapEditScene : public engine::Scene {
public:
    MapEditScene();
    ~MapEditScene() override;

    /// Shows a stage by the name of its scene file, "100101.json".
    void loadScene(const std::string& fileName);
    void reloadScene();
    /// Removes the map and its figures; the tile graph stays in memory.
    void closeScene();
    /// Writes the tile graph whole. A save by hand also writes over a file that could not be read.
    void save(bool byHand = true);

    void onTiledClick(engine::Node& tile);
    /// Walks the figure along the shortest route; each step takes half a second.
    void gotoDest(int standTag, int destTag);

    const std::string& curCampId() const { return curCampId_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    int difficult() const { return difficult_; }
    /// Refuses, with an alert, a difficulty other than 1, 2 or 3.
    bool setDifficult(int difficulty);
    /// The record of the difficulty shown, which the tile dialog edits in place.
    Difficulty& battleMapCfg() { return battleMapCfg_[difficult_ - 1]; }
    const TileGraph& tileGraph() const { return battleMapCfg_; }
    int standTag() const { return standTag_; }

    /// The folder whose stage scene files the chooser lists.
    const std::filesystem::path& mapFolder() const { return mapFolder_; }
    const std::filesystem::path& cfgFolder() const { return cfgFolder_; }

private:
    void seedMapFolder() const;
    void initBattleMapCfg();
    void showTiles();
    void addArmyFigure(engine::Node& tile, const TileNode& node);
    void addChestMarker(engine::Node& tile, const TileNode& node);
    void placeWalker();
    void walk(std::vector<int> route, std::size_t next);
    engine::Node* tileOf(int tag) const;
    void onBattle(const Reply<protocol::BattleResponse>& reply);

    std::filesystem::path mapFolder_;
    std::filesystem::path cfgFolder_;
    std::string curCampId_;
    std::string curCampMapJsonFile_;
    std::filesystem::path cfgFilePath_;
    /// Set while the stage's file could not be read, so that only a save by hand writes over it.
    bool cfgUnreadable_ = false;
    TileGraph battleMapCfg_;
    Mode mode_ = Mode::Edit;
    int difficult_ = 1;
    int standTag_ = 0;

    engine::Layer& mapLayer_;
    engine::Weak<engine::ScrollView> mapView_;
    engine::Weak<engine::Widget> map_;
    engine::Weak<engine::Armature> armature_;
    std::vector<engine::Weak<engine::Node>> armyAnimate_;
    std::vector<engine::Weak<engine::Node>> chests_;
};

/// The editor while it runs, else null; the tile dialog and the toolbar reach it through this.
MapEditScene* MapEditSceneInstance();

/// The folder of the published stage scene files, which the chooser lists, and that of the tile-graph files: the
/// settings' folders, else those inside the writable folder.
std::filesystem::path BATTLE_MAP_PATH();
std::filesystem::path BATTLE_MAP_CFG_PATH();

}  // namespace morvex::mapedit
