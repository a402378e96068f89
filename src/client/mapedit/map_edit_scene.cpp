/*
 * Shows a battle stage for editing and lets a figure walk over its tiles. `loadScene` is the main
 * path: it closes the old stage, reads the new one, prepares its tile graph, and then puts labels,
 * figures and the walker on the map. The order is needed because the graph's neighbours come from
 * the map's pieces, and the figures and the walker's start come from the graph. A click on a tile
 * opens its editor or sends the walker there, depending on the mode.
 */
#include "client/mapedit/map_edit_scene.h"

#include "client/base/cfg.h"
#include "client/base/config.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/mapedit/tiled_edit.h"
#include "client/mapedit/toolbar.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/io/file_utils.h"
#include "engine/scene/action.h"
#include "engine/ui/scene_reader.h"
#include "engine/ui/scroll_view.h"
#include "proto/camp.pb.h"

namespace morvex::mapedit {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr char kFirstStage[] = "100101.json";
constexpr char kWalker[] = "1095";
constexpr double kFigureScale = 2.0 / 3;
constexpr double kChestScale = 0.5;
constexpr double kStepSeconds = 0.5;
constexpr Vec2 kToolbarInset{10, 10};
constexpr int kFigureOrder = 10;
constexpr int kToolbarOrder = 20;

// The editor built last, which `MapEditSceneInstance` hands out, or null when there is none.
MapEditScene* current = nullptr;

bool isTile(int tag) {
    return tag >= kFirstTile && tag < kNoTile;
}

/// Where a figure stands on a tile: in the middle of its picture, a little below its centre.
Vec2 feetOn(const Node& tile) {
    // The box is in the coordinates of the tile's parent, the map, so figures placed here must be
    // children of the map too. A tile 90 high with its bottom at 100 gives a y of 130, against 145
    // at its centre.
    const Rect rect = tile.boundingBox();
    return {rect.center().x, rect.bottom() + rect.size.height / 3};
}

fs::path folderOr(const fs::path& chosen, const fs::path& otherwise) {
    return chosen.empty() ? otherwise : chosen;
}

}  // namespace

std::filesystem::path BATTLE_MAP_PATH() {
    return folderOr(config().settings().battleMapFolder, config().settings().dataDir / "battle_map/publish");
}

std::filesystem::path BATTLE_MAP_CFG_PATH() {
    return folderOr(config().settings().battleMapCfgFolder, config().settings().dataDir / "battle_map_cfg");
}

MapEditScene::MapEditScene()
    : mapFolder_(BATTLE_MAP_PATH()), cfgFolder_(BATTLE_MAP_CFG_PATH()), mapLayer_(addChild(std::make_unique<Layer>())) {
    current = this;
    game().viewName = "MapEditScene";
    seedMapFolder();
    FileUtils& files = director().files();
    files.addSearchPath("res/battle_map");
    files.addSearchPath("res/battle_map/publish");
    files.addSearchPath("res/animations");
    // In front of the published folder, so that an edited stage is found before the published one
    // of the same name.
    files.addSearchPathAtFront(mapFolder_);
    for (const char* sheet : {"animations/monster_1", "animations/effect_1", "animations/players_1"}) {
        if (files.find(fmt::format("{}.plist", sheet)))
            director().spriteFrames().addSheet(fmt::format("{}.plist", sheet));
    }
    dispatcher().on(this, &MapEditScene::onBattle);

    auto toolbar = std::make_unique<Toolbar>();
    const Size size = toolbar->contentSize();
    toolbar->place({kDesignSize.width - kToolbarInset.x, kDesignSize.height - kToolbarInset.y}, anchor::kTopRight);
    // A child of the layer, not of the stage's view, so it stays when `closeScene` removes the
    // view.
    mapLayer_.addChild(std::move(toolbar), kToolbarOrder);
    static_cast<void>(size);
    loadScene(kFirstStage);
}

MapEditScene::~MapEditScene() {
    // A newer editor may already have taken the place, and its pointer must stay.
    if (current == this) current = nullptr;
}

MapEditScene* MapEditSceneInstance() {
    return current;
}

/// The folder starts with the stages that come with the game, so that there is something to edit.
void MapEditScene::seedMapFolder() const {
    std::error_code error;
    // An existing folder is left alone, even an empty one, so published stages do not replace
    // edited ones.
    if (fs::exists(mapFolder_, error)) return;
    fs::create_directories(mapFolder_, error);
    const fs::path published = config().settings().installDir / "res/battle_map/publish";
    for (const auto& entry : fs::directory_iterator(published, error)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), mapFolder_ / entry.path().filename(), error);
    }
}

