// Views: hierarchy, geometry, layout pass, constraints, autoresizing, stack
// views, animations, hit testing and user taps and swipes.

#include <gtest/gtest.h>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIGestureRecognizer.h"
#include "platform/UIKit/UIStackView.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UIView.h"
#include "platform/UIKit/UserInput.h"
#include "tests/support/UICoreSupport.h"

using pw::test::makeWindow;

namespace {

// The caller gets the only strong reference, so a view from here lives just as long as a test
// variable or a superview's list holds it.
Ref<UIView> viewAt(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
  return std::make_shared<UIView>(CGRect{{x, y}, {w, h}});
}

// Stands in for a view controller as the target of recognizers and buttons. Separate counters show
// which handler ran, and the strong lastSwipe lets a test read the recognizer's direction and
// location after the swipe has been delivered.
class Screen : public NSObject {
 public:
  int taps = 0;
  int swipes = 0;
  int presses = 0;
  Ref<UISwipeGestureRecognizer> lastSwipe;
  void handleTap_(Ref<UITapGestureRecognizer>) { ++taps; }
  void handleSwipeWithSender_(Ref<UISwipeGestureRecognizer> sender) {
    ++swipes;
    lastSwipe = sender;
  }
  void PressBt_(Ref<UIButton>) { ++presses; }
};

}  // namespace

// Targets are given as an object plus a selector string, so the names registered here must match
// the strings that tests pass to addTarget and to the recognizer constructors, colon included.
PW_REGISTER_CLASS(Screen, NSObject, c) {
  c.action("handleTap:", &Screen::handleTap_);
  c.action("handleSwipeWithSender:", &Screen::handleSwipeWithSender_);
  c.action("PressBt:", &Screen::PressBt_);
}

// Adds nothing to UITest, whose endTurn() the tests call to let queued blocks, deferred layout and
// animation completions run.
class Views : public pw::test::UITest {};

TEST_F(Views, HierarchyOwnsSubviewsAndKeepsTheSuperviewWeak) {
  auto a = viewAt(0, 0, 100, 100), b = viewAt(0, 0, 10, 10), c = viewAt(0, 0, 10, 10);
  a->addSubview(b);
  a->addSubview(c);
  // Until now c was last. Bringing b forward only reorders the list, so the count stays 2 and b
  // becomes the back element, which is the top-most one.
  a->bringSubviewToFront(b);
  ASSERT_EQ(a->subviews().size(), 2u);
  EXPECT_EQ(a->subviews().back(), b);

  auto other = viewAt(0, 0, 50, 50);
  other->addSubview(b);  // moves
  EXPECT_EQ(a->subviews().size(), 1u);
  EXPECT_EQ(b->superview(), other);

  Weak<UIView> weakC = c;
  // Drops the test's own reference, leaving a's subview list as the only thing that can keep the
  // view alive.
  c.reset();
  EXPECT_FALSE(weakC.expired());  // owned by a
  a.reset();
  EXPECT_TRUE(weakC.expired());  // gone with its superview

  // The temporary is owned by other alone. It goes in below b, so it is the one subview left once
  // b has been removed.
  other->insertSubviewAtIndex(viewAt(0, 0, 1, 1), 0);
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(other->subviews().size(), 1u);
}

TEST_F(Views, SuperviewsHearSubviewsComeAndGo) {
  // Writes the callbacks in order, naming each view by its tag, so that both their number and
  // their sequence can be compared at the end.
  struct Watching : UIView {
    std::vector<std::string> log;
    void didAddSubview(const Ref<UIView>& v) override { log.push_back("add " + std::to_string(v->tag())); }
    void willRemoveSubview(const Ref<UIView>& v) override { log.push_back("remove " + std::to_string(v->tag())); }
  };
  auto a = std::make_shared<Watching>(), b = std::make_shared<Watching>();
  auto one = viewAt(0, 0, 1, 1), two = viewAt(0, 0, 1, 1);
  one->setTag(1);
  two->setTag(2);
  a->addSubview(one);
  a->addSubview(two);
  a->bringSubviewToFront(one);  // a reorder is neither
  // one is already a subview of a, yet a's expected log holds a second "add 1" with no remove
  // before it. Inserting reports an add even when only the position changes, whereas
  // bringSubviewToFront above reports nothing.
  a->insertSubviewBelowSubview(one, two);
  EXPECT_EQ(a->subviews().front(), one);
  b->addSubview(two);  // a move: removed there, added here
  // Only b hears this removal, because the move has already taken two out of a.
  two->removeFromSuperview();
  EXPECT_EQ(a->log, (std::vector<std::string>{"add 1", "add 2", "add 1", "remove 2"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"add 2", "remove 2"}));
}

