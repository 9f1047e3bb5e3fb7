/*
 * Runs the editing session of a text field. The first responder hooks switch editing_ on and off,
 * and typing and the return key are accepted only while it is on. The delegate is asked before a
 * change or a start of editing, and each notification to it comes before the matching control
 * action. Methods that call out hold a reference to the field, since a handler may release it.
 */
#include "platform/UIKit/UITextField.h"

#include <algorithm>

namespace pw::linkage {
// A namespace-scope const is local to its source file by default; this extern declaration gives it
// external linkage so that other files can refer to it.
extern const bool UITextFieldLinked;
const bool UITextFieldLinked = true;
}  // namespace pw::linkage

bool UITextFieldDelegate::textFieldShouldBeginEditing_(UITextField*) { return true; }
void UITextFieldDelegate::textFieldDidBeginEditing_(UITextField*) {}
bool UITextFieldDelegate::textFieldShouldEndEditing_(UITextField*) { return true; }
void UITextFieldDelegate::textFieldDidEndEditing_(UITextField*) {}
bool UITextFieldDelegate::textFieldShouldReturn_(UITextField*) { return true; }
bool UITextFieldDelegate::textField_shouldChangeCharactersInRange_replacementString_(UITextField*, NSRange,
                                                                                     const NSString&) {
  return true;
}

UITextField::UITextField() = default;

UITextField::UITextField(CGRect frame) : UIControl(frame) {}

// Nil is stored as an empty string, so text_ holds a value after each call.
void UITextField::setText(std::optional<NSString> text) { text_ = text ? std::move(*text) : NSString(); }

std::optional<NSAttributedString> UITextField::attributedText() const {
  // Built anew at each call. The fallbacks fill only the result: font_ and textColor_ stay unset.
  NSAttributes a;
  a.font = font_ ? *font_ : UIFont::systemFontOfSize(17);
  a.foregroundColor = textColor_ ? *textColor_ : UIColor::labelColor();
  return NSAttributedString(text_.value_or(NSString()), a);
}

void UITextField::setAttributedText(std::optional<NSAttributedString> text) {
  // Only the characters are kept. Reading attributedText back gives them the field's own font and
  // colour, not the attributes passed in.
  text_ = text ? text->string() : NSString();
}

void UITextField::setPlaceholder(std::optional<NSString> placeholder) {
  placeholder_ = std::move(placeholder);
  // Each placeholder setter derives the other form, so the two agree and nil clears both. Setting
  // the plain form drops earlier attributes.
  if (placeholder_)
    attributedPlaceholder_ = NSAttributedString(*placeholder_);
  else
    attributedPlaceholder_.reset();
}

void UITextField::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder) {
  attributedPlaceholder_ = std::move(placeholder);
  if (attributedPlaceholder_)
    placeholder_ = attributedPlaceholder_->string();
  else
    placeholder_.reset();
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

bool UITextField::becomeFirstResponder() {
  // Returning here keeps the delegate from being asked again when the field is already first
  // responder.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  Ref<UITextField> keep = ref<UITextField>();
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing_(this)) return false;
  return UIControl::becomeFirstResponder();
}

bool UITextField::canResignFirstResponder() const {
  auto d = delegate();
  return !d || d->textFieldShouldEndEditing_(const_cast<UITextField*>(this));
}

bool UITextField::resignFirstResponder() { return UIControl::resignFirstResponder(); }

void UITextField::didBecomeFirstResponder() {
  Ref<UITextField> keep = ref<UITextField>();
  // Set before the callbacks, so a handler that checks isEditing or calls userReplace finds the
  // session already open.
  editing_ = true;
  if (auto d = delegate()) d->textFieldDidBeginEditing_(this);
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
}

void UITextField::didResignFirstResponder() {
  Ref<UITextField> keep = ref<UITextField>();
  // Cleared first, so a userReplace made from the end-of-editing callbacks is refused.
  editing_ = false;
  if (auto d = delegate()) d->textFieldDidEndEditing_(this);
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
}

bool UITextField::userDidTap(CGPoint) {
  if (!isEnabled()) return false;
  // The result is ignored: an enabled field returns true for the tap even when the delegate
  // refuses editing.
  becomeFirstResponder();
  return true;
}

bool UITextField::userReplace(NSRange range, const NSString& string) {
  if (!editing_) return false;
  Ref<UITextField> keep = ref<UITextField>();
  NSString current = text_.value_or(NSString());
  const NSInteger len = static_cast<NSInteger>(current.size());
  // The count is limited by what is left after the location. In a text of 5 units, {3, 10} becomes
  // {3, 2} and {9, 1} becomes {5, 0}, an insertion at the end.
  NSInteger loc = std::clamp<NSInteger>(range.location, 0, len);
  NSInteger count = std::clamp<NSInteger>(range.length, 0, len - loc);
  NSRange clamped{loc, count};
  if (auto d = delegate(); d && !d->textField_shouldChangeCharactersInRange_replacementString_(this, clamped, string))
    return false;
  // The edit applies to the copy taken before the delegate was asked. A delegate that sets its own
  // text and returns false keeps that text, because nothing is written back.
  current.replace(static_cast<std::size_t>(loc), static_cast<std::size_t>(count), string);
  text_ = std::move(current);
  sendActionsForControlEvents(UIControlEventEditingChanged);
  return true;
}

// Changes no text and leaves editing_ on; the field stays in editing unless a handler resigns it.
bool UITextField::userPressReturn() {
  if (!editing_) return false;
  Ref<UITextField> keep = ref<UITextField>();
  if (auto d = delegate()) d->textFieldShouldReturn_(this);
  sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
  return true;
}

PW_REGISTER_CLASS(UITextField, UIControl, c) {
  c.optionalKeyPath<NSString>("text", &UITextField::setText, &UITextField::text);
  c.optionalKeyPath<NSString>("placeholder", &UITextField::setPlaceholder, &UITextField::placeholder);
  c.optionalKeyPath<UIFont>("font", &UITextField::setFont, &UITextField::font);
  c.optionalKeyPath<UIColor>("textColor", &UITextField::setTextColor, &UITextField::textColor);
  c.keyPath<NSTextAlignment>("textAlignment", &UITextField::setTextAlignment, &UITextField::textAlignment);
  c.keyPath<UITextBorderStyle>("borderStyle", &UITextField::setBorderStyle, &UITextField::borderStyle);
  c.outlet<UITextFieldDelegate>(
      "delegate", [](UITextField& f, const Ref<UITextFieldDelegate>& d) { f.setDelegate(d); },
      [](UITextField& f) { return f.delegate(); });
}
