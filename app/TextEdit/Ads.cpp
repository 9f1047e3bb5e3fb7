// The editor's banner and the interstitial advertisement before a save.
#include "app/TextEditViewController.h"

#include "app/Global.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/ProgressHUD/ProgressOverlay.h"

// ---- the banner ---------------------------------------------------------------------------------

void TextEditViewController::setUpFooterBanner() {
  // The banner needs both the network and the switch. With either missing, the label goes and the
  // height constraint drops to 0, so the banner leaves no gap.
  if (!Connectivity::isNetworkReachable() || !Global::bannerStatus) {
    lblBanner->setHidden(true);
    heightOfBanner->setConstant(0);
    return;
  }
  // The label stays visible while the request runs. Both delegate answers, received and failed,
  // hide it again.
  lblBanner->setHidden(false);
  footerbanner->setDelegate(ref<TextEditViewController>());
  footerbanner->setAdUnitID(Global::bannerAdUnitID());
  footerbanner->setRootViewController(ref<TextEditViewController>());
  // The height follows from the view's width at this call, so the view needs its real width by
  // now.
  const AdSize size = currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(view()->frame().size.width);
  heightOfBanner->setConstant(size.size.height);
  footerbanner->setAdSize(size);
  footerbanner->loadRequest(AdRequest::request());
}

void TextEditViewController::bannerViewDidReceiveAd_(BannerView& /*bannerView*/) { lblBanner->setHidden(true); }

void TextEditViewController::bannerView_didFailToReceiveAdWithError_(BannerView& /*bannerView*/, const NSError& error) {
  pw::consoleWrite("bannerView didFailToReceiveAdWithError " + error.description());
  lblBanner->setHidden(true);
  heightOfBanner->setConstant(0);
}

// ---- the interstitial before a save -------------------------------------------------------------

void TextEditViewController::loadInterstitialBeforeAction() {
  // Each outcome below leads to continueAfterInterstitial, so a failed advertisement delays the
  // save but does not cancel it. The caller sets Global::pendingAdAction first, as SaveViewSaveBt_
  // does.
  if (Connectivity::isNetworkReachable() && Global::fullStatus) {
    // Queued before the request, so the overlay block runs ahead of anything the load completion
    // queues. Otherwise a quick answer could dismiss the overlay before it is shown, and it would
    // then stay up.
    runOnMainQueue([](TextEditViewController& editor) { editor.showAdLoadingOverlay(); });
    // The request starts before the overlay shows. The save waits for its
    // completion, however long the SDK takes.
    InterstitialAd::loadWithAdUnitID(
        Global::interstitialAdUnitID(), AdRequest::request(),
        [self = ref<TextEditViewController>()](const Ref<InterstitialAd>& ad, const std::optional<NSError>& error) {
          // The captured strong reference keeps the editor alive until the SDK answers.
          self->interstitialLoadCompletion(ad, error);
        });
    return;
  }
  runOnMainQueue([](TextEditViewController& editor) { editor.continueAfterInterstitial(); });
}

void TextEditViewController::showAdLoadingOverlay() {
  // Touches stay blocked until presentLoadedInterstitial or continueAfterInterstitial allows them
  // again. A new way out of the loading state has to do the same.
  view()->setUserInteractionEnabled(false);
  // The first overlay dims with the mask set at launch; from here on every
  // overlay of the process, the app-open ones too, takes the gradient.
  ProgressOverlay::show();
  ProgressOverlay::setDefaultMaskType(ProgressOverlayMaskType::gradient);
}

void TextEditViewController::interstitialLoadCompletion(const Ref<InterstitialAd>& ad,
                                                        const std::optional<NSError>& error) {
  // The error is tested first, so it wins even if an advertisement came with it. No view is
  // touched here: both outcomes are queued on the main queue.
  if (error) {
    pw::consoleWrite("Failed to load interstitial ad with error: " + error->localizedDescription());
    scheduleFinishAfterInterstitial();
  } else if (ad) {
    runOnMainQueue([ad](TextEditViewController& editor) { editor.presentLoadedInterstitial(ad); });
  } else {
    // Neither an advertisement nor an error: nothing to show, the save goes
    // on as after a failed request.
    scheduleFinishAfterInterstitial();
  }
}

void TextEditViewController::presentLoadedInterstitial(const Ref<InterstitialAd>& ad) {
  view()->setUserInteractionEnabled(true);
  ProgressOverlay::dismiss();
  // The member keeps the advertisement referenced after the queued block that carried it has
  // ended.
  interstitial = ad;
  // The delegate has to be in place before presenting, because its dismissal and failure callbacks
  // are what resume the save.
  interstitial->setFullScreenContentDelegate(ref<TextEditViewController>());
  interstitial->presentFromRootViewController(ref<TextEditViewController>());
}

// Two queue turns: the first removes the overlay, the second continues with the save, so work
// already queued runs in between.
void TextEditViewController::scheduleFinishAfterInterstitial() {
  runOnMainQueue([](TextEditViewController& editor) {
    ProgressOverlay::dismiss();
    editor.runOnMainQueue([](TextEditViewController& e) { e.continueAfterInterstitial(); });
  });
}

void TextEditViewController::adWillPresentFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialWillPresentScreen");
}

void TextEditViewController::adDidRecordImpression_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialDidReceiveAd");
}

void TextEditViewController::adDidDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  scheduleFinishAfterInterstitial();
}

void TextEditViewController::ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& /*ad*/,
                                                                            const NSError& error) {
  pw::consoleWrite("interstitial:didFailToReceiveAdWithError: " + error.localizedDescription());
  scheduleFinishAfterInterstitial();
}

void TextEditViewController::continueAfterInterstitial() {
  // Repeated here because a failed load never passes through presentLoadedInterstitial. On that
  // path this method is the one that gives touches back.
  ProgressOverlay::dismiss();
  view()->setUserInteractionEnabled(true);
  if (Global::isSavePending()) {
    pw::consoleWrite("btnsave Click");
    saveDocument();
  } else {
    pw::consoleWrite("default");
  }
}

void TextEditViewController::runOnMainQueue(std::function<void(TextEditViewController&)> operation) {
  // The block owns both the editor and the operation, so callers can pass lambdas that capture no
  // editor and receive it as an argument.
  DispatchQueue::main().async(
      [self = ref<TextEditViewController>(), operation = std::move(operation)] { operation(*self); });
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerAds(Names& c) {
  c.outlet("footerbanner", &TextEditViewController::footerbanner);
  c.outlet("lblBanner", &TextEditViewController::lblBanner);
  c.outlet("heightOfBanner", &TextEditViewController::heightOfBanner);
}
