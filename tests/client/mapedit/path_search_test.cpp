#include <gmock/gmock.h>

#include "client/mapedit/path_search.h"
#include "tests/support/log_capture.h"

namespace morvex::mapedit {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr int kFirstTile = 10001;

/// Tiles in a row, each touching the one before and after it.
TileNeighbors chain(int tiles) {
    TileNeighbors nodes;
    for (int i = 0; i < tiles; ++i) {
        std::vector<int>& touching = nodes[kFirstTile + i];
        if (i > 0) touching.push_back(kFirstTile + i - 1);
        if (i + 1 < tiles) touching.push_back(kFirstTile + i + 1);
    }
    return nodes;
}

TEST(PathSearchTest, FindsTheShortestRouteAndPrefersTheNeighbourListedFirst) {
    // 1 touches 2 and 3, both of which touch 4; 5 stands apart.
    const TileNeighbors square = {{1, {2, 3}}, {2, {1, 4}}, {3, {1, 4}}, {4, {3, 2}}, {5, {}}};
    EXPECT_THAT(findPath(square, 1, 4).value(), ElementsAre(1, 2, 4));
    EXPECT_THAT(findPath(square, 4, 1).value(), ElementsAre(4, 3, 1));
    EXPECT_THAT(findPath(square, 1, 2).value(), ElementsAre(1, 2));
    EXPECT_EQ(findPath(square, 1, 5), std::nullopt);

    const testkit::LogCapture log;
    EXPECT_EQ(findPath(square, 3, 3), std::nullopt);
    EXPECT_EQ(log.text(), "");
    findPath(square, 2, 3);
    EXPECT_THAT(log.text(), HasSubstr("find path startTag 2 destTag 3"));
}

TEST(PathSearchTest, GivesUpOnRoutesTooLongAndSearchesTooWide) {
    struct Case {
        int tiles;
        std::size_t routeLength;
        const char* logged;
    };
    // A route of a hundred tiles is walked, one of a hundred and one is not.
    for (const Case& row : {Case{100, 100, ""}, Case{101, 0, "contructPath failed"}}) {
        const testkit::LogCapture log;
        const auto route = findPath(chain(row.tiles), kFirstTile, kFirstTile + row.tiles - 1);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(route->size(), row.routeLength) << row.tiles;
        if (*row.logged) {
            EXPECT_THAT(log.text(), HasSubstr(row.logged));
            EXPECT_THAT(log.text(), HasSubstr(fmt::format("key {} val {}", kFirstTile + 1, kFirstTile)));
        } else {
            EXPECT_THAT(log.text(), Not(HasSubstr("failed")));
        }
    }

    // A star: the start touches many tiles, and the destination hangs off the last of them.
    auto star = [](int spokes) {
        TileNeighbors nodes;
        for (int i = 1; i <= spokes; ++i) nodes[1].push_back(100 + i);
        nodes[100 + spokes] = {9};
        return nodes;
    };
    // The start and every spoke are expanded before the destination comes up: 500 expansions may pass, 501 may not.
    const testkit::LogCapture log;
    EXPECT_THAT(findPath(star(499), 1, 9).value(), ElementsAre(1, 599, 9));
    EXPECT_THAT(log.text(), Not(HasSubstr("failed")));
    EXPECT_EQ(findPath(star(500), 1, 9), std::nullopt);
    EXPECT_THAT(log.text(), HasSubstr("find path failed"));
}

}  // namespace
}  // namespace morvex::mapedit
