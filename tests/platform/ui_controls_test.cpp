// Controls: target-action, states, and which changes send actions (user
// input) and which don't (code); buttons, labels, text fields, sliders,
// images.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UserInput.h"
#include "tests/support/UICoreSupport.h"

using pw::test::makeWindow;

namespace {

// Counts every action it receives, by selector.
class Recorder : public UIResponder, public UITextFieldDelegate {
 public:
  // Actions and delegate calls share this one list, so a test can check their order relative to
  // each other.
  std::vector<std::string> calls;
  // The answer given to the field before an edit; setting it to false makes the edit be refused.
  bool allowChange = true;
  // The trailing underscore of a method stands where its selector has a colon: SaveBt_ is
  // registered, and recorded, as "SaveBt:".
  void SaveBt_(Ref<UIButton>) { calls.push_back("SaveBt:"); }
  void TextSizeSlider_(Ref<UISlider>) { calls.push_back("TextSizeSlider:"); }
  void InputTitleTextField_(Ref<UITextField>) { calls.push_back("InputTitleTextField:"); }
  void began_(Ref<UITextField>) { calls.push_back("began:"); }
  void ended_(Ref<UITextField>) { calls.push_back("ended:"); }

  void textFieldDidBeginEditing_(UITextField*) override { calls.push_back("textFieldDidBeginEditing:"); }
  void textFieldDidEndEditing_(UITextField*) override { calls.push_back("textFieldDidEndEditing:"); }
  bool textFieldShouldReturn_(UITextField*) override {
    calls.push_back("textFieldShouldReturn:");
    return true;
  }
  // Leaves no entry in calls, so expected lists don't need to account for the question being
  // asked.
  bool textField_shouldChangeCharactersInRange_replacementString_(UITextField*, NSRange, const NSString&) override {
    return allowChange;
  }
};

// A slider that sees every value change in one place.
class ThumbSlider : public UISlider {
 public:
  using UISlider::setValue;
  std::vector<float> seen;
  // Reads the value back after the base class has clamped it: with a maximum of 30, setting 40
  // records 30. The one-argument setValue also ends up here, and the using declaration keeps it
  // visible, since this override would otherwise hide it.
  void setValue(float value, bool animated) override {
    UISlider::setValue(value, animated);
    seen.push_back(this->value());
  }
};

}  // namespace

// Ties the selector strings given to addTarget() to member functions. The delegate methods are
// absent because they are reached as virtual calls, not by name.
PW_REGISTER_CLASS(Recorder, UIResponder, c) {
  c.action("SaveBt:", &Recorder::SaveBt_);
  c.action("TextSizeSlider:", &Recorder::TextSizeSlider_);
  c.action("InputTitleTextField:", &Recorder::InputTitleTextField_);
  c.action("began:", &Recorder::began_);
  c.action("ended:", &Recorder::ended_);
}

class Controls : public pw::test::UITest {};

TEST_F(Controls, SameTargetAndActionTwiceIsKeptOnce) {
  auto button = std::make_shared<UIButton>();
  auto r = std::make_shared<Recorder>();
  button->addTarget(r, "SaveBt:", UIControlEventTouchUpInside);
  button->addTarget(r, "SaveBt:", UIControlEventTouchUpInside);
  button->addTarget(r, "SaveBt:", UIControlEventValueChanged);  // same pair, one more event
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // One call, although the pair was added three times: repeated additions merge into a single
  // entry whose events are combined.
  EXPECT_EQ(r->calls, (std::vector<std::string>{"SaveBt:"}));
  EXPECT_EQ(button->actionsForTarget(r, UIControlEventValueChanged), (std::vector<std::string>{"SaveBt:"}));
  EXPECT_EQ(button->allTargets().size(), 1u);

  // Removing with the all-events mask takes away both events of the pair, so the next send leaves
  // the count at 1 and no events remain registered.
  button->removeTarget(r, "SaveBt:", UIControlEventAllEvents);
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(r->calls.size(), 1u);
  EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST_F(Controls, TargetsAreWeak) {
  auto button = std::make_shared<UIButton>();
  auto r = std::make_shared<Recorder>();
  Weak<Recorder> weak = r;
  button->addTarget(r, "SaveBt:", UIControlEventTouchUpInside);
  // This was the only strong reference, so the recorder dies here while the button still has it
  // registered. The send below must cope with that, and the dead target is no longer listed.
  r.reset();
  EXPECT_TRUE(weak.expired());  // the control does not keep it
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_TRUE(button->allTargets().empty());
}

TEST_F(Controls, NullTargetGoesUpTheResponderChain) {
  auto screen = std::make_shared<Recorder>();
  auto root = std::make_shared<UIView>(), panel = std::make_shared<UIView>();
  auto button = std::make_shared<UIButton>();
  // Completes the chain the action climbs: button, panel, root, then the recorder, which is the
  // first responder on the way with a "SaveBt:" action.
  root->setOwningResponder(screen);
  root->addSubview(panel);
  panel->addSubview(button);
  button->addTarget(nullptr, "SaveBt:", UIControlEventTouchUpInside);
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"SaveBt:"}));
}