TEST_F(Views, ViewWithTagSearchesDepthFirstFromItself) {
  auto root = viewAt(0, 0, 100, 100), left = viewAt(0, 0, 10, 10), deep = viewAt(0, 0, 5, 5),
       right = viewAt(0, 0, 10, 10);
  root->addSubview(left);
  left->addSubview(deep);
  root->addSubview(right);
  deep->setTag(3);
  right->setTag(3);
  root->setTag(1);
  EXPECT_EQ(root->viewWithTag(1), root);
  // Two views carry tag 3. The search goes down through left to deep before it turns to right,
  // although right is nearer the root; a breadth-first search would return right.
  EXPECT_EQ(root->viewWithTag(3), deep);
  EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST_F(Views, ConvertsPointsThroughTheHierarchy) {
  auto window = makeWindow();
  auto outer = viewAt(10, 20, 200, 200), inner = viewAt(5, 5, 50, 50);
  window->addSubview(outer);
  outer->addSubview(inner);
  // A null view means window coordinates. Each origin on the way up is added: x is 1 + 5 + 10 = 16
  // and y is 1 + 5 + 20 = 26. Stopping at outer, as in the next check, adds only inner's origin
  // and gives (6, 6).
  EXPECT_EQ(inner->convertPointToView({1, 1}, nullptr), (CGPoint{16, 26}));
  EXPECT_EQ(inner->convertPointToView({1, 1}, outer.get()), (CGPoint{6, 6}));
  EXPECT_EQ(inner->convertPointFromView({16, 26}, nullptr), (CGPoint{1, 1}));
  EXPECT_EQ(inner->window(), window);
  EXPECT_EQ(viewAt(0, 0, 1, 1)->window(), nullptr);
}

TEST_F(Views, LayerStartsWithThePlatformDefaults) {
  auto v = viewAt(0, 0, 1, 1);
  EXPECT_EQ(v->layer()->cornerRadius(), 0);
  EXPECT_EQ(v->layer()->maskedCorners(), kCALayerAllCorners);
  // Zero opacity is what keeps the shadow invisible by default; the offset, radius and colour
  // below already have drawable values, so raising the opacity alone is enough to show it.
  EXPECT_EQ(v->layer()->shadowOpacity(), 0.0f);
  EXPECT_EQ(v->layer()->shadowOffset(), (CGSize{0, -3}));
  EXPECT_EQ(v->layer()->shadowRadius(), 3);
  EXPECT_EQ(v->layer()->shadowColor(), UIColor::blackColor());
  // The view's clipsToBounds and the layer's masksToBounds are one setting, so a change on the
  // view must show on the layer.
  v->setClipsToBounds(true);
  EXPECT_TRUE(v->layer()->masksToBounds());
}

// ---- layout -------------------------------------------------------------------------------

TEST_F(Views, ConstraintChangesTakeEffectAtTheLayoutPass) {
  auto root = viewAt(0, 0, 390, 844);
  auto text = viewAt(0, 100, 390, 744);
  root->addSubview(text);
  // root.bottom = text.bottom + constant: the distance of text's bottom edge above root's.
  auto bottom = NSLayoutConstraint::constraintWithItem(root, NSLayoutAttribute::bottom, NSLayoutRelation::equal, text,
                                                       NSLayoutAttribute::bottom, 1, 0);
  bottom->setIdentifier(u"TextEditorViewBottom");
  root->addConstraint(bottom);
  // With a constant of 0 and both bottom edges already at 844, the first pass has nothing to move.
  endTurn();
  EXPECT_EQ(text->frame(), (CGRect{{0, 100}, {390, 744}}));

  // The bottom edge has to satisfy 844 = text.bottom + 300, so it goes to 544. The top stays at
  // 100, which leaves a height of 444.
  bottom->setConstant(300);
  EXPECT_EQ(text->frame().height(), 744);  // not before the end of the turn
  pw::runloop::runOneTurn();
  EXPECT_EQ(text->frame(), (CGRect{{0, 100}, {390, 444}}));  // top stays, bottom moves up
  // text is the second item of the constraint and root the first, yet text is the one that moves:
  // root is its superview and acts as the fixed reference.
  EXPECT_EQ(bottom->drivenItem(), text);

  bottom->setConstant(0);
  root->layoutIfNeeded();  // at once
  EXPECT_EQ(text->frame().height(), 744);
}

TEST_F(Views, ConstraintCombinationsPlaceTheView) {
  using A = NSLayoutAttribute;
  // One constraint on the view under test. With toSuper the attribute is tied to the same
  // attribute of the superview plus the constant; otherwise the constant is an absolute width or
  // height with no second item.
  struct Pin {
    A attr;
    bool toSuper;  // else a size
    CGFloat constant;
  };
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    // An edge pinned alone moves while the opposite edge stays. Top at 5 with the old bottom at 70
    // gives height 65, and bottom at 800 - 100 = 700 with the top at 20 gives 680. With a fixed
    // size the view moves instead: bottom 800 and height 140 put the origin at 660. Centring a
    // width of 200 in 400 puts x at 100.
    CGRect expected;
  };
  // Superview 400 x 800; the view starts at (10, 20, 100, 50).
  const Case cases[] = {
      {"height only keeps the origin", {{A::height, false, 135}}, {{10, 20}, {100, 135}}},
      {"width only", {{A::width, false, 60}}, {{10, 20}, {60, 50}}},
      {"bottom and height pin to the bottom", {{A::bottom, true, 0}, {A::height, false, 140}}, {{10, 660}, {100, 140}}},
      {"top and bottom stretch", {{A::top, true, 30}, {A::bottom, true, -10}}, {{10, 30}, {100, 760}}},
      {"leading and trailing", {{A::leading, true, 8}, {A::trailing, true, -8}}, {{8, 20}, {384, 50}}},
      {"centre with a size", {{A::centerX, true, 0}, {A::width, false, 200}}, {{100, 20}, {200, 50}}},
      {"top alone moves the top edge", {{A::top, true, 5}}, {{10, 5}, {100, 65}}},
      {"bottom alone moves the bottom edge", {{A::bottom, true, -100}}, {{10, 20}, {100, 680}}},
  };
  for (const auto& c : cases) {
    // Each case gets fresh views, because an axis without a full set of constraints falls back on
    // the starting frame and would otherwise inherit the previous case's result.
    auto root = viewAt(0, 0, 400, 800), v = viewAt(10, 20, 100, 50);
    root->addSubview(v);
    for (const auto& s : c.pins) {
      auto k = s.toSuper ? NSLayoutConstraint::constraintWithItem(v, s.attr, NSLayoutRelation::equal, root, s.attr, 1,
                                                                  s.constant)
                         : NSLayoutConstraint::constraintWithItem(v, s.attr, NSLayoutRelation::equal, nullptr,
                                                                  A::notAnAttribute, 1, s.constant);
      (s.toSuper ? root : v)->addConstraint(k);
    }
    // Runs the pass at once, so the loop doesn't have to end a turn for every case.
    root->layoutIfNeeded();
    EXPECT_EQ(v->frame(), c.expected) << c.name;
  }
}

