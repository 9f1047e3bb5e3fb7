/*
 * Monitors hold no state of their own: an answer maps one flag of the process-wide service
 * settings to wifi or unavailable.
 */
#include "platform/Network/NetworkReachability.h"

#include "platform/Settings/ServiceSettings.h"

std::unique_ptr<NetworkReachability> NetworkReachability::make() { return std::make_unique<NetworkReachability>(); }

NetworkReachability::Connection NetworkReachability::connection() const {
  return pw::serviceSettings().networkReachable ? Connection::wifi : Connection::unavailable;
}
