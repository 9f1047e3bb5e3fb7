/*
 * Takes a screen through loading its view, appearing and disappearing, holding child screens, and
 * being presented or dismissed. Loading is lazy and happens in view(); appearance runs as a
 * begin/end pair that moves appearance_ through its states and reaches the children. Presenting
 * and dismissing change the links between screens at once, but leave the view and appearance work
 * to a block queued before the next layout pass, which then posts the caller's completion to the
 * main queue. Children and presented screens are owned, while the links back to parent and
 * presenter are weak.
 */
#include "platform/UIKit/UIViewController.h"

#include <algorithm>
#include <sstream>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/UIKit/DelegateOutlet.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIScreen.h"

namespace pw {

std::string printedObject(const NSObject& object) {
  std::string name = object.className();
  // The test is on the name's prefix alone, so an app class whose name starts with UI, NS or an
  // underscore prints without the module too.
  const bool platformClass = name.rfind("UI", 0) == 0 || name.rfind("NS", 0) == 0 || name.rfind("_", 0) == 0;
  if (!platformClass) name = std::string(kAppModuleName) + "." + name;
  std::ostringstream out;
  out << "<" << name << ": 0x" << std::hex << reinterpret_cast<std::uintptr_t>(&object) << ">";
  return out.str();
}

}  // namespace pw

UIViewController::~UIViewController() = default;

// ---- the view -----------------------------------------------------------------

Ref<UIView> UIViewController::view() {
  // loadingView_ stops recursion: a loadView() override that calls view() before setView() gets
  // null instead of loading again.
  if (!view_ && !loadingView_) {
    auto keepAlive = ref();
    loadingView_ = true;
    loadView();
    if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
    loadingView_ = false;
    viewDidLoad();
  }
  return view_;
}

// May leave view_ empty, with no template or when the template yields null; view() then supplies
// the plain view.
void UIViewController::loadView() {
  if (viewTemplate_) {
    if (auto v = viewTemplate_->instantiate(ref())) setView(v);
  }
}

void UIViewController::setView(const Ref<UIView>& view) {
  if (view_) view_->setOwningResponder(nullptr);
  view_ = view;
  if (view_) view_->setOwningResponder(ref<UIResponder>());
}

// Goes from the view's superview to the parent, then to the presenter, so a screen whose view is
// not placed anywhere still has a way up.
Ref<UIResponder> UIViewController::nextResponder() const {
  if (view_) {
    if (auto s = view_->superview()) return s;
  }
  if (auto p = parent_.lock()) return p;
  return presenting_.lock();
}

// ---- appearance -----------------------------------------------------------------

void UIViewController::forwardToVisibleChildren(const std::function<void(UIViewController&)>& fn) {
  // Iterates over a copy, because the callbacks may add or remove children.
  const auto children = children_;
  for (const auto& child : children) {
    // Reads view_ directly, so a child that has not loaded its view is skipped rather than made to
    // load it.
    if (child->view_ && view_ && child->view_->isDescendantOfView(view_.get())) fn(*child);
  }
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  auto keepAlive = ref();
  lastAnimated_ = animated;
  if (isAppearing) {
    // Repeated calls in the same direction do nothing. A screen that is still disappearing can
    // turn back to appearing, and then gets no viewDidDisappear_.
    if (isAppearingOrVisible()) return;
    loadViewIfNeeded();
    // Must come before the forwarding below, which skips children whose views are not yet inside
    // this one.
    prepareChildrenForAppearance();
    appearance_ = Appearance::appearing;
    viewWillAppear_(animated);
    forwardToVisibleChildren([animated](UIViewController& c) { c.beginAppearanceTransition(true, animated); });
  } else {
    if (!isAppearingOrVisible()) return;
    appearance_ = Appearance::disappearing;
    viewWillDisappear_(animated);
    forwardToVisibleChildren([animated](UIViewController& c) { c.beginAppearanceTransition(false, animated); });
  }
}

