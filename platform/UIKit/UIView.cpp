/*
 * Implements a view tree with frame geometry, autoresizing, a simple constraint solver, hit
 * testing and a log of animation calls. A change that affects layout marks the view, flags its
 * ancestors up to the root and queues the view in a process-wide LayoutState. At the end of a
 * run-loop turn the pass finds the root of each queued view and walks down the flagged branches,
 * calling layoutSubviews, where constraints become frames. Parents own their subviews strongly and
 * children point back weakly, so the code takes extra references before it detaches a view or
 * calls out. Methods that need a reference to the view itself rely on it being owned by a shared
 * pointer.
 */
#include "platform/UIKit/UIView.h"

#include <algorithm>
#include <cmath>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/UIGestureRecognizer.h"

namespace pw::linkage {
// A namespace-scope const has internal linkage by default; this earlier extern declaration is what
// makes the definition below visible to other translation units.
extern const bool UIViewLinked;
const bool UIViewLinked = true;
}  // namespace pw::linkage

// ---- the layout pass ------------------------------------------------------------

namespace {

// State shared by the layout pass and the animation calls, reached through layoutState().
struct LayoutState {
  // Weak entries, so that waiting for layout does not keep a removed view alive. The view's
  // `queued_` flag tells whether it has an entry here.
  std::vector<Weak<UIView>> pending;
  std::vector<std::function<void()>> before;
  bool scheduled = false;
  bool inPass = false;
  // Raised when a hook runs and on reset; a ScheduleGuard that carries an older number leaves
  // `scheduled` alone.
  std::uint64_t generation = 0;
  // Depth of nested performWithoutAnimation calls; animations count as enabled at zero.
  int withoutAnimation = 0;
  std::vector<pw::AnimationRecord> animations;
};

LayoutState& layoutState() {
  // Never destroyed: a run-loop hook may outlive static destruction order.
  static LayoutState* s = new LayoutState;
  return *s;
}

// Clears `scheduled` when the hook is dropped without running (a run-loop
// reset), so that the next request schedules again.
struct ScheduleGuard {
  std::uint64_t generation;
  ~ScheduleGuard() {
    auto& s = layoutState();
    if (s.generation == generation) s.scheduled = false;
  }
};

void schedulePass() {
  auto& s = layoutState();
  if (s.scheduled || s.inPass) return;  // a running pass takes new work itself
  s.scheduled = true;
  auto guard = std::make_shared<ScheduleGuard>(ScheduleGuard{s.generation});
  // The id is known only after the hook has been added, yet the hook needs it to remove itself, so
  // both share a heap slot that is filled in by the assignment.
  auto id = std::make_shared<pw::runloop::HookId>(0);
  *id = pw::runloop::addEndOfTurnHook([guard, id] {
    auto& st = layoutState();
    pw::runloop::removeEndOfTurnHook(*id);
    ++st.generation;
    st.scheduled = false;
    pw::layout::runPass();
  });
  // A turn must happen for the hook to run, even when nothing else is queued.
  DispatchQueue::main().async([] {});
}

// Climbs to the topmost ancestor; a view without a superview is its own root.
Ref<UIView> rootOf(Ref<UIView> v) {
  while (auto s = v->superview()) v = s;
  return v;
}

}  // namespace

namespace pw::layout {

// Runs the queued callbacks and lays out each tree with waiting views, in rounds, until a round
// finds nothing to do. A nested call returns at once, because the rounds of the outer pass pick up
// whatever was queued meanwhile.
void runPass() {
  auto& s = layoutState();
  if (s.inPass) return;
  s.inPass = true;
  struct Leave {
    LayoutState& s;
    ~Leave() {
      // Must be lowered before schedulePass is called, which returns early while a pass is marked
      // as running.
      s.inPass = false;
      // Whatever is still waiting (a view that keeps asking) goes to the next turn.
      if (!s.pending.empty() || !s.before.empty()) schedulePass();
    }
  } leave{s};
  // Layout may ask for more layout; a bound keeps a view that always asks
  // from hanging the pass.
  for (int round = 0; round < 16; ++round) {
    // The list is moved out first, so a callback may queue another one without disturbing this
    // loop; the new one runs in the next round.
    auto before = std::move(s.before);
    s.before.clear();
    for (auto& fn : before)
      if (fn) fn();
    // Taken after the callbacks have run, so layout they ask for is done in this same round.
    auto pending = std::move(s.pending);
    s.pending.clear();
    if (before.empty() && pending.empty()) return;
    std::vector<Ref<UIView>> roots;
    for (auto& w : pending) {
      if (auto v = w.lock()) {
        // Lowered before layout starts, so a view that asks again from inside its own layout gets
        // a new entry for the next round.
        v->queued_ = false;
        auto r = rootOf(v);
        // Several waiting views of one tree share a single walk from its root: with 50 rows queued
        // in one window, `roots` holds one entry. The strong references also keep the trees alive
        // while other trees are laid out.
        if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
      }
    }
    for (auto& r : roots) r->layoutIfNeeded();
  }
}

// The callback runs ahead of layout in the coming pass. Queued from inside a pass, it is taken by
// the next round, or by a later turn once the rounds are used up.
void enqueueBeforePass(std::function<void()> fn) {
  layoutState().before.push_back(std::move(fn));
  schedulePass();
}

void reset() {
  auto& s = layoutState();
  // Without lowering `queued_`, a surviving view would look as if it still had an entry and
  // setNeedsLayout would never queue it again. Its layout flags stay set.
  for (auto& w : s.pending)
    if (auto v = w.lock()) v->queued_ = false;
  s.pending.clear();
  s.before.clear();
  s.scheduled = false;
  ++s.generation;
}

}  // namespace pw::layout

