#pragma once
// The one clock of the process. In virtual mode (tests, the scripted device)
// time only moves when the run loop is told to advance it; in real mode it is
// the system's wall clock.

namespace pw {

// Seconds since 1970-01-01 00:00:00 UTC, from the current clock.
double clockNow();

enum class ClockMode { Virtual, Real };

// Virtual is the default. A fresh virtual clock reads kVirtualClockStart.
void setClockMode(ClockMode mode);
ClockMode clockMode();

// 2024-01-01 00:00:00 UTC: a fixed start so runs are reproducible.
inline constexpr double kVirtualClockStart = 1704067200.0;

// Sets the virtual clock (no effect on the real one). The run loop uses this
// when it advances time; tests may set a starting point.
void setVirtualTime(double secondsSince1970);

}  // namespace pw
