#pragma once
// The in-app store-review request. Whether a prompt appears is the store's
// decision; the stand-in keeps every request so that the device can report it
// and tests can count it.

#include <cstddef>
#include <functional>

class UIWindowScene;

class SKStoreReviewController {
 public:
  static void requestReview();
  // The scene-based form of the request (OS 14 and later); kept the same way.
  static void requestReviewInScene(UIWindowScene* scene);

  SKStoreReviewController() = delete;
};

namespace pw {

// Number of review requests since the start (or the last reset).
std::size_t storeReviewRequestCount();
// Called on each request, after it is counted. Returns the previous observer.
using StoreReviewObserver = std::function<void()>;
StoreReviewObserver setStoreReviewObserver(StoreReviewObserver observer);
void resetStoreReviewRequests();

}  // namespace pw
