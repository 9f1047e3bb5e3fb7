#pragma once
// A network-reachability monitor with no particular host: it answers whether
// the network is reachable now. Creating one can fail (no monitor); a monitor
// asked without being started answers for the moment of the question.
//
// The simulated device's network is the `network.reachable` setting (none by
// default), read at each question.

#include <memory>

class NetworkReachability {
 public:
  enum class Connection { unavailable, wifi };

  // A new monitor, or null when none can be created.
  static std::unique_ptr<NetworkReachability> make();

  Connection connection() const;
  bool isReachable() const { return connection() != Connection::unavailable; }
};
