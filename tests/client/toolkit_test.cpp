/*
 * Plays the widget toolkit the way a player would: a test builds nodes in the driver's scene,
 * sends touches, lets frames pass and then looks at what was called, shown or kept. Handlers made
 * by note append a word to a shared log, so one comparison proves which handlers ran, in which
 * order and how often. Much of the timing is checked from both sides, just before and just after a
 * limit.
 */
#include <gmock/gmock.h>

#include "client/base/gaf_manager.h"
#include "client/game.h"
#include "client/widgets/checkbox_group.h"
#include "client/widgets/desc.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/loading.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "client/widgets/page_buttons.h"
#include "client/widgets/panel.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/audio/audio.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/scene/input.h"
#include "tests/support/toolkit_driver.h"

namespace morvex {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct ToolkitTest : testing::Test, testkit::ToolkitDriver {
    // The word is copied into the handler, which may run long after this call; the fixture itself
    // must outlive it.
    utils::Handler note(std::string word) {
        return [=, this] { log.push_back(word); };
    }
    // Empties the log as it returns it, so the next check sees just what happened since.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
    /// A button in the lower left corner, clear of every dialog's content.
    Button& addButton() { return utils::addAt(scene(), utils::getUniversalButton("按钮", 24, note("tap")), kCorner); }
    Dialog& showDialog(DialogOptions options) {
        return show(Dialog::createByNode(utils::getLayoutWidget({200, 200}, "UI/bg_inner7.png"), options));
    }