TEST_F(Views, SiblingConstraintFollowsTheOtherView) {
  auto root = viewAt(0, 0, 400, 800), header = viewAt(0, 0, 400, 50), body = viewAt(0, 50, 400, 750);
  root->addSubview(header);
  root->addSubview(body);
  auto height = NSLayoutConstraint::constraintWithItem(header, NSLayoutAttribute::height, NSLayoutRelation::equal,
                                                       nullptr, NSLayoutAttribute::notAnAttribute, 1, 50);
  header->addConstraint(height);
  root->addConstraint(NSLayoutConstraint::constraintWithItem(body, NSLayoutAttribute::top, NSLayoutRelation::equal,
                                                             header, NSLayoutAttribute::bottom, 1, 0));
  // Here root is the first item and body the second, the reverse of the constraint above. Body
  // must be the view that is placed in both forms.
  root->addConstraint(NSLayoutConstraint::constraintWithItem(root, NSLayoutAttribute::bottom, NSLayoutRelation::equal,
                                                             body, NSLayoutAttribute::bottom, 1, 0));
  // The change has to travel from one sibling to the other: the header's bottom goes to 55, body's
  // top follows it, and with body's bottom held at 800 the height becomes 800 - 55 = 745.
  height->setConstant(55);
  endTurn();
  EXPECT_EQ(header->frame().height(), 55);
  EXPECT_EQ(body->frame(), (CGRect{{0, 55}, {400, 745}}));
}

