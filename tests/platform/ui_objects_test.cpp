// The object model: registry, outlets, actions, methods and key paths.

#include <gtest/gtest.h>

#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIView.h"

namespace {

// The target of most tests here: its counters and sender fields show which handler ran and with
// what.
class Panel : public UIView {
 public:
  // Does not own the button. Something else, normally the superview, has to keep it alive.
  IBOutlet<UIButton> SaveBt;
  IBStrongOutlet<UILabel> lblBanner;
  int saves = 0;
  int refreshes = 0;
  Ref<UIButton> lastSender;
  // A plain pointer that owns nothing, so it is only good for comparing while the test still holds
  // the sender.
  UIView* lastRawSender = nullptr;

  // The trailing underscore stands for the selector's colon; without it the method would have the
  // same name as the outlet.
  void SaveBt_(Ref<UIButton> sender) {
    ++saves;
    lastSender = sender;
  }
  void refresh() { ++refreshes; }
  void handleTap_(UIView* sender) { lastRawSender = sender; }
  // The answer depends on the argument, so a result of 30 for section 3 shows that the argument
  // arrived.
  NSInteger tableView_numberOfRowsInSection_(UIView*, NSInteger section) { return section * 10; }
};

class SpecialPanel : public Panel {};  // not registered

// The pure virtual method makes this class abstract, so the registry can list it but has no way to
// construct it.
class Shape : public NSObject {
 public:
  virtual double area() const = 0;
};

}  // namespace

// Names the parent class and ties each string to a member. Lookups use these strings, so they must
// match exactly, colons included.
PW_REGISTER_CLASS(Panel, UIView, c) {
  c.outlet("SaveBt", &Panel::SaveBt);
  c.outlet("lblBanner", &Panel::lblBanner);
  c.action("SaveBt:", &Panel::SaveBt_);
  c.action("refresh", &Panel::refresh);
  c.action("handleTap:", &Panel::handleTap_);
  c.method("tableView:numberOfRowsInSection:", &Panel::tableView_numberOfRowsInSection_);
}

PW_REGISTER_CLASS(Shape, NSObject, c) {}

// An extension adding a key path to every view, as app code does.
PW_EXTEND_CLASS(UIView, c) {
  // The setter and getter both go to the layer's corner radius, so "roundness" and
  // "layer.cornerRadius" are two names for one value.
  c.keyPath<CGFloat>(
      "roundness", [](UIView& v, CGFloat r) { v.layer()->setCornerRadius(r); },
      [](UIView& v) { return v.layer()->cornerRadius(); });
}

TEST(ClassRegistry, CreatesByNameAndKnowsTheChain) {
  auto& reg = pw::ClassRegistry::shared();
  auto obj = reg.create("Panel");
  ASSERT_NE(obj, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Panel>(obj), nullptr);
  EXPECT_EQ(obj->className(), "Panel");
  EXPECT_TRUE(obj->isKindOfClass("UIView"));
  EXPECT_TRUE(obj->isKindOfClass("NSObject"));
  EXPECT_FALSE(obj->isKindOfClass("UIButton"));
  EXPECT_TRUE(obj->isMemberOfClass("Panel"));
  // Panel is registered with UIView as its parent, so reaching UIResponder means walking further
  // up the chain.
  EXPECT_TRUE(reg.isSubclass("Panel", "UIResponder"));
  EXPECT_FALSE(reg.isSubclass("UIView", "Panel"));

  EXPECT_EQ(reg.create("NoSuchClass"), nullptr);
  EXPECT_EQ(reg.create("Shape"), nullptr);  // abstract: known, not creatable
  // find() tells a known abstract class from an unknown name; create() returns null for both.
  EXPECT_NE(reg.find("Shape"), nullptr);
}