TEST_F(Controls, CodeChangesSendNothingUserChangesSendOnce) {
  auto window = makeWindow();
  auto r = std::make_shared<Recorder>();
  auto slider = std::make_shared<UISlider>(CGRect{{0, 0}, {200, 30}});
  auto field = std::make_shared<UITextField>(CGRect{{0, 50}, {200, 30}});
  auto button = std::make_shared<UIButton>(CGRect{{0, 100}, {200, 30}});
  for (Ref<UIView> v : {Ref<UIView>(slider), Ref<UIView>(field), Ref<UIView>(button)}) window->addSubview(v);
  slider->addTarget(r, "TextSizeSlider:", UIControlEventValueChanged);
  field->addTarget(r, "InputTitleTextField:", UIControlEventEditingChanged);
  // Listening for value changes as well means a stray action from setSelected() or setEnabled()
  // would be noticed, while a tap must still produce just one call.
  button->addTarget(r, "SaveBt:", UIControlEventTouchUpInside | UIControlEventValueChanged);

  slider->setValue(0.5f);
  slider->setValue(0.7f, true);
  field->setText(u"typed by code");
  button->setSelected(true);
  button->setEnabled(false);
  button->setEnabled(true);
  EXPECT_TRUE(r->calls.empty());

  // These helpers return something that tests false when the input was accepted and otherwise
  // carries an error kind, so EXPECT_FALSE means success.
  EXPECT_FALSE(pw::UserInput::slide(slider, 0.2f));
  // The tap starts editing, which typing requires; it adds no entry, because only the
  // editing-changed event is registered on the field.
  EXPECT_FALSE(pw::UserInput::tap(field));
  EXPECT_FALSE(pw::UserInput::typeText(field, u"!"));
  EXPECT_FALSE(pw::UserInput::tap(button));
  EXPECT_EQ(r->calls, (std::vector<std::string>{"TextSizeSlider:", "InputTitleTextField:", "SaveBt:"}));
  EXPECT_EQ(field->text(), u"typed by code!");
}

TEST_F(Controls, SliderClampsEveryValue) {
  struct Case {
    float min, max, set, expected;
  };
  // Values outside the range go to the nearer bound, as 2 in 0...1 becomes 1. NaN has no nearer
  // bound, since its comparisons are false, and is expected to end at the minimum: 10 in 10...30.
  const Case cases[] = {
      {0, 1, 0.5f, 0.5f}, {0, 1, 2, 1}, {0, 1, -1, 0}, {10, 30, 14, 14}, {10, 30, 5, 10}, {10, 30, NAN, 10},
  };
  for (const auto& c : cases) {
    auto s = std::make_shared<UISlider>();
    // The maximum goes first because a new slider's maximum is 1; setting a minimum of 10 before
    // it would put the lower bound above the upper one.
    s->setMaximumValue(c.max);
    s->setMinimumValue(c.min);
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.expected) << c.set << " in " << c.min << "..." << c.max;
  }
  auto s = std::make_shared<UISlider>();
  EXPECT_EQ(s->value(), 0);
  EXPECT_EQ(s->maximumValue(), 1);
  s->setValue(0.8f);
  s->setMaximumValue(0.5f);  // moving a bound re-clamps
  EXPECT_EQ(s->value(), 0.5f);
}

TEST_F(Controls, SliderSubclassSeesCodeAndUserChanges) {
  auto window = makeWindow();
  auto s = std::make_shared<ThumbSlider>();
  s->setFrame({{0, 0}, {200, 30}});
  window->addSubview(s);
  // Has to come before the 14, which the default maximum of 1 would clamp. It adds nothing to
  // seen, as only setValue() is overridden.
  s->setMaximumValue(30);
  s->setValue(14);
  // User input passes through the same override as code does, so 40 is recorded as the clamped 30.
  EXPECT_FALSE(pw::UserInput::slide(s, 40));
  EXPECT_EQ(s->seen, (std::vector<float>{14, 30}));
  EXPECT_FALSE(s->lastSetWasAnimated());
}