TEST_F(Views, InactiveConstraintsDoNotDrive) {
  auto root = viewAt(0, 0, 400, 800), v = viewAt(0, 0, 100, 100);
  root->addSubview(v);
  auto h = NSLayoutConstraint::constraintWithItem(v, NSLayoutAttribute::height, NSLayoutRelation::equal, nullptr,
                                                  NSLayoutAttribute::notAnAttribute, 1, 10);
  v->addConstraint(h);
  h->setActive(false);
  // A constant set while the constraint is inactive moves nothing but is kept: after activation
  // the height is 30, not the 10 it was created with.
  h->setConstant(30);
  endTurn();
  EXPECT_EQ(v->frame().height(), 100);
  h->setActive(true);
  endTurn();
  EXPECT_EQ(v->frame().height(), 30);
}

TEST_F(Views, LayoutSubviewsRunsOnceAtTheEndOfTheTurn) {
  struct Counting : UIView {
    int layouts = 0;
    void layoutSubviews() override {
      UIView::layoutSubviews();
      ++layouts;
    }
  };
  auto v = std::make_shared<Counting>();
  bool ranBeforeLayout = false;
  // The block runs within the turn that endTurn() drives, so both setNeedsLayout calls fall into
  // the same turn and must be merged into one pass. The captures by reference hold because the
  // block has run before the locals go away.
  DispatchQueue::main().async([&] {
    v->setNeedsLayout();
    v->setNeedsLayout();
    // Recorded here and checked after the turn. It would be false if setNeedsLayout laid the view
    // out immediately.
    ranBeforeLayout = v->layouts == 0;  // still inside the turn
  });
  endTurn();
  EXPECT_TRUE(ranBeforeLayout);
  EXPECT_EQ(v->layouts, 1);
  EXPECT_FALSE(v->needsLayout());
}

TEST_F(Views, PendingLayoutFollowsATreeIntoTheWindow) {
  struct Counting : UIView {
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
  };
  auto window = makeWindow();
  auto screen = viewAt(0, 0, 390, 844);
  window->addSubview(screen);
  auto tree = viewAt(0, 0, 100, 100);
  auto inner = std::make_shared<Counting>();
  tree->addSubview(inner);
  // The mark is made on a view that has no window yet. It must survive the join below; if only
  // views already in a window were noted, this layout would be lost.
  inner->setNeedsLayout();   // while the tree is on its own
  screen->addSubview(tree);  // then it joins the window in the same turn
  endTurn();
  EXPECT_EQ(inner->layouts, 1);
  // A second request shows that the first pass cleared the pending state and that the view can
  // still be marked after the move.
  inner->setNeedsLayout();
  endTurn();
  EXPECT_EQ(inner->layouts, 2);
}

