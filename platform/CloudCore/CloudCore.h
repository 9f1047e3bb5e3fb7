#pragma once
// The cloud-services core: the app configures it once at launch, before it
// uses any cloud service (such as remote configuration). The stand-in keeps
// the call; a second configure is ignored, as the service allows only one
// default configuration per process.

#include <cstddef>

class CloudCore {
 public:
  static void configure();
  static bool isConfigured();

  CloudCore() = delete;
};

namespace pw {

// Number of configure calls, the ignored ones included.
std::size_t cloudCoreConfigureCount();
// Back to the unconfigured state (tests).
void resetCloudCore();

}  // namespace pw
