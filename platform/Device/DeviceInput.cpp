// The device's input at points of the screen and from the keys of a desktop
// keyboard: what the window turns its mouse and keyboard into.
#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/Device/Device.h"
#include "platform/Device/DeviceScreen.h"
#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScrollView.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIWindow.h"
#include "platform/UIKit/UserInput.h"

namespace pw {

namespace {

DeviceResult fail(const std::string& verb, const std::string& why) { return DeviceResult::failure(verb + ": " + why); }

std::string pointText(CGPoint p) { return screen::numberText(p.x) + ", " + screen::numberText(p.y); }

// A finger that moves less than this far is still a touch, not a swipe.
constexpr CGFloat kTouchSlop = 10;

// The view a finger at the point lands on, or the reason it lands on none.
Ref<UIView> landing(CGPoint point, const std::string& verb, DeviceResult* failure) {
  // `failure` is written only when null is returned, so callers test the view and then pass the
  // failure on.
  Ref<UIWindow> window = UIWindow::keyWindow();
  if (!window) {
    *failure = fail(verb, "nothing is on screen");
    return nullptr;
  }
  // The range is half open: on a screen 320 wide, x = 319.5 is on it and x = 320 is off.
  // Non-finite values need their own test because every comparison with NaN is false.
  const CGSize screenSize = window->bounds().size;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0 || point.y < 0 || point.x >= screenSize.width ||
      point.y >= screenSize.height) {
    *failure = fail(verb, pointText(point) + " is off the screen");
    return nullptr;
  }
  // The keyboard is over everything while it is up, and it is no view.
  if (Keyboard::isVisible() && Keyboard::shownFrame().contains(point)) {
    *failure = fail(verb, "the keyboard is at " + pointText(point));
    return nullptr;
  }
  Ref<UIView> hit = window->hitTest(point);
  if (!hit) *failure = fail(verb, "nothing takes a touch at " + pointText(point));
  return hit;
}

// The search begins with the view itself and then climbs its superviews; a null view gives null.
template <class T>
Ref<T> enclosing(Ref<UIView> view) {
  for (; view; view = view->superview())
    if (auto t = std::dynamic_pointer_cast<T>(view)) return t;
  return nullptr;
}

// ---- a text view's text as it is drawn --------------------------------------------

// The drawn text of the view (the view at the top left), if it draws any.
std::optional<render::step::Document> drawnText(const UITextView& view) {
  // The view is captured afresh on each call, so the answer shows the text as it is at that
  // moment. Code that needs the layout from before a change must ask before making it.
  render::Scene scene = render::captureView(view);
  for (const render::Step& step : scene.steps)
    if (const auto* d = std::get_if<render::step::Document>(&step)) return *d;
  return std::nullopt;
}

// A point of the screen in the coordinates of the view's own drawing.
CGPoint inDrawing(const UITextView& view, CGPoint point) {
  // With a null view the point is taken as the screen's. Subtracting the bounds' origin removes
  // the scroll offset: at an offset of 100, y = 130 in the view is 30 below the top of the
  // drawing.
  const CGPoint p = view.convertPointFromView(point, nullptr);
  return {p.x - view.bounds().origin.x, p.y - view.bounds().origin.y};
}

// A view that draws no text gives index 0.
NSInteger indexAt(const UITextView& view, CGPoint point) {
  auto drawn = drawnText(view);
  return drawn ? render::documentIndexAt(*drawn, inDrawing(view, point)) : 0;
}

// The text's grapheme cluster boundary before or after an index.
NSInteger clusterStep(const NSString& text, NSInteger index, bool forward) {
  // Indexes count UTF-16 units. At the end of the text in the direction of travel the index comes
  // back unchanged.
  const NSInteger length = static_cast<NSInteger>(text.size());
  if (forward ? index >= length : index <= 0) return index;
  UErrorCode status = U_ZERO_ERROR;
  // Stepping by cluster keeps the caret out of the middle of a character: going forward from 1 in
  // "a" followed by an emoji of two units gives 3, not 2.
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  // Without an iterator the step falls back to a single unit.
  if (U_FAILURE(status)) return forward ? index + 1 : index - 1;
  const int32_t at =
      forward ? ubrk_following(it, static_cast<int32_t>(index)) : ubrk_preceding(it, static_cast<int32_t>(index));
  ubrk_close(it);
  if (at == UBRK_DONE) return forward ? length : 0;
  return at;
}

// The index on the line above or below the one of `index`, nearest to the
// caret's place across; past the first line the start, past the last the end.
NSInteger lineStep(const UITextView& view, NSInteger index, bool down) {
  // With no drawn text there are no lines to step between, so the caret goes straight to an end.
  const NSInteger length = static_cast<NSInteger>(view.text().size());
  auto drawn = drawnText(view);
  if (!drawn) return down ? length : 0;
  const CGRect caret = render::documentCaretRect(*drawn, index);
  const std::vector<render::TextLine> lines = render::documentLines(*drawn);
  // The caret's line is found by its middle, which stays clear of the edge two lines share. With
  // lines at 0-20 and 20-40, a caret at 20-40 has its middle at 30: the first line ends above
  // that, so the second is taken. An empty list of lines leaves through one of the two returns
  // below, before any line is indexed.
  const CGFloat middle = caret.origin.y + caret.size.height / 2;
  std::size_t line = 0;
  while (line + 1 < lines.size() && lines[line].rect.maxY() <= middle) ++line;
  if (!down && line == 0) return 0;
  if (down && line + 1 >= lines.size()) return length;
  const CGRect target = lines[down ? line + 1 : line - 1].rect;
  // The place across comes from the present caret on each step; no column is remembered from one
  // key press to the next.
  return render::documentIndexAt(*drawn, {caret.origin.x, target.origin.y + target.size.height / 2});
}

// The ends may come in either order: 7 and 3 give location 3, length 4.
NSRange between(NSInteger a, NSInteger b) { return {std::min(a, b), std::abs(a - b)}; }

// The slider's value for a finger at the point: the thumb's centre under it.
float sliderValueAt(const UISlider& slider, CGPoint point) {
  // Works on thumb centres. If the thumb is 30 wide and its left edge runs from 0 to 170, the
  // centre starts at 15 and travels 170, so a finger at x = 100 gives (100 - 15) / 170 = 0.5 of
  // the range. Beyond either end the value stays at that end.
  const CGPoint p = slider.convertPointFromView(point, nullptr);
  const CGRect bounds = slider.bounds();
  const CGRect track = slider.trackRectForBounds(bounds);
  const CGRect lowest = slider.thumbRectForBounds(bounds, track, slider.minimumValue());
  const CGRect highest = slider.thumbRectForBounds(bounds, track, slider.maximumValue());
  const CGFloat travel = highest.minX() - lowest.minX();
  // Avoids dividing by zero when the thumb has no room to move; written this way round it catches
  // NaN as well.
  if (!(travel > 0)) return slider.value();
  const CGFloat fraction = std::clamp((p.x - (lowest.minX() + lowest.width() / 2)) / travel, 0.0, 1.0);
  return slider.minimumValue() + static_cast<float>(fraction) * (slider.maximumValue() - slider.minimumValue());
}

}  // namespace

