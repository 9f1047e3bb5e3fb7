/*
 * Keeps one process-wide record of whether the core was configured and how often that was asked.
 */
#include "platform/CloudCore/CloudCore.h"

#include "platform/Foundation/Console.h"

namespace {

struct CoreState {
  bool configured = false;
  std::size_t calls = 0;
};

CoreState& state() {
  static CoreState s;
  return s;
}

}  // namespace

void CloudCore::configure() {
  ++state().calls;
  if (state().configured) {
    pw::consoleWrite("CloudCore: the default app has already been configured.");
    return;
  }
  state().configured = true;
}

bool CloudCore::isConfigured() { return state().configured; }

namespace pw {

std::size_t cloudCoreConfigureCount() { return state().calls; }

// Assigning a fresh state clears the flag and the count together.
void resetCloudCore() { state() = CoreState{}; }

}  // namespace pw
