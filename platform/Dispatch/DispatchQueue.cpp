#include "platform/Dispatch/DispatchQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Dispatch/Clock.h"

namespace {

struct Task {
  double deadline;
  std::uint64_t seq;  // queue order, breaks ties between equal deadlines
  std::function<void()> fn;
};

struct Hook {
  pw::runloop::HookId id;
  std::function<void()> fn;
};

// Tasks may be queued from any thread (as on the platform); they run on the
// thread that drives the run loop. `mutex` guards tasks and nextSeq; a
// queued task also wakes a waitForWork in progress through `wakeFd`.
struct State {
  std::mutex mutex;
  std::vector<Task> tasks;  // kept sorted by (deadline, seq)
  std::uint64_t nextSeq = 0;
  int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::vector<Hook> hooks;
  pw::runloop::HookId nextHookId = 1;
};

State& state() {
  static State s;
  return s;
}

void enqueue(double deadline, std::function<void()> fn) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    Task t{deadline, s.nextSeq++, std::move(fn)};
    auto pos = std::upper_bound(s.tasks.begin(), s.tasks.end(), t, [](const Task& a, const Task& b) {
      return a.deadline < b.deadline || (a.deadline == b.deadline && a.seq < b.seq);
    });
    s.tasks.insert(pos, std::move(t));
  }
  if (s.wakeFd >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(s.wakeFd, &one, sizeof one);
  }
}

// Takes the first task due at `now` that was queued before `limit`.
std::optional<std::function<void()>> takeDue(double now, std::uint64_t limit) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = std::find_if(s.tasks.begin(), s.tasks.end(), [&](const Task& t) { return t.seq < limit; });
  if (it == s.tasks.end() || it->deadline > now) return std::nullopt;
  std::function<void()> fn = std::move(it->fn);
  s.tasks.erase(it);
  return fn;
}

void runHooks() {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> hooks = state().hooks;
  for (auto& h : hooks) {
    auto& live = state().hooks;
    bool stillThere = std::any_of(live.begin(), live.end(), [&](const Hook& x) { return x.id == h.id; });
    if (stillThere && h.fn) h.fn();
  }
}

}  // namespace

DispatchQueue& DispatchQueue::main() {
  static DispatchQueue q;
  return q;
}

void DispatchQueue::async(std::function<void()> fn) { enqueue(pw::clockNow(), std::move(fn)); }

void DispatchQueue::asyncAfter(double seconds, std::function<void()> fn) {
  if (!(seconds > 0)) seconds = 0;  // also catches NaN
  enqueue(pw::clockNow() + seconds, std::move(fn));
}

namespace pw::runloop {

bool runOneTurn() {
  State& s = state();
  const double now = clockNow();
  std::uint64_t limit;  // tasks queued during this turn wait for the next
  {
    std::lock_guard lock(s.mutex);
    limit = s.nextSeq;
  }
  bool ran = false;
  while (auto fn = takeDue(now, limit)) {
    ran = true;
    if (*fn) (*fn)();
  }
  runHooks();
  return ran;
}

// A task that keeps re-queueing itself for "now" would spin forever; a bound
// on the turns taken at one moment makes that a visible stop, not a hang.
constexpr int kMaxTurnsAtOneMoment = 10000;

// Runs turns while something is due; false when the bound was hit.
static bool drainDue() {
  for (int turns = 0; turns < kMaxTurnsAtOneMoment; ++turns) {
    auto next = nextDeadline();
    if (!next || *next > clockNow()) return true;
    runOneTurn();
  }
  return false;
}

void runUntilIdle() { drainDue(); }

void advanceBy(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  const double target = clockNow() + seconds;
  if (clockMode() == ClockMode::Virtual) {
    if (!drainDue()) return;
    for (;;) {
      auto next = nextDeadline();
      if (!next || *next > target) break;
      if (*next > clockNow()) setVirtualTime(*next);
      if (!drainDue()) return;
    }
    setVirtualTime(target);
    drainDue();
    return;
  }
  for (;;) {
    runUntilIdle();
    const double now = clockNow();
    if (now >= target) break;
    double wait = target - now;
    if (auto next = nextDeadline()) wait = std::min(wait, std::max(0.0, *next - now));
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

std::optional<double> nextDeadline() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.tasks.empty()) return std::nullopt;
  return s.tasks.front().deadline;
}

std::size_t pendingCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.tasks.size();
}

bool waitForWork(int inputFd, double maxSeconds) {
  if (clockMode() == ClockMode::Virtual) return false;
  double wait = -1;  // forever
  if (auto next = nextDeadline()) wait = std::max(0.0, *next - clockNow());
  if (maxSeconds >= 0) wait = wait < 0 ? maxSeconds : std::min(wait, maxSeconds);
  State& s = state();
  if (inputFd < 0 && wait < 0) return false;  // nothing could ever end the wait
  if (wait == 0) return false;
  pollfd p[2] = {{s.wakeFd, POLLIN, 0}, {inputFd, POLLIN, 0}};
  const int timeoutMs = wait < 0 ? -1 : static_cast<int>(std::ceil(std::min(wait, 86400.0) * 1000));
  const int r = ::poll(p, inputFd < 0 ? 1 : 2, timeoutMs);
  if (r > 0 && (p[0].revents & POLLIN)) {
    std::uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(s.wakeFd, &count, sizeof count);
  }
  return r > 0 && inputFd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

HookId addEndOfTurnHook(std::function<void()> hook) {
  State& s = state();
  HookId id = s.nextHookId++;
  s.hooks.push_back({id, std::move(hook)});
  return id;
}

void removeEndOfTurnHook(HookId id) {
  auto& hooks = state().hooks;
  std::erase_if(hooks, [&](const Hook& h) { return h.id == id; });
}

void reset() {
  State& s = state();
  // Move out first and destroy outside the lock: a task's captures may run
  // code that queues again.
  std::vector<Task> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped = std::move(s.tasks);
    s.tasks.clear();
    s.nextSeq = 0;
  }
  std::vector<Hook> droppedHooks = std::move(s.hooks);
  s.hooks.clear();
  dropped.clear();
  droppedHooks.clear();
  setVirtualTime(kVirtualClockStart);
}

}  // namespace pw::runloop
