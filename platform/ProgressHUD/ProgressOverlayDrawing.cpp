// How the screen draws the progress overlay: over its dimming, a light box
// in the middle with a spinner (and the status text, a label of its own,
// under the spinner).

#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/UIKit/Render/ScreenRenderer.h"

namespace {

[[maybe_unused]] const bool kProgressOverlayDrawn = [] {
  pw::render::addViewPainter([](const UIView& view, pw::render::Canvas& canvas) {
    const Ref<UIView> overlay = pw::progressOverlayView();
    if (!overlay || overlay.get() != &view) return false;
    const CGRect b = canvas.bounds();
    const bool status = pw::progressOverlayState().status.has_value();
    const CGFloat width = status ? std::min<CGFloat>(240, b.size.width - 40) : 100;
    const CGFloat top = b.size.height / 2 - 50;
    const CGFloat height = status ? 120 : 100;
    canvas.fill({{(b.size.width - width) / 2, top}, {width, height}}, UIColor::colorWithWhite(0.96, 1), 14);
    canvas.spinner({b.size.width / 2, b.size.height / 2}, 16);
    return true;
  });
  return true;
}();

}  // namespace
