// A stage's tile graph, as the battle-map editor keeps it for three difficulties: the start tile, and for each piece of
// the stage its kind, the kind's parameters and the pieces that touch it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/mapedit/path_search.h"
#include "engine/core/geometry.h"

namespace morvex::mapedit {

/// Kinds: "walk", "army", "chest", "rewards", "building", "npc", "buff".
using Param = std::variant<bool, int, std::string>;

struct TileNode {
    std::string type = "walk";
    /// The parameters of every kind that its dialog has shown, kept when the kind changes.
    std::map<std::string, Param> params;
    std::vector<int> neighbors;

    bool operator==(const TileNode&) const = default;
};

struct Difficulty {
    /// 0 for none.
    int startTag = 0;
    std::map<int, TileNode> nodes;

    bool operator==(const Difficulty&) const = default;
};

inline constexpr int kDifficulties = 3;
using TileGraph = std::array<Difficulty, kDifficulties>;

/// Pieces whose tags lie from here below `kNoTile` are tiles: they are numbered and take taps.
inline constexpr int kFirstTile = 10000;
/// Pieces from this tag on touch nothing.
inline constexpr int kNoTile = 20000;

/// The file's JSON text: an array of three difficulty records. An empty object, list or parameter set is written `{}`.
std::string encodeTileGraph(const TileGraph& graph);
/// Nothing, with the reason in `error`, for a text that is no such array.
std::optional<TileGraph> parseTileGraph(std::string_view text, std::string& error);

struct Piece {
    int tag = 0;
    engine::Rect rect;
};

/// Gives every piece a node (a new one walks) and lists afresh the pieces that it overlaps or touches, in the pieces'
/// order. Pieces from `kNoTile` on neither list nor are listed.
void deriveNeighbors(Difficulty& difficulty, const std::vector<Piece>& pieces);

/// Each node's tag with its neighbours, for `findPath`.
TileNeighbors neighborsOf(const Difficulty& difficulty);

/// An integer parameter, 0 when it is missing or of another type.
int intParam(const TileNode& node, const std::string& key);
bool boolParam(const TileNode& node, const std::string& key);

}  // namespace morvex::mapedit
