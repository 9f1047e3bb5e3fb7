/*
 * Holds what the advertisement types share: the banner size rule, the error texts and the
 * simulated outcome of a request. simulateAdLoad waits on the main queue, then lets
 * adRequestOutcome choose between an error and success.
 */
#include "platform/Ads/AdRequest.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIScreen.h"

PW_REGISTER_CLASS(AdRequest, NSObject, c) {}

Ref<AdRequest> AdRequest::request() { return std::make_shared<AdRequest>(); }

AdSize currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(CGFloat width) {
  // Written as a negation so that NaN is also refused.
  if (!(width >= 1)) return AdSize{};
  // The simulated screen keeps the portrait orientation.
  const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
  // On a screen 844 points high, width 390 gives 60.9, rounded to 61, below the 15 % limit of 126.
  // Width 768 gives 120, which the clamp cuts to 90. The clamp comes last, so 50 wins even where
  // 15 % of the height is less.
  double height = std::round(width * 50.0 / 320.0);
  height = std::min(height, std::floor(screenHeight * 0.15));
  height = std::clamp(height, 50.0, 90.0);
  return AdSize{CGSize{width, height}};
}

namespace pw {

NSError adError(NSInteger code) {
  const char* text = "Internal error.";
  switch (code) {
    case AdErrorInvalidRequest: text = "Invalid request: the ad unit ID is missing."; break;
    case AdErrorNoFill: text = "Request Error: No ad to show."; break;
    case AdErrorNetworkError: text = "Network Error: the network is not reachable."; break;
    case AdErrorAdAlreadyUsed: text = "The advertisement has already been shown."; break;
    case AdErrorCannotPresent: text = "The advertisement cannot be shown from this screen."; break;
    // An unlisted code keeps the general text but is still passed on in the error.
    default: break;
  }
  return NSError(AdErrorDomain, code, {{NSLocalizedDescriptionKey, std::string(text)}});
}

std::optional<NSError> adRequestOutcome(bool hasUnitAndRequest, bool noFill) {
  // The order decides which error is reported when several apply: a missing unit comes before the
  // network, the network before no fill.
  if (!hasUnitAndRequest) return adError(AdErrorInvalidRequest);
  if (!serviceSettings().networkReachable) return adError(AdErrorNetworkError);
  if (noFill) return adError(AdErrorNoFill);
  return std::nullopt;
}

void simulateAdLoad(bool hasUnitAndRequest, std::function<bool(const ServiceSettings&)> noFill,
                    std::function<void(const std::optional<NSError>&)> done) {
  // The delay is fixed at the call, while reachability and fill are read when it has passed.
  DispatchQueue::main().asyncAfter(serviceSettings().adsLoadSeconds,
                                   [hasUnitAndRequest, noFill = std::move(noFill), done = std::move(done)] {
                                     done(adRequestOutcome(hasUnitAndRequest, noFill(serviceSettings())));
                                   });
}

}  // namespace pw