void UIViewController::endAppearanceTransition() {
  auto keepAlive = ref();
  const auto children = children_;
  if (appearance_ == Appearance::appearing) {
    appearance_ = Appearance::appeared;
    viewDidAppear_(lastAnimated_);
  } else if (appearance_ == Appearance::disappearing) {
    appearance_ = Appearance::disappeared;
    viewDidDisappear_(lastAnimated_);
  } else {
    return;
  }
  for (const auto& child : children) {
    // Goes by the child's own state, not by where its view is: a dismissal removes the views
    // between begin and end, and the children still need their end call.
    if (child->appearance_ == Appearance::appearing || child->appearance_ == Appearance::disappearing) {
      child->endAppearanceTransition();
    }
  }
}

// ---- storyboard -----------------------------------------------------------------

void UIViewController::storyboardDidInstantiate(const Ref<UIStoryboard>& storyboard, const NSString& identifier,
                                                std::shared_ptr<const pw::ViewTemplate> viewTemplate) {
  storyboard_ = storyboard;
  storyboardIdentifier_ = identifier;
  viewTemplate_ = std::move(viewTemplate);
}

void UIViewController::addStoryboardChild(const std::string& /*relationship*/, const Ref<NSObject>& child) {
  if (auto vc = std::dynamic_pointer_cast<UIViewController>(child)) addChildViewController(vc);
}

// ---- containment ----------------------------------------------------------------

void UIViewController::addChildViewController(const Ref<UIViewController>& child) {
  // Adding a child that is already here changes nothing, not even its position.
  if (!child || child.get() == this || child->parent_.lock().get() == this) return;
  child->removeFromParentViewController();
  children_.push_back(child);
  child->parent_ = weakRef<UIViewController>();
}

void UIViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // The parent's list may hold the last strong reference, and parent_ is still written after the
  // erase.
  auto keepAlive = ref();
  auto& siblings = parent->children_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }),
                 siblings.end());
  parent_.reset();
}

// Drops the children not in the new list, adopts the new ones, then rebuilds the order, skipping
// nulls and duplicates. With children A, B and the new list B, C, C, A loses its parent, C gains
// this one, and the result is B, C.
void UIViewController::replaceChildViewControllers(const std::vector<Ref<UIViewController>>& children) {
  auto keep = children_;
  for (const auto& old : keep) {
    if (std::find(children.begin(), children.end(), old) == children.end()) old->removeFromParentViewController();
  }
  for (const auto& c : children) {
    if (c && c->parent_.lock().get() != this) {
      c->removeFromParentViewController();
      c->parent_ = weakRef<UIViewController>();
    }
  }
  children_.clear();
  for (const auto& c : children) {
    if (c && std::find(children_.begin(), children_.end(), c) == children_.end()) children_.push_back(c);
  }
}

Ref<UINavigationController> UIViewController::navigationController() const {
  // The search starts at the parent, so a navigation controller asking for its own gets an outer
  // one or null.
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
  }
  return nullptr;
}

// ---- presentation ---------------------------------------------------------------

bool UIViewController::isCoveringPresenter() const {
  switch (modalStyle_) {
    case UIModalPresentationStyle::fullScreen: return true;
    // An automatic style covers the presenter on OS 12 but not on 13, where the presenter gets no
    // disappear calls.
    case UIModalPresentationStyle::automatic: return !pw::systemVersionAtLeast(13);
    default: return false;
  }
}