void MapEditScene::loadScene(const std::string& fileName) {
    closeScene();
    // Cuts off the five characters of the ending: 100101.json gives 100101. A name of five
    // characters or fewer is kept whole.
    curCampId_ = fileName.size() > 5 ? fileName.substr(0, fileName.size() - 5) : fileName;
    // Set before the file is read, so that `reloadScene` can try the same file again after a
    // failure.
    curCampMapJsonFile_ = fileName;
    std::unique_ptr<Widget> stage;
    try {
        stage = readSceneFile(fileName);
    } catch (const std::exception& error) {
        cclog("stage %s cannot be shown: %s", fileName, error.what());
        return alert(fmt::format("无法打开地图{}", fileName));
    }
    map_ = *stage;
    initBattleMapCfg();

    auto view = std::make_unique<ScrollView>(kDesignSize, ScrollView::Direction::Both);
    view->setInnerSize(stage->contentSize());
    view->addChild(std::move(stage));
    mapView_ = mapLayer_.addChild(std::move(view), 0);
    showTiles();
    placeWalker();
}

void MapEditScene::reloadScene() {
    closeScene();
    loadScene(curCampMapJsonFile_);
}

// The figures stand in the map, which goes with the view, so each reference is tested before it is
// used. With no stage open, the method changes nothing.
void MapEditScene::closeScene() {
    if (mapView_) mapView_->removeFromParent();
    mapView_.reset();
    map_.reset();
    if (armature_) armature_->removeFromParent();
    armature_.reset();
    for (auto& figure : armyAnimate_)
        if (figure) figure->removeFromParent();
    armyAnimate_.clear();
    for (auto& chest : chests_)
        if (chest) chest->removeFromParent();
    chests_.clear();
}

void MapEditScene::initBattleMapCfg() {
    cfgFilePath_ = cfgFolder_ / (curCampId_ + ".json");
    battleMapCfg_ = {};
    cfgUnreadable_ = false;
    std::error_code missing;
    if (fs::exists(cfgFilePath_, missing)) {
        // Far above any stage's graph; a larger file would only take the memory.
        constexpr std::uintmax_t kLargestFile = 4 << 20;
        std::string error;
        std::optional<TileGraph> read;
        std::error_code unsized;
        const std::uintmax_t size = fs::file_size(cfgFilePath_, unsized);
        // A file of exactly 4194304 bytes is still read. If the size cannot be told, reading goes
        // ahead and an exception from it is caught below.
        const bool tooLarge = !unsized && size > kLargestFile;
        try {
            if (tooLarge) throw std::runtime_error(fmt::format("{} bytes, more than {}", size, kLargestFile));
            read = parseTileGraph(readFile(cfgFilePath_), error);
        } catch (const std::exception& fault) {
            error = fault.what();
        }
        if (read) {
            battleMapCfg_ = std::move(*read);
        } else {
            // The graph in memory is now empty, and this flag keeps the automatic save at the end
            // of the method from writing it over the file.
            cfgUnreadable_ = true;
            cclog("tile graph %s cannot be read: %s", cfgFilePath_.string(), error);
            const std::string name = cfgFilePath_.filename().string();
            alert(tooLarge ? fmt::format("地图配置{}过大（{}MB），无法读取，手动保存前不会覆盖它", name, size >> 20)
                           : fmt::format("地图配置{}无法读取，手动保存前不会覆盖它", name));
        }
    }
    standTag_ = battleMapCfg().startTag;

    std::vector<Piece> pieces;
    // Each child of the map counts here, tile or not. The figures are not among them yet, because
    // `showTiles` and `placeWalker` run later.
    for (Node* child : map_->children()) pieces.push_back({child->tag(), child->boundingBox()});
    deriveNeighbors(battleMapCfg(), pieces);
    // Writes the derived neighbours back at each load, and gives a stage without a graph file its
    // first one.
    save(false);
}

void MapEditScene::save(bool byHand) {
    if (cfgFilePath_.empty()) return;
    // Only a save by hand may replace an unreadable file. The flag is cleared after the write has
    // succeeded, so a failed attempt keeps the file protected.
    if (cfgUnreadable_ && !byHand) return;
    try {
        fs::create_directories(cfgFilePath_.parent_path());
        writeFile(cfgFilePath_, encodeTileGraph(battleMapCfg_));
        cfgUnreadable_ = false;
    } catch (const std::exception& error) {
        cclog("tile graph %s cannot be written: %s", cfgFilePath_.string(), error.what());
        alert(fmt::format("地图配置{}保存失败", cfgFilePath_.filename().string()));
    }
}

bool MapEditScene::setDifficult(int difficulty) {
    if (difficulty < 1 || difficulty > kDifficulties) {
        alert("难度只能是1、2或3");
        return false;
    }
    difficult_ = difficulty;
    return true;
}

