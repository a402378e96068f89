// Runs the pack builder as the build does, on small sources of the tests' own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/faults.h"
#include "engine/graphics/image.h"
#include "tests/respack/workbench.h"

namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;
using testkit::Workbench;

// Without a side the width falls back to 4. The colour gold comes from the palette that Workbench
// writes for every bench.
constexpr char kDot[] = R"(<svg width="{{side ?? 4}}" height="4"><rect width="4" height="4" fill="{{gold}}"/></svg>)";

/// A header of the pack's pictures, declaring a size.
std::string packedHeader(uint32_t width, uint32_t height) {
    std::string header(engine::Image::kPackedSignature);
    for (const uint32_t side : {width, height}) {
        // Four bytes a side, lowest first: 5000 is 0x1388 and becomes 88 13 00 00.
        for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>(side >> shift & 0xff);
    }
    return header;
}

TEST(PackBuilderTest, PicturesArePackedPremultipliedForLoadingAndBrokenOnesAreRefused) {
    Workbench bench;
    bench.source("pictures/a.svg", R"(<svg width="3" height="2"><rect width="2" height="2" fill="{{gold}}"/>
                                      <rect x="2" width="1" height="2" fill="#ffffff" opacity="0.5"/></svg>)");
    // The test has one picture, so the second job is one that comes with every bench; the totals
    // further down include it too.
    ASSERT_THAT(bench.build(), StartsWith("2 of 2"));
    const std::string packed = bench.output("a.png");
    ASSERT_TRUE(packed.starts_with(engine::Image::kPackedSignature));
    const engine::Image image = engine::Image::decode(packed);
    ASSERT_EQ(std::pair(image.width, image.height), std::pair(3, 2));
    EXPECT_EQ(image.at(1, 1), (engine::Pixel{0xd9, 0xa9, 0x3f, 255}));
    // White at half opacity. Stored premultiplied, its red equals its alpha of about 128; stored
    // straight, it would be 255.
    const engine::Pixel half = image.at(2, 0);
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_EQ(half.r, half.a) << "premultiplied";

    // The body of a good 3 x 2 picture, to be put behind headers that declare other sizes.
    const std::string pixels = packed.substr(packedHeader(3, 2).size());
    const auto refusal = [](const std::string& bytes) {
        try {
            engine::Image::decode(bytes);
        } catch (const engine::Error& error) {
            return std::string(error.what());
        }
        // Returned when nothing was thrown, so that a picture accepted by mistake fails the match
        // with a readable word.
        return std::string("loaded");
    };
    EXPECT_THAT(refusal(packedHeader(3, 1) + pixels), HasSubstr("do not match its size"));
    // These pixels do not fit 5000 x 1 either, yet the complaint is about the limit, so the limit
    // is checked before the amount of data.
    EXPECT_THAT(refusal(packedHeader(5000, 1) + pixels), HasSubstr("5000 x 1 pixels is beyond"));
    EXPECT_THAT(refusal(packed.substr(0, packed.size() - 3)), HasSubstr("no readable picture"));
    EXPECT_THAT(refusal(packed.substr(0, 10)), HasSubstr("no readable picture"));
    EXPECT_THAT(refusal("GIF89a"), HasSubstr("no PNG header"));
}

TEST(PackBuilderTest, RebuildsOnlyWhatChangedAndRemovesWhatIsGone) {
    Workbench bench;
    bench.source("art/dot.svg", kDot);
    bench.source("pictures/a.svg", "{{> dot}}");
    // Each variant becomes a picture under its own name, b.png and c.png, with its side handed to
    // the template.
    bench.source("pictures/dots.json", R"({"template": "dot", "variants": {"b": {"side": 5}, "c": {"side": 6}}})");
    bench.source("sheets/S.sheet/UI/x.svg", kDot);
    ASSERT_THAT(bench.build(), StartsWith("5 of 5"));
    const std::string first = bench.output("a.png");

    bench.source("art/dot.svg", kDot);
    EXPECT_THAT(bench.build(), StartsWith("0 of")) << "the same content, written again";
    // One more line break changes the content. The picture a and the variants b and c use the
    // template; the sheet's x.svg has the same text but is a source of its own, so it stays as
    // built.
    bench.source("art/dot.svg", std::string(kDot) + "\n");
    EXPECT_THAT(bench.build(), StartsWith("3 of")) << "all that include it";
    bench.code("pictures/pictures.cpp", "changed");
    EXPECT_THAT(bench.build(), StartsWith("4 of")) << "that generator's jobs";
    // A missing output is reason enough to rebuild, even with unchanged sources, and must give the
    // same bytes again.
    bench.remove("pack/a.png");
    EXPECT_THAT(bench.build(), StartsWith("1 of"));
    EXPECT_EQ(bench.output("a.png"), first);

    // Variant c is dropped and b gets a new side, while the sheet gains a picture. So b and S are
    // rebuilt, out of the four jobs left: a, b, S and the one of every bench.
    bench.source("pictures/dots.json", R"({"template": "dot", "variants": {"b": {"side": 7}}})");
    bench.source("sheets/S.sheet/UI/y.svg", R"(<svg width="9" height="8" data-insets="1 2 3 4"/>)");
    EXPECT_THAT(bench.build(), StartsWith("2 of 4"));
    EXPECT_FALSE(bench.has("c.png"));
    EXPECT_THAT(bench.output("S.plist"), HasSubstr(R"("UI/y.png" x="2" y="2" w="9" h="8" insets="1 2 3 4")"));
}