    static constexpr Vec2 kCorner{100, 100};
    std::vector<std::string> log;
};

TEST_F(ToolkitTest, TapSurvivesSixtyPixelsAndClicksOnlyForALordWhoWantsIt) {
    addButton();
    // A reference to the live list, so the checks below see effects played later.
    const auto& sounds = director().audio().recentEffects();
    // The move is about 85 pixels long but 60 along each axis, so the limit applies to the axes
    // separately.
    drag(kCorner, kCorner + Vec2{60, 60});
    EXPECT_THAT(takeLog(), ElementsAre("tap"));
    EXPECT_THAT(sounds, IsEmpty());

    // Going 61 pixels away cancels the tap for good, even though the finger returns before it
    // lifts.
    director().input().touchBegan(kCorner);
    director().input().touchMoved(kCorner + Vec2{61, 0});
    director().input().touchEnded(kCorner);
    EXPECT_THAT(log, IsEmpty());

    // The earlier tap was silent because there was no role. Of the next two, just the one before
    // isSoundOpen is cleared makes a sound.
    game().role = std::make_shared<Role>();
    tapAt(kCorner);
    game().role->isSoundOpen = false;
    tapAt(kCorner);
    EXPECT_THAT(sounds, ElementsAre("music/effect/click.ogg"));
}

TEST_F(ToolkitTest, HoldAndDoubleTapRunOnTheFrameClock) {
    Button& button = addButton();
    // Holding for 0.6 seconds gives hold and release, and 0.3 gives a plain tap. The third touch
    // slides off the button within its second and gives nothing.
    utils::onLongClick(button, {note("hold"), note("release"), note("tap")});
    hold(kCorner, 0.6);
    hold(kCorner, 0.3);
    drag(kCorner, kCorner + Vec2{400, 0}, 1);
    EXPECT_THAT(takeLog(), ElementsAre("hold", "release", "tap"));

    utils::onDoubleClick(button, note("double"), note("single"));
    // The pauses follow the taps: the second comes 0.1 seconds after the first and makes a double,
    // the third comes 0.5 later and is single again. With no wait after the last tap, its single
    // must have been reported at once.
    for (const double pause : {0.1, 0.5, 0.0}) {
        tapAt(kCorner);
        wait(pause);
    }
    EXPECT_THAT(log, ElementsAre("single", "double", "single"));
}

TEST_F(ToolkitTest, NodeTapsPassOnButPanelsSwallow) {
    addButton();
    // Added after the button at the same place, so it lies on top and hears the tap first.
    Node& figure = utils::addAt(scene(), utils::getImage("UI/box.png"), kCorner);
    utils::onLayerClick(figure, note("figure"));
    tapAt(kCorner);
    drag(kCorner, kCorner + Vec2{0, 61});
    EXPECT_THAT(takeLog(), ElementsAre("figure", "tap"));

    // The panel covers x up to 100, across the middle of the button. A tap at 99 is swallowed, and
    // one at 101 reaches both nodes below.
    scene().addChild(Panel::createBySize({100, 720}));
    tapAt({99, 100});
    EXPECT_THAT(log, IsEmpty());
    tapAt({101, 100});
    EXPECT_THAT(log, ElementsAre("figure", "tap"));
}

TEST_F(ToolkitTest, DialogOptionsDecideWhatATapOutsideDoes) {
    addButton();
    const struct {
        DialogOptions options;
        bool closes, reachesBeneath;
    } cases[] = {{{}, true, false}, {{.clickRemove = false}, false, false}, {{.modal = false}, false, true}};
    for (const auto& [options, closes, reachesBeneath] : cases) {
        // The weak pointer turns empty once the dialog is destroyed, which is how closing is
        // observed.
        const Weak<Dialog> dialog = showDialog(options);
        EXPECT_EQ(dialog->zOrder(), 2100);
        tapAt(kCorner);
        EXPECT_EQ(!dialog, closes);
        EXPECT_EQ(!takeLog().empty(), reachesBeneath);
        // A dialog left open would get in the way of the next case.
        if (dialog) dialog->close();
    }
}

TEST_F(ToolkitTest, ClosingDialogTellsOnceAndItsButtonsAreDead) {
    const Weak<Dialog> dialog =
        showDialog({.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction});
    utils::addCentered(dialog->root, utils::getUniversalButton("按钮", 24, note("tap")));
    dialog->setCloseListener(note("closed"));
    wait(0.1);
    // Halfway through the 0.2 seconds waited here for the opening, the scale is still 0.8.
    EXPECT_NEAR(dialog->root.scale().x, 0.8, 1e-9);
    wait(0.1);
    // The outside tap starts the closing. The tap on the button and the second close then fall
    // into the closing animation and must add nothing to the log.
    tapAt(kCorner);
    tapAt(utils::winCenter());
    dialog->close();
    wait(0.4);
    // The dialog outlives its close by 0.4 seconds and is gone at 0.5, so a pointer to it stays
    // valid for a while.
    EXPECT_TRUE(dialog);
    wait(0.1);
    EXPECT_FALSE(dialog);
    EXPECT_THAT(log, ElementsAre("closed"));
}

TEST_F(ToolkitTest, DialogIsDraggedWithinTheWindowAndCountsDownOnlyWhenShown) {
    auto made = Dialog::createByNode(utils::getImage("UI/box.png"), {.dragable = true, .autoClose = true});
    // Waiting longer than the dialog's life before showing it proves that the countdown starts at
    // show.
    wait(5);
    const Weak<Dialog> dialog = show(std::move(made));
    drag({680, 360}, {0, 360}, 1);
    EXPECT_THAT(dialog->root.position().x, testing::AllOf(testing::Ge(0), testing::Le(12)));
    // The drag took one second, so the dialog closes 1 + 1.9 + 0.1 = 3 seconds after it was shown.
    wait(1.9);
    EXPECT_TRUE(dialog);
    wait(0.1);
    EXPECT_FALSE(dialog);
}

TEST_F(ToolkitTest, MessageBoxesCloseAndCallAsTheirKindSays) {
    alert("网络连接异常，请退出重新登陆", {.callback = note("alert")});
    // An alert ignores a tap outside, so its button is still there to press below.
    tapAt(kCorner);
    screenshot("alert");
    tapText("确定");

    confirm("是否退出游戏", note("never"));
    EXPECT_EQ(find<Dialog>().zOrder(), ORDER_QUIT_GAME);
    // A confirm box is dismissed by the outside tap, without calling its handler.
    tapAt(kCorner);
    auto scope = std::make_unique<Lifetime>();
    confirm("提问的界面已经关闭", note("never"), scope.get());
    // Once the Lifetime is gone, pressing the button no longer calls the handler tied to it.
    scope.reset();
    tapText("确定");
    confirm("是否花费20元宝重置本关卡的挑战次数？", note("confirm"));
    screenshot("confirm");
    tapText("确定");
    EXPECT_THAT(log, ElementsAre("alert", "confirm"));

    tips("体力不足");
    wait(0.3);
    tips("银两不足");
    screenshot("tips");
    // The first tip is now 1.0 seconds old and gone; the second, at 0.7, has 0.3 left.
    wait(0.7);
    EXPECT_THAT(visibleTexts(), ElementsAre("银两不足"));
    wait(0.3);
    EXPECT_EQ(tryFind<Dialog>(), nullptr);
}

TEST_F(ToolkitTest, OverlaysExistOnceAndBlockEverything) {
    addButton();
    Wait::show();
    Wait::show();
    tapAt(kCorner);
    // A second show adds no second overlay.
    EXPECT_EQ(findAll<Dialog>().size(), 1u);
    screenshot("overlay_wait");
    Wait::close();
    Wait::close();
    Connect::show();
    tapAt(kCorner);
    screenshot("overlay_connect");
    Connect::close();
    tapAt(kCorner);
    EXPECT_THAT(log, ElementsAre("tap"));
}

TEST_F(ToolkitTest, LoadingScreenCountsFailuresTooAndEnds) {
    Loading loading = Loading::create(
        scene(), {[&](int done, int total) { log.push_back(fmt::format("{}/{}", done, total)); }, note("finished")});
    // With nothing queued, start shows no text and does not report finished; the log below holds
    // that word once.
    loading.start();
    EXPECT_THAT(visibleTexts(), IsEmpty());

    loading.addArmature("animations/1001.json");
    loading.addSprite("GUI/none");
    loading.addSprite("GUI/Map_attack0");
    loading.start();
    // One item is handled per step, and the missing sprite counts like the others, so two of three
    // make 66.7%. The last step reports finished in place of 3/3.
    step(2);
    EXPECT_TRUE(shows("loading....(66.7%)"));
    screenshot("loading");
    step();
    EXPECT_THAT(log, ElementsAre("1/3", "2/3", "finished"));
    EXPECT_THAT(visibleTexts(), IsEmpty());
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("GUI/none.png")));
}

