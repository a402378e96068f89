// A chapter's page: a map with a river, roads between the stages and scenery wherever there is room.
// Points count from the top left, as in the picture.
#include <fmt/core.h>

#include <random>

#include "respack/campaign/chapters.h"
#include "respack/core/image.h"
#include "respack/core/template.h"

namespace respack {
namespace {

constexpr double kWidth = 1280, kHeight = 720;
constexpr double kButtonScale = 0.76;
/// From the middle of a stage's button down to that of its name.
constexpr double kNameDrop = 70;

// Here y grows downwards; layout turns it round for the buttons.
struct Point {
    double x = 0, y = 0;
};
using Line = std::vector<Point>;

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// A smooth curve through the points, in short steps.
Line smooth(const Line& through) {
    // Five points make four stretches of 16 steps and the closing point, 65 in all.
    constexpr int kSteps = 16;
    Line curve;
    // Past either end the end point is repeated, so that the first and last stretches also have
    // four points to blend. The line must hold at least one point.
    const auto at = [&](int i) { return through[std::clamp<int>(i, 0, through.size() - 1)]; };
    for (int i = 0; i + 1 < std::ssize(through); ++i) {
        for (int step = 0; step < kSteps; ++step) {
            const double t = 1.0 * step / kSteps;
            const auto blend = [&](double Point::*axis) {
                const double a = at(i - 1).*axis, b = at(i).*axis, c = at(i + 1).*axis, d = at(i + 2).*axis;
                // A Catmull-Rom curve: it starts at b for t = 0 and would reach c at t = 1, with a
                // and d setting the slopes. For 0, 0, 10, 20 the halfway value is 4.375.
                return b + t / 2 * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
            };
            curve.push_back({blend(&Point::x), blend(&Point::y)});
        }
    }
    // The steps stop short of t = 1, so that the joints are not doubled; the very last point has
    // to be added by hand.
    curve.push_back(through.back());
    return curve;
}

// In an SVG path, further pairs after M are lines. As each path opens with its own M, several can
// be strung together, as svg does for the tracks.
std::string pathOf(const Line& line) {
    std::string path = "M";
    for (const Point point : line) path += fmt::format("{:.1f} {:.1f} ", point.x, point.y);
    return path;
}

// Measures to the points, not to the stretches between them, so a road or river must have been
// smoothed into short steps first. A point exactly `reach` away is not within.
bool comesWithin(const Line& line, Point point, double reach) {
    return std::ranges::any_of(line, [&](Point on) { return distance(on, point) < reach; });
}

// The constructor fixes stages, river, captions and roads; svg and layout both work from these, so
// the buttons land where the roads lead. Drawing uses up the dice, so a second call of svg would
// scatter the scenery differently.
class Page {
public:
    // Seeding by the chapter's number gives a chapter the same scenery each time. The plan must
    // list at least as many stage points as the chapter has stages, main ones first, in the same
    // order.
    Page(Sources& sources, const Chapter& chapter)
        : sources_(sources), chapter_(chapter), map_(chapter.source.at("map")), dice_(chapter.number) {
        const Json plan = sources.readJson("campaign/plans.json").at(map_.at("plan").get<std::string>());
        stages_ = pointsOf(plan.at("stages"));
        river_ = smooth(pointsOf(plan.at("river")));
        captions_ = pointsOf(plan.at("captions"));
        roads_.push_back(smooth({stages_.begin(), stages_.begin() + chapter.mainStages}));
        for (size_t i = chapter.mainStages; i < chapter.stages.size(); ++i) {
            // The last two digits of an id are the stage's place from 1: prerequisite 100203 leads
            // to index 2.
            const Point from = stages_.at(chapter.stages[i].prerequisite % 100 - 1), to = stages_.at(i);
            // The middle of the road is pushed sideways by an eighth of its length. From (100,
            // 100) to (180, 100) it bends through (140, 90).
            const Point bend{(from.x + to.x) / 2 + (to.y - from.y) / 8, (from.y + to.y) / 2 - (to.x - from.x) / 8};
            roads_.push_back(smooth({from, bend, to}));
        }
    }