namespace pw {
// Hands out the live list: later animation calls extend it and clearAnimationRecords empties it
// under a caller that still holds the reference.
const std::vector<AnimationRecord>& animationRecords() { return layoutState().animations; }
void clearAnimationRecords() { layoutState().animations.clear(); }
}  // namespace pw

// ---- hierarchy ---------------------------------------------------------------------

UIView::UIView(CGRect frame) : frame_(frame) {}

UIView::~UIView() = default;

// Unlinks both directions. With `leaving` set, the old parent hears of it while the view is still
// in its list; a move within the same parent passes false and stays silent. Erasing the entry may
// drop the last strong reference, so callers hold one of their own.
void UIView::detachFromSuperview(bool leaving) {
  if (auto s = superview_.lock()) {
    if (leaving) s->willRemoveSubview(ref<UIView>());
    auto& subs = s->subviews_;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [this](const Ref<UIView>& v) { return v.get() == this; }),
               subs.end());
  }
  superview_.reset();
}

// Goes from parent to children. The list is copied so that a callback may add or remove subviews
// during the loop.
static void callDidMoveToWindow(UIView& v) {
  v.didMoveToWindow();
  auto subs = v.subviews();
  for (auto& s : subs) callDidMoveToWindow(*s);
}

// Call this after the links have changed, with the window from before. The old window is only
// compared by address, so moving a view within one window notifies nobody.
void UIView::notifyWindowChange(const UIView* oldWindow) {
  Ref<UIView> newWindow = window();
  if (newWindow.get() == oldWindow) return;
  if (!newWindow) {
    // A first responder that leaves the window stops being one.
    if (auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder())) {
      // Matters when insertSubviewAtIndex moves a view from a window into a tree that has none;
      // removeFromSuperview has already made its own check by then.
      if (fr->isDescendantOfView(this)) UIResponder::forceResign(*fr);
    }
  }
  callDidMoveToWindow(*this);
}

void UIView::addSubview(const Ref<UIView>& view) {
  // Adding an ancestor below its own descendant would close a loop, and every walk up the
  // superviews would then run forever.
  if (!view || view.get() == this || isDescendantOfView(view.get())) return;
  // A view that is already a subview is taken out before it is put back, so the end is one lower:
  // with three subviews, index 2 is the last place.
  insertSubviewAtIndex(view, view->superview().get() == this ? subviews_.size() - 1 : subviews_.size());
}

void UIView::insertSubviewAtIndex(const Ref<UIView>& view, std::size_t index) {
  if (!view || view.get() == this || isDescendantOfView(view.get())) return;
  // Holds the view across the detach, which erases the old parent's strong reference.
  Ref<UIView> keep = view;
  Ref<UIView> oldWindow = view->window();
  bool sameParent = view->superview().get() == this;
  view->detachFromSuperview(!sameParent);
  // The index applies to the list after the detach. Moving A to 2 in [A, B, C] leaves [B, C] and
  // gives [B, C, A]. Larger values append.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = ref<UIView>();
  // Layout still pending inside the added tree must be found from its new root.
  if (view->needsLayout_ || view->subtreeNeedsLayout_) {
    // The climb can stop at a flagged ancestor, because whatever flagged it went on to flag the
    // ones above.
    for (Ref<UIView> a = ref<UIView>(); a && !a->subtreeNeedsLayout_; a = a->superview_.lock())
      a->subtreeNeedsLayout_ = true;
    // A view that is queued already needs no second entry: the pass looks up its root when it runs
    // and so finds the new one.
    if (!view->queued_) {
      view->queued_ = true;
      layoutState().pending.push_back(view);
    }
    schedulePass();
  }
  // Callbacks come once all links are in place: first the superview change, unless the parent is
  // the same, then the window change, then the parent's own notice, which is sent for a reordering
  // too.
  if (!sameParent) view->didMoveToSuperview();
  view->notifyWindowChange(oldWindow.get());
  didAddSubview(view);
}

// Returns the list's size when the view is absent, which the callers use either as "not found" or
// as the position for appending.
static std::size_t indexOf(const std::vector<Ref<UIView>>& v, const UIView* x) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == x) return i;
  return v.size();
}

