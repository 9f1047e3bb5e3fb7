#include "platform/Dispatch/Clock.h"

#include <atomic>
#include <chrono>

namespace pw {
namespace {
// Atomic: other threads (audio, say) may read the clock or queue tasks.
std::atomic<ClockMode> gMode{ClockMode::Virtual};
std::atomic<double> gVirtualNow{kVirtualClockStart};
}  // namespace

double clockNow() {
  if (gMode == ClockMode::Virtual) return gVirtualNow;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setClockMode(ClockMode mode) { gMode = mode; }
ClockMode clockMode() { return gMode; }
void setVirtualTime(double secondsSince1970) { gVirtualNow = secondsSince1970; }

}  // namespace pw