TEST(PackBuilderTest, FillsTemplates) {
    // Each text stands beside what it must become. In the first, 7 - 1.6 gives 5.4. In the second,
    // half of ff rounds up to 80, and length counts characters, not bytes. In the third, b already
    // sees the a set before it, and the unknown c falls back to b. In the fourth, i = 0 repeats
    // nothing and leaves a dot, i = 1 gives the dash and i = 2 gives 22 and a dot. In the last,
    // the included part gets x = 2 while x outside stays 1.
    const std::pair<std::string, std::string> cases[] = {
        {"{{1 + 2 * 3 - 8 / 5}} {{-(7 % 4)}} {{2 >= 2 && !0 ? 'yes' : 'no'}}", "5.4 -3 yes"},
        {"{{darker(gold, 1)}} {{mix(#000000, #ff8040, 0.5)}} {{length('三国a')}}", "#000000 #804020 3"},
        {"{{#let a=2 b=a*a}}{{b}} {{c ?? b}} {{a ?? 9}}", "4 4 2"},
        {"{{#for i 3}}{{#if i == 1}}-{{else}}{{#for k i}}{{i}}{{/for}}.{{/if}}{{/for}}", ".-22."},
        {"{{#let kind='b' x=1}}{{> part_$kind x=x+1}}{{x}}{{-- remark --}}", "[2]1"},
    };
    Workbench bench;
    bench.source("art/part_b.svg", "[{{x}}]");
    for (const auto& [text, expected] : cases) {
        bench.source("files/t.template", text);
        EXPECT_THAT(bench.build(), testing::Not(StartsWith("failed")));
        EXPECT_EQ(bench.output("t"), expected) << text;
    }
}

TEST(PackBuilderTest, ExpandsStylesFormulasAndRepeatsOfALayout) {
    Workbench bench;
    bench.source("layouts/_styles/a.json", R"({
      "text": {"type": "Text", "fontSize": 24, "outline": "{{gold}}"},
      "box": {"type": "Layout", "size": [10, 10], "with": {"title": "", "close": "X"}, "children": [
        {"style": "text", "if": "title", "text": "{{title}}", "position": ["W/2", "H - 10"]},
        {"type": "Button", "if": "close"}]}})");
    // The layout's own values win over its style's: the empty close drops the button, and the null
    // outline removes that key altogether.
    bench.source("layouts/GUI/bag.json", R"({
      "styles": {"plain": {"style": "text", "outline": null, "fontSize": 20}},
      "style": "box", "size": [400, "H/2"], "with": {"title": "背包", "close": ""}, "children": [
        {"type": "ImageView", "name": "Slot_{{n}}", "position": [5, "H"], "repeat": {"count": 3, "columns": 2, "step": [10, -20]}},
        {"style": "plain", "text": "{{item}}", "visible": "i", "repeat": {"each": ["甲", "乙"]}}]})");
    ASSERT_THAT(bench.build(), StartsWith("2 of 2"));
    // H/2 of the outermost layout is half of 720, so inside it W is 400 and H is 360, which puts
    // the title at 200,350. In the repeat n counts from 1, and the third slot starts a new row at
    // 5,340. Its i counts from 0, so 甲 is hidden and 乙 is shown. Children from the style come
    // before the layout's own.
    EXPECT_EQ(json::parse(bench.output("GUI/bag.ExportJson")), json::parse(R"({
      "type": "Layout", "size": [400, 360], "children": [
        {"type": "Text", "fontSize": 24, "outline": "#d9a93f", "text": "背包", "position": [200, 350]},
        {"type": "ImageView", "name": "Slot_1", "position": [5, 360]},
        {"type": "ImageView", "name": "Slot_2", "position": [15, 360]},
        {"type": "ImageView", "name": "Slot_3", "position": [5, 340]},
        {"type": "Text", "fontSize": 20, "text": "甲", "visible": false},
        {"type": "Text", "fontSize": 20, "text": "乙", "visible": true}]})"));
}

TEST(PackBuilderTest, ABadSourceFailsEveryBuildAndIsNamed) {
    struct Case {
        std::string file, content, complaint;
    };
    // Each complaint must name the cause, not just the file. The picture p.svg includes itself,
    // fzzy.TTF collides with a file the builder makes anyway, and fontsize differs from the known
    // fontSize only in case.
    const Case cases[] = {
        {"pictures/p.svg", "<svg width='4' height='4'><g></svg>", "XML"},
        {"pictures/p.svg", "{{> lost}}", "art/lost.svg: no such file"},
        {"pictures/p.svg", "{{> p}}", "without end"},
        {"pictures/p.svg", "{{#if 1}}", "never closed"},
        {"pictures/f.json", R"({"variants": {"v": {}}})", "no template"},
        {"sheets/S.sheet/f.svg", "{{glod}}", "no parameter named glod"},
        {"tables/t.json", "{", "parse error"},
        {"files/GUI/UI/fzzy.TTF", "", "made by both"},
        {"layouts/l.json", R"({"style": "windw"})", "no style named windw"},
        {"layouts/l.json", R"({"type": "Text", "name": "Label_1", "fontsize": 2})", "Label_1: fontsize"},
        {"sounds/s.json", R"({"s": {"layers": [{"instrument": "bell", "notes": "9"}]}})", "9 is not a note"},
        {"sounds/s.json", R"({"../s": {"layers": [{"instrument": "wood", "notes": "1"}]}})", "outside the pack"},
    };
    for (const Case& bad : cases) {
        // A fresh bench for each case, or the bad source of one would also fail the next.
        Workbench bench;
        bench.source(bad.file, bad.content);
        // The first result is ignored on purpose: the second build must fail as well, so a failed
        // job may not be remembered as done.
        bench.build();
        EXPECT_THAT(bench.build(), AllOf(StartsWith("failed"), HasSubstr(bad.file), HasSubstr(bad.complaint)));
    }
}

}  // namespace