TEST_F(ToolkitTest, CheckboxGroupsKeepOneOrAnyNumber) {
    for (const bool radio : {true, false}) {
        Node& panel = scene().add<Layer>();
        double x = 0;
        for (const char* name : {"CheckBox_walk", "CheckBox_army", "other"}) {
            utils::addAt(panel, std::make_unique<CheckBox>("UI/check_box.png", "UI/check_mark.png"), {x += 100, 100})
                .setName(name);
        }
        std::vector<std::string> value;
        CheckboxGroup::createByPanel(panel, {.radio = radio,
                                             .filter = [](const std::string& name) { return name != "other"; },
                                             .changeListener = [&](const auto& selected) { value = selected; }});
        tap("CheckBox_walk");
        EXPECT_THAT(value, ElementsAre("CheckBox_walk"));
        tap("CheckBox_army");
        tap("other");
        EXPECT_EQ(value.size(), radio ? 1u : 2u);
        EXPECT_EQ(panel.find<CheckBox>("CheckBox_walk").isSelected(), !radio);
        // The listener refers to this round's value, so the panel has to go before the round ends.
        // It also frees the names for the next round.
        panel.removeFromParent();
    }
}

TEST_F(ToolkitTest, PageArrowsFollowSwipes) {
    auto& pages = scene().add<PageView>(Size{400, 300});
    Node &previous = scene().add<Node>(), &next = scene().add<Node>();
    updatePageBtn(previous, next, pages);
    EXPECT_FALSE(previous.isVisible() || next.isVisible());
    pages.addPage(std::make_unique<Layout>());
    pages.addPage(std::make_unique<Layout>());
    updatePageBtn(previous, next, pages);
    EXPECT_TRUE(!previous.isVisible() && next.isVisible());
    drag({300, 100}, {100, 100});
    wait(0.5);
    // The arrows changed without another updatePageBtn call, so they follow the page view by
    // themselves.
    EXPECT_TRUE(previous.isVisible() && !next.isVisible());
}

