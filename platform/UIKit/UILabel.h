#pragma once
// A label: optional text or attributed text, font (system 17 by default),
// text colour (label colour by default), alignment, number of lines.
//
// Setting text makes the attributed text that text in the label's font and
// colour; setting attributed text makes text its plain string; nil clears
// both. Setting font or textColor later applies to the whole text.

#include <optional>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/UIKit/NSParagraphStyle.h"
#include "platform/UIKit/UIFont.h"
#include "platform/UIKit/UIView.h"

class UILabel : public UIView {
 public:
  UILabel();
  explicit UILabel(CGRect frame);

  const std::optional<NSString>& text() const { return text_; }
  virtual void setText(std::optional<NSString> text);
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  virtual void setAttributedText(std::optional<NSAttributedString> text);

  const UIFont& font() const { return font_; }
  void setFont(UIFont font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(UIColor color);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
  // 0 means as many as needed.
  NSInteger numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(NSInteger n) { numberOfLines_ = n; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  // Kept for the app; the screen's drawing never shrinks the font.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool v) { adjustsFontSize_ = v; }
  CGFloat minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(CGFloat v) { minimumScaleFactor_ = v; }

 private:
  void rebuildAttributedText();
  std::optional<NSString> text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::labelColor();
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  NSInteger numberOfLines_ = 1;
  bool enabled_ = true;
  bool adjustsFontSize_ = false;
  CGFloat minimumScaleFactor_ = 0;
};
