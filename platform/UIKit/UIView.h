#pragma once
// Views: the hierarchy, geometry, appearance flags, layout and hit testing.
//
// A view owns its subviews (strong), its layer, its gesture recognizers and
// the constraints added to it; its superview is weak. Frames are in the
// superview's coordinates; bounds origin is (0, 0) unless set.
//
// Layout: setNeedsLayout marks a view; the layout pass (registered on the main
// queue's end-of-turn hook) lays out every marked view, top-down:
// layoutSubviews (virtual) places the subviews from the constraints that drive
// them. layoutIfNeeded runs the pass for this view's subtree at once.
// Autoresizing masks apply at once, whenever a view's size changes.
//
// Hit testing: hitTest(point) returns the deepest, top-most view at the point
// that takes touches. A view takes none when it is hidden, has user
// interaction disabled or an alpha below 0.01, and neither do its subviews;
// a point outside a view's bounds never reaches its subviews.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/NSLayoutConstraint.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIResponder.h"

class UIGestureRecognizer;
class UIView;

namespace pw::layout {
void runPass();
void reset();
}  // namespace pw::layout

using UIViewAutoresizing = std::uint32_t;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1u << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1u << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1u << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1u << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1u << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1u << 5;

enum class UIViewContentMode : NSInteger {
  scaleToFill = 0,
  scaleAspectFit,
  scaleAspectFill,
  redraw,
  center,
  top,
  bottom,
  left,
  right,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
};

using UIViewAnimationOptions = std::uint64_t;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionLayoutSubviews = 1u << 0;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1u << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1u << 2;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionRepeat = 1u << 3;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAutoreverse = 1u << 4;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5u << 20;

class UIView : public UIResponder {
 public:
  UIView() = default;
  explicit UIView(CGRect frame);
  ~UIView() override;

  // ---- hierarchy ----
  Ref<UIView> superview() const { return superview_.lock(); }
  const std::vector<Ref<UIView>>& subviews() const { return subviews_; }
  // Adds on top (moving the view from its old superview).
  void addSubview(const Ref<UIView>& view);
  void insertSubviewAtIndex(const Ref<UIView>& view, std::size_t index);
  void insertSubviewAboveSubview(const Ref<UIView>& view, const Ref<UIView>& sibling);
  void insertSubviewBelowSubview(const Ref<UIView>& view, const Ref<UIView>& sibling);
  void bringSubviewToFront(const Ref<UIView>& view);
  void sendSubviewToBack(const Ref<UIView>& view);
  // Also resigns the first responder when it is inside this view.
  void removeFromSuperview();
  bool isDescendantOfView(const UIView* view) const;  // true for the view itself
  // This view or the first descendant (depth first, in subview order) with the tag.
  Ref<UIView> viewWithTag(NSInteger tag);

  // The window this view is in: the root of its hierarchy when that root is a
  // window (isWindow()), else null.
  Ref<UIView> window() const;
  virtual bool isWindow() const { return false; }

  // Called after the superview or the window changed.
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  // Called on the superview after a subview was added (or moved within it)
  // and before one is removed.
  virtual void didAddSubview(const Ref<UIView>&) {}
  virtual void willRemoveSubview(const Ref<UIView>&) {}

  // ---- geometry ----
  CGRect frame() const { return frame_; }
  void setFrame(CGRect frame);
  CGRect bounds() const { return {boundsOrigin_, frame_.size}; }
  void setBounds(CGRect bounds);
  CGPoint center() const;
  void setCenter(CGPoint center);
  CGPoint convertPointToView(CGPoint point, const UIView* view) const;  // null view: the window/root
  CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
  CGRect convertRectToView(CGRect rect, const UIView* view) const;
  CGRect convertRectFromView(CGRect rect, const UIView* view) const;

  UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool v) { autoresizesSubviews_ = v; }

  // ---- appearance ----
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  CGFloat alpha() const { return alpha_; }
  void setAlpha(CGFloat alpha) { alpha_ = alpha; }
  const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::optional<UIColor> color) { backgroundColor_ = std::move(color); }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool v) { userInteractionEnabled_ = v; }
  // The same flag as the layer's masksToBounds.
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool v) { layer_->setMasksToBounds(v); }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
  const Ref<CALayer>& layer() const { return layer_; }
  // Styling properties for storyboards (key paths of the same names): each
  // reads and writes the layer's value and stores nothing of its own; the
  // setters change nothing else (no clipping, no rasterising). The colours
  // are nullopt when the layer has none, and nullopt clears them.
  CGFloat cornerRadius() const;
  void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const;
  void setBorderWidth(CGFloat width);
  std::optional<UIColor> borderColor() const;
  void setBorderColor(std::optional<UIColor> color);
  CGFloat shadowRadius() const;
  void setShadowRadius(CGFloat radius);
  CGSize shadowOffset() const;
  void setShadowOffset(CGSize offset);
  std::optional<UIColor> shadowColor() const;
  void setShadowColor(std::optional<UIColor> color);
  float shadowOpacity() const;
  void setShadowOpacity(float opacity);

  // ---- editing ----
  // Resigns the first responder when it is this view or inside it. With
  // force, it resigns even when it would refuse. True when no first responder
  // is left in the subtree.
  bool endEditing(bool force);

  // ---- layout ----
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Runs the pending layout of this view and its subtree now.
  void layoutIfNeeded();
  // Places the subviews: the default applies the constraints that drive each
  // subview. Overrides call UIView::layoutSubviews() first.
  virtual void layoutSubviews();

  const std::vector<Ref<NSLayoutConstraint>>& constraints() const { return constraints_; }
  // The view owns the constraint; it becomes active.
  void addConstraint(const Ref<NSLayoutConstraint>& constraint);
  void removeConstraint(const Ref<NSLayoutConstraint>& constraint);
  // The active constraints (owned anywhere) that drive this view's frame.
  std::vector<Ref<NSLayoutConstraint>> drivingConstraints() const;

  // ---- touches ----
  // Whether this view itself takes touches (hidden, interaction, alpha; a
  // control also needs to be enabled).
  virtual bool takesTouches() const;
  virtual bool pointInside(CGPoint point) const;
  // The deepest top-most view at a point in this view's coordinates.
  virtual Ref<UIView> hitTest(CGPoint point);
  // A user tap that reached this view (point in its coordinates). True when
  // the view handled it (a control sends its actions, a text field starts
  // editing); false lets the tap go on to the superview.
  virtual bool userDidTap(CGPoint point);

  const std::vector<Ref<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
  void addGestureRecognizer(const Ref<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const Ref<UIGestureRecognizer>& recognizer);

  // ---- responder chain ----
  Ref<UIResponder> nextResponder() const override;
  // A screen sets itself as its root view's next responder.
  void setOwningResponder(const Ref<UIResponder>& owner) { owningResponder_ = owner; }
  Ref<UIResponder> owningResponder() const { return owningResponder_.lock(); }

  // ---- animation ----
  // Runs `animations` at once (the end state), records the call, and runs the
  // completion with true on the next turn of the main queue.
  static void animate(double duration, std::function<void()> animations, std::function<void(bool)> completion = {});
  static void animate(double duration, double delay, UIViewAnimationOptions options, std::function<void()> animations,
                      std::function<void(bool)> completion = {});
  static void transitionWithView(const Ref<UIView>& view, double duration, UIViewAnimationOptions options,
                                 std::function<void()> animations, std::function<void(bool)> completion = {});
  // Runs the block at once with animations disabled (animate calls inside are
  // recorded as not animated).
  static void performWithoutAnimation(const std::function<void()>& block);
  static bool areAnimationsEnabled();

 protected:
  // Lets a subclass set a frame without the autoresizing of subviews.
  void setFrameWithoutResizing(CGRect frame) { frame_ = frame; }

 private:
  void resizeSubviews(CGSize oldSize);
  void detachFromSuperview(bool leaving);
  void notifyWindowChange(const UIView* oldWindow);
  void markNeedsLayout();
  void layoutSubtree();

  Weak<UIView> superview_;
  std::vector<Ref<UIView>> subviews_;
  CGRect frame_{};
  CGPoint boundsOrigin_{};
  UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool hidden_ = false;
  CGFloat alpha_ = 1;
  std::optional<UIColor> backgroundColor_;
  NSInteger tag_ = 0;
  bool userInteractionEnabled_ = true;
  UIViewContentMode contentMode_ = UIViewContentMode::scaleToFill;
  Ref<CALayer> layer_ = std::make_shared<CALayer>();
  bool needsLayout_ = false;
  bool subtreeNeedsLayout_ = false;
  bool queued_ = false;  // waiting in the layout pass's list
  std::vector<Ref<NSLayoutConstraint>> constraints_;
  std::vector<Weak<NSLayoutConstraint>> driving_;
  std::vector<Ref<UIGestureRecognizer>> gestureRecognizers_;
  Weak<UIResponder> owningResponder_;
  friend class NSLayoutConstraint;
  friend void pw::layout::runPass();
  friend void pw::layout::reset();
};

namespace pw {

// What UIView::animate and transitionWithView were asked for, kept for tests.
struct AnimationRecord {
  enum class Kind { animate, transition };
  Kind kind = Kind::animate;
  double duration = 0;
  double delay = 0;
  UIViewAnimationOptions options = 0;
  bool animated = true;  // false inside performWithoutAnimation
  bool hasAnimations = false;
  bool hasCompletion = false;
  Weak<UIView> view;  // transitions
};
const std::vector<AnimationRecord>& animationRecords();
void clearAnimationRecords();

namespace layout {
// Lays out every view waiting for layout now (what the end-of-turn hook does).
void runPass();
// Runs fn at the start of the next layout pass, before the views (e.g. a
// screen pushed during this turn loads its view there). Schedules a pass.
void enqueueBeforePass(std::function<void()> fn);
// Drops pending work (tests, between cases, with pw::runloop::reset).
void reset();
}  // namespace layout

}  // namespace pw