// Moves a subview of this view next to a sibling (after it when `above`).
static void reorder(std::vector<Ref<UIView>>& subs, const Ref<UIView>& view, const UIView* sibling, bool above) {
  // Erase first, look up the sibling second, since the erase may shift it. Putting A above C in
  // [A, B, C] leaves [B, C], finds C at 1, and inserts at 2 for [B, C, A]. An absent sibling means
  // the end of the list.
  subs.erase(std::remove(subs.begin(), subs.end(), view), subs.end());
  std::size_t i = indexOf(subs, sibling);
  if (i < subs.size() && above) ++i;
  subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(std::min(i, subs.size())), view);
}

void UIView::insertSubviewAboveSubview(const Ref<UIView>& view, const Ref<UIView>& sibling) {
  if (!view) return;
  // A view already in this parent only changes place: no superview or window callbacks and no
  // detach.
  if (view->superview().get() == this) {
    reorder(subviews_, view, sibling.get(), true);
    didAddSubview(view);
    return;
  }
  std::size_t i = indexOf(subviews_, sibling.get());
  // An unknown sibling appends the view; otherwise it goes one past the sibling, which is in front
  // of it.
  insertSubviewAtIndex(view, i == subviews_.size() ? i : i + 1);
}

void UIView::insertSubviewBelowSubview(const Ref<UIView>& view, const Ref<UIView>& sibling) {
  if (!view) return;
  if (view->superview().get() == this) {
    reorder(subviews_, view, sibling.get(), false);
    didAddSubview(view);
    return;
  }
  insertSubviewAtIndex(view, indexOf(subviews_, sibling.get()));
}

// The end of the list is the front, which hitTest asks first. Only the order changes: no layout is
// requested and no callback runs, and a view that is not a subview here is ignored.
void UIView::bringSubviewToFront(const Ref<UIView>& view) {
  std::size_t i = indexOf(subviews_, view.get());
  if (i == subviews_.size()) return;
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
  subviews_.push_back(view);
}

void UIView::sendSubviewToBack(const Ref<UIView>& view) {
  std::size_t i = indexOf(subviews_, view.get());
  if (i == subviews_.size()) return;
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(i));
  subviews_.insert(subviews_.begin(), view);
}

void UIView::removeFromSuperview() {
  auto s = superview_.lock();
  if (!s) return;
  Ref<UIView> keep = ref<UIView>();
  Ref<UIView> oldWindow = window();
  // Resigning comes before the detach, while the responder can still reach its old ancestors
  // through nextResponder.
  if (auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder())) {
    if (fr->isDescendantOfView(this)) UIResponder::forceResign(*fr);
  }
  detachFromSuperview(true);
  didMoveToSuperview();
  notifyWindowChange(oldWindow.get());
}

// A view counts as its own descendant, which the insertion checks and the constraint code rely on.
// Null gives false.
bool UIView::isDescendantOfView(const UIView* view) const {
  if (!view) return false;
  for (const UIView* v = this; v;) {
    if (v == view) return true;
    auto s = v->superview_.lock();
    v = s.get();
  }
  return false;
}

// Depth first, starting with this view itself, so with duplicate tags a parent wins over its
// subviews and an earlier branch over a later one.
Ref<UIView> UIView::viewWithTag(NSInteger tag) {
  if (tag_ == tag) return ref<UIView>();
  for (auto& s : subviews_)
    if (auto found = s->viewWithTag(tag)) return found;
  return nullptr;
}

// The root counts only if it is a window; a window therefore returns itself, and a view in a loose
// tree returns null.
Ref<UIView> UIView::window() const {
  Ref<UIView> v = std::const_pointer_cast<UIView>(ref<UIView>());
  v = rootOf(v);
  return v->isWindow() ? v : nullptr;
}

Ref<UIResponder> UIView::nextResponder() const {
  // An owning responder is put ahead of the superview in the chain; once it is gone, the chain
  // falls back to the superview.
  if (auto o = owningResponder_.lock()) return o;
  return superview_.lock();
}

// ---- geometry ----------------------------------------------------------------------

void UIView::setFrame(CGRect frame) {
  CGSize old = frame_.size;
  // Stored before resizeSubviews runs, which reads the new size from `frame_` and gets only the
  // old one as an argument. Moving without resizing triggers no layout.
  frame_ = frame;
  if (old != frame.size) {
    if (autoresizesSubviews_) resizeSubviews(old);
    setNeedsLayout();
  }
}

void UIView::setBounds(CGRect bounds) {
  // The origin shifts the coordinates that subviews are placed in, while the size is shared with
  // the frame. An origin change alone requests no layout.
  boundsOrigin_ = bounds.origin;
  CGSize old = frame_.size;
  if (old == bounds.size) return;
  // The centre stays where it is.
  CGPoint c = center();
  // With frame (10, 10, 100, 40), a bounds size of 80 x 20 keeps the centre at (60, 30) and gives
  // frame (20, 20, 80, 20).
  frame_ = {{c.x - bounds.size.width / 2, c.y - bounds.size.height / 2}, bounds.size};
  if (autoresizesSubviews_) resizeSubviews(old);
  setNeedsLayout();
}

