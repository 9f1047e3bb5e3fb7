#include "platform/Ads/InterstitialAd.h"

#include <utility>

#include "platform/Settings/ServiceSettings.h"
#include "platform/Dispatch/DispatchQueue.h"

PW_REGISTER_CLASS(InterstitialAd, NSObject, c) {}

void InterstitialAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                      LoadCompletion completion) {
  if (!completion) return;
  const bool hasRequest = request != nullptr;
  DispatchQueue::main().asyncAfter(
      pw::serviceSettings().adsLoadSeconds, [adUnitID, hasRequest, completion = std::move(completion)] {
        const pw::ServiceSettings& settings = pw::serviceSettings();
        std::optional<NSError> error;
        if (adUnitID.empty() || !hasRequest) error = pw::adError(AdErrorInvalidRequest);
        else if (!settings.networkReachable) error = pw::adError(AdErrorNetworkError);
        else if (settings.adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::Fail)
          error = pw::adError(AdErrorNoFill);
        if (error) {
          completion(nullptr, error);
          return;
        }
        auto ad = std::make_shared<InterstitialAd>();
        ad->adUnitID_ = adUnitID;
        completion(ad, std::nullopt);
      });
}

bool InterstitialAd::presentationFails() const {
  return pw::serviceSettings().adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::FailPresent;
}
