/*
 * Exercises buttons, scrolling views, text input, text layout, layout files and glyph preparation
 * through the engine driver. Touches and text go in the way a player's would, and the tests read
 * back widget state, counters or the visible texts. The driver's tap throws when the widget cannot
 * be reached, which the tests use as proof that something blocks it. Movement after a drag takes
 * time, so wait() has to pass before a final position is compared.
 */
#include <gmock/gmock.h>

#include "engine/core/utf8.h"
#include "engine/io/background.h"
#include "engine/scene/input.h"
#include "engine/scene/painter.h"
#include "engine/text/font.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_field.h"
#include "tests/support/engine_driver.h"

namespace engine {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct WidgetTest : testing::Test, testkit::EngineDriver {
    WidgetTest() { addPicture("p.png", 100, 50); }

    Button& addButton(Node& parent, Vec2 position) {
        auto& button = parent.add<Button>("p.png");
        button.setPosition(position);
        // A touch that begins on the button ends in exactly one of the two counters: released on
        // it, or cancelled by leaving it or by a view that takes over the drag.
        button.setTouchCallback([this](TouchPhase phase, const Touch&) {
            if (phase == TouchPhase::Ended) ++releases;
            if (phase == TouchPhase::Cancelled) ++cancels;
        });
        return button;
    }

