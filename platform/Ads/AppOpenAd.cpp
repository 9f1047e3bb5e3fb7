#include "platform/Ads/AppOpenAd.h"

#include <utility>

#include "platform/Settings/ServiceSettings.h"
#include "platform/Dispatch/DispatchQueue.h"

namespace {

int& loadCount() {
  static int n = 0;
  return n;
}

}  // namespace

PW_REGISTER_CLASS(AppOpenAd, NSObject, c) {}

void AppOpenAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                 UIInterfaceOrientation orientation, LoadCompletion completion) {
  ++loadCount();
  if (!completion) return;
  const bool hasRequest = request != nullptr;
  DispatchQueue::main().asyncAfter(
      pw::serviceSettings().adsLoadSeconds, [adUnitID, hasRequest, orientation, completion = std::move(completion)] {
        const pw::ServiceSettings& settings = pw::serviceSettings();
        std::optional<NSError> error;
        if (adUnitID.empty() || !hasRequest) error = pw::adError(AdErrorInvalidRequest);
        else if (!settings.networkReachable) error = pw::adError(AdErrorNetworkError);
        else if (settings.adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::Fail)
          error = pw::adError(AdErrorNoFill);
        if (error) {
          completion(nullptr, error);
          return;
        }
        auto ad = std::make_shared<AppOpenAd>();
        ad->adUnitID_ = adUnitID;
        ad->orientation_ = orientation;
        completion(ad, std::nullopt);
      });
}

bool AppOpenAd::presentationFails() const {
  return pw::serviceSettings().adsAppOpen == pw::ServiceSettings::AdAppOpenOutcome::FailPresent;
}

namespace pw {

int appOpenAdLoadCount() { return loadCount(); }

void resetAppOpenAds() { loadCount() = 0; }

}  // namespace pw