CGPoint UIView::center() const {
  return {frame_.origin.x + frame_.size.width / 2, frame_.origin.y + frame_.size.height / 2};
}

void UIView::setCenter(CGPoint c) { frame_.origin = {c.x - frame_.size.width / 2, c.y - frame_.size.height / 2}; }

// Shares `delta` among the flexible parts in proportion to their lengths.
static void distribute(CGFloat delta, bool flexA, CGFloat* a, bool flexB, CGFloat* b, bool flexC, CGFloat* c) {
  // Example: delta 100 with left 20 and width 60 flexible and right 20 fixed. The flexible total
  // is 80, so left gains 25 and width 75, giving 45 + 135 + 20 = 200.
  CGFloat* parts[3] = {a, b, c};
  bool flex[3] = {flexA, flexB, flexC};
  CGFloat total = 0;
  int count = 0;
  for (int i = 0; i < 3; ++i)
    if (flex[i]) {
      // Negative margins, as when a subview sticks out of its parent, weigh nothing instead of
      // taking a share of the opposite sign.
      total += std::max<CGFloat>(0, *parts[i]);
      ++count;
    }
  // With nothing flexible on this axis the subview keeps its origin and length, so the far margin
  // takes up the change.
  if (count == 0) return;
  for (int i = 0; i < 3; ++i) {
    if (!flex[i]) continue;
    // When all flexible parts are zero there is no proportion to keep, and they split the change
    // evenly.
    CGFloat share = total > 0 ? std::max<CGFloat>(0, *parts[i]) / total : 1.0 / count;
    *parts[i] += delta * share;
  }
}

void UIView::resizeSubviews(CGSize oldSize) {
  CGSize now = frame_.size;
  for (auto& s : subviews_) {
    UIViewAutoresizing m = s->autoresizingMask_;
    if (m == UIViewAutoresizingNone) continue;
    CGRect f = s->frame_;
    // The right margin must come from the old parent width: in a parent 100 wide, a subview at 10
    // with width 30 has a right margin of 60.
    CGFloat left = f.origin.x, width = f.size.width, right = oldSize.width - f.maxX();
    distribute(now.width - oldSize.width, m & UIViewAutoresizingFlexibleLeftMargin, &left,
               m & UIViewAutoresizingFlexibleWidth, &width, m & UIViewAutoresizingFlexibleRightMargin, &right);
    CGFloat top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.maxY();
    distribute(now.height - oldSize.height, m & UIViewAutoresizingFlexibleTopMargin, &top,
               m & UIViewAutoresizingFlexibleHeight, &height, m & UIViewAutoresizingFlexibleBottomMargin, &bottom);
    // Going through setFrame carries the change on: a subview whose size changed resizes its own
    // subviews and asks for layout.
    s->setFrame({{left, top}, {width, height}});
  }
}

// Adds up the offsets on the way to the root. A point (5, 60) in a view with frame origin (10, 20)
// and bounds origin (0, 50) becomes (15, 30) in its superview. The root's own frame is not
// applied, so the result is in the root's coordinates.
static CGPoint toRoot(const UIView* v, CGPoint p) {
  for (;;) {
    auto s = v->superview();
    if (!s) return p;
    CGRect b = v->bounds();
    p = {p.x - b.origin.x + v->frame().origin.x, p.y - b.origin.y + v->frame().origin.y};
    v = s.get();
  }
}

// Undoes toRoot: collects the views below the root, then steps down through them, reversing each
// offset.
static CGPoint fromRoot(const UIView* v, CGPoint p) {
  std::vector<const UIView*> chain;
  for (const UIView* x = v; x->superview(); x = x->superview().get()) chain.push_back(x);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    CGRect b = (*it)->bounds();
    p = {p.x - (*it)->frame().origin.x + b.origin.x, p.y - (*it)->frame().origin.y + b.origin.y};
  }
  return p;
}

// Converts by way of the root, so the result has meaning when both views are in one tree. A null
// view stands for the root's coordinates.
CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
  CGPoint r = toRoot(this, point);
  return view ? fromRoot(view, r) : r;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
  CGPoint r = view ? toRoot(view, point) : point;
  return fromRoot(this, r);
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const {
  // Views are only shifted against each other, not scaled or rotated, so the size carries over
  // unchanged.
  return {convertPointToView(rect.origin, view), rect.size};
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView* view) const {
  return {convertPointFromView(rect.origin, view), rect.size};
}

void UIView::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  // A stack view re-arranges when one of its views shows or hides.
  if (auto s = superview()) s->setNeedsLayout();
}

// ---- editing -------------------------------------------------------------------------

bool UIView::endEditing(bool force) {
  auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
  // Nothing being edited inside this view counts as success. Without `force`, the responder may
  // refuse and its answer is returned.
  if (!fr || !fr->isDescendantOfView(this)) return true;
  if (force) {
    UIResponder::forceResign(*fr);
    return true;
  }
  return fr->resignFirstResponder();
}

// ---- layout ----------------------------------------------------------------------------