// ---- the pointer -----------------------------------------------------------------------

DeviceResult Device::touchAt(CGPoint point) {
  DeviceResult failure;
  Ref<UIView> hit = landing(point, "touch", &failure);
  if (!hit) return failure;
  // The caret goes where the text was drawn when the finger came down.
  Ref<UITextView> textView = enclosing<UITextView>(hit);
  const NSInteger caret = textView ? indexAt(*textView, point) : 0;
  // A non-empty result is the reason for refusing the touch. The point is converted because tapAt
  // is given the touched view's own coordinates.
  if (InputResult refused = UserInput::tapAt(hit, hit->convertPointFromView(point, nullptr))) {
    return fail("touch",
                screen::nameOf(screen::snapshot(screen::windowRoots()), *hit) + " " + screen::refusal(*refused));
  }
  // Checked after the tap, since the tap itself may have made the text view the first responder.
  if (textView && textView->isFirstResponder() && textView->isSelectable()) textView->userSelect({caret, 0});
  settle();
  return DeviceResult::success();
}

DeviceResult Device::pointerDown(CGPoint point) {
  // Set before the hit test, so that a finger that lands on nothing still counts as down and
  // pointerUp can give the reason. A press still open from before is replaced.
  press_ = Press{point, nullptr};
  DeviceResult failure;
  Ref<UIView> hit = landing(point, "touch", &failure);
  if (!hit) return DeviceResult::success();  // said when the finger lifts
  Ref<UISlider> slider = enclosing<UISlider>(hit);
  // An empty answer from `reach` means the slider can be touched. Otherwise no slider is kept, and
  // the lift is judged as a touch or a swipe.
  if (slider && !UserInput::reach(slider, slider->convertPointFromView(point, nullptr))) press_->slider = slider;
  return DeviceResult::success();
}

