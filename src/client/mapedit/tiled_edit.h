// The dialog of one tile in the editor: whether it is the start, its kind and the kind's parameters. Every edit goes
// into the tile graph at once; closing without saving puts the tile back as it was when the dialog opened.
#pragma once

#include <array>
#include <memory>

#include "client/mapedit/tile_graph.h"
#include "engine/scene/node.h"

namespace morvex {
class CheckboxGroup;
class Dialog;
}  // namespace morvex

namespace engine {
class ListView;
class TextField;
class Widget;
}  // namespace engine

namespace morvex::mapedit {

class TiledEdit : public std::enable_shared_from_this<TiledEdit> {
public:
    /// Builds the dialog for the tile of the current difficulty and shows it.
    static void open(engine::Node& tile, Difficulty& battleMapCfg);

    /// The kinds of the building dialog and of the npc dialog.
    static constexpr std::array kBuildingKinds = {"cave", "tower", "camp", "gate"};
    static constexpr std::array kNpcKinds = {"shop", "healer", "sage"};

private:
    TiledEdit(engine::Node& tile, Difficulty& battleMapCfg);

    void build();
    void showKind(const std::string& kind);
    void bindNumberField(engine::TextField& field, const std::string& key, bool blankAtZero = false);
    void bindKindGroup(engine::Widget& panel, const std::string& key, const std::string& fallback);
    void fillArmyList(engine::ListView& list, const std::string& key, const std::vector<int>& armies);
    std::vector<int> chestArmies() const;
    TileNode& node();
    void save();
    void close();

    Dialog* dialog_ = nullptr;
    Difficulty& battleMapCfg_;
    int tag_;
    TileNode tiledCfgCopy_;
    engine::Weak<engine::Node> contentPanel_;
    /// Its boxes keep it alive; a strong reference here would keep the dialog's handlers alive too.
    std::weak_ptr<CheckboxGroup> typeGroup_;
};

}  // namespace morvex::mapedit