void UIView::markNeedsLayout() {
  needsLayout_ = true;
  for (auto s = superview_.lock(); s; s = s->superview_.lock()) {
    if (s->subtreeNeedsLayout_) break;
    s->subtreeNeedsLayout_ = true;
  }
}

void UIView::setNeedsLayout() {
  markNeedsLayout();
  // During construction there is no owner yet: the flag alone is enough, the
  // view is laid out once something lays out its hierarchy.
  auto self = std::static_pointer_cast<UIView>(weak_from_this().lock());
  // The weak pointer is also empty here when no shared pointer owns the view.
  if (!self) return;
  auto& pending = layoutState().pending;
  if (!queued_) {
    queued_ = true;
    pending.push_back(self);
    // Views that went away before the pass leave empty entries behind.
    if (pending.size() % 1024 == 0) std::erase_if(pending, [](const Weak<UIView>& w) { return w.expired(); });
  }
  schedulePass();
}

// Lays out this view and the flagged part of its subtree right away, leaving its superviews alone.
// The extra reference protects the view if a layout callback removes it.
void UIView::layoutIfNeeded() {
  Ref<UIView> keep = ref<UIView>();
  layoutSubtree();
}

void UIView::layoutSubtree() {
  if (needsLayout_) {
    // Lowered before the call, so a request made inside layoutSubviews survives and is served
    // later instead of being wiped out.
    needsLayout_ = false;
    layoutSubviews();
  }
  // Cleared after this view's own layout, whose marks the loop below handles now, but before the
  // descent, so that marks set by a subview's layout remain for the next round.
  subtreeNeedsLayout_ = false;
  auto subs = subviews_;
  for (auto& s : subs)
    if (s->needsLayout_ || s->subtreeNeedsLayout_) s->layoutSubtree();
}

namespace {

// Whatever is not listed counts as vertical, including notAnAttribute, which layoutSubviews then
// ignores.
bool horizontal(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::left:
    case NSLayoutAttribute::right:
    case NSLayoutAttribute::leading:
    case NSLayoutAttribute::trailing:
    case NSLayoutAttribute::width:
    case NSLayoutAttribute::centerX: return true;
    default: return false;
  }
}

// The attribute's value for a rectangle.
CGFloat valueOf(CGRect r, NSLayoutAttribute a) {
  // Leading and trailing are treated as left and right.
  switch (a) {
    case NSLayoutAttribute::left:
    case NSLayoutAttribute::leading: return r.minX();
    case NSLayoutAttribute::right:
    case NSLayoutAttribute::trailing: return r.maxX();
    case NSLayoutAttribute::top: return r.minY();
    case NSLayoutAttribute::bottom: return r.maxY();
    case NSLayoutAttribute::width: return r.width();
    case NSLayoutAttribute::height: return r.height();
    case NSLayoutAttribute::centerX: return r.minX() + r.width() / 2;
    case NSLayoutAttribute::centerY: return r.minY() + r.height() / 2;
    case NSLayoutAttribute::notAnAttribute: return 0;
  }
  return 0;
}

// What the constraints fix on one axis. Optionals keep "not pinned" apart from a pin at 0.
struct AxisPins {
  std::optional<CGFloat> minEdge, maxEdge, size, center;
};

// Takes the current origin and length and changes what the pins decide; with no pin both stay. Two
// edges win over everything else: 10 and 90 give origin 10 and length 80, even if a size is pinned
// too.
void solve(const AxisPins& a, CGFloat* origin, CGFloat* length) {
  if (a.minEdge && a.maxEdge) {
    *origin = *a.minEdge;
    *length = *a.maxEdge - *a.minEdge;
  } else if (a.size) {
    *length = *a.size;
    // A size is placed by the first of these that is pinned: size 20 with far edge 90 starts at
    // 70, and with centre 50 at 40. With a size alone the origin stays.
    if (a.minEdge)
      *origin = *a.minEdge;
    else if (a.maxEdge)
      *origin = *a.maxEdge - *a.size;
    else if (a.center)
      *origin = *a.center - *a.size / 2;
  } else if (a.minEdge) {
    // One edge alone moves that edge; the opposite one stays.
    *length = std::max<CGFloat>(0, *origin + *length - *a.minEdge);
    *origin = *a.minEdge;
  } else if (a.maxEdge) {
    *length = std::max<CGFloat>(0, *a.maxEdge - *origin);
  } else if (a.center) {
    *origin = *a.center - *length / 2;
  }
}

}  // namespace

// Picks the constraints that position this view now. `driving_` holds weak entries that may be
// gone, inactive or without an owner, and they are skipped here.
std::vector<Ref<NSLayoutConstraint>> UIView::drivingConstraints() const {
  std::vector<Ref<NSLayoutConstraint>> out;
  for (auto& w : driving_) {
    auto c = w.lock();
    if (!c || !c->isActive() || c->owner_.expired()) continue;
    // Which item is driven depends on the current hierarchy, so it is checked again on each call.
    if (c->drivenItem().get() != this) continue;
    out.push_back(c);
  }
  return out;
}