DeviceResult Device::pointerMoved(CGPoint point) {
  if (!press_ || !press_->slider) return DeviceResult::success();
  // A reference of its own, because a refusal clears `press_->slider` before the slider is named
  // in the reason.
  Ref<UISlider> slider = press_->slider;
  const float value = sliderValueAt(*slider, point);
  if (value == slider->value()) return DeviceResult::success();
  // A slider that is not continuous tells its value when the finger lifts.
  if (!slider->isContinuous()) {
    // Only the thumb is moved here; pointerUp reports the value through UserInput::slide.
    slider->setValue(value, false);
    return DeviceResult::success();
  }
  if (InputResult refused = UserInput::slide(slider, value)) {
    // The finger stays down but no longer drags: further moves do nothing, and the lift counts as
    // a touch or a swipe.
    press_->slider = nullptr;
    return fail("slide",
                screen::nameOf(screen::snapshot(screen::windowRoots()), *slider) + " " + screen::refusal(*refused));
  }
  settle();
  return DeviceResult::success();
}

DeviceResult Device::pointerUp(CGPoint point) {
  if (!press_) return DeviceResult::success();
  // Copied and cleared before anything else runs, so that every way out leaves no finger down.
  const Press press = *press_;
  press_.reset();
  if (Ref<UISlider> slider = press.slider) {
    const float value = sliderValueAt(*slider, point);
    // A continuous slider already reported this value while moving. One that is not continuous
    // must go on even when the values are equal, because pointerMoved has set the thumb there
    // without reporting it.
    if (slider->isContinuous() && value == slider->value()) return DeviceResult::success();
    if (InputResult refused = UserInput::slide(slider, value)) {
      return fail("slide",
                  screen::nameOf(screen::snapshot(screen::windowRoots()), *slider) + " " + screen::refusal(*refused));
    }
    settle();
    return DeviceResult::success();
  }
  const CGFloat dx = point.x - press.start.x, dy = point.y - press.start.y;
  // The touch goes to where the finger came down, not where it lifted: a move of (3, 4) is 5
  // points long and still a touch at the start.
  if (std::hypot(dx, dy) < kTouchSlop) return touchAt(press.start);
  DeviceResult failure;
  // The view is looked up again now, so the swipe goes to what is at the starting point when the
  // finger lifts.
  Ref<UIView> hit = landing(press.start, "swipe", &failure);
  if (!hit) return failure;
  // The longer component decides, and a tie is horizontal. y grows downwards, so (30, -40) is a
  // swipe up.
  const UISwipeGestureRecognizerDirection direction =
      std::abs(dx) >= std::abs(dy)
          ? (dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft)
          : (dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp);
  if (InputResult refused = UserInput::swipeAt(hit, hit->convertPointFromView(press.start, nullptr), direction)) {
    return fail("swipe",
                screen::nameOf(screen::snapshot(screen::windowRoots()), *hit) + " " + screen::refusal(*refused));
  }
  settle();
  return DeviceResult::success();
}

DeviceResult Device::drag(CGPoint from, CGPoint to) {
  if (DeviceResult r = pointerDown(from); !r) return r;
  if (DeviceResult r = pointerMoved(to); !r) {
    // Without this a refused move would leave the finger down after the drag has ended.
    press_.reset();
    return r;
  }
  return pointerUp(to);
}

DeviceResult Device::scrollAt(CGPoint point, CGSize delta) {
  DeviceResult failure;
  Ref<UIView> hit = landing(point, "scroll", &failure);
  if (!hit) return failure;
  // Begins at the nearest scroll view and goes outwards past those with scrolling turned off, so a
  // fixed list inside a scrolling page scrolls the page.
  Ref<UIScrollView> view = enclosing<UIScrollView>(hit);
  while (view && !view->isScrollEnabled()) view = enclosing<UIScrollView>(view->superview());
  if (!view) return fail("scroll", "nothing scrolls at " + pointText(point));
  // A text view's content is its text as drawn, with its insets.
  if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
    CGFloat height = 0;
    if (auto drawn = drawnText(*textView)) {
      const std::vector<render::TextLine> lines = render::documentLines(*drawn);
      if (!lines.empty()) height = lines.back().rect.maxY() - drawn->origin.y;
    }
    const UIEdgeInsets inset = textView->textContainerInset();
    // Set before scrolling because the offset is limited to the content. Text drawn from y = 8 to
    // 208 with insets of 8 above and below gives a height of 200 + 8 + 8 = 216; without text only
    // the insets count.
    textView->setContentSize({textView->bounds().size.width, height + inset.top + inset.bottom});
  }
  const CGPoint offset = view->contentOffset();
  if (InputResult refused = UserInput::scrollTo(view, {offset.x + delta.width, offset.y + delta.height})) {
    return fail("scroll",
                screen::nameOf(screen::snapshot(screen::windowRoots()), *view) + " " + screen::refusal(*refused));
  }
  settle();
  return DeviceResult::success();
}

