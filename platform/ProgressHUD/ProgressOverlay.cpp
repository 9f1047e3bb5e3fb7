/*
 * Keeps one process-wide state record and turns it into a view over a window. Showing writes the
 * record first, then asks for the window and builds, replaces or reuses the view. An end-of-turn
 * run-loop hook, added and removed together with the view, keeps it in front. Dismissing clears
 * the record and drops view and hook, while the default mask and the window provider outlast it.
 */
#include "platform/ProgressHUD/ProgressOverlay.h"

#include <utility>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIWindow.h"

namespace {

// The overlay's view: covers its window; takes touches unless the mask is
// `none`.
class ProgressOverlayView : public UIView {
 public:
  using UIView::UIView;
  Ref<UILabel> statusLabel;
};

struct OverlayState {
  ProgressOverlayMaskType defaultMask = ProgressOverlayMaskType::none;
  pw::ProgressOverlayState shown;
  Ref<ProgressOverlayView> view;
  pw::KeyWindowProvider windowProvider;
  // Has a value while view is set, so that removeView can take the hook away with the view it
  // serves.
  std::optional<pw::runloop::HookId> keepOnTopHook;
};

OverlayState& state() {
  static OverlayState s;
  return s;
}

bool blocks(ProgressOverlayMaskType m) { return m != ProgressOverlayMaskType::none; }

std::optional<UIColor> dimming(ProgressOverlayMaskType m) {
  switch (m) {
    case ProgressOverlayMaskType::black: return UIColor::blackColor().colorWithAlphaComponent(0.5);
    case ProgressOverlayMaskType::gradient:
      // A radial gradient on the device; here its mean darkness.
      return UIColor::blackColor().colorWithAlphaComponent(0.4);
    case ProgressOverlayMaskType::custom: return UIColor::blackColor().colorWithAlphaComponent(0.2);
    // Both none and clear end here: they look alike and differ in whether the view takes touches.
    default: return UIColor::clearColor();
  }
}

// Leaves shown alone, so present can drop the view for want of a window and the overlay still
// counts as visible. With no view and no hook it does nothing.
void removeView() {
  auto& s = state();
  if (s.view) s.view->removeFromSuperview();
  s.view.reset();
  if (s.keepOnTopHook) pw::runloop::removeEndOfTurnHook(*s.keepOnTopHook);
  s.keepOnTopHook.reset();
}

// Screens presented after the overlay showed must not cover it.
void keepOnTop() {
  auto& s = state();
  if (!s.view) return;
  auto window = s.view->superview();
  // The test spares the window a reordering at the end of each turn when the overlay is already
  // the last subview, which is the frontmost.
  if (window && window->subviews().back() != s.view) window->bringSubviewToFront(s.view);
}

void present(std::optional<NSString> status) {
  auto& s = state();
  s.shown.visible = true;
  s.shown.status = std::move(status);
  // Copied at this moment: a later change of the default leaves a showing overlay as it is until
  // the next show.
  s.shown.mask = s.defaultMask;
  s.shown.blocksTouches = blocks(s.defaultMask);

  Ref<UIView> window = s.windowProvider ? s.windowProvider() : Ref<UIView>(UIWindow::keyWindow());
  if (!window) {
    removeView();
    return;
  }
  // A repeated show in the same window reuses the view. Another window, or a view taken out of its
  // superview, calls for a new one, and the old hook must go first or hooks would pile up.
  if (!s.view || s.view->superview() != window) {
    removeView();
    s.view = std::make_shared<ProgressOverlayView>(window->bounds());
    s.view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    s.view->statusLabel = std::make_shared<UILabel>();
    s.view->addSubview(s.view->statusLabel);
    window->addSubview(s.view);
    s.keepOnTopHook = pw::runloop::addEndOfTurnHook(keepOnTop);
  }
  keepOnTop();
  s.view->setFrame(window->bounds());
  s.view->setUserInteractionEnabled(s.shown.blocksTouches);
  s.view->setBackgroundColor(dimming(s.shown.mask));
  CGRect b = window->bounds();
  // In a window 800 high the label runs from 430 to 460, inside the painted box (350 to 470 with a
  // status) and below the spinner's centre at 400.
  s.view->statusLabel->setFrame(CGRect{{0, b.size.height / 2 + 30}, {b.size.width, 30}});
  s.view->statusLabel->setTextAlignment(NSTextAlignment::center);
  s.view->statusLabel->setText(s.shown.status);
  s.view->statusLabel->setHidden(!s.shown.status);
}

}  // namespace

void ProgressOverlay::setDefaultMaskType(ProgressOverlayMaskType mask) { state().defaultMask = mask; }

void ProgressOverlay::setDefaultMaskTypeRaw(NSInteger raw) {
  if (raw < 1 || raw > 5) return;
  setDefaultMaskType(static_cast<ProgressOverlayMaskType>(raw));
}

ProgressOverlayMaskType ProgressOverlay::defaultMaskType() { return state().defaultMask; }

void ProgressOverlay::show() { present(std::nullopt); }

void ProgressOverlay::showWithStatus(const NSString& status) { present(status); }

void ProgressOverlay::dismiss() {
  state().shown = pw::ProgressOverlayState{};
  removeView();
}

bool ProgressOverlay::isVisible() { return state().shown.visible; }

namespace pw {

ProgressOverlayState progressOverlayState() { return state().shown; }

Ref<UIView> progressOverlayView() { return state().view; }

// A showing overlay stays in its window until the next show asks the new provider.
KeyWindowProvider setProgressOverlayWindowProvider(KeyWindowProvider provider) {
  return std::exchange(state().windowProvider, std::move(provider));
}

void resetProgressOverlay() {
  // Must come before the record is overwritten, which would lose the hook's id while the hook is
  // still registered. The provider is carried across the wipe.
  removeView();
  auto provider = std::move(state().windowProvider);
  state() = OverlayState{};
  state().windowProvider = std::move(provider);
}

}  // namespace pw
