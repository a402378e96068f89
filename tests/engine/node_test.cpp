/*
 * Checks the scene graph through a driver that steps the engine by hand: coordinates, touch order,
 * removal, timers, cloning and actions. Most tests let listeners, timers or actions append words
 * to the shared log and then compare the whole log, so an extra call fails as surely as a missing
 * one. One step is a sixtieth of a second, which is why an action of one second is expected to end
 * on step 60. Nodes are added to the driver's running scene unless a test is about a node outside
 * it.
 */
#include <gmock/gmock.h>

#include "engine/scene/action.h"
#include "engine/scene/input.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/engine_driver.h"

namespace engine {
namespace {

using testing::ElementsAre;

struct NodeTest : testing::Test, testkit::EngineDriver {
    // Adds a layer that logs each touch phase under its name. The callbacks copy name and claims,
    // since they run long after this call has returned. The value that began returns decides
    // whether the node claims the touch and so hears how it ends.
    Node& listening(Node& parent, std::string name, int z, bool swallows = false, bool claims = true) {
        Node& node = parent.addChild(std::make_unique<Layer>(), z);
        node.addTouchListener({.swallows = swallows,
                               .began = [=, this](const Touch&) { return log.push_back(name), claims; },
                               .ended = [=, this](const Touch&) { log.push_back(name + " ended"); },
                               .cancelled = [=, this](const Touch&) { log.push_back(name + " cancelled"); }});
        return node;
    }