void UIViewController::presentViewController(const Ref<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
  if (!controller) return;
  auto self = ref<UIViewController>();
  Ref<UIViewController> presenter = self;
  while (auto p = presenter->parentViewController()) presenter = p;

  const bool modern = pw::systemVersionAtLeast(13);
  const std::string what = pw::printedObject(*controller);
  const std::string on = pw::printedObject(*presenter);
  const std::string from = pw::printedObject(*self);
  auto refuse = [&](const std::string& modernTail, const std::string& oldTail) {
    if (modern) {
      pw::consoleWrite("Attempt to present " + what + " on " + on + " (from " + from + ") " + modernTail);
    } else {
      pw::consoleWrite("Warning: Attempt to present " + what + oldTail);
    }
  };
  // Checked before presented_, since both are set together: a second present in the same turn
  // reports a presentation in progress, a later one reports the screen already presented. A
  // refused call drops its completion.
  if (presenter->presentationInProgress_) {
    refuse("while a presentation is in progress.", " on " + on + " while a presentation is in progress!");
    return;
  }
  if (presenter->presented_) {
    const std::string current = pw::printedObject(*presenter->presented_);
    refuse("which is already presenting " + current + ".", "  on " + on + " which is already presenting " + current);
    return;
  }
  if (!presenter->view_ || !presenter->view_->window()) {
    refuse("whose view is not in the window hierarchy.", " on " + on + " whose view is not in the window hierarchy!");
    return;
  }
  // A screen that is already presented, or sits in a container, is turned away without a console
  // line.
  if (controller->presenting_.lock() || controller->parentViewController()) return;

  // The links are set now, so presentedViewController() answers at once and later calls in this
  // turn see the presentation.
  presenter->presented_ = controller;
  presenter->presentationInProgress_ = true;
  controller->presenting_ = presenter;
  pw::layout::enqueueBeforePass([presenter, controller, animated, completion = std::move(completion)] {
    presenter->presentationInProgress_ = false;
    if (controller->presenting_.lock() != presenter) return;  // dismissed in the meantime
    auto window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) return;
    const bool covers = controller->isCoveringPresenter();
    controller->loadViewIfNeeded();
    // The presenter's begin and end each come before the new screen's, giving will disappear, will
    // appear, did disappear, did appear. The view joins the window between the two halves.
    if (covers) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    controller->view_->setFrame(window->bounds());
    controller->view_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->addSubview(controller->view_);
    controller->view_->setNeedsLayout();
    if (covers) presenter->endAppearanceTransition();
    controller->endAppearanceTransition();
    // The transition ends on the next turn, with the completion.
    DispatchQueue::main().async([completion] {
      if (completion) completion();
    });
  });
}

void UIViewController::dismissViewController(bool animated, std::function<void()> completion) {
  // The screen to dismiss: what this one presents, else this one (or the
  // nearest container of it) when it is presented.
  Ref<UIViewController> target;
  // What a screen presents wins over the screen itself. If A presents B and B presents C,
  // dismissing on A removes B and C, while dismissing on B or C removes just C.
  for (auto c = ref<UIViewController>(); c && !target; c = c->parentViewController()) {
    if (c->presented_) {
      target = c->presented_;
    } else if (c->presenting_.lock()) {
      target = c;
    }
  }
  if (!target) return;
  auto presenter = target->presenting_.lock();
  if (!presenter) return;

  // Everything presented above the target goes with it.
  std::vector<Ref<UIViewController>> chain;
  for (auto c = target; c; c = c->presented_) chain.push_back(c);
  // Clearing the links at once lets the presenter present again in this turn, and makes a queued
  // presentation of the target give up when it finds its presenter gone. The chain keeps the
  // screens alive until the block has run.
  presenter->presented_.reset();
  presenter->presentationInProgress_ = false;
  for (const auto& c : chain) {
    c->presenting_.reset();
    c->presented_.reset();
    c->presentationInProgress_ = false;
  }

  pw::layout::enqueueBeforePass([presenter, chain, animated, completion = std::move(completion)] {
    const bool covers = chain.front()->isCoveringPresenter();
    // Runs from the top-most screen down. A screen that never began appearing ignores both the
    // begin and the end call.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
    if (covers) presenter->beginAppearanceTransition(true, animated);
    for (const auto& c : chain) {
      if (c->view_) c->view_->removeFromSuperview();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->endAppearanceTransition();
    if (covers) presenter->endAppearanceTransition();
    // The transition ends on the next turn, with the completion.
    DispatchQueue::main().async([completion] {
      if (completion) completion();
    });
  });
}

PW_REGISTER_CLASS(UIViewController, UIResponder, c) {
  c.keyPath<NSString>(
      "title", [](UIViewController& vc, const NSString& t) { vc.setTitle(t); },
      [](UIViewController& vc) { return vc.title(); });
}