    std::string svg() {
        Parameters parameters = withMembers({}, {{"seed", chapter_.number}, {"river", pathOf(river_)}});
        for (const char* key : {"land", "rock", "leaf", "water", "riverWidth", "region", "riverName"})
            parameters = withMembers(std::move(parameters), {{key, map_.at(key)}});
        // Must follow the colours and the river's width above, as the pieces of scenery are filled
        // in with the same parameters.
        parameters["scenery"] = scenery(parameters);
        parameters["road"] = pathOf(roads_.front());
        for (size_t i = 1; i < roads_.size(); ++i) parameters["tracks"] += pathOf(roads_[i]);
        parameters = withMembers(std::move(parameters), {{"regionX", captions_.at(0).x},
                                                         {"regionY", captions_.at(0).y},
                                                         {"riverX", captions_.at(1).x},
                                                         {"riverY", captions_.at(1).y}});
        return fillFile(sources_, "campaign/art/map.svg", parameters);
    }

    Json layout(const std::string& picture) const {
        Json children = Json::array();
        for (size_t i = 0; i < chapter_.stages.size(); ++i) {
            const Stage& stage = chapter_.stages[i];
            // The layout counts y from the bottom: a stage drawn at 200 gets its button at 520 and
            // its name at 450.
            const Point at{stages_.at(i).x, kHeight - stages_.at(i).y};
            children.push_back({{"type", "Button"},
                                {"name", fmt::format("Button_{}", stage.id)},
                                {"normal", fmt::format("camp/stage_{}.png", stage.type)},
                                {"position", {at.x, at.y}},
                                {"scale", kButtonScale}});
            children.push_back(namePlate(stage, {at.x, at.y - kNameDrop}));
        }
        children.push_back({{"type", "ImageView"},
                            {"name", "Image_title"},
                            {"image", "UI/bg_title.png"},
                            {"nineSlice", true},
                            {"size", {480, 68}},
                            {"position", {kWidth / 2, kHeight - 38}}});
        return {{"type", "Layout"},
                {"size", {kWidth, kHeight}},
                {"image", picture},
                {"nineSlice", false},
                {"children", children}};
    }

private:
    Line pointsOf(const Json& list) const {
        Line points;
        for (const Json& pair : list) {
            const double x = pair.at(0);
            // Stages, river and captions all pass through here, so a mirrored plan stays
            // consistent: x = 300 becomes 980.
            points.push_back({map_.value("mirrored", false) ? kWidth - x : x, pair.at(1)});
        }
        return points;
    }

    static Json namePlate(const Stage& stage, Point at) {
        constexpr int kFontSize = 20, kBytesPerCharacter = 3;
        // Counts characters by their three UTF-8 bytes, as Chinese ones have. Four of them are 12
        // bytes and give 4 * 20 + 48 = 128.
        const double width = stage.name.size() / kBytesPerCharacter * kFontSize + 48;
        const Json text = {{"type", "Text"},         {"text", stage.name},   {"fontSize", kFontSize},
                           {"textColor", "#fff3d0"}, {"outline", "#170c07"}, {"position", {width / 2, 16}}};
        return {{"type", "ImageView"},      {"image", fmt::format("camp/name_{}.png", stage.type)},
                {"nineSlice", true},        {"size", {width, 32}},
                {"position", {at.x, at.y}}, {"children", {text}}};
    }

    // From 0 up to but not including 1. Plain division gives the same number with any standard
    // library, which std::uniform_real_distribution does not promise.
    double roll() { return dice_() / (std::mt19937::max() + 1.0); }

    /// Whether a thing that stands there, `reach` high and as wide each way, covers nothing that matters.
    bool hasRoom(Point foot, double reach) const {
        // A thing rises from its foot, so its middle lies half its height further up, at a smaller
        // y.
        const Point middle{foot.x, foot.y - reach / 2};
        const auto crosses = [&](const Line& road) { return comesWithin(road, middle, reach * 0.75 + 6); };
        // The margins grow with the size. At a reach of 40, the middle must be 76 from a stage, 72
        // from a caption and 36 from a road; a river 40 wide asks for 20 + 32 = 52.
        return !comesWithin(stages_, middle, reach * 0.5 + 56) && !comesWithin(captions_, middle, reach * 0.5 + 52) &&
               !comesWithin(river_, middle, map_.at("riverWidth").get<double>() / 2 + reach * 0.8) &&
               std::ranges::none_of(roads_, crosses);
    }

