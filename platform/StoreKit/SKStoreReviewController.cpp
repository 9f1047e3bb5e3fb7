/*
 * Both request forms go through one counter and one optional observer, kept in a function-local
 * static that the pw functions read, swap and reset.
 */
#include "platform/StoreKit/SKStoreReviewController.h"

#include <utility>

namespace {

struct ReviewState {
  std::size_t count = 0;
  pw::StoreReviewObserver observer;
};

ReviewState& state() {
  static ReviewState s;
  return s;
}

void noteRequest() {
  ++state().count;
  if (state().observer) {
    auto observer = state().observer;  // the observer may replace itself
    observer();
  }
}

}  // namespace

void SKStoreReviewController::requestReview() { noteRequest(); }

void SKStoreReviewController::requestReviewInScene(UIWindowScene*) { noteRequest(); }

namespace pw {

std::size_t storeReviewRequestCount() { return state().count; }

StoreReviewObserver setStoreReviewObserver(StoreReviewObserver observer) {
  // An empty function turns notification off, since noteRequest() tests the observer before
  // calling it.
  return std::exchange(state().observer, std::move(observer));
}

void resetStoreReviewRequests() { state().count = 0; }

}  // namespace pw