// ---- keys ------------------------------------------------------------------------------

DeviceResult Device::press(KeyPress key) {
  Ref<UIResponder> fr = UIResponder::currentFirstResponder();
  auto textView = std::dynamic_pointer_cast<UITextView>(fr);
  auto field = std::dynamic_pointer_cast<UITextField>(fr);
  // Both casts give null when there is no first responder or it is another kind of view. Past this
  // point exactly one kind is being edited.
  if (!textView && !field) return fail("key", "nothing is being edited");
  switch (key.key) {
    case Key::backspace: return deleteBackward(1);
    case Key::tab: return type("\t");
    case Key::enter:
      if (textView) return type("\n");
      if (InputResult refused = UserInput::pressReturn(field))
        return fail("key", "the text field " + screen::refusal(*refused));
      settle();
      return DeviceResult::success();
    case Key::left:
    case Key::right:
    case Key::up:
    case Key::down:
      // A text field has no caret of its own to move: typing goes at its end.
      return textView ? moveSelection(textView, key) : DeviceResult::success();
    case Key::copy:
    case Key::cut: {
      if (!textView) return DeviceResult::success();
      const NSRange selection = textView->selectedRange();
      // With nothing selected the clipboard keeps its text, and cut returns here before it could
      // delete a character.
      if (selection.length == 0) return DeviceResult::success();
      const NSString text = textView->text();
      const std::string copied =
          toUTF8(text.substr(static_cast<std::size_t>(selection.location), static_cast<std::size_t>(selection.length)));
      if (clipboard_.write)
        clipboard_.write(copied);
      else
        ownClipboard_ = copied;
      // Cut relies on a single backspace removing the whole selection.
      return key.key == Key::cut ? deleteBackward(1) : DeviceResult::success();
    }
    case Key::paste: {
      const std::optional<std::string> text = clipboard_.read ? clipboard_.read() : std::optional(ownClipboard_);
      // An unreadable clipboard and an empty one are treated alike: nothing is typed and the key
      // succeeds.
      if (!text || text->empty()) return DeviceResult::success();
      return type(*text);
    }
  }
  return DeviceResult::success();
}

DeviceResult Device::moveSelection(const Ref<UITextView>& textView, KeyPress key) {
  if (!textView->isSelectable()) return fail("key", "the text view is not selectable");
  const NSRange selection = textView->selectedRange();
  // A range does not say which end moves, so by default the start is fixed and the end moves. The
  // remembered ends replace that only while they belong to this view and still span its selection;
  // a selection changed by other means makes them stale. For {3, 4} with anchor 7 and head 3,
  // shift-right gives {4, 3}; without them it would give {3, 5}.
  NSInteger anchor = selection.location, head = NSMaxRange(selection);
  if (extent_ && extent_->view.lock() == textView && between(extent_->anchor, extent_->head) == selection) {
    anchor = extent_->anchor;
    head = extent_->head;
  }
  const NSString text = textView->text();
  const bool forward = key.key == Key::right || key.key == Key::down;
  NSRange next;
  if (!key.shift && selection.length > 0 && (key.key == Key::left || key.key == Key::right)) {
    // An arrow ends a selection at its side.
    next = {forward ? NSMaxRange(selection) : selection.location, 0};
  } else {
    // Without shift, up starts from the selection's beginning and down from its end; with shift,
    // the moving end is what steps.
    NSInteger from = key.shift ? head : (forward ? NSMaxRange(selection) : selection.location);
    NSInteger to = key.key == Key::left || key.key == Key::right ? clusterStep(text, from, forward)
                                                                 : lineStep(*textView, from, forward);
    next = key.shift ? between(anchor, to) : NSRange{to, 0};
    // The ends are kept even when they meet, so further shift-arrows can carry the selection
    // across to the other side of the anchor.
    if (key.shift) extent_ = Extent{textView, anchor, to};
  }
  if (!key.shift) extent_.reset();
  if (!textView->userSelect(next)) return fail("key", "the text view is not selectable");
  settle();
  return DeviceResult::success();
}

}  // namespace pw