    /// Each kind of scenery has its districts. Large things give way to trees and tufts where room is short.
    std::string scenery(const Parameters& colours) {
        constexpr double kPitchX = 58, kPitchY = 34;
        constexpr int kDistricts = 22;
        const Json kinds = sources_.readJson("campaign/plans.json").at("scenery");
        const Json& wanted = map_.at("scenery");
        Line districts;
        for (int i = 0; i < kDistricts; ++i) districts.push_back({kWidth * roll(), kHeight * roll()});

        std::string svg;
        Line taken;
        // A foot is recorded only when the piece is drawn. The distance kept is that of the new
        // kind, whatever kind stands nearby.
        const auto tryPlace = [&](const std::string& kind, Point foot) {
            const double reach = kinds.at(kind).at("reach");
            if (!hasRoom(foot, reach) || comesWithin(taken, foot, kinds.at(kind).at("apart"))) return false;
            taken.push_back(foot);
            svg += piece(kind, foot, colours);
            return true;
        };
        // Rows go from top to bottom because SVG paints later pieces over earlier ones, so nearer
        // things cover those behind. The shift of up to 12 is less than the pitch of 34, so rows
        // never change places.
        for (double y = 50; y < kHeight + 20; y += kPitchY) {
            for (double x = 0; x < kWidth; x += kPitchX) {
                // Braces are evaluated from left to right, so x takes the first roll and y the
                // second. As function arguments their order would be open.
                const Point foot{x + kPitchX * roll(), y + 12 * roll()};
                const auto nearest =
                    std::ranges::min_element(districts, {}, [&](Point p) { return distance(p, foot); });
                // The nearest district picks the kind by its index: with five kinds, district 7
                // takes the one at 2. If that does not fit, a tree is tried in 24 and a tuft in 36
                // of 100 cases. Each roll shifts all later ones, so a change here alters the rest
                // of the map.
                if (!tryPlace(wanted.at((nearest - districts.begin()) % wanted.size()), foot) && roll() < 0.6)
                    tryPlace(roll() < 0.4 ? "tree" : "tuft", foot);
            }
        }
        return svg + boats(colours);
    }

    std::string boats(const Parameters& colours) {
        constexpr double kNavigable = 44;
        std::string svg;
        if (map_.at("riverWidth") < kNavigable) return svg;
        // Steps along the smoothed river: with 65 points, the candidates are 6, 15 and so on up to
        // 60.
        for (size_t i = 6; i < river_.size(); i += 9) {
            const auto crosses = [&](const Line& road) { return comesWithin(road, river_[i], 44); };
            if (std::ranges::none_of(roads_, crosses) && !comesWithin(captions_, river_[i], 70))
                svg += piece("boat", river_[i], colours);
        }
        return svg;
    }

    std::string piece(const std::string& kind, Point foot, const Parameters& colours) {
        // Each piece passes on a seed of its own from 0 to 9999, which takes one number from the
        // dice.
        const std::string drawing =
            fillFile(sources_, "campaign/art/" + kind + ".svg", withMembers(colours, {{"seed", dice_() % 10000}}));
        return fmt::format(R"svg(<g transform="translate({:.1f} {:.1f})">{}</g>)svg", foot.x, foot.y, drawing);
    }

    Sources& sources_;
    const Chapter& chapter_;
    // Points into chapter_.source, so the chapter must outlive the page.
    const Json& map_;
    std::mt19937 dice_;
    Line stages_, river_, captions_;
    /// The main road first.
    std::vector<Line> roads_;
};

}  // namespace

void writePage(Workshop& workshop, const Chapter& chapter) {
    Page page(workshop, chapter);
    // One name serves both the file and the layout's reference to it, so the two cannot drift
    // apart.
    const std::string picture = fmt::format("camp/map_{}.png", chapter.mapId());
    workshop.write(picture, encodePicture(rasterise(page.svg())));
    workshop.write(fmt::format("GUI/map_{}.ExportJson", chapter.mapId()), page.layout(picture).dump());
}

}  // namespace respack
