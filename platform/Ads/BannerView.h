#pragma once
// The advertising SDK's banner view. The app gives it an ad unit identifier,
// the screen it shows on, a size and a delegate (held weakly), then loads a
// request into it. The outcome reaches the delegate on the main queue once
// the request has taken its time (`ads.load_seconds`): a banner arrives
// (`ads.banner = fill`, network reachable, an identifier given) or the
// request fails with the SDK's error. A new load replaces a request still
// out: only the last one reports. A banner that arrived stays shown until
// the next one arrives.

#include <optional>

#include "platform/Ads/AdRequest.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UIViewController.h"

class BannerView;

class BannerViewDelegate {
 public:
  virtual ~BannerViewDelegate() = default;
  // bannerViewDidReceiveAd:
  virtual void bannerViewDidReceiveAd_(BannerView& /*bannerView*/) {}
  // bannerView:didFailToReceiveAdWithError:
  virtual void bannerView_didFailToReceiveAdWithError_(BannerView& /*bannerView*/, const NSError& /*error*/) {}
};

class BannerView : public UIView {
 public:
  BannerView() = default;
  explicit BannerView(CGRect frame);

  Ref<BannerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<BannerViewDelegate>& delegate) { delegate_ = delegate; }

  const std::optional<NSString>& adUnitID() const { return adUnitID_; }
  void setAdUnitID(std::optional<NSString> id) { adUnitID_ = std::move(id); }

  Ref<UIViewController> rootViewController() const { return rootViewController_.lock(); }
  void setRootViewController(const Ref<UIViewController>& controller) { rootViewController_ = controller; }

  const AdSize& adSize() const { return adSize_; }
  void setAdSize(AdSize size) { adSize_ = size; }

  void loadRequest(const Ref<AdRequest>& request);

  // What the stand-in lets tests see: the loads made, whether a request is
  // out, and the banner shown (a label; null until one arrives).
  int loadCount() const { return loads_; }
  bool isLoading() const { return pending_ != 0; }
  Ref<UILabel> shownAd() const { return shownAd_; }

 private:
  void finishLoad(unsigned generation);

  Weak<BannerViewDelegate> delegate_;
  std::optional<NSString> adUnitID_;
  Weak<UIViewController> rootViewController_;
  AdSize adSize_;
  int loads_ = 0;
  unsigned generation_ = 0;
  unsigned pending_ = 0;  // the generation still out, 0 when none
  Ref<UILabel> shownAd_;
};
