/*
 * Records starts in one process-wide object and answers each completion with the same ready
 * status.
 */
#include "platform/Ads/MobileAds.h"

#include <utility>

#include "platform/Dispatch/DispatchQueue.h"

MobileAds& MobileAds::sharedInstance() {
  static MobileAds instance;
  return instance;
}

void MobileAds::startWithCompletionHandler(StartCompletion completion) {
  ++startCount_;
  started_ = true;
  if (!completion) return;
  // Queued even when already started, so the completion does not run inside the caller's own call.
  DispatchQueue::main().async([completion = std::move(completion)] {
    InitializationStatus status;
    status.adapterStatusesByClassName["MobileAdsBuiltInAdapter"] =
        AdapterStatus{AdapterInitializationState::Ready, "Ready", 0};
    completion(status);
  });
}

void MobileAds::resetForTesting() {
  started_ = false;
  startCount_ = 0;
}
