#pragma once
// The advertising SDK's entry point. `start` readies the SDK; the app does not
// wait for it. The completion, when given, runs on the main queue once the
// SDK is ready (a later turn of the run loop). The advertisements themselves
// are separate types.

#include <functional>
#include <map>
#include <string>

enum class AdapterInitializationState { NotReady, Ready };

struct AdapterStatus {
  AdapterInitializationState state = AdapterInitializationState::NotReady;
  std::string description;
  double latency = 0;  // seconds
};

struct InitializationStatus {
  // By adapter class name. The stand-in has a single built-in adapter.
  std::map<std::string, AdapterStatus> adapterStatusesByClassName;
};

class MobileAds {
 public:
  using StartCompletion = std::function<void(const InitializationStatus&)>;

  static MobileAds& sharedInstance();

  // Starts the SDK. Later calls do not start it again; their completion runs
  // too, with the same status.
  void startWithCompletionHandler(StartCompletion completion);

  // True once start was called (the SDK counts as started at the call).
  bool isStarted() const { return started_; }
  // Number of start calls.
  int startCount() const { return startCount_; }

  // Back to the state before any start (tests).
  void resetForTesting();

  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

 private:
  MobileAds() = default;
  bool started_ = false;
  int startCount_ = 0;
};
