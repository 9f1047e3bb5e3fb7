/*
 * Simulates banner loading: a request starts a delayed task, and finishLoad then updates the label
 * that stands for the advertisement and tells the delegate. Each load takes a new generation
 * number, and only the latest one may complete.
 */
#include "platform/Ads/BannerView.h"

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/DelegateOutlet.h"

PW_REGISTER_CLASS(BannerView, UIView, c) {
  pw::delegateOutlet<BannerView, BannerViewDelegate>(c, "delegate", &BannerView::setDelegate, &BannerView::delegate);
}

BannerView::BannerView(CGRect frame) { setFrame(frame); }

void BannerView::loadRequest(const Ref<AdRequest>& request) {
  if (!request) return;
  ++loads_;
  const unsigned generation = ++generation_;
  pending_ = generation;
  // Held weakly, so a pending load does not keep a removed banner alive.
  Weak<BannerView> weak = weakRef<BannerView>();
  DispatchQueue::main().asyncAfter(pw::serviceSettings().adsLoadSeconds, [weak, generation] {
    if (auto self = weak.lock()) self->finishLoad(generation);
  });
}

void BannerView::finishLoad(unsigned generation) {
  // With two quick loads, pending_ is 2 when the first task arrives with 1, so the delegate hears
  // once.
  if (generation != pending_) return;  // a later load replaced this one
  pending_ = 0;
  const std::optional<NSError> error = pw::adRequestOutcome(
      adUnitID_ && !adUnitID_->empty(), pw::serviceSettings().adsBanner == pw::ServiceSettings::AdBannerOutcome::Fail);

  if (!error) {
    // The label is made on the first success and reused afterwards; a failed load leaves the
    // earlier one showing.
    if (!shownAd_) {
      shownAd_ = std::make_shared<UILabel>(bounds());
      shownAd_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
      shownAd_->setTextAlignment(NSTextAlignment::center);
      addSubview(shownAd_);
    }
    shownAd_->setText(u"Test banner " + *adUnitID_);
  }
  // The delegate may drop the last outside reference to the banner during its call.
  auto keep = ref<BannerView>();
  if (auto d = delegate()) {
    if (error)
      d->bannerView_didFailToReceiveAdWithError_(*this, *error);
    else
      d->bannerViewDidReceiveAd_(*this);
  }
}