TEST_F(Views, WorkQueuedBeforeThePassRunsAfterTheCallerAndBeforeLayout) {
  std::vector<std::string> order;
  struct Logging : UIView {
    std::vector<std::string>* log = nullptr;
    void layoutSubviews() override { log->push_back("layout"); }
  };
  auto v = std::make_shared<Logging>();
  // A raw pointer to a local is enough, since order is declared before v and therefore outlives
  // it.
  v->log = &order;
  DispatchQueue::main().async([&] {
    v->setNeedsLayout();
    // "caller" is pushed after this call and still comes first in the result, so the work is
    // deferred rather than run on the spot. It also has to finish before the pass that
    // setNeedsLayout asked for.
    pw::layout::enqueueBeforePass([&] { order.push_back("load"); });
    order.push_back("caller");
  });
  endTurn();
  EXPECT_EQ(order, (std::vector<std::string>{"caller", "load", "layout"}));
}

TEST_F(Views, AutoresizingSharesTheChangeAmongFlexibleParts) {
  struct Case {
    UIViewAutoresizing mask;
    // The superview grows by 70 across and 276 down. Flexible parts on an axis share that growth
    // in proportion to their old size: two margins of 20 take 35 each, so x becomes 55, while a
    // width of 280 beside a margin of 20 takes 280/300 of the 70. A single flexible part takes it
    // all, as in 40 + 276 = 316.
    CGRect expected;
  };
  // Superview 320 x 568 grows to 390 x 844; the subview is (20, 40, 280, 488): margins 20/20 and 40/40.
  const Case cases[] = {
      {UIViewAutoresizingNone, {{20, 40}, {280, 488}}},
      {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, {{20, 40}, {350, 764}}},
      {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin, {{90, 316}, {280, 488}}},
      {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin, {{55, 40}, {280, 488}}},
      {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin,
       {{20, 40}, {280 + 70 * 280.0 / 300, 488}}},
  };
  for (const auto& c : cases) {
    auto root = viewAt(0, 0, 320, 568), v = viewAt(20, 40, 280, 488);
    v->setAutoresizingMask(c.mask);
    root->addSubview(v);
    // The subview must already be attached with its mask set, because resizing the superview is
    // what triggers the adjustment. The frame is checked without ending the turn, so the result
    // has to be there at once.
    root->setFrame({{0, 0}, {390, 844}});
    EXPECT_EQ(v->frame(), c.expected) << c.mask;
  }
}

TEST_F(Views, StackViewSpacesItsVisibleArrangedViews) {
  auto stack = std::make_shared<UIStackView>(CGRect{{0, 0}, {300, 40}});
  std::vector<Ref<UIView>> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(viewAt(0, 0, 50, 10));
    stack->addArrangedSubview(items.back());
  }
  stack->setSpacing(15);
  endTurn();
  // The second view starts after the first width plus the gap, 50 + 15 = 65, and the third at 65 +
  // 50 + 15 = 130. The height is the stack's 40, not the view's own 10.
  EXPECT_EQ(items[1]->frame(), (CGRect{{65, 0}, {50, 40}}));
  EXPECT_EQ(items[2]->frame().origin.x, 130);

  // A hidden view gives up both its width and its gap. The two visible ones share 300 - 15 = 285,
  // which is 142.5 each, and the last starts at 142.5 + 15 = 157.5. The hidden view still counts
  // as arranged.
  items[1]->setHidden(true);
  stack->setDistribution(UIStackViewDistribution::fillEqually);
  endTurn();
  EXPECT_EQ(items[2]->frame(), (CGRect{{157.5, 0}, {142.5, 40}}));
  EXPECT_EQ(stack->arrangedSubviews().size(), 3u);
}

// ---- animations ------------------------------------------------------------------------------

