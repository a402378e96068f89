/*
 * Drives a scheduler by hand and compares the step numbers at which callbacks ran. The fixture's
 * run() raises step before each scheduler.step(), so note records steps counted from 1. Timers
 * belong to a Lifetime and end with it; a Timer handle can cancel its timer and tell whether it is
 * still armed.
 */
#include "engine/core/scheduler.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using testing::ElementsAre;

struct SchedulerTest : testing::Test {
    void run(int steps) {
        while (steps-- > 0) {
            ++step;
            scheduler.step();
        }
    }

    Scheduler scheduler;
    // Declared after the scheduler and therefore destroyed before it.
    Lifetime owner;
    int step = 0;
    std::vector<int> calls;
    Scheduler::Callback note = [this] { calls.push_back(step); };
};

TEST_F(SchedulerTest, PeriodsDoNotDrift) {
    // Ten minutes are 36000 steps of a sixtieth of a second: 600 / 0.1 gives 6000 calls and 600 /
    // 2.33 gives 257. Periods shorter than a step, zero and negative ones all come to one call per
    // step.
    const struct {
        double period;
        size_t callsInTenMinutes;
    } cases[] = {{0.1, 6000}, {2.33, 257}, {0.001, 36000}, {0, 36000}, {-1, 36000}};
    for (const auto& [period, expected] : cases) {
        calls.clear();
        Timer timer = scheduler.every(owner, period, note);
        run(36000);
        timer.cancel();
        EXPECT_EQ(calls.size(), expected) << period;
    }
}

TEST_F(SchedulerTest, TimerArmedInsideAStepCountsFromTheNext) {
    scheduler.after(owner, 0.1, [this] { scheduler.every(owner, 0.1, note); });
    run(20);
    // The outer timer fires on step 6; the inner one counts from there, hence 12 and 18.
    EXPECT_THAT(calls, ElementsAre(12, 18));
}

TEST_F(SchedulerTest, TimerDiesWithItsOwnerEvenWithinTheStep) {
    auto other = std::make_unique<Lifetime>();
    scheduler.after(owner, 0, [&] { other.reset(); });
    // Armed second, so its owner is gone by the time its turn comes in step 1.
    const Timer timer = scheduler.every(*other, 0, note);
    run(2);
    EXPECT_THAT(calls, ElementsAre());
    EXPECT_FALSE(timer.isArmed());
    EXPECT_EQ(scheduler.armedCount(), 0u);
}

TEST_F(SchedulerTest, ThrowingCallbackIsReportedAndTheOthersRun) {
    std::vector<std::string> faults;
    const FaultListener listener([&](const Fault& fault) { faults.push_back(fault.message); });
    scheduler.after(owner, 0, [] { throw Error("broken"); });
    scheduler.after(owner, 0, note);
    run(1);
    EXPECT_THAT(faults, ElementsAre("broken"));
    EXPECT_THAT(calls, ElementsAre(1));
}

TEST_F(SchedulerTest, HandlesFollowTheirTimersWhileOthersComeAndGo) {
    Timer kept, inner;
    // Letting go of the first callback, as the ended timers are closed up over, cancels `kept`.
    const auto cancelsKept = [&kept] { return std::shared_ptr<void>(nullptr, [&kept](void*) { kept.cancel(); }); };
    // A shared_ptr made from nullptr with a deleter still runs that deleter when its last copy
    // goes.
    scheduler.after(owner, 0, [guard = cancelsKept()] {});
    for (int i = 0; i < 3; ++i) scheduler.after(owner, 0, [] {});
    kept = scheduler.every(owner, 0, note);
    scheduler.after(owner, 0, [&] {
        inner = scheduler.every(owner, 0, [this] { calls.push_back(-step); });
        inner.cancel();
    });
    const Timer survivor = scheduler.every(owner, 0, [] {});
    run(3);
    // `kept` runs once in step 1 and is cancelled as that step clears up; `inner` is cancelled
    // before its first turn.
    EXPECT_THAT(calls, ElementsAre(1));
    EXPECT_FALSE(kept.isArmed());
    EXPECT_FALSE(inner.isArmed());
    EXPECT_TRUE(survivor.isArmed());
    EXPECT_EQ(scheduler.armedCount(), 1u);

    Timer orphan;
    {
        Scheduler gone;
        orphan = gone.every(owner, 1, note);
    }
    // The handle has outlived its scheduler, and cancelling it must still work.
    orphan.cancel();
    EXPECT_FALSE(orphan.isArmed());
}

}  // namespace
}  // namespace engine