    int releases = 0;
    int cancels = 0;
};

TEST_F(WidgetTest, VisibleEnabledAndTouchableEachStopATapButBrightDoesNot) {
    auto& holder = scene().add<Layout>(kDesignSize);
    Button& button = addButton(holder, {200, 200});
    // Each switch is turned back on before the next is tried, so every one of them blocks the tap
    // alone, including those of the parent.
    const std::function<void(bool)> switches[] = {
        [&](bool on) { button.setVisible(on); },      [&](bool on) { button.setEnabled(on); },
        [&](bool on) { button.setTouchEnabled(on); }, [&](bool on) { holder.setVisible(on); },
        [&](bool on) { holder.setEnabled(on); },
    };
    for (const auto& set : switches) {
        set(false);
        EXPECT_THROW(tap(button), Error);
        set(true);
    }
    EXPECT_EQ(releases, 0);
    button.setBright(false);
    tap(button);
    EXPECT_EQ(releases, 1);
    // The button is 50 high and centred on y = 200, so it ends at 225 and a release at 240 lies
    // outside.
    drag({200, 200}, {200, 240});
    EXPECT_EQ(cancels, 1);
    // Overlaps the first button and is drawn later, so it covers the point that would be tapped.
    addButton(scene(), {210, 210});
    EXPECT_THROW(tap(button), Error);
}

TEST_F(WidgetTest, ScrollViewTakesADragFromItsButtonGlidesAndClipsTouches) {
    auto& view = scene().add<ScrollView>(Size{300, 300});
    view.setInnerSize({300, 2000});
    Button& top = addButton(view, {150, 1750});
    // Zero percent is the top. The inner area then sits at y = 300 - 2000 = -1700, and the button
    // at 1750 appears at 50.
    EXPECT_EQ(view.percentVertical(), 0);

    drag({150, 50}, {150, 150});
    EXPECT_EQ(cancels, 1);
    // Dragging up by 100 moves the content from -1700 to about -1600; the glide afterwards carries
    // it past -1550.
    EXPECT_NEAR(view.innerPosition().y, -1600, 10);
    wait(3);
    EXPECT_GT(view.innerPosition().y, -1550);
    // A finished glide must leave no timer running.
    EXPECT_EQ(director().scheduler().armedCount(), 0u);

    // The button now sits at 1750 - 1400 = 350, above the view's 300, where touches are clipped.
    view.setInnerPosition({0, -1400});
    EXPECT_THROW(tap(top), Error);
    view.scrollToPercentVertical(100, 0.5);
    wait(0.5);
    EXPECT_EQ(view.innerPosition(), (Vec2{0, 0}));
}

TEST_F(WidgetTest, ScrollViewStopsAtItsEndsOrSpringsBack) {
    auto& view = scene().add<ScrollView>(Size{300, 300}, ScrollView::Direction::Horizontal);
    view.setInnerSize({900, 0});
    drag({50, 150}, {250, 200});
    // Already at its left end, the view cannot follow a pull to the right, and the vertical part
    // of the drag is ignored.
    EXPECT_EQ(view.innerPosition(), (Vec2{0, 0}));
    view.setBounceEnabled(true);
    drag({50, 150}, {250, 150});
    // With bouncing on, the same pull leads beyond the end, and the view must then return to
    // exactly 0.
    EXPECT_GT(view.innerPosition().x, 30);
    wait(1);
    EXPECT_EQ(view.innerPosition(), (Vec2{0, 0}));
}

TEST_F(WidgetTest, PageViewAndTheListInsideItShareDragsByDirection) {
    auto& pages = scene().add<PageView>(Size{400, 300});
    auto& list = pages.addPage(std::make_unique<Layout>()).add<ListView>(Size{400, 300});
    pages.addPage(std::make_unique<Layout>());
    list.setItemsMargin(10);
    for (int i = 0; i < 10; ++i) list.pushBack(std::make_unique<Button>("p.png"));
    // Ten items of 50 and nine gaps of 10 make 590.
    EXPECT_EQ(list.innerSize().height, 590);
    // Items run from the top down: the first fills 250 to 300, and after a gap of 10 the second
    // fills 190 to 240.
    EXPECT_EQ(list.children()[1]->worldBounds(), (Rect{{0, 190}, {100, 50}}));
    int turns = 0;
    pages.setTurnListener([&] { ++turns; });

    // 100 up against 20 across: mostly vertical, so the list takes the drag and the pages stay.
    drag({50, 100}, {70, 200});
    wait(2);
    const double scrolled = list.percentVertical();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(turns, 0);

    // A pull of 40 is too short to turn a page 400 wide, while 150 is enough. The second -150
    // finds no further page and stays on page 1.
    for (const auto& [pull, page] : {std::pair{-40, 0}, {-150, 1}, {-150, 1}, {150, 0}}) {
        drag({200, 100}, {200.0 + pull, 110});
        wait(0.5);
        EXPECT_EQ(pages.currentPage(), page);
        EXPECT_EQ(pages.innerPosition().x, -400 * page);
    }
    // The listener is told after each of the four sideways drags, even the two that left the page
    // as it was.
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(list.percentVertical(), scrolled);
}

TEST_F(WidgetTest, TextFieldCountsCharactersComposesAndMasks) {
    using enum TextField::Event;
    auto& field = scene().add<TextField>("输入角色名");
    field.setPosition({300, 300});
    field.setMaxLength(3);
    std::vector<TextField::Event> events;
    field.setEventListener([&](TextField::Event event) { events.push_back(event); });
    Input& input = director().input();

    // Nothing has the input focus yet, so this text is dropped and the placeholder remains.
    input.insertText("lost");
    EXPECT_TRUE(shows("输入角色名"));
    tap(field);
    input.insertText("赵");
    input.setComposition("zi");
    EXPECT_TRUE(shows("赵zi"));
    // Text still being composed is shown but is not part of the value.
    EXPECT_EQ(field.text(), "赵");
    // Room is left for two of these three characters, so the last one is cut off.
    input.insertText("子龙也");
    input.insertText("!");
    EXPECT_EQ(field.text(), "赵子龙");
    input.deleteBackward();
    field.setMasked(true);
    EXPECT_THAT(visibleTexts(), ElementsAre("**"));
    tapAt({10, 10});
    // The "!" met a full field and raised no event, hence two inserts and not three.
    EXPECT_THAT(events, ElementsAre(Attach, Insert, Insert, Delete, Detach));
}

TEST_F(WidgetTest, TextWrapsBetweenCharactersButNotInsideWordsOrBeforePunctuationNorLeavesOneCharacterAlone) {
    const struct {
        const char* text;
        Size size;
    } cases[] = {{"一二三四五", {100, 24}},      {"一二三四五六七", {100, 48}}, {"一二三四五六", {80, 48}},
                 {"一二三四五升！", {80, 48}},   {"一二三四五。", {60, 48}},    {"一二三四五六七八九十福", {100, 72}},
                 {"一二三四五六\n七", {80, 72}}, {"一二三四12345", {80, 48}},   {"一二三四五6789", {100, 48}},
                 {"一二三 四五六七", {80, 48}},  {"一\n\n二", {20, 72}},        {"", {0, 24}}};
    for (const auto& [text, size] : cases) EXPECT_EQ(TextBlock(text, {.fontSize = 20}, 100).size(), size) << text;
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8::encode(utf8::decode("aé汉😀")), "aé汉😀");
    EXPECT_EQ(utf8::decode("\xe6\xb1!"), U"\uFFFD\uFFFD!");
    // A stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, an
    // impossible byte and a cut-off sequence: each gives one replacement per byte.
    for (const char* bad : {"\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "\xf0\x9f"}) {
        EXPECT_EQ(utf8::decode(bad), std::u32string(strlen(bad), utf8::kReplacement));
    }
}

TEST_F(WidgetTest, LayoutFaultsNameTheFileAndTheWidget) {
    addResource("a.ExportJson", R"({"type": "Layout", "children": [{"type": "Text", "name": "title"}]})");
    const auto root = loadLayout("a.ExportJson");
    EXPECT_THAT([&] { root->find("gone"); }, ThrowsMessage<Error>(AllOf(HasSubstr("a.ExportJson"), HasSubstr("gone"))));
    // The type "Text" in the file builds a Label, and asking for another class names the actual
    // one.
    EXPECT_THAT([&] { root->find<Button>("title"); }, ThrowsMessage<Error>(HasSubstr("is a Label")));

    for (const char* broken : {"", R"({"type": "Lay)", "[]", R"({"type": "Web"})", R"({"type": "Text", "size": [1]})",
                               R"({"type": "Text", "textColor": "red"})", R"({"type": "Layout", "children": [3]})"}) {
        addResource("b.ExportJson", broken);
        EXPECT_THAT([] { loadLayout("b.ExportJson"); }, ThrowsMessage<Error>(HasSubstr("b.ExportJson"))) << broken;
    }
}