TEST_F(Views, AnimationsReachTheEndStateAtOnceAndCompleteOnTheNextTurn) {
  auto v = viewAt(0, 0, 10, 10);
  bool finished = false;
  UIView::animate(
      0.3, 0.1, UIViewAnimationOptionBeginFromCurrentState, [&] { v->setAlpha(0); },
      [&](bool done) { finished = done; });
  // The animation block has run by the time animate() returns, so code after it sees the final
  // values, even with a delay of 0.1. Only the completion waits for the turn.
  EXPECT_EQ(v->alpha(), 0);
  EXPECT_FALSE(finished);
  endTurn();
  EXPECT_TRUE(finished);

  // Even with animations switched off the call is recorded, with animated set to false. The switch
  // must be restored when the outer block ends, which the last check of this test confirms.
  UIView::performWithoutAnimation([&] { UIView::animate(0.25, [&] { v->setAlpha(1); }); });
  // Both blocks may be null: the transition is still recorded, and hasAnimations tells that there
  // was nothing to run.
  UIView::transitionWithView(v, 0.4, UIViewAnimationOptionBeginFromCurrentState, nullptr, nullptr);

  const auto& r = pw::animationRecords();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].duration, 0.3);
  EXPECT_EQ(r[0].delay, 0.1);
  EXPECT_EQ(r[0].options, UIViewAnimationOptionBeginFromCurrentState);
  EXPECT_TRUE(r[0].hasCompletion);
  EXPECT_TRUE(r[0].animated);
  EXPECT_FALSE(r[1].animated);
  EXPECT_EQ(r[2].kind, pw::AnimationRecord::Kind::transition);
  // The record refers to its view weakly, hence the lock(), so keeping records doesn't keep views
  // alive.
  EXPECT_EQ(r[2].view.lock(), v);
  EXPECT_FALSE(r[2].hasAnimations);
  EXPECT_TRUE(UIView::areAnimationsEnabled());
}

// ---- hit testing and user input ------------------------------------------------------------------

TEST_F(Views, HitTestingAndTapsHonourEverythingOnThePath) {
  using K = pw::InputError::Kind;
  struct Case {
    const char* name;
    std::function<void(UIView& window, UIView& container, UIButton& button, UIView& cover)> setup;
    // The reason expected for refusing the tap, or nullopt when it must get through to the button.
    std::optional<K> error;
  };
  const Case cases[] = {
      {"reachable", [](UIView&, UIView&, UIButton&, UIView&) {}, std::nullopt},
      {"hidden ancestor", [](UIView&, UIView& c, UIButton&, UIView&) { c.setHidden(true); }, K::hidden},
      {"transparent ancestor", [](UIView&, UIView& c, UIButton&, UIView&) { c.setAlpha(0); }, K::hidden},
      {"interaction off", [](UIView&, UIView& c, UIButton&, UIView&) { c.setUserInteractionEnabled(false); },
       K::notInteractive},
      {"window interaction off", [](UIView& w, UIView&, UIButton&, UIView&) { w.setUserInteractionEnabled(false); },
       K::notInteractive},
      {"disabled", [](UIView&, UIView&, UIButton& b, UIView&) { b.setEnabled(false); }, K::disabled},
      {"covered", [](UIView& w, UIView&, UIButton&, UIView& cover) { w.addSubview(cover.ref<UIView>()); }, K::covered},
      {"covered by a hidden view",
       [](UIView& w, UIView&, UIButton&, UIView& cover) {
         // addSubview needs a shared reference and the setup only has a plain one, so
         // ref<UIView>() recovers it. Being added last puts the cover above the container.
         w.addSubview(cover.ref<UIView>());
         cover.setHidden(true);
       },
       std::nullopt},
      {"outside its superview",
       [](UIView&, UIView&, UIButton& b, UIView&) {
         // x = 500 lies beyond the container's width of 390, so no part of the button is within
         // its superview.
         b.setFrame({{500, 0}, {40, 40}});
       },
       K::outside},
  };
  for (const auto& c : cases) {
    auto window = makeWindow();
    auto container = viewAt(0, 100, 390, 200);
    auto button = std::make_shared<UIButton>(CGRect{{10, 10}, {80, 40}});
    // Stays detached unless a case adds it, so it cannot affect the other cases.
    auto cover = viewAt(0, 0, 390, 844);  // e.g. a progress overlay over everything
    auto screen = std::make_shared<Screen>();
    window->addSubview(container);
    container->addSubview(button);
    button->addTarget(screen, "PressBt:", UIControlEventTouchUpInside);
    // Runs after the hierarchy and the target are in place, so each case changes one thing in a
    // tree that otherwise accepts the tap.
    c.setup(*window, *container, *button, *cover);

    auto result = pw::UserInput::tap(button);
    // tap() returns an error or nothing, so an empty result means success. The kind is wrapped in
    // an optional to compare both outcomes in one check.
    EXPECT_EQ(result ? std::optional<K>(result->kind) : std::nullopt, c.error) << c.name;
    // A refused tap must also leave the action unsent; reporting the error while still firing
    // would pass the check above.
    EXPECT_EQ(screen->presses, c.error ? 0 : 1) << c.name;
    if (result) {
      EXPECT_FALSE(result->message.empty());
    }
  }
}

