/*
 * Turns the tile graph into JSON text and back, works out from the pieces' rectangles which of
 * them touch, and reads single parameters with a fallback. Parsing fills a graph of its own and
 * returns it only when the whole text was good, so a caller never receives half a graph. The lists
 * that `deriveNeighbors` refreshes are what `neighborsOf` copies out for the route search.
 */
#include "client/mapedit/tile_graph.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tables/lists.h"

namespace morvex::mapedit {
namespace {

using Json = nlohmann::json;

/// The file writes empty containers as empty objects, and readers take either form.
Json orEmptyObject(Json value) {
    return value.empty() ? Json::object() : value;
}

Json paramJson(const Param& param) {
    return std::visit([](const auto& value) { return Json(value); }, param);
}

// A fraction is cut toward zero, so 2.7 becomes 2. Null, lists and objects give nothing, and
// `nodeOf` then leaves that key out.
std::optional<Param> paramOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number()) return static_cast<int>(value.get<double>());
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

TileNode nodeOf(const Json& json) {
    TileNode node;
    node.type = json.value("type", std::string("walk"));
    if (const auto params = json.find("params"); params != json.end() && params->is_object()) {
        for (const auto& [key, value] : params->items()) {
            if (auto param = paramOf(value)) node.params.emplace(key, std::move(*param));
        }
    }
    // An empty list was written as `{}`, which is no array, so it is passed over here and the
    // neighbours stay empty. A string among the tags throws, and `parseTileGraph` turns that into
    // its error.
    if (const auto neighbors = json.find("neighbors"); neighbors != json.end() && neighbors->is_array()) {
        for (const Json& tag : *neighbors) node.neighbors.push_back(tag.get<int>());
    }
    return node;
}

// Equality counts, so a shared edge or corner is enough. With heights that meet, a rectangle
// ending at x = 100 touches one starting at 100 but not one starting at 101.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.bottom() <= b.top() && b.bottom() <= a.top();
}

}  // namespace

std::string encodeTileGraph(const TileGraph& graph) {
    Json records = Json::array();
    for (const Difficulty& difficulty : graph) {
        Json nodes = Json::object();
        for (const auto& [tag, node] : difficulty.nodes) {
            Json params = Json::object();
            for (const auto& [key, value] : node.params) params[key] = paramJson(value);
            // The object orders its keys as text, so in the file "10000" stands before "9", unlike
            // in the map.
            nodes[std::to_string(tag)] = {
                {"type", node.type}, {"params", params}, {"neighbors", orEmptyObject(Json(node.neighbors))}};
        }
        records.push_back({{"start_tag", difficulty.startTag}, {"nodes", nodes}});
    }
    return records.dump(2);
}

std::optional<TileGraph> parseTileGraph(std::string_view text, std::string& error) {
    try {
        const Json json = Json::parse(text);
        if (!json.is_array() || json.size() != kDifficulties) {
            error = "it is no list of three difficulties";
            return std::nullopt;
        }
        TileGraph graph;
        for (int i = 0; i < kDifficulties; ++i) {
            const Json& record = json[i];
            graph[i].startTag = record.value("start_tag", 0);
            const auto nodes = record.find("nodes");
            // A record without a node object is accepted: that difficulty keeps its start tag and
            // has no nodes.
            if (nodes == record.end() || !nodes->is_object()) continue;
            for (const auto& [key, value] : nodes->items()) {
                const auto tag = tables::parseInt(key);
                if (!tag || !value.is_object()) {
                    error = fmt::format("difficulty {} has a node \"{}\" that is no tile", i + 1, key);
                    return std::nullopt;
                }
                graph[i].nodes.emplace(*tag, nodeOf(value));
            }
        }
        return graph;
    } catch (const Json::exception& fault) {
        error = fault.what();
        return std::nullopt;
    }
}

void deriveNeighbors(Difficulty& difficulty, const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
        TileNode& node = difficulty.nodes[piece.tag];
        // Clearing comes before the tag check so that a piece from `kNoTile` on also loses any
        // list it had. Nodes whose tag is not among the pieces are left as they are.
        node.neighbors.clear();
        if (piece.tag >= kNoTile) continue;
        for (const Piece& other : pieces) {
            if (other.tag != piece.tag && other.tag < kNoTile && overlaps(piece.rect, other.rect))
                node.neighbors.push_back(other.tag);
        }
    }
}

TileNeighbors neighborsOf(const Difficulty& difficulty) {
    TileNeighbors neighbors;
    for (const auto& [tag, node] : difficulty.nodes) neighbors.emplace(tag, node.neighbors);
    return neighbors;
}

int intParam(const TileNode& node, const std::string& key) {
    const auto found = node.params.find(key);
    const int* value = found == node.params.end() ? nullptr : std::get_if<int>(&found->second);
    return value ? *value : 0;
}

bool boolParam(const TileNode& node, const std::string& key) {
    const auto found = node.params.find(key);
    const bool* value = found == node.params.end() ? nullptr : std::get_if<bool>(&found->second);
    return value && *value;
}

}  // namespace morvex::mapedit
