/*
 * Keeps a label's plain and attributed text in step: setting either one replaces the other. The
 * label's own font and colour are stored apart from the text, used to build attributed text from a
 * plain string and applied over the full length when they change. The registration at the end
 * makes the properties reachable by key path.
 */
#include "platform/UIKit/UILabel.h"

namespace pw::linkage {
extern const bool UILabelLinked;
const bool UILabelLinked = true;
}  // namespace pw::linkage

UILabel::UILabel() { setUserInteractionEnabled(false); }

UILabel::UILabel(CGRect frame) : UIView(frame) { setUserInteractionEnabled(false); }

void UILabel::rebuildAttributedText() {
  // No text clears the attributed text too, whereas an empty string still gives an attributed
  // string, of length 0.
  if (!text_) {
    attributedText_.reset();
    return;
  }
  NSAttributes a;
  a.font = font_;
  a.foregroundColor = textColor_;
  attributedText_ = NSAttributedString(*text_, a);
}

void UILabel::setText(std::optional<NSString> text) {
  text_ = std::move(text);
  rebuildAttributedText();
}

// font_ and textColor_ stay as they were, so a later setText uses the label's own values, not
// those carried by this text.
void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
  attributedText_ = std::move(text);
  if (attributedText_)
    text_ = attributedText_->string();
  else
    text_.reset();
}

void UILabel::setFont(UIFont font) {
  font_ = std::move(font);
  if (attributedText_) {
    // Edits a mutable copy because rebuildAttributedText would lose the other attributes given
    // through setAttributedText.
    NSMutableAttributedString m(*attributedText_);
    m.addAttribute(NSFontAttributeName, font_, NSRange{0, m.length()});
    attributedText_ = m.copy();
  }
}

void UILabel::setTextColor(UIColor color) {
  textColor_ = std::move(color);
  if (attributedText_) {
    NSMutableAttributedString m(*attributedText_);
    m.addAttribute(NSForegroundColorAttributeName, textColor_, NSRange{0, m.length()});
    attributedText_ = m.copy();
  }
}

PW_REGISTER_CLASS(UILabel, UIView, c) {
  c.optionalKeyPath<NSString>("text", &UILabel::setText, &UILabel::text);
  c.keyPath<UIFont>("font", &UILabel::setFont, &UILabel::font);
  c.keyPath<UIColor>("textColor", &UILabel::setTextColor, &UILabel::textColor);
  c.keyPath<NSTextAlignment>("textAlignment", &UILabel::setTextAlignment, &UILabel::textAlignment);
  c.keyPath<NSInteger>("numberOfLines", &UILabel::setNumberOfLines, &UILabel::numberOfLines);
  c.keyPath<bool>("enabled", &UILabel::setEnabled, &UILabel::isEnabled);
  c.keyPath<bool>("adjustsFontSizeToFitWidth", &UILabel::setAdjustsFontSizeToFitWidth,
                  &UILabel::adjustsFontSizeToFitWidth);
  c.keyPath<CGFloat>("minimumScaleFactor", &UILabel::setMinimumScaleFactor, &UILabel::minimumScaleFactor);
}
