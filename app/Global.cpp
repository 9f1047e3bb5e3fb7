#include "app/Global.h"

#include "platform/Device/Settings.h"
#include "platform/Network/NetworkReachability.h"

NSString Global::bannerAdUnitID() { return pw::fromUTF8(pw::serviceSettings().adsBannerUnitID); }

NSString Global::interstitialAdUnitID() { return pw::fromUTF8(pw::serviceSettings().adsInterstitialUnitID); }

bool Connectivity::isNetworkReachable() {
  const auto monitor = NetworkReachability::make();
  return monitor && monitor->isReachable();
}