TEST_F(ToolkitTest, MarkupAndRowsOfPictures) {
    // After C++ unescaping the markup holds a backslash followed by n as its line break. The
    // leading break and the doubled one leave no empty lines, and the spare backslash stays as
    // text. The green of #g ends at the two bars.
    const auto lines = desc::getText("\\n#g攻击||提升n\\\\n\\n#y两行", 260);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->shownText(), "攻击提升n\\");
    EXPECT_EQ(lines[0]->spans().at(0).color, color::green);
    EXPECT_EQ(lines[0]->spans().at(1).color, color::brown);

    const auto images = [](const std::unique_ptr<Widget>& row) {
        std::string names;
        // The fifth character from the end is the one before .png, so star_3.png gives 3.
        for (Node* child : row->children()) names += dynamic_cast<ImageView&>(*child).image().end()[-5];
        return names;
    };
    const auto stars = [](int count, double value) {
        return utils::getStarPanel("UI/star_3.png", "UI/star_4.png", "UI/star_2.png", count, value);
    };
    EXPECT_EQ(images(stars(5, 2.5)), "33422");
    EXPECT_EQ(images(stars(5, 2)), "33222");
    // With a count of 0 there are no empty stars to fill up with, and the half is dropped too.
    EXPECT_EQ(images(stars(0, 2.5)), "33");
    EXPECT_EQ(images(utils::getNumPanel(305)), "305");
}

TEST_F(ToolkitTest, AnimationCacheKeepsWhatItLoadedAndRetriesWhatFailed) {
    // Just the raw address is kept, so the test does not hold the animation in memory itself.
    const auto first = GafCache().getAnima("xuetiao", GAF_TYPE_OTHER).get();
    director().removeUnusedTextures();
    step();
    EXPECT_EQ(GafCache().getAnima("xuetiao", GAF_TYPE_OTHER).get(), first);
    EXPECT_FALSE(GafCache().getAnima("xuetiao", GAF_TYPE_MAP));
    // Two faults for two calls show that a failure is not remembered; the empty GAF_TYPE_MAP
    // lookup adds none.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(GafCache().getAnima("xuetiao", GAF_TYPE_BUFF));
    EXPECT_THAT(takeFaults(),
                testing::AllOf(testing::SizeIs(2), testing::Each(HasSubstr("gaf/buff/xuetiao/xuetiao.gaf"))));
}

TEST_F(ToolkitTest, AFightHostDropsWhatNothingShowsOnlyAfterAFight) {
    struct Host : Screen {
        Host() : Screen(ORDER_LOGIC_LAYER) {
            // Marks this screen as one that clears up after a fight when it closes.
            hostFights();
            add<ImageView>("UI/bg_bag1.png");
        }
    };
    const auto openAndClose = [this] {
        scene().addChild(std::make_unique<Host>()).close();
        // What a closing screen asks to drop goes in the next frame, so the checks need this step.
        step();
    };
    SpriteFrameCache& frames = director().spriteFrames();
    // Whatever the start of the game asked to drop goes first.
    step();
    openAndClose();
    EXPECT_TRUE(director().textures().holds("UI/bg_bag1.png")) << "no fight, so the next screen finds it";

    // A fight brings the sheets of its map back.
    frames.addSheet("GUI/Map_attack0.plist");
    openAndClose();
    EXPECT_FALSE(frames.hasSheet("GUI/Map_attack0.plist"));
    EXPECT_FALSE(director().textures().holds("UI/bg_bag1.png"));
}

}  // namespace
}  // namespace morvex