TEST_F(Views, HitTestReturnsTheTopMostDeepestView) {
  auto window = makeWindow();
  auto back = viewAt(0, 0, 100, 100), front = viewAt(0, 0, 100, 100), label = viewAt(10, 10, 20, 20);
  window->addSubview(back);
  window->addSubview(front);
  front->addSubview(label);
  EXPECT_EQ(window->hitTest({15, 15}), label);
  EXPECT_EQ(window->hitTest({50, 50}), front);
  // The same point now falls through to front, the label's superview: a view without interaction
  // is skipped, but the views beneath it still take the hit.
  label->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest({15, 15}), front);
  // Hiding front takes its whole subtree out of the search, so the sibling behind it is found.
  front->setHidden(true);
  EXPECT_EQ(window->hitTest({15, 15}), back);
  // Nothing but the window contains this point, and the window then returns itself rather than
  // null.
  EXPECT_EQ(window->hitTest({200, 200}), window);
  EXPECT_EQ(pw::UserInput::tap(viewAt(0, 0, 10, 10))->kind, pw::InputError::Kind::notInWindow);
}

TEST_F(Views, TapRecognizersFireOnlyWhenTheirViewIsReachable) {
  auto window = makeWindow();
  auto dimming = viewAt(0, 0, 390, 844), content = viewAt(0, 0, 100, 100);
  window->addSubview(dimming);
  dimming->addSubview(content);
  auto screen = std::make_shared<Screen>();
  auto tap = std::make_shared<UITapGestureRecognizer>(screen, "handleTap:");
  tap->addTarget(screen, "handleTap:");  // the same pair again: kept once
  dimming->addGestureRecognizer(tap);
  EXPECT_EQ(tap->view(), dimming);

  // False means no error. content has no recognizer of its own, so the one on its superview
  // handles the tap, and it counts once although the target was added twice.
  EXPECT_FALSE(pw::UserInput::tap(content));  // goes up to the dimming view
  EXPECT_EQ(screen->taps, 1);
  EXPECT_FALSE(pw::UserInput::tap(dimming));
  EXPECT_EQ(screen->taps, 2);

  dimming->setHidden(true);
  EXPECT_TRUE(pw::UserInput::tap(dimming));
  dimming->setHidden(false);
  dimming->setUserInteractionEnabled(false);
  EXPECT_TRUE(pw::UserInput::tap(dimming));
  dimming->setUserInteractionEnabled(true);
  // A disabled recognizer is not a reason to refuse: the view can still be reached, so tap()
  // reports no error, but the handler isn't called and the count stays at 2.
  tap->setEnabled(false);
  EXPECT_FALSE(pw::UserInput::tap(dimming));
  EXPECT_EQ(screen->taps, 2);
}

