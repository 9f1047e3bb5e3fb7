#pragma once
// The main queue and the run loop that drains it.
//
// There is one run loop, on the main thread. A "turn" runs every task that is
// due when the turn starts (tasks queued during the turn wait for the next
// one), in deadline order, tasks with the same deadline in the order queued;
// then the end-of-turn hooks run (the UI's layout pass registers one).

#include <cstddef>
#include <functional>
#include <optional>

class DispatchQueue {
 public:
  static DispatchQueue& main();

  // Runs fn on a later turn of the run loop.
  void async(std::function<void()> fn);
  // Runs fn once the clock reaches now + seconds (negative counts as 0).
  void asyncAfter(double seconds, std::function<void()> fn);

  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

 private:
  DispatchQueue() = default;
};

namespace pw::runloop {

// Runs one turn. Returns true when at least one task ran.
bool runOneTurn();
// Runs turns until no task is due now. Never moves the clock. Tasks that keep
// re-queueing themselves for "now" end it after 10000 turns.
void runUntilIdle();
// Virtual clock: moves time forward by `seconds`, stopping at each deadline on
// the way to run what becomes due (in deadline order), then runs until idle at
// the final time. Real clock: sleeps for `seconds` while serving due tasks.
void advanceBy(double seconds);

// The earliest deadline of a pending task, if any.
std::optional<double> nextDeadline();
// Number of tasks waiting (due or not).
std::size_t pendingCount();

// Real clock: waits until the next task is due, another thread queues a
// task, or `inputFd` becomes readable (pass -1 for no input), at most
// `maxSeconds` (negative = no limit; with no tasks and no input it returns at
// once). Returns true when input is ready. Virtual clock: returns false at once.
//
// Tasks may be queued from any thread; they run on the thread that drives
// the run loop.
bool waitForWork(int inputFd, double maxSeconds = -1);

// Hooks run at the end of every turn, in the order added.
using HookId = std::size_t;
HookId addEndOfTurnHook(std::function<void()> hook);
void removeEndOfTurnHook(HookId id);

// Drops every pending task and hook and puts the virtual clock back to its
// start (the clock mode is kept). Tests call it between cases.
void reset();

}  // namespace pw::runloop
