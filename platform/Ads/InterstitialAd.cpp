/*
 * Loads interstitials through the shared simulated load and consults the service settings to
 * decide whether the load or a later presentation fails.
 */
#include "platform/Ads/InterstitialAd.h"

#include <utility>

#include "platform/Settings/ServiceSettings.h"

PW_REGISTER_CLASS(InterstitialAd, NSObject, c) {}

void InterstitialAd::loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request,
                                      LoadCompletion completion) {
  // Without a completion nobody could receive the result, so no load starts.
  if (!completion) return;
  pw::simulateAdLoad(
      !adUnitID.empty() && request != nullptr,
      [](const pw::ServiceSettings& s) {
        // Only Fail stops the load; FailPresent still delivers an advertisement, which then fails
        // when presented.
        return s.adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::Fail;
      },
      [adUnitID, completion = std::move(completion)](const std::optional<NSError>& error) {
        if (error) return completion(nullptr, error);
        auto ad = std::make_shared<InterstitialAd>();
        ad->adUnitID_ = adUnitID;
        completion(ad, std::nullopt);
      });
}

bool InterstitialAd::presentationFails() const {
  return pw::serviceSettings().adsInterstitial == pw::ServiceSettings::AdInterstitialOutcome::FailPresent;
}