TEST_F(Controls, SliderThumbTravelsAlongTheTrack) {
  auto s = std::make_shared<UISlider>();
  const CGRect bounds{{0, 0}, {200, 30}};
  // The track is inset by 2 at both ends, giving a width of 200 - 4 = 196, and centred vertically:
  // (30 - 2) / 2 = 14.
  const CGRect track = s->trackRectForBounds(bounds);
  EXPECT_EQ(track, (CGRect{{2, 14}, {196, 2}}));
  // The thumb is 31 wide, so its left edge can travel 200 - 31 = 169. Half way is 84.5, and 7,
  // beyond the maximum of 1, stops at 169. Being taller than the bounds, it sits at y = (30 - 31)
  // / 2 = -0.5.
  const std::pair<float, CGFloat> cases[] = {{0, 0}, {0.5f, 84.5}, {1, 169}, {7, 169}};
  for (auto [value, x] : cases) {
    CGRect thumb = s->thumbRectForBounds(bounds, track, value);
    EXPECT_EQ(thumb, (CGRect{{x, -0.5}, {31, 31}})) << value;
  }
}

TEST_F(Controls, TextFieldEditingCallsDelegateAndActionsInOrder) {
  auto window = makeWindow();
  auto r = std::make_shared<Recorder>();
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(field);
  field->setDelegate(r);
  field->addTarget(r, "began:", UIControlEventEditingDidBegin);
  field->addTarget(r, "ended:", UIControlEventEditingDidEnd);
  std::vector<std::pair<bool, bool>> changes;  // (resigned?, became?)
  auto id = pw::addFirstResponderListener([&](const Ref<UIResponder>& out, const Ref<UIResponder>& in) {
    changes.push_back({out != nullptr, in != nullptr});
  });

  // The field is in a window but is not the first responder yet, so typing fails and leaves no
  // trace in calls.
  EXPECT_EQ(pw::UserInput::typeText(field, u"x")->kind, pw::InputError::Kind::notEditing);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isEditing());
  EXPECT_FALSE(pw::UserInput::pressReturn(field));
  ASSERT_TRUE(field->resignFirstResponder());
  // The listener refers to the local changes vector, so it must be gone before that vector is
  // destroyed.
  pw::removeFirstResponderListener(id);

  // Both when editing begins and when it ends, the delegate hears of it before the action is sent.
  EXPECT_EQ(r->calls, (std::vector<std::string>{"textFieldDidBeginEditing:", "began:", "textFieldShouldReturn:",
                                                "textFieldDidEndEditing:", "ended:"}));
  EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
}

TEST_F(Controls, TextFieldOutsideAWindowOrDisabledCannotEdit) {
  // This field was never added to a window, which alone is enough to keep it from becoming first
  // responder.
  auto loose = std::make_shared<UITextField>();
  EXPECT_FALSE(loose->becomeFirstResponder());
  auto window = makeWindow();
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(field);
  field->setEnabled(false);
  EXPECT_FALSE(field->becomeFirstResponder());
  // A tap on a disabled field reports the reason instead of starting to edit.
  EXPECT_EQ(pw::UserInput::tap(field)->kind, pw::InputError::Kind::disabled);
}

TEST_F(Controls, TypingEditsAtTheEndAndTheDelegateCanRefuse) {
  auto window = makeWindow();
  auto r = std::make_shared<Recorder>();
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(field);
  field->setDelegate(r);
  field->addTarget(r, "InputTitleTextField:", UIControlEventEditingChanged);
  // An assertion rather than an expectation, because without editing under way the typing below
  // could not succeed.
  ASSERT_FALSE(pw::UserInput::tap(field));
  ASSERT_FALSE(pw::UserInput::typeText(field, u"ab\U0001F600"));
  EXPECT_FALSE(pw::UserInput::deleteBackward(field));  // the emoji is one character (two units)
  EXPECT_EQ(field->text(), u"ab");
  // The range is location 0, length 1, so only the "a" is replaced and "ab" becomes "Xb".
  EXPECT_FALSE(pw::UserInput::replaceText(field, {0, 1}, u"X"));
  EXPECT_EQ(field->text(), u"Xb");
  r->allowChange = false;
  EXPECT_EQ(pw::UserInput::typeText(field, u"c")->kind, pw::InputError::Kind::refused);
  EXPECT_EQ(field->text(), u"Xb");
  // The list also holds the delegate's entries, so the action is counted by name. Typing, deleting
  // and replacing send one each; the refused "c" sends none.
  size_t changes = static_cast<size_t>(std::count(r->calls.begin(), r->calls.end(), "InputTitleTextField:"));
  EXPECT_EQ(changes, 3u);
}

TEST_F(Controls, TextFieldDelegateIsWeak) {
  auto window = makeWindow();
  auto field = std::make_shared<UITextField>(CGRect{{0, 0}, {200, 30}});
  window->addSubview(field);
  auto r = std::make_shared<Recorder>();
  field->setDelegate(r);
  r.reset();
  // The field holds its delegate weakly, so once the last owner lets go it reads as null instead
  // of dangling.
  EXPECT_EQ(field->delegate(), nullptr);
  EXPECT_TRUE(field->becomeFirstResponder());  // nobody to ask, nothing called
}

