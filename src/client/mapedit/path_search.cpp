/*
 * Searches outward from the start tile, noting for each tile the one it was reached from, then
 * follows these notes back from the destination to build the route. The same map tells which tiles
 * were already seen. All state is local to a call.
 */
#include "client/mapedit/path_search.h"

#include <queue>

#include "client/base/log.h"

namespace morvex::mapedit {
namespace {

/// The parent of the start tile, which no tile carries as its tag.
constexpr int kStartMark = 0;

std::vector<int> backTrace(const std::map<int, int>& parents, int destTag) {
    std::vector<int> route;
    for (int tag = destTag; tag != kStartMark; tag = parents.at(tag)) {
        // The check stands before the push, so a route of exactly 100 tags is still returned and a
        // 101st gives the empty route.
        if (std::ssize(route) == kLongestRoute) {
            cclog("contructPath failed");
            for (const auto& [key, parent] : parents) cclog("key %d val %d", key, parent);
            return {};
        }
        route.push_back(tag);
    }
    std::ranges::reverse(route);
    return route;
}

}  // namespace

std::optional<std::vector<int>> findPath(const TileNeighbors& nodes, int startTag, int destTag) {
    if (startTag == destTag) return std::nullopt;
    cclog("find path startTag %d destTag %d", startTag, destTag);

    std::queue<int> queue;
    queue.push(startTag);
    std::map<int, int> parents{{startTag, kStartMark}};
    int expanded = 0;
    while (!queue.empty()) {
        const int tag = queue.front();
        queue.pop();
        if (tag == destTag) return backTrace(parents, destTag);
        if (const auto node = nodes.find(tag); node != nodes.end()) {
            for (const int neighbor : node->second) {
                // Only the first arrival sets a parent; this keeps the route shortest and queues a
                // tile once, even where tiles list each other in a circle.
                if (parents.try_emplace(neighbor, tag).second) queue.push(neighbor);
            }
        }
        if (++expanded > kMostExpandedTiles) {
            cclog("find path failed");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace morvex::mapedit
