/*
 * Plays armatures and frame animations step by step from small JSON rigs and checks which events
 * they report, in what order and on which step. The rigs are registered as resources first, then
 * nodes built from them are added to the driver's scene, and their listeners write down what
 * happens while the test steps the engine. Faults are collected by the driver and taken out with
 * takeFaults, so a broken rig shows up there and not as an exception in the test.
 */
#include <gmock/gmock.h>

#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "tests/support/engine_driver.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The bounds read x, y, width, height. The event "late" sits on the last frame of "attack", so
// that its order against the movement's completion can be seen.
constexpr const char* kFigure = R"({
    "bounds": [-50, 0, 100, 200], "parts": [{"name": "hip"}],
    "movements": [
        {"name": "idle", "frames": 3, "loop": true},
        {"name": "attack", "frames": 30, "events": [{"frame": 15, "name": "101"}, {"frame": 30, "name": "late"}]}]})";

struct AnimationTest : testing::Test, testkit::EngineDriver {
    Armature& addFigure() {
        addResource("animations/figure.json", kFigure);
        auto& figure = scene().add<Armature>("figure");
        figure.setFrameListener([this](const std::string& event) { log.push_back(event); });
        figure.setMovementListener([this](Armature::MovementEvent event, const std::string& movement) {
            // The enumerator's value picks the word, so the array must follow the order of
            // MovementEvent: start, complete, loop.
            log.push_back(movement + std::array{" start", " complete", " loop"}[static_cast<int>(event)]);
        });
        return figure;
    }

    std::vector<std::string> log;
};

TEST_F(AnimationTest, ArmatureReportsItsEventsOnTimeAtItsSpeed) {
    Armature& figure = addFigure();
    EXPECT_EQ(figure.boundingBox(), (Rect{{-50, 0}, {100, 200}}));
    figure.setSpeed(1.5);
    figure.play("attack");
    // At speed 1.5 a step moves the rig by 0.75 frames: after 19 steps it is at 14.25, just short
    // of the event on frame 15, and the step after the pause brings it there exactly. The 50
    // paused steps must not count.
    step(19);
    figure.pauseMovement();
    step(50);
    figure.resumeMovement();
    EXPECT_THAT(log, ElementsAre("attack start"));
    step();
    EXPECT_EQ(log.back(), "101");
    step(100);
    figure.setSpeed(1);
    figure.playWithIndex(0);
    // At speed 1 a step is half a frame, so the three frames of "idle" take 6 steps and 12 steps
    // make two loops.
    step(12);
    EXPECT_THAT(log,
                ElementsAre("attack start", "101", "late", "attack complete", "idle start", "idle loop", "idle loop"));
}

TEST_F(AnimationTest, MovementStartedByAListenerEndsTheOldOnesEvents) {
    Armature& figure = addFigure();
    // This replaces the listener that logs frame events, so "101" is missing from the log by
    // intent.
    figure.setFrameListener([&](const std::string&) { figure.play("idle", false); });
    // One step now passes both events and the end of "attack". Once the first event has started
    // "idle", neither "late" nor "attack complete" may follow. Played with false, "idle" completes
    // although its rig says loop.
    figure.setSpeed(100);
    figure.play("attack");
    step(3);
    figure.play("fly");
    EXPECT_THAT(log, ElementsAre("attack start", "idle start", "idle complete"));
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("animations/figure.json: no movement \"fly\"")));
}

TEST_F(AnimationTest, FrameAnimationSkipsNoFrameAtAnySpeed) {
    addResource("e.gaf", R"({"parts": [], "movements": [{"frames": 4}]})");
    for (const double speed : {0.3, 1.0, 7.0, 100.0}) {
        std::vector<int> frames;
        auto& effect = scene().add<FrameAnimation>("e.gaf");
        effect.setFrameListener([&](int frame) {
            frames.push_back(frame);
            // The effect leaves the scene from inside its own listener. At speed 100 a single step
            // covers far more than six frames, so the reports must cease at once and not run on to
            // the end of the step.
            if (frames.size() == 6) effect.removeFromParent();
        });
        effect.setSpeed(speed);
        effect.startLooping();
        wait(2);
        EXPECT_THAT(frames, ElementsAre(1, 2, 3, 4, 1, 2)) << speed;
    }
}

TEST_F(AnimationTest, BrokenRigIsAFaultThatNamesItsFile) {
    // In order: text cut short, no movements, a movement without frames, a part that is its own
    // parent, a picture that does not exist, a track without keys, and a frame rate of zero. The
    // one fault must name the rig even where the picture is what is absent.
    const char* const broken[] = {
        R"({"parts": [], "movem)",
        R"({"parts": [], "movements": []})",
        R"({"parts": [], "movements": [{"frames": 0}]})",
        R"({"parts": [{"name": "a", "parent": "a"}], "movements": [{"frames": 1}]})",
        R"({"parts": [{"name": "a", "image": "gone.png"}], "movements": [{"frames": 1}]})",
        R"({"parts": [{"name": "a"}], "movements": [{"frames": 1, "tracks": {"a": {"x": []}}}]})",
        R"({"fps": 0, "parts": [], "movements": [{"frames": 1}]})",
    };
    for (const char* text : broken) {
        addResource("bad.gaf", text);
        scene().add<FrameAnimation>("bad.gaf").start();
        step();
        EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("bad.gaf"))) << text;
    }
}

}  // namespace
}  // namespace engine