TEST(ClassRegistry, UnregisteredSubclassReportsItsRegisteredAncestor) {
  auto p = std::make_shared<SpecialPanel>();
  EXPECT_EQ(p->className(), "Panel");
  EXPECT_TRUE(p->isKindOfClass("Panel"));
  // The class's own C++ name is unknown to the registry, so the exact match fails even though the
  // object is of that type.
  EXPECT_FALSE(p->isMemberOfClass("SpecialPanel"));
  // Names of the ancestor work on it.
  auto b = std::make_shared<UIButton>();
  EXPECT_TRUE(pw::setOutlet(*p, "SaveBt", b));
}

TEST(Outlets, WeakOutletLetsGoStrongOutletKeeps) {
  auto panel = std::make_shared<Panel>();
  auto button = std::make_shared<UIButton>();
  auto label = std::make_shared<UILabel>();
  ASSERT_TRUE(pw::setOutlet(*panel, "SaveBt", button));
  ASSERT_TRUE(pw::setOutlet(*panel, "lblBanner", label));
  EXPECT_EQ(panel->SaveBt.get(), button);
  EXPECT_EQ(pw::getOutlet(*panel, "lblBanner"), label);

  // Watches the label without owning it, so the check after the resets depends on the strong
  // outlet alone.
  Weak<UILabel> weakLabel = label;
  // This was the last strong reference to the button. The outlet must then read as empty and not
  // dangle.
  button.reset();
  label.reset();
  EXPECT_FALSE(panel->SaveBt);  // the button is gone
  EXPECT_EQ(panel->SaveBt.get(), nullptr);
  EXPECT_FALSE(weakLabel.expired());  // the strong outlet keeps the label
  EXPECT_TRUE(panel->lblBanner);
}

TEST(Outlets, RefusesUnknownNamesAndWrongKinds) {
  auto panel = std::make_shared<Panel>();
  EXPECT_FALSE(pw::setOutlet(*panel, "NoSuchOutlet", std::make_shared<UIButton>()));
  EXPECT_FALSE(pw::setOutlet(*panel, "SaveBt", std::make_shared<UILabel>()));
  // The refused label left the outlet empty; a wrong type is not stored.
  EXPECT_FALSE(panel->SaveBt);
  EXPECT_TRUE(pw::setOutlet(*panel, "SaveBt", nullptr));  // nil is always accepted
}

TEST(OutletsDeathTest, UsingAnUnconnectedOutletStopsLoudly) {
  // The threadsafe style runs the test binary again for the child process instead of continuing
  // from a plain fork, which matters when other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto panel = std::make_shared<Panel>();
  // The pattern requires the outlet's type in the message after the general text, so a crash for
  // another reason does not pass.
  EXPECT_DEATH(panel->SaveBt->setHidden(true), "Unexpectedly found nil.*UIButton");
}

TEST(Actions, SentBySelectorWithTheSenderForm) {
  auto panel = std::make_shared<Panel>();
  auto button = std::make_shared<UIButton>();
  EXPECT_TRUE(pw::sendAction(panel, "SaveBt:", button));
  EXPECT_EQ(panel->saves, 1);
  EXPECT_EQ(panel->lastSender, button);
  // The same call works for a handler that takes no sender; the button is simply not passed on.
  EXPECT_TRUE(pw::sendAction(panel, "refresh", button));
  EXPECT_EQ(panel->refreshes, 1);
  EXPECT_TRUE(pw::sendAction(panel, "handleTap:", button));
  // The registered handler takes a UIView*, so the button reaches it as a base pointer to the same
  // object.
  EXPECT_EQ(panel->lastRawSender, button.get());

  EXPECT_FALSE(pw::sendAction(panel, "SaveBt", button));  // the colon is part of the name
  EXPECT_FALSE(pw::sendAction(nullptr, "SaveBt:", button));
  EXPECT_TRUE(panel->respondsToSelector("SaveBt:"));
  EXPECT_TRUE(panel->respondsToSelector("tableView:numberOfRowsInSection:"));
  EXPECT_FALSE(panel->respondsToSelector("SaveBt"));
}

