/*
 * Checks the main queue and its run loop, mostly on a virtual clock that moves only when a test
 * advances it. Tasks are queued through DispatchQueue, and the functions in pw::runloop decide
 * when they run: one turn, until idle, or forward in time. Queue, hooks and clock are shared by
 * the whole process, so each test resets them. The last test uses the real clock and puts the
 * virtual one back.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Dispatch/Clock.h"
#include "platform/Dispatch/DispatchQueue.h"

namespace {

namespace rl = pw::runloop;

class RunLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    pw::setClockMode(pw::ClockMode::Virtual);
    rl::reset();
  }
  void TearDown() override { rl::reset(); }
  std::function<void()> note(std::string s) {
    // The time is read when the task runs, not when note is called, so each entry shows the
    // virtual second of execution.
    return [this, s] { log.push_back(s + "@" + std::to_string(pw::clockNow() - pw::kVirtualClockStart)); };
  }
  std::vector<std::string> log;
  DispatchQueue& q = DispatchQueue::main();
};

TEST_F(RunLoop, DueTasksRunInQueueOrderAndTasksQueuedDuringATurnWait) {
  q.async(note("a"));
  q.async([this] {
    log.push_back("b");
    // Already due when queued, yet it waits for the next turn, because a turn runs only what was
    // queued before it began.
    q.async(note("nested"));
  });
  q.asyncAfter(0, note("c"));
  EXPECT_TRUE(log.empty()) << "async never runs inline";
  EXPECT_TRUE(rl::runOneTurn());
  EXPECT_EQ(log, (std::vector<std::string>{"a@0.000000", "b", "c@0.000000"}));
  EXPECT_TRUE(rl::runOneTurn());
  EXPECT_EQ(log.back(), "nested@0.000000");
  EXPECT_FALSE(rl::runOneTurn());
}

TEST_F(RunLoop, AdvanceRunsDelayedTasksInDeadlineOrderAtTheirDeadlines) {
  q.asyncAfter(5, note("five"));
  q.asyncAfter(2, note("two-first"));
  q.asyncAfter(2, [this] {
    log.push_back("two-second");
    q.asyncAfter(1, note("chained"));  // due at 3, inside the same advance
  });
  // A negative delay counts as due now, so this runs without the clock moving.
  q.asyncAfter(-1, note("negative"));
  rl::runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"negative@0.000000"}));

  // The clock stops at each deadline on the way: 2, then 2 + 1 = 3 for the chained task, and then
  // 4.9. The task due at 5 stays pending.
  rl::advanceBy(4.9);
  EXPECT_EQ(log,
            (std::vector<std::string>{"negative@0.000000", "two-first@2.000000", "two-second", "chained@3.000000"}));
  EXPECT_DOUBLE_EQ(pw::clockNow(), pw::kVirtualClockStart + 4.9);
  EXPECT_EQ(rl::pendingCount(), 1u);
  rl::advanceBy(0.1);
  EXPECT_EQ(log.back(), "five@5.000000");
  EXPECT_FALSE(rl::nextDeadline());
}

TEST_F(RunLoop, EndOfTurnHookRunsAfterEveryTurnUntilRemoved) {
  std::vector<std::string> order;
  auto id = rl::addEndOfTurnHook([&] { order.push_back("layout"); });
  q.async([&] { order.push_back("task"); });
  rl::runOneTurn();
  // This turn has no task, but the hook still runs, which gives the second "layout".
  rl::runOneTurn();
  rl::removeEndOfTurnHook(id);
  rl::runOneTurn();
  EXPECT_EQ(order, (std::vector<std::string>{"task", "layout", "layout"}));
}

TEST_F(RunLoop, ResetDropsTasksHooksAndRewindsTheClock) {
  q.asyncAfter(3, note("dropped"));
  rl::addEndOfTurnHook([this] { log.push_back("hook"); });
  rl::advanceBy(1);
  // Discards what the hook logged before the reset, so any later entry would come from something
  // that survived it.
  log.clear();
  rl::reset();
  EXPECT_EQ(pw::clockNow(), pw::kVirtualClockStart);
  // Goes well past the dropped task's deadline of 3.
  rl::advanceBy(10);
  EXPECT_TRUE(log.empty());
}

TEST_F(RunLoop, ATaskRequeueingItselfForeverStopsInsteadOfHanging) {
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    q.async(again);
  };
  q.async(again);
  // Returning at all is the point here: the queue never becomes empty, so the loop has to give up
  // by itself.
  rl::runUntilIdle();
  rl::advanceBy(1);
  EXPECT_GT(runs, 1);
  // The task still queued refers to runs and again, so it is dropped while they exist.
  rl::reset();
}

TEST(RealClock, FollowsTheSystemClockAndWaitsForInput) {
  pw::setClockMode(pw::ClockMode::Real);
  rl::reset();
  EXPECT_GT(pw::clockNow(), 1.7e9);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(rl::waitForWork(fds[0], 10)) << "readable input ends the wait";
  bool ran = false;
  DispatchQueue::main().async([&] { ran = true; });
  // No descriptor and no timeout are given, so only the queued task can end this wait. The result
  // is true for readable input and false here.
  EXPECT_FALSE(rl::waitForWork(-1)) << "a due task ends the wait at once";
  rl::runUntilIdle();
  EXPECT_TRUE(ran);
  ::close(fds[0]);
  ::close(fds[1]);
  // The clock mode outlives the test, so it is put back for the tests that follow in the same
  // process.
  pw::setClockMode(pw::ClockMode::Virtual);
  rl::reset();
}

}  // namespace