// Positions the direct subviews from their constraints; a subview without any keeps its frame.
// Runs from layoutSubtree, which then goes down into the subviews that were resized here.
void UIView::layoutSubviews() {
  // Two rounds, so that a view placed against a later sibling sees its frame.
  for (int round = 0; round < 2; ++round) {
    auto subs = subviews_;
    for (auto& s : subs) {
      auto cs = s->drivingConstraints();
      if (cs.empty()) continue;
      AxisPins hx, vy;
      for (auto& c : cs) {
        // A constraint reads first = second * multiplier + constant, but the view being placed may
        // be on either side.
        bool drivenIsFirst = c->firstItem() == s;
        NSLayoutAttribute attr = drivenIsFirst ? c->firstAttribute() : c->secondAttribute();
        Ref<UIView> other = drivenIsFirst ? c->secondItem() : c->firstItem();
        NSLayoutAttribute otherAttr = drivenIsFirst ? c->secondAttribute() : c->firstAttribute();
        CGFloat otherValue = 0;
        if (other && otherAttr != NSLayoutAttribute::notAnAttribute) {
          CGRect r;
          // Every rectangle is brought into this view's bounds coordinates, the space in which the
          // subviews' frames are expressed.
          if (other.get() == this)
            r = bounds();
          else if (other->superview().get() == this)
            r = other->frame();
          else
            r = convertRectFromView(other->bounds(), other.get());
          otherValue = valueOf(r, otherAttr);
        }
        // Only the inverted form divides by this, so a zero multiplier is replaced by 1 there.
        CGFloat m = c->multiplier() == 0 ? 1 : c->multiplier();
        CGFloat v;
        // Without another item the constant is the value itself, as for a fixed width.
        if (!other || otherAttr == NSLayoutAttribute::notAnAttribute)
          v = c->constant();
        else if (drivenIsFirst)
          v = otherValue * c->multiplier() + c->constant();
        else
          v = (otherValue - c->constant()) / m;
        AxisPins& ax = horizontal(attr) ? hx : vy;
        // When two constraints pin the same edge, the later one in the list replaces the earlier
        // value.
        switch (attr) {
          case NSLayoutAttribute::left:
          case NSLayoutAttribute::leading:
          case NSLayoutAttribute::top: ax.minEdge = v; break;
          case NSLayoutAttribute::right:
          case NSLayoutAttribute::trailing:
          case NSLayoutAttribute::bottom: ax.maxEdge = v; break;
          case NSLayoutAttribute::width:
          case NSLayoutAttribute::height: ax.size = std::max<CGFloat>(0, v); break;
          case NSLayoutAttribute::centerX:
          case NSLayoutAttribute::centerY: ax.center = v; break;
          case NSLayoutAttribute::notAnAttribute: break;
        }
      }
      CGRect f = s->frame();
      solve(hx, &f.origin.x, &f.size.width);
      solve(vy, &f.origin.y, &f.size.height);
      if (f != s->frame()) s->setFrame(f);
    }
  }
}

// Gives the constraint a single owner, taking it out of the previous owner's list, and activates
// it. Adding it twice leaves one entry.
void UIView::addConstraint(const Ref<NSLayoutConstraint>& c) {
  if (!c) return;
  if (std::find(constraints_.begin(), constraints_.end(), c) == constraints_.end()) constraints_.push_back(c);
  if (auto old = c->owner_.lock(); old && old.get() != this) {
    auto& v = old->constraints_;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  }
  c->owner_ = weakRef<UIView>();
  c->active_ = true;
  // The driven view gets a weak entry of its own, because layoutSubviews collects constraints from
  // the view being placed and not from the owner.
  if (auto d = c->drivenItem()) {
    bool known = std::any_of(d->driving_.begin(), d->driving_.end(),
                             [&](const Weak<NSLayoutConstraint>& w) { return w.lock() == c; });
    if (!known) d->driving_.push_back(c);
  }
  c->invalidate();
}

void UIView::removeConstraint(const Ref<NSLayoutConstraint>& c) {
  auto it = std::find(constraints_.begin(), constraints_.end(), c);
  if (it == constraints_.end()) return;
  // Frames already set are left as they are; the next layout merely runs without this constraint.
  // The driven view's weak entry stays behind and drivingConstraints skips it as inactive.
  c->invalidate();
  c->active_ = false;
  c->owner_.reset();
  // Erased last, so `c` remains valid above even if the caller passed the list's own element.
  constraints_.erase(it);
}

// ---- touches -------------------------------------------------------------------------------

bool UIView::takesTouches() const { return !hidden_ && userInteractionEnabled_ && alpha_ >= 0.01; }

bool UIView::pointInside(CGPoint p) const { return bounds().contains(p); }