TEST(Actions, NamingRuleForSelectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"SaveBt:", "SaveBt_"},
      {"refresh", "refresh"},
      {"tableView:didSelectRowAtIndexPath:", "tableView_didSelectRowAtIndexPath_"},
      {"handleSwipeWithSender:", "handleSwipeWithSender_"},
  };
  for (auto& [selector, method] : cases) EXPECT_EQ(pw::methodNameForSelector(selector), method) << selector;
}

TEST(Methods, PerformNeedsTheRegisteredTypes) {
  auto panel = std::make_shared<Panel>();
  // The argument types must be exactly the registered ones. A bare nullptr or a plain 3 would be
  // deduced as another type, hence the cast and NSInteger{3}.
  auto rows =
      pw::perform<NSInteger>(*panel, "tableView:numberOfRowsInSection:", static_cast<UIView*>(nullptr), NSInteger{3});
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, 30);
  EXPECT_FALSE(pw::perform<NSInteger>(*panel, "tableView:numberOfRowsInSection:", 3));  // wrong argument types
  EXPECT_FALSE(pw::perform<void>(*panel, "noSuchMethod:"));
}

TEST(KeyPaths, SetAndReadTypedValues) {
  auto label = std::make_shared<UILabel>();
  struct Case {
    const char* keyPath;
    pw::KeyValue value;
    bool accepted;
  };
  // The rows run in order on one label, and the checks after the loop read the final state. The
  // tag goes from 7 to 2 and stays 2 when 2.5 is refused; the corner radius goes from 12 to 3
  // through "roundness".
  const Case cases[] = {
      {"alpha", 0.5, true},
      {"hidden", true, true},
      {"tag", 7, true},
      {"tag", 2.0, true},   // an integral number is an integer
      {"tag", 2.5, false},  // not an integer
      {"alpha", NSString(u"half"), false},
      {"layer.cornerRadius", 12.0, true},
      {"layer.shadowOffset", pw::KeyValue::of(CGSize{0, 4}), true},
      {"layer.shadowOffset", 4.0, false},
      {"backgroundColor", pw::KeyValue::of(UIColor::redColor()), true},
      {"roundness", 3.0, true},  // added by an extension of UIView, reached from a subclass
      {"noSuchKey", 1, false},
      {"noSuch.cornerRadius", 1, false},
  };
  // Refusal is reported by the return value, so a bad key or type in one row does not stop the
  // rows after it.
  for (const auto& c : cases) EXPECT_EQ(pw::setValueForKeyPath(*label, c.keyPath, c.value), c.accepted) << c.keyPath;

  EXPECT_EQ(label->alpha(), 0.5);
  EXPECT_TRUE(label->isHidden());
  EXPECT_EQ(label->tag(), 2);
  EXPECT_EQ(label->layer()->shadowOffset(), (CGSize{0, 4}));
  EXPECT_EQ(label->backgroundColor(), UIColor::redColor());
  EXPECT_EQ(label->layer()->cornerRadius(), 3.0);
  EXPECT_EQ(pw::valueForKeyPath(*label, "roundness")->number(), 3.0);
  EXPECT_EQ(pw::valueForKeyPath(*label, "layer.cornerRadius")->number(), 3.0);
  // An unknown key gives no value at all, unlike a known key whose value is nil.
  EXPECT_FALSE(pw::valueForKeyPath(*label, "noSuchKey"));
}

TEST(KeyPaths, NilClearsAnOptionalColour) {
  auto view = std::make_shared<UIView>();
  // A default-constructed KeyValue is nil.
  ASSERT_TRUE(pw::setValueForKeyPath(*view, "layer.borderColor", pw::KeyValue()));
  EXPECT_FALSE(view->layer()->borderColor());
  // The returned optional is filled and holds nil: the key exists, but no colour is set.
  EXPECT_TRUE(pw::valueForKeyPath(*view, "layer.borderColor")->isNil());
  ASSERT_TRUE(pw::setValueForKeyPath(*view, "layer.borderColor", pw::KeyValue::of(UIColor::blueColor())));
  EXPECT_EQ(view->layer()->borderColor(), UIColor::blueColor());
}
