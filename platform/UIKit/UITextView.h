#pragma once
// A scrolling, editable view of attributed text.
//
// Code changes (text, attributedText, font, textColor, selectedRange) call no
// delegate method. User input (the pw::UserInput-style entry points at the
// end) changes the text at the selection with the typing attributes and calls
// the delegate's textViewDidChange: once per change.
//
// Setting text or attributedText puts the selection at the end of the new
// text. The typing attributes then are those of the last character (of the
// character before the insertion point in general; at the start of a
// non-empty text those of the first character; in an empty text the view's
// font and text colour).

#include <optional>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIBarButtonItem.h"
#include "platform/UIKit/UIEdgeInsets.h"
#include "platform/UIKit/UIPrintFormatter.h"
#include "platform/UIKit/UIScrollView.h"

class UITextView;

enum class UITextItemInteraction : NSInteger { invokeDefaultAction = 0, presentActions = 1, preview = 2 };

// The text view's delegate. Every method is optional; the defaults do
// nothing and allow the interaction.
class UITextViewDelegate {
 public:
  virtual ~UITextViewDelegate() = default;
  virtual void textViewDidBeginEditing_(UITextView* /*textView*/) {}
  virtual void textViewDidEndEditing_(UITextView* /*textView*/) {}
  virtual void textViewDidChange_(UITextView* /*textView*/) {}
  virtual void textViewDidChangeSelection_(UITextView* /*textView*/) {}
  virtual bool textView_shouldInteractWithURL_inRange_interaction_(UITextView* /*textView*/, const NSURL& /*url*/,
                                                                   NSRange /*range*/,
                                                                   UITextItemInteraction /*interaction*/) {
    return true;
  }
};

class UITextView : public UIScrollView {
 public:
  UITextView();
  explicit UITextView(CGRect frame);

  // ---- content ----
  // The plain text, built at each call (O(length)).
  NSString text() const { return storage_.string(); }
  // The whole text takes the view's font and text colour.
  void setText(const NSString& text);
  // A snapshot of the text, O(1). Its statistics (spaceSeparatedWordCount,
  // graphemeCount, hasNonWhitespace) are kept in its tree and read in O(1),
  // without text().
  NSAttributedString attributedText() const { return storage_.copy(); }
  // Kept exactly as given. The view's font and text colour take those of
  // the new typing attributes when it has them.
  void setAttributedText(const NSAttributedString& text);

  // The font of new text; nullopt until set (text then takes the system
  // font at 12 points). Setting it gives the whole text that font.
  const std::optional<UIFont>& font() const { return font_; }
  void setFont(const std::optional<UIFont>& font);
  // The colour of new text; nullopt until set (no colour attribute).
  // Setting it gives the whole text that colour.
  const std::optional<UIColor>& textColor() const { return textColor_; }
  void setTextColor(const std::optional<UIColor>& color);

  // ---- selection and typing ----
  NSRange selectedRange() const { return selectedRange_; }
  // Clamped to the text. Updates the typing attributes.
  void setSelectedRange(NSRange range);
  const NSAttributes& typingAttributes() const { return typingAttributes_; }
  void setTypingAttributes(const NSAttributes& attributes) { typingAttributes_ = attributes; }

  // ---- behaviour ----
  bool isEditable() const { return editable_; }
  // A view that stops being editable resigns first responder.
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  UIEdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(UIEdgeInsets inset) { textContainerInset_ = inset; }
  // The range asked for is recorded; the view does not scroll to it.
  void scrollRangeToVisible(NSRange range) { scrolledRanges_.push_back(range); }
  const std::vector<NSRange>& scrolledRanges() const { return scrolledRanges_; }
  UITextInputAssistantItem& inputAssistantItem() { return *inputAssistantItem_; }
  // A formatter that prints the text as the view holds it when the job
  // runs (its attributed text on the view's background colour). It does
  // not keep the view alive; a view that is gone prints nothing.
  Ref<UIViewPrintFormatter> viewPrintFormatter();

  Ref<UITextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const Ref<UITextViewDelegate>& delegate) { delegate_ = delegate; }

  // An editable text view in a window can take the keyboard.
  bool canBecomeFirstResponder() const override;
  // A user tap puts the cursor in an editable view.
  bool userDidTap(CGPoint point) override;

  // ---- user input (the simulated device) ----
  // Each returns false and changes nothing when the view is not editable
  // (typing) or not selectable (selecting, links). Typing into a view that
  // is not first responder makes it first responder first, as the tap that
  // puts the cursor there would.
  //
  // Replaces the selection with `text` (one change).
  bool userType(const NSString& text);
  // Presses delete `count` times: each press removes the selection, or the
  // character (grapheme cluster) before the insertion point, and is one
  // change. Presses at the start of the text change nothing.
  bool userDeleteBackward(int count = 1);
  // Selects `range` and replaces it with `text` (a paste over a selection,
  // an autocorrection): one change.
  bool userReplace(NSRange range, const NSString& text);
  // Moves the selection as a user would (clamped).
  bool userSelect(NSRange range);
  // A tap (or another interaction) on the link at `index`. Asks the
  // delegate; when it agrees to the default action, the application opens
  // the URL. False when there is no link at the index or the delegate
  // refused.
  bool userInteractWithLink(NSInteger index,
                            UITextItemInteraction interaction = UITextItemInteraction::invokeDefaultAction);

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  NSAttributes baseAttributes() const;
  NSAttributes attributesAtInsertionPoint() const;
  void replaceSelection(NSRange range, const NSString& text);
  void notifyChange();

  NSMutableAttributedString storage_;
  std::optional<UIFont> font_;
  std::optional<UIColor> textColor_;
  NSRange selectedRange_{0, 0};
  NSAttributes typingAttributes_;
  bool editable_ = true;
  bool selectable_ = true;
  UIEdgeInsets textContainerInset_{8, 0, 8, 0};
  std::vector<NSRange> scrolledRanges_;
  Ref<UITextInputAssistantItem> inputAssistantItem_;
  Weak<UITextViewDelegate> delegate_;
};