// Returns the deepest view under the point, asking the front subview first and falling back to
// this view. The bounds test comes before the subviews, so a part of a subview outside its parent
// gets no touches.
Ref<UIView> UIView::hitTest(CGPoint p) {
  if (!takesTouches() || !pointInside(p)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    const auto& s = *it;
    CGRect sb = s->bounds();
    // One step down into the subview's coordinates: (15, 30) with frame origin (10, 20) and bounds
    // origin (0, 50) becomes (5, 60).
    CGPoint q{p.x - s->frame().origin.x + sb.origin.x, p.y - s->frame().origin.y + sb.origin.y};
    if (auto hit = s->hitTest(q)) return hit;
  }
  return ref<UIView>();
}

bool UIView::userDidTap(CGPoint) { return false; }

void UIView::addGestureRecognizer(const Ref<UIGestureRecognizer>& r) {
  if (!r) return;
  // A recognizer belongs to one view at a time. Leaving the old one resets `view_`, so the new
  // link is set afterwards.
  if (auto old = r->view(); old && old.get() != this) old->removeGestureRecognizer(r);
  if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), r) == gestureRecognizers_.end())
    gestureRecognizers_.push_back(r);
  r->view_ = weakRef<UIView>();
}

void UIView::removeGestureRecognizer(const Ref<UIGestureRecognizer>& r) {
  auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), r);
  if (it == gestureRecognizers_.end()) return;
  (*it)->view_.reset();
  gestureRecognizers_.erase(it);
}

// ---- animation -------------------------------------------------------------------------------

static void record(pw::AnimationRecord::Kind kind, double duration, double delay, UIViewAnimationOptions options,
                   const Ref<UIView>& view, const std::function<void()>& animations,
                   const std::function<void(bool)>& completion) {
  // Nothing is spread over time: the call is logged, the block runs at once and the duration and
  // delay are merely recorded.
  pw::AnimationRecord r;
  r.kind = kind;
  r.duration = duration;
  r.delay = delay;
  r.options = options;
  r.animated = UIView::areAnimationsEnabled();
  r.hasAnimations = static_cast<bool>(animations);
  r.hasCompletion = static_cast<bool>(completion);
  r.view = view;
  // Logged before the block runs, so a nested animation appears after the one that contains it.
  layoutState().animations.push_back(r);
  if (animations) animations();
  // Completion comes through the main queue with true, never inside the call, so the caller's
  // remaining code runs first when it is on the main thread.
  if (completion) DispatchQueue::main().async([completion] { completion(true); });
}

void UIView::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
  record(pw::AnimationRecord::Kind::animate, duration, 0, 0, nullptr, animations, completion);
}

void UIView::animate(double duration, double delay, UIViewAnimationOptions options, std::function<void()> animations,
                     std::function<void(bool)> completion) {
  record(pw::AnimationRecord::Kind::animate, duration, delay, options, nullptr, animations, completion);
}

void UIView::transitionWithView(const Ref<UIView>& view, double duration, UIViewAnimationOptions options,
                                std::function<void()> animations, std::function<void(bool)> completion) {
  record(pw::AnimationRecord::Kind::transition, duration, 0, options, view, animations, completion);
}

// The block runs at once. A counter instead of a flag keeps animations disabled until the
// outermost call ends.
void UIView::performWithoutAnimation(const std::function<void()>& block) {
  ++layoutState().withoutAnimation;
  if (block) block();
  --layoutState().withoutAnimation;
}

bool UIView::areAnimationsEnabled() { return layoutState().withoutAnimation == 0; }

// ---- NSLayoutConstraint ------------------------------------------------------------------------

Ref<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(const Ref<UIView>& first,
                                                               NSLayoutAttribute firstAttribute,
                                                               NSLayoutRelation relation, const Ref<UIView>& second,
                                                               NSLayoutAttribute secondAttribute, CGFloat multiplier,
                                                               CGFloat constant) {
  // Building a constraint touches no view and requests no layout; addConstraint or setActive
  // connects it to the hierarchy.
  auto c = std::make_shared<NSLayoutConstraint>();
  c->setItems(first, firstAttribute, second, secondAttribute);
  c->relation_ = relation;
  c->multiplier_ = multiplier;
  c->constant_ = constant;
  return c;
}

void NSLayoutConstraint::setItems(const Ref<UIView>& first, NSLayoutAttribute firstAttribute, const Ref<UIView>& second,
                                  NSLayoutAttribute secondAttribute) {
  first_ = first;
  second_ = second;
  firstAttribute_ = firstAttribute;
  secondAttribute_ = secondAttribute;
}

// Decides which side moves: the first item, unless the second lies inside it. For "parent trailing
// = label trailing + 8" the label is driven. A missing second item leaves the first; a missing
// first gives null.
Ref<UIView> NSLayoutConstraint::drivenItem() const {
  auto f = first_.lock();
  auto s = second_.lock();
  if (!s || !f) return f;
  if (s->isDescendantOfView(f.get())) return s;
  return f;
}

// The superview is the one to mark, since its layoutSubviews is what applies constraints to the
// driven view.
void NSLayoutConstraint::invalidate() {
  auto d = drivenItem();
  if (!d) return;
  if (auto s = d->superview())
    s->setNeedsLayout();
  else
    d->setNeedsLayout();
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  if (constant_ == constant) return;
  constant_ = constant;
  invalidate();
}