TEST_F(Controls, TextFieldTextAndPlaceholders) {
  auto field = std::make_shared<UITextField>();
  EXPECT_EQ(field->text(), u"");
  // Clearing the text reads back as an empty string, not as no value; the placeholder, in
  // contrast, can be absent.
  field->setText(std::nullopt);
  EXPECT_EQ(field->text(), u"");
  EXPECT_FALSE(field->placeholder());
  field->setPlaceholder(u"Input Title");
  // The plain and attributed placeholders are two ways to reach one value: whichever is set, the
  // other reads back the same string.
  ASSERT_TRUE(field->attributedPlaceholder());
  EXPECT_EQ(field->attributedPlaceholder()->string(), u"Input Title");
  NSAttributes grey;
  grey.foregroundColor = UIColor::grayColor();
  field->setAttributedPlaceholder(NSAttributedString(u"Name", grey));
  EXPECT_EQ(field->placeholder(), u"Name");
}

TEST_F(Controls, ButtonValuesPerStateFallBackToNormal) {
  auto b = std::make_shared<UIButton>();
  b->setTitle(u"Save", UIControlStateNormal);
  b->setTitle(u"Saved", UIControlStateSelected);
  // Highlighted has no title of its own, so the normal one is used.
  EXPECT_EQ(b->titleForState(UIControlStateHighlighted), u"Save");
  EXPECT_EQ(b->currentTitle(), u"Save");
  b->setSelected(true);
  EXPECT_EQ(b->currentTitle(), u"Saved");
  EXPECT_EQ(b->titleLabel()->text(), u"Saved");
  EXPECT_EQ(b->state(), UIControlStateSelected);
  b->setEnabled(false);
  // The state is a set of bits, so disabling a selected button adds a flag and keeps the earlier
  // one.
  EXPECT_EQ(b->state(), UIControlStateSelected | UIControlStateDisabled);
  b->setTitle(std::nullopt, UIControlStateNormal);
  // Disabled was relying on the fallback; with the normal title removed there is nothing left to
  // return, even though the selected title still exists.
  EXPECT_FALSE(b->titleForState(UIControlStateDisabled));
}

TEST_F(Controls, ImagesComeFromTheAssetCatalogue) {
  pw::setAssetCatalogueDirectory(std::string(PENWICK_TEST_DATA_DIR) + "/assets");
  auto save = UIImage::imageNamed(u"save");
  // Stops the test if the image is not found, since the next line dereferences it.
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->size(), (CGSize{24, 20}));
  // Compares pointers: a second lookup while the first image is held returns the same object.
  EXPECT_EQ(UIImage::imageNamed(u"save"), save);
  EXPECT_NE(UIImage::imageNamed(u"pen")->filePath().find("pen.imageset/pen.png"), std::string::npos);
  // A name is not treated as a path, so names with parent-directory steps or separators give null,
  // just like an image that does not exist.
  for (const char16_t* bad : {u"missing", u"", u"../assets/save", u"save/..", u".."})
    EXPECT_EQ(UIImage::imageNamed(bad), nullptr) << pw::toUTF8(bad);

  auto b = std::make_shared<UIButton>();
  b->setImage(save, UIControlStateNormal);
  EXPECT_EQ(b->imageView()->image(), save);
  b->imageView()->setContentMode(UIViewContentMode::scaleAspectFit);
  EXPECT_EQ(b->imageView()->contentMode(), UIViewContentMode::scaleAspectFit);
  pw::setAssetCatalogueDirectory("");
}

TEST_F(Controls, LabelTextAndAttributedTextFollowEachOther) {
  auto label = std::make_shared<UILabel>();
  // A new label has no text at all, unlike a text field, which reads as an empty string.
  EXPECT_FALSE(label->text());
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(17));
  EXPECT_FALSE(label->isUserInteractionEnabled());

  label->setText(u"Input Title");
  ASSERT_TRUE(label->attributedText());
  EXPECT_EQ(label->attributedText()->attributesAtIndex(0).font, UIFont::systemFontOfSize(17));

  NSAttributes red;
  red.foregroundColor = UIColor::redColor();
  label->setAttributedText(NSAttributedString(u"abc", red));
  EXPECT_EQ(label->text(), u"abc");
  // Setting the font after the attributed text applies it to the existing characters. Index 2 is
  // the last of "abc", and it takes the new font while keeping its red colour.
  label->setFont(UIFont::boldSystemFontOfSize(20));
  EXPECT_EQ(label->attributedText()->attributesAtIndex(2).font, UIFont::boldSystemFontOfSize(20));
  EXPECT_EQ(label->attributedText()->attributesAtIndex(2).foregroundColor, UIColor::redColor());

  // Removing the plain text removes the attributed text with it.
  label->setText(std::nullopt);
  EXPECT_FALSE(label->attributedText());
}