    std::vector<std::string> log;
};

TEST_F(NodeTest, CoordinatesFollowAnchorScaleAndClockwiseRotation) {
    auto& node = scene().add<Node>();
    node.setContentSize({100, 40});
    node.place({300, 200}, anchor::kCenter);
    node.setScale(2);
    node.setRotation(90);
    // The right end lies 50 from the centre; scale 2 makes that 100, and a clockwise quarter turn
    // points it down, so (300, 200) becomes (300, 100).
    const Vec2 rightEnd = node.toWorld({100, 20});
    EXPECT_NEAR(rightEnd.x, 300, 1e-9);
    EXPECT_NEAR(rightEnd.y, 100, 1e-9);
    EXPECT_NEAR((node.toLocal(rightEnd) - Vec2{100, 20}).length(), 0, 1e-9);
    EXPECT_NEAR(node.boundingBox().size.height, 200, 1e-9);
    // Turned on its side, the 200 by 80 box spans x 260 to 340 and y 100 to 300, so x = 335 is
    // inside and x = 345 is not.
    EXPECT_TRUE(node.hitTest({335, 295}));
    EXPECT_FALSE(node.hitTest({345, 200}));
    // At scale 0 the transform has no inverse, so even the node's own centre must miss.
    node.setScale(0);
    EXPECT_FALSE(node.hitTest({300, 200}));
}

TEST_F(NodeTest, TouchesGoInReverseDrawingOrderUntilSwallowed) {
    listening(scene(), "floor", -5);
    listening(scene(), "raised", 0).setGlobalZOrder(1);
    listening(scene(), "wall", 1, true);
    Node& first = listening(scene(), "first", 3, true, false);
    // Moving to order 3 later than "first" puts this node in front of it among equals, so it is
    // asked earlier.
    listening(scene(), "second", 2, true, false).setZOrder(3);
    listening(first, "behind", -1, false, false);
    listening(scene(), "hidden", 9, true).setVisible(false);
    tapAt({10, 10});
    // A global order of 1 beats every local order. "second" and "first" would swallow but do not
    // claim, so the touch goes on; "behind" is drawn before its parent and hence asked after it.
    // "wall" claims and swallows, which keeps "floor" out. The end of the touch reaches just the
    // two that claimed it.
    EXPECT_THAT(log, ElementsAre("raised", "second", "first", "behind", "wall", "raised ended", "wall ended"));

    director().input().touchBegan({10, 10});
    log.clear();
    director().input().touchCancelled();
    // The cancelled touch is already over, so this end must log nothing.
    director().input().touchEnded({10, 10});
    EXPECT_THAT(log, ElementsAre("raised cancelled", "wall cancelled"));
}

TEST_F(NodeTest, RemovedNodeFallsSilentAtOnceAndIsFreedWithTheFrame) {
    const int before = Node::liveCount();
    auto& screen = scene().add<Layer>();
    const Weak<Node> child = listening(screen, "child", 0);
    screen.addExitListener([&] { log.push_back("exit"); });
    screen.scheduleOnce(0, [&] {
        screen.removeFromParent();
        screen.removeFromParent();
        screen.add<Node>().schedule(0, [&] { log.push_back("late timer"); });
        // The weak handle reads as empty at once, while the memory lives on until the frame ends:
        // screen, child and the node just added make three.
        EXPECT_FALSE(child);
        EXPECT_EQ(Node::liveCount(), before + 3);
    });
    // Armed after the screen's timer, so its turn comes in the same step when the node is already
    // removed.
    child->schedule(0, [&] { log.push_back("timer"); });
    director().input().touchBegan({10, 10});
    step(2);
    director().input().touchEnded({10, 10});

    EXPECT_THAT(log, ElementsAre("child", "exit"));
    EXPECT_EQ(Node::liveCount(), before);
    EXPECT_EQ(director().scheduler().armedCount(), 0u);
    // Access through an empty weak handle throws instead of touching freed memory.
    EXPECT_THROW(child->setTag(1), Error);
}

TEST_F(NodeTest, TimersRunOnlyInTheRunningSceneAndUnpaused) {
    const auto kept = std::make_shared<Scene>();
    int calls = 0;
    auto& node = kept->add<Node>();
    node.schedule(0, [&] { ++calls; });
    const Weak<Scene> first = scene();
    step();
    director().replaceScene(kept);
    EXPECT_FALSE(first);
    step();
    node.pause();
    step();
    director().replaceScene(std::make_shared<Scene>());
    node.resume();
    step();
    director().replaceScene(kept);
    step();
    // The two calls come from the steps in which the scene was running and the node unpaused.
    // Resuming in a scene that is not running fires nothing until that scene returns.
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTest, CloneIsDeepAndTakesItsOwnTouches) {
    addPicture("p.png", 50, 50);
    ScrollView model({200, 200});
    auto& button = model.add<Button>("p.png");
    button.setName("button");
    button.setPosition({100, 100});
    button.setTouchCallback([&](TouchPhase, const Touch&) { log.push_back("model"); });

    auto& twin = scene().addChild(clone(model));
    twin.find<Button>("button").setTouchCallback([&](TouchPhase, const Touch&) { log.push_back("twin"); });
    tap("button");
    // One tap gives two entries, for its beginning and its end.
    EXPECT_THAT(log, ElementsAre("twin", "twin"));
    EXPECT_EQ(twin.className(), "ScrollView");
    EXPECT_THROW(clone(scene()), Error);
}

TEST_F(NodeTest, ActionsEndExactlyAndMovesAddUp) {
    using namespace act;
    // Every case starts at (10, 20). Ease-in with rate 2 covers 0.5 squared, a quarter of 100, by
    // halfway: x = 35. Its reverse plays that curve backwards, so three quarters are done: 10 - 75
    // = -65. In the repeat, a move lasts 1.5 steps; the left-over time must be carried on, or 20
    // rounds of 0.05 seconds would not fit into 60 steps.
    const struct {
        Action action;
        int steps;
        Vec2 halfway, end;
    } cases[] = {
        {moveTo(1, {70.1, 20}), 60, {40.05, 20}, {70.1, 20}},
        {spawn({moveBy(1, {60, 0}), moveBy(0.5, {0, 30})}), 60, {40, 50}, {70, 50}},
        {jumpBy(1, {20, 0}, 30, 1), 60, {20, 50}, {30, 20}},
        {bezierTo(1, {10, 100}, {90, 100}, {90, 20}), 60, {50, 80}, {90, 20}},
        {bezierBy(1, {0, 80}, {80, 80}, {80, 0}).reverse(), 60, {-30, 80}, {-70, 20}},
        {easeIn(moveBy(1, {100, 0}), 2), 60, {35, 20}, {110, 20}},
        {easeIn(moveBy(1, {100, 0}), 2).reverse(), 60, {-65, 20}, {-90, 20}},
        {easeSineInOut(moveBy(1, {100, 0})), 60, {60, 20}, {110, 20}},
        {repeat(sequence({moveBy(0.025, {1, 0}), delay(0.025)}), 20), 60, {20, 20}, {30, 20}},
    };
    for (const auto& [action, steps, halfway, end] : cases) {
        auto& node = scene().add<Node>();
        node.setPosition({10, 20});
        const Timer timer = node.runAction(action);
        step(steps / 2);
        EXPECT_NEAR((node.position() - halfway).length(), 0, 1e-6) << end.x;
        // One step short of the end the action must still be running, so ending early fails too.
        step(steps / 2 - 1);
        EXPECT_TRUE(timer.isArmed());
        step();
        EXPECT_FALSE(timer.isArmed());
        EXPECT_NEAR((node.position() - end).length(), 0, 1e-12) << end.x;
    }
}

TEST_F(NodeTest, OneActionValueRunsOnSeveralNodes) {
    using namespace act;
    const Action shrink = easeIn(scaleBy(0.1, 0.8), 1.5);
    // The same action value is used twice here and run on two nodes, so progress and start values
    // must belong to the run, not to the action.
    const Action all =
        spawn({sequence({shrink, shrink.reverse()}), rotateTo(0.2, 350), fadeOut(0.2), tintTo(0.2, kBlack)});
    Node* nodes[] = {&scene().add<Node>(), &scene().add<Node>()};
    for (Node* node : nodes) node->runAction(all);
    wait(0.1);
    EXPECT_DOUBLE_EQ(nodes[1]->scale().x, 0.8);
    wait(0.1);
    for (Node* node : nodes) {
        EXPECT_DOUBLE_EQ(node->scale().x, 1);
        // From 0 to 350 the short way is 10 degrees back, and the angle is left at -10 rather than
        // wrapped.
        EXPECT_EQ(node->rotation(), -10);
        EXPECT_EQ(node->opacity(), 0);
        EXPECT_EQ(node->color(), kBlack);
    }
}

TEST_F(NodeTest, SequenceStopsWhereACallStopsIt) {
    using namespace act;
    const auto note = [&](std::string word) { return call([=, this] { log.push_back(word); }); };
    auto& stopped = scene().add<Node>();
    stopped.runAction(sequence({note("a"), call([&] { stopped.stopAllActions(); }), note("never")}));
    scene().add<Node>().runAction(sequence({removeSelf(), note("never")}));
    scene().add<Node>().runAction(sequence({call([] { throw Error("broken"); }), note("never")}));
    // An action without length, repeated forever, has to give way within a step, or step() would
    // not return.
    Timer endless = scene().runAction(repeatForever(note("b")));
    step();
    endless.cancel();
    step(3);
    EXPECT_THAT(log, ElementsAre("a", "b", "b"));
    EXPECT_THAT(takeFaults(), ElementsAre("broken"));
}

}  // namespace
}  // namespace engine