void NSLayoutConstraint::setActive(bool active) {
  // A constraint marked active whose owner is gone falls through, so that activating it again can
  // find a new owner.
  if (active == active_ && (!active || !owner_.expired())) return;
  if (active && owner_.expired()) {
    // Add it to the nearest common ancestor of its items.
    auto f = first_.lock();
    auto s = second_.lock();
    Ref<UIView> owner;
    if (f && !s)
      owner = f;
    else if (f && s) {
      // Starts at the first item itself, so a view tied to its own superview ends up owned by the
      // superview. Items in separate trees have no common ancestor, and the constraint is then
      // left as it was.
      for (Ref<UIView> a = f; a; a = a->superview())
        if (s->isDescendantOfView(a.get())) {
          owner = a;
          break;
        }
    }
    // addConstraint sets the active flag and requests layout itself, hence the return right after.
    if (owner) owner->addConstraint(ref<NSLayoutConstraint>());
    return;
  }
  // Deactivating keeps the owner and its list entry, so switching back on while the owner lives is
  // just a change of this flag.
  active_ = active;
  invalidate();
}

// ---- names ---------------------------------------------------------------------------------------

PW_REGISTER_CLASS(UIView, UIResponder, c) {
  // Values set by name go through the ordinary setters and have the same effects, such as the
  // layout request in setHidden.
  c.keyPath<bool>("hidden", &UIView::setHidden, &UIView::isHidden);
  c.keyPath<CGFloat>("alpha", &UIView::setAlpha, &UIView::alpha);
  c.keyPath<NSInteger>("tag", &UIView::setTag, &UIView::tag);
  c.keyPath<bool>("userInteractionEnabled", &UIView::setUserInteractionEnabled, &UIView::isUserInteractionEnabled);
  c.keyPath<bool>("clipsToBounds", &UIView::setClipsToBounds, &UIView::clipsToBounds);
  c.keyPath<bool>("autoresizesSubviews", &UIView::setAutoresizesSubviews, &UIView::autoresizesSubviews);
  c.keyPath<NSInteger>(
      "autoresizingMask", [](UIView& v, NSInteger m) { v.setAutoresizingMask(static_cast<UIViewAutoresizing>(m)); },
      [](UIView& v) { return static_cast<NSInteger>(v.autoresizingMask()); });
  c.keyPath<UIViewContentMode>("contentMode", &UIView::setContentMode, &UIView::contentMode);
  c.keyPath<CGRect>("frame", &UIView::setFrame, &UIView::frame);
  c.keyPath<CGRect>("bounds", &UIView::setBounds, &UIView::bounds);
  c.optionalKeyPath<UIColor>("backgroundColor", &UIView::setBackgroundColor, &UIView::backgroundColor);
  // Accepted and ignored: frames come from the file, constraints are listed.
  c.keyPath<bool>("translatesAutoresizingMaskIntoConstraints", [](UIView&, bool) {});
  // The setter is left empty; only a getter is supplied for the layer.
  c.keyPath<Ref<CALayer>>("layer", {}, [](UIView& v) { return v.layer(); });
}

PW_REGISTER_CLASS(CALayer, NSObject, c) {
  c.keyPath<CGFloat>("cornerRadius", &CALayer::setCornerRadius, &CALayer::cornerRadius);
  c.keyPath<NSInteger>(
      "maskedCorners", [](CALayer& l, NSInteger m) { l.setMaskedCorners(static_cast<CACornerMask>(m)); },
      [](CALayer& l) { return static_cast<NSInteger>(l.maskedCorners()); });
  c.keyPath<bool>("masksToBounds", &CALayer::setMasksToBounds, &CALayer::masksToBounds);
  c.keyPath<CGFloat>("borderWidth", &CALayer::setBorderWidth, &CALayer::borderWidth);
  c.optionalKeyPath<UIColor>("borderColor", &CALayer::setBorderColor, &CALayer::borderColor);
  c.optionalKeyPath<UIColor>("shadowColor", &CALayer::setShadowColor, &CALayer::shadowColor);
  c.keyPath<float>("shadowOpacity", &CALayer::setShadowOpacity, &CALayer::shadowOpacity);
  c.keyPath<CGSize>("shadowOffset", &CALayer::setShadowOffset, &CALayer::shadowOffset);
  c.keyPath<CGFloat>("shadowRadius", &CALayer::setShadowRadius, &CALayer::shadowRadius);
}

PW_REGISTER_CLASS(NSLayoutConstraint, NSObject, c) {
  c.keyPath<CGFloat>("constant", &NSLayoutConstraint::setConstant, &NSLayoutConstraint::constant);
  // Setting this by name can attach the constraint to an owner, so the items should already be in
  // a common tree.
  c.keyPath<bool>("active", &NSLayoutConstraint::setActive, &NSLayoutConstraint::isActive);
  c.keyPath<NSString>("identifier", &NSLayoutConstraint::setIdentifier, &NSLayoutConstraint::identifier);
}
