#pragma once
// A one-line text field: optional text, placeholder and attributed
// placeholder, font, text colour, alignment, and a weak delegate.
//
// Becoming first responder (a user tap, or code) starts editing: the
// delegate's textFieldDidBeginEditing: and the editingDidBegin actions.
// Resigning ends it: textFieldDidEndEditing: and editingDidEnd. A field needs
// to be in a window and enabled to begin (and the current first responder
// must agree to resign).
// User typing (pw::UserInput) changes the text and sends editingChanged;
// setting text from code sends nothing.

#include <optional>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/UIKit/NSParagraphStyle.h"
#include "platform/UIKit/UIControl.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UITextInputTraits.h"

class UITextField;

// The delegate protocol; every method is optional (the defaults are the
// platform's answers).
class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing_(UITextField* textField);
  virtual void textFieldDidBeginEditing_(UITextField* textField);
  virtual bool textFieldShouldEndEditing_(UITextField* textField);
  virtual void textFieldDidEndEditing_(UITextField* textField);
  // The return key: true lets the field do its default (nothing more here).
  virtual bool textFieldShouldReturn_(UITextField* textField);
  // Asked before user typing changes the text; false refuses the change.
  virtual bool textField_shouldChangeCharactersInRange_replacementString_(UITextField* textField, NSRange range,
                                                                          const NSString& string);
};

enum class UITextBorderStyle : NSInteger { none = 0, line, bezel, roundedRect };

class UITextField : public UIControl {
 public:
  UITextField();
  explicit UITextField(CGRect frame);

  // Empty by default; setting nil keeps an empty text (as the platform does).
  std::optional<NSString> text() const { return text_; }
  void setText(std::optional<NSString> text);
  std::optional<NSAttributedString> attributedText() const;
  void setAttributedText(std::optional<NSAttributedString> text);
  const std::optional<NSString>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<NSString> placeholder);
  const std::optional<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);

  const std::optional<UIFont>& font() const { return font_; }
  void setFont(std::optional<UIFont> font) { font_ = std::move(font); }
  const std::optional<UIColor>& textColor() const { return textColor_; }
  void setTextColor(std::optional<UIColor> color) { textColor_ = std::move(color); }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment a) { alignment_ = a; }
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle s) { borderStyle_ = s; }

  Ref<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }

  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool canResignFirstResponder() const override;
  // A user tap begins editing.
  bool userDidTap(CGPoint point) override;

  // ---- user input (pw::UserInput) ----
  // Replaces the range (UTF-16, clamped) with the string as the user would:
  // asks the delegate, changes the text, sends editingChanged. False when the
  // field is not editing or the delegate refused.
  bool userReplace(NSRange range, const NSString& string);
  // The return key: asks textFieldShouldReturn: and sends editingDidEndOnExit.
  bool userPressReturn();

  // ---- input traits ----
  // The keyboard the field asks for when it begins editing.
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  std::optional<NSString> text_ = NSString();
  std::optional<NSString> placeholder_;
  std::optional<NSAttributedString> attributedPlaceholder_;
  std::optional<UIFont> font_;
  std::optional<UIColor> textColor_;
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  UITextBorderStyle borderStyle_ = UITextBorderStyle::none;
  Weak<UITextFieldDelegate> delegate_;
  bool editing_ = false;
  UIKeyboardType keyboardType_ = UIKeyboardType::defaultType;
};