void MapEditScene::showTiles() {
    for (Node* child : map_->children()) {
        if (!isTile(child->tag())) continue;
        // Relies on a child with a tile's tag being a widget; the tag is the only check.
        auto& tile = static_cast<Widget&>(*child);
        tile.setName(fmt::format("Tile_{}", tile.tag()));
        utils::addAt(tile, utils::getText(fmt::format("编号: {}", tile.tag()), 20, kBlack),
                     tile.contentSize().center());
        if (const auto node = battleMapCfg().nodes.find(tile.tag()); node != battleMapCfg().nodes.end()) {
            if (node->second.type == "army") addArmyFigure(tile, node->second);
            if (node->second.type == "chest") addChestMarker(tile, node->second);
        }
        utils::onClick(tile, [this, &tile] { onTiledClick(tile); });
    }
}

void MapEditScene::addArmyFigure(Node& tile, const TileNode& node) {
    const int armyId = intParam(node, "army_id");
    const tables::ArmyRow* army = cfg().army.find(armyId);
    // With an unknown army only the figure is left out: the tile keeps its label and its click.
    if (!army) return cclog("tiledCfg army not found %d", armyId);
    auto figure = std::make_unique<Armature>(std::to_string(army->figure));
    figure->playWithIndex(0);
    figure->setScale(kFigureScale);
    figure->setPosition(feetOn(tile));
    armyAnimate_.emplace_back(map_->addChild(std::move(figure), kFigureOrder));
}

void MapEditScene::addChestMarker(Node& tile, const TileNode& node) {
    auto chest = utils::getImage("public/box.png");
    chest->setScale(kChestScale);
    chest->place(feetOn(tile), anchor::kBottom);
    const int guard = intParam(node, "guard_army_id");
    const int items = intParam(node, "item_chest_id");
    // The numbers are copied, so a click logs them as they were when the map was shown, even if
    // the tile has been edited since.
    utils::onClick(*chest, [guard, items] { cclog("params guard_army_id %d item_chest_id %d", guard, items); });
    chests_.emplace_back(map_->addChild(std::move(chest), kFigureOrder));
}

void MapEditScene::placeWalker() {
    // Without a start tile no walker is made, and `gotoDest` then does nothing.
    Node* start = standTag_ > 0 ? tileOf(standTag_) : nullptr;
    if (!start) return;
    auto walker = std::make_unique<Armature>(kWalker);
    walker->play("idle");
    walker->setScale(kFigureScale);
    walker->setPosition(feetOn(*start));
    armature_ = map_->addChild(std::move(walker), kFigureOrder + 1);
}

Node* MapEditScene::tileOf(int tag) const {
    return map_ ? map_->childByTag(tag) : nullptr;
}

void MapEditScene::onTiledClick(Node& tile) {
    if (mode_ == Mode::Edit) return TiledEdit::open(tile, battleMapCfg());
    gotoDest(standTag_, tile.tag());
}

void MapEditScene::gotoDest(int standTag, int destTag) {
    if (!armature_) return;
    const auto route = findPath(neighborsOf(battleMapCfg()), standTag, destTag);
    if (!route || route->empty()) return;
    // Ends a walk under way, along with the callback that would have gone on to its next tile.
    // `standTag_` already names the tile which that step was heading for, so the new route starts
    // from there.
    armature_->stopAllActions();
    walk(*route, 1);
}

// Takes one step and calls itself again when the step has ended: a route of four plain tiles is
// three steps, or 1.5 seconds. The route is passed by value because the callbacks outlive this
// call.
void MapEditScene::walk(std::vector<int> route, std::size_t next) {
    if (next >= route.size() || !armature_) return;
    const int tag = route[next];
    Node* tile = tileOf(tag);
    if (!tile) return;
    const auto found = battleMapCfg().nodes.find(tag);
    const TileNode plain;
    const TileNode& node = found == battleMapCfg().nodes.end() ? plain : found->second;
    const auto sendBattle = [&node] {
        protocol::BattleRequest request;
        request.set_armyid(intParam(node, "army_id"));
        game().send(request);
    };
    if (node.type == "army") {
        sendBattle();
        // The walker does not step onto a boss's tile, and `standTag_` keeps the tile before it.
        if (boolParam(node, "is_boss")) return;
    }
    // A chest also ends the walk one tile short.
    if (node.type == "chest") return;

    const Vec2 target = feetOn(*tile);
    armature_->setFlippedX(target.x < armature_->position().x);
    standTag_ = tag;
    // `node` is copied into the callback, so it stays valid even if the graph changes during the
    // step.
    armature_->runAction(act::sequence({act::moveTo(kStepSeconds, target), act::call([this, route, next, node] {
                                            if (node.type == "army") {
                                                protocol::BattleRequest request;
                                                request.set_armyid(intParam(node, "army_id"));
                                                return game().send(request);
                                            }
                                            walk(route, next + 1);
                                        })}));
}

void MapEditScene::onBattle(const Reply<protocol::BattleResponse>& reply) {
    // The answer only goes to the log; the walk does not wait for it.
    cclog("e %s", reply.errorCode());
}

}  // namespace morvex::mapedit

namespace morvex {

std::unique_ptr<engine::Scene> screens::makeMapEditScene() {
    return std::make_unique<mapedit::MapEditScene>();
}

}  // namespace morvex
