#pragma once
// The advertising SDK's interstitial: a full-screen advertisement that the
// app loads, then presents once from a screen (FullScreenPresentingAd).
//
// loadWithAdUnitID runs its completion on the main queue once the request has
// taken its time (`ads.load_seconds`), with an advertisement, or with the
// SDK's error (no identifier, network unreachable, `ads.interstitial = fail`).
// `ads.interstitial = fail_present` makes its presentation fail.

#include <functional>
#include <optional>

#include "platform/Ads/FullScreenPresentingAd.h"

class InterstitialAd : public FullScreenPresentingAd {
 public:
  using LoadCompletion = std::function<void(const Ref<InterstitialAd>& ad, const std::optional<NSError>& error)>;
  static void loadWithAdUnitID(const NSString& adUnitID, const Ref<AdRequest>& request, LoadCompletion completion);

  NSString screenLine() const override { return u"Test interstitial " + adUnitID(); }

 protected:
  bool presentationFails() const override;
};
