// The route of the battle-map editor's test walk: the fewest steps between two tiles of one difficulty's graph.
#pragma once

#include <map>
#include <optional>
#include <vector>

namespace morvex::mapedit {

/// Each tile's tag with the tags of the tiles that touch it, in the order of the stage's pieces.
using TileNeighbors = std::map<int, std::vector<int>>;

/// The search gives up once it has expanded more tiles than this.
inline constexpr int kMostExpandedTiles = 500;
/// A longer route is not built.
inline constexpr int kLongestRoute = 100;

/// A breadth-first search, so that among equally short routes the one through the neighbours listed first wins.
/// Nothing when no route leads there (or the two tags are the same tile); an empty route when the one found is longer
/// than `kLongestRoute` tags. Otherwise the tags in walking order, `startTag` first and `destTag` last.
std::optional<std::vector<int>> findPath(const TileNeighbors& nodes, int startTag, int destTag);

}  // namespace morvex::mapedit
