/*
 * Loads app-open advertisements through the shared simulated load and counts the requests. The
 * advertisement object is created only when the load succeeds, and takes its unit identifier and
 * orientation from the call.
 */
#include "platform/Ads/AppOpenAd.h"

#include <utility>

#include "platform/Settings/ServiceSettings.h"

namespace {

int& loadCount() {
  static int n = 0;
  return n;
}

}  // namespace

PW_REGISTER_CLASS(AppOpenAd, NSObject, c) {}

void AppOpenAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                 UIInterfaceOrientation orientation, LoadCompletion completion) {
  // Counted before the completion is checked, so a request without one counts too, though it loads
  // nothing.
  ++loadCount();
  if (!completion) return;
  pw::simulateAdLoad(
      !adUnitID.empty() && request != nullptr,
      [](const pw::ServiceSettings& s) { return s.adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::Fail; },
      [adUnitID, orientation, completion = std::move(completion)](const std::optional<NSError>& error) {
        if (error) return completion(nullptr, error);
        auto ad = std::make_shared<AppOpenAd>();
        ad->adUnitID_ = adUnitID;
        ad->orientation_ = orientation;
        completion(ad, std::nullopt);
      });
}

// Read when asked, not at load time, so a settings change also affects an advertisement already
// loaded.
bool AppOpenAd::presentationFails() const {
  return pw::serviceSettings().adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::FailPresent;
}

namespace pw {

int appOpenAdLoadCount() { return loadCount(); }

void resetAppOpenAds() { loadCount() = 0; }

}  // namespace pw