TEST_F(WidgetTest, ALayoutIsReadAgainOnlyWhenItsFileHasChanged) {
    addResource("a.ExportJson", R"({"type": "Layout", "children": [{"type": "Text", "name": "old"}]})");
    const auto first = loadLayout("a.ExportJson");
    first->find("old").setName("changed by its screen");
    EXPECT_NO_THROW(loadLayout("a.ExportJson")->find("old")) << "each load builds widgets of its own";

    addResource("a.ExportJson", R"({"type": "Layout", "children": [{"type": "Text", "name": "new"}]})");
    EXPECT_NO_THROW(loadLayout("a.ExportJson")->find("new"));
    addResource("a.ExportJson", R"({"type": "Lay)");
    // A file that has become unreadable is reported; the widgets from the earlier load are not
    // served in its place.
    EXPECT_THAT([] { loadLayout("a.ExportJson"); }, ThrowsMessage<Error>(HasSubstr("a.ExportJson")));
}

TEST(GlyphTest, GlyphsLaidInAheadOnTheSideLookAsThoseDrawnAtOnce) {
    const TextStyle style{.fontSize = 30, .outline = kBlack, .outlineSize = 2, .glow = Color{255, 0, 0}};
    // Draws the same scene in a fresh driver, with or without preparing its glyphs first, and
    // returns the picture.
    const auto shown = [&](bool ahead) {
        testkit::EngineDriver driver;
        driver.scene().add<Label>("赵云，孙策", style).place({20, 20}, anchor::kBottomLeft);
        if (ahead) {
            Font& font = director().font();
            font.prepare([&] {
                DrawList nowhere;
                Painter(nowhere).paintScene(driver.scene());
                EXPECT_THAT(nowhere.quads(), testing::IsEmpty()) << "what is only noted is not drawn";
            });
            EXPECT_FALSE(font.isLaid(U'赵', {30, 2}));
            // Asked for before the side's work is laid in: drawn at once, and not replaced.
            font.glyph(U'策', {30, 2});
            // Waiting finishes the work on the side; the step that follows lays the results in.
            director().background().waitForAll();
            driver.step();
            for (const Font::Shape shape : {Font::Shape{30}, Font::Shape{30, 2}, Font::Shape{30, 2, true}}) {
                EXPECT_TRUE(font.isLaid(U'赵', shape) && font.isLaid(U'，', shape));
            }
        }
        return driver.capture();
    };
    const Image atOnce = shown(false);
    const Image laidAhead = shown(true);
    ASSERT_EQ(laidAhead.pixels.size(), atOnce.pixels.size());
    EXPECT_TRUE(laidAhead.pixels == atOnce.pixels);
    // Two blank pictures would be equal as well, so enough bright red must be present.
    EXPECT_GT(std::ranges::count_if(atOnce.pixels, [](Pixel pixel) { return pixel.r > 200; }), 100) << "the text shows";
}

}  // namespace
}  // namespace engine