TEST_F(Views, AControlTakesTheTapBeforeARecognizerAbove) {
  auto window = makeWindow();
  auto panel = viewAt(0, 0, 390, 400);
  auto button = std::make_shared<UIButton>(CGRect{{0, 0}, {100, 50}});
  window->addSubview(panel);
  panel->addSubview(button);
  auto screen = std::make_shared<Screen>();
  panel->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(screen, "handleTap:"));
  button->addTarget(screen, "PressBt:", UIControlEventTouchUpInside);
  // The button lies inside the panel, so the panel's recognizer could claim this tap too. The
  // control must use it up, or one touch would run two actions.
  EXPECT_FALSE(pw::UserInput::tap(button));
  EXPECT_EQ(screen->presses, 1);
  EXPECT_EQ(screen->taps, 0);
}

TEST_F(Views, SwipesMatchTheRecognizerDirection) {
  auto window = makeWindow();
  auto menu = viewAt(0, 400, 390, 444);
  window->addSubview(menu);
  auto screen = std::make_shared<Screen>();
  auto swipe = std::make_shared<UISwipeGestureRecognizer>(screen, "handleSwipeWithSender:");
  swipe->setDirection(UISwipeGestureRecognizerDirectionDown);
  menu->addGestureRecognizer(swipe);

  // A swipe in another direction is delivered without an error and simply matches no recognizer,
  // so the counter is what has to be checked.
  EXPECT_FALSE(pw::UserInput::swipe(menu, UISwipeGestureRecognizerDirectionUp));
  EXPECT_EQ(screen->swipes, 0);
  EXPECT_FALSE(pw::UserInput::swipe(menu, UISwipeGestureRecognizerDirectionDown));
  EXPECT_EQ(screen->swipes, 1);
  EXPECT_EQ(screen->lastSwipe->direction(), UISwipeGestureRecognizerDirectionDown);
  // The swipe is placed at the centre of the menu and given in the menu's own coordinates: 390 / 2
  // = 195 and 444 / 2 = 222, without its y offset of 400 in the window.
  EXPECT_EQ(screen->lastSwipe->locationInView(menu.get()), (CGPoint{195, 222}));
}

TEST_F(Views, ATargetThatIsGoneIsNeverCalled) {
  auto window = makeWindow();
  auto v = viewAt(0, 0, 100, 100);
  window->addSubview(v);
  auto screen = std::make_shared<Screen>();
  v->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(screen, "handleTap:"));
  // Releases the last strong reference. The recognizer is still attached to v, so this works only
  // if it holds its target weakly.
  screen.reset();
  EXPECT_FALSE(pw::UserInput::tap(v));  // delivered, nobody to call
}

// ---- editing ------------------------------------------------------------------------------------

TEST_F(Views, EndEditingResignsTheFirstResponderInsideOnly) {
  // Refuses to end editing, which is what separates a polite request from a forced one below.
  struct Stubborn : UITextFieldDelegate {
    bool textFieldShouldEndEditing_(UITextField*) override { return false; }
  };
  auto window = makeWindow();
  auto sheet = viewAt(0, 0, 390, 400), elsewhere = viewAt(0, 400, 390, 400);
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(sheet);
  window->addSubview(elsewhere);
  sheet->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());

  // Nothing inside elsewhere is being edited, so the call succeeds trivially and must leave the
  // field in the other branch alone.
  EXPECT_TRUE(elsewhere->endEditing(false));
  EXPECT_TRUE(field->isFirstResponder());

  auto stubborn = std::make_shared<Stubborn>();
  field->setDelegate(stubborn);
  // Without force the delegate is asked, and its refusal makes the call return false with the
  // field still first responder. Passing true, as below, overrides the refusal.
  EXPECT_FALSE(sheet->endEditing(false));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(sheet->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(field->isEditing());
}

TEST_F(Views, RemovingAFirstResponderFromTheWindowResignsIt) {
  auto window = makeWindow();
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  field->removeFromSuperview();
  EXPECT_FALSE(field->isFirstResponder());
  // The shared record of the current first responder must be cleared as well as the field's own
  // state, or it would go on naming a view that has left the window.
  EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
}
