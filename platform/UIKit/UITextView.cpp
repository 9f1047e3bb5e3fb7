/*
 * Edits attributed text through three pieces of state that must agree: the storage, the selection
 * and the typing attributes. Code setters update the storage or selection first and then derive
 * the attributes from them. Typing, deleting and replacing share one path: check that the view is
 * editable, become first responder, hold a reference, call replaceSelection, then notifyChange.
 * Selecting and following links depend on selectable_ instead, so they also work in a read-only
 * view.
 */
#include "platform/UIKit/UITextView.h"

#include <unicode/ubrk.h>

#include <algorithm>

#include "platform/UIKit/DelegateOutlet.h"
#include "platform/UIKit/UIApplication.h"

namespace {

// Location first, then length within what remains. For length 10, {8, 5} becomes {8, 2} and {20,
// 3} becomes {10, 0}. A negative location moves to 0 without shortening the range, so {-3, 4}
// becomes {0, 4}.
NSRange clampRange(NSRange r, NSInteger length) {
  NSInteger loc = std::clamp<NSInteger>(r.location, 0, length);
  NSInteger len = std::clamp<NSInteger>(r.length, 0, length - loc);
  return {loc, len};
}

// Start of the grapheme cluster that ends at `offset` (offset > 0).
NSInteger previousClusterStart(const NSString& text, NSInteger offset) {
  // ICU counts in UTF-16 units, as the ranges here do. For one letter followed by an emoji stored
  // as a surrogate pair, offset 3 gives 1, so a single delete removes both halves. If ICU fails or
  // finds no boundary, the result is one unit back.
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return offset - 1;
  int32_t start = ubrk_preceding(it, static_cast<int32_t>(offset));
  ubrk_close(it);
  return start == UBRK_DONE ? offset - 1 : start;
}

}  // namespace

UITextView::UITextView() : inputAssistantItem_(std::make_shared<UITextInputAssistantItem>()) {
  typingAttributes_ = baseAttributes();
}

UITextView::UITextView(CGRect frame)
    : UIScrollView(frame), inputAssistantItem_(std::make_shared<UITextInputAssistantItem>()) {
  typingAttributes_ = baseAttributes();
}

NSAttributes UITextView::baseAttributes() const {
  NSAttributes a;
  // The font has a default but the colour does not: with no textColor_, the attribute is left out
  // altogether.
  a.font = font_ ? *font_ : UIFont::systemFontOfSize(12);
  if (textColor_) a.foregroundColor = *textColor_;
  return a;
}

NSAttributes UITextView::attributesAtInsertionPoint() const {
  const NSInteger length = storage_.length();
  if (length == 0) return baseAttributes();
  // An insertion point at 5 takes the attributes of character 4, and one at 0 those of character
  // 0. The empty case has returned above, so length - 1 is a valid index.
  const NSInteger at = selectedRange_.location > 0 ? selectedRange_.location - 1 : 0;
  return storage_.attributesAtIndex(std::min(at, length - 1));
}

void UITextView::setText(const NSString& text) {
  storage_.setAttributedString(NSAttributedString(text, baseAttributes()));
  selectedRange_ = {storage_.length(), 0};
  // Must come last, as it reads both the storage and the selection set above.
  typingAttributes_ = attributesAtInsertionPoint();
}

void UITextView::setAttributedText(const NSAttributedString& text) {
  storage_.setAttributedString(text);
  selectedRange_ = {storage_.length(), 0};
  typingAttributes_ = attributesAtInsertionPoint();
  // For an empty text the typing attributes are the base ones, which include the default font.
  // Copying them would turn an unset font_ into an explicit one.
  if (storage_.length() > 0) {
    if (typingAttributes_.font) font_ = typingAttributes_.font;
    if (typingAttributes_.foregroundColor) textColor_ = typingAttributes_.foregroundColor;
  }
}

void UITextView::setFont(const std::optional<UIFont>& font) {
  font_ = font;
  const UIFont applied = font ? *font : UIFont::systemFontOfSize(12);
  // Replaces only the font over the whole text; colours, links and other attributes stay. With
  // nullopt the text gets the default font while font_ remains unset.
  storage_.addAttribute(NSFontAttributeName, applied, {0, storage_.length()});
  typingAttributes_.font = applied;
}

void UITextView::setTextColor(const std::optional<UIColor>& color) {
  textColor_ = color;
  const NSRange all{0, storage_.length()};
  if (color) {
    storage_.addAttribute(NSForegroundColorAttributeName, *color, all);
    typingAttributes_.foregroundColor = *color;
  } else {
    storage_.removeAttribute(NSForegroundColorAttributeName, all);
    typingAttributes_.foregroundColor.reset();
  }
}

void UITextView::setSelectedRange(NSRange range) {
  selectedRange_ = clampRange(range, storage_.length());
  typingAttributes_ = attributesAtInsertionPoint();
}

void UITextView::setEditable(bool editable) {
  editable_ = editable;
  // editable_ is already false here, so a handler called while resigning sees the new state and
  // the view cannot take focus again.
  if (!editable && isFirstResponder()) resignFirstResponder();
}

bool UITextView::canBecomeFirstResponder() const { return editable_ && window() != nullptr; }

bool UITextView::userDidTap(CGPoint /*point*/) {
  if (editable_ && !isFirstResponder()) becomeFirstResponder();
  return true;
}

void UITextView::didBecomeFirstResponder() {
  if (auto d = delegate()) d->textViewDidBeginEditing_(this);
}

void UITextView::didResignFirstResponder() {
  if (auto d = delegate()) d->textViewDidEndEditing_(this);
}

void UITextView::replaceSelection(NSRange range, const NSString& text) {
  range = clampRange(range, storage_.length());
  // Saved and put back so that the style chosen for typing survives the edit. The insertion point
  // lands after the new text: replacing {2, 3} with 5 units puts it at 7. Callers send the change
  // notification themselves.
  const NSAttributes typing = typingAttributes_;
  storage_.replaceCharactersInRange(range, NSAttributedString(text, typing));
  selectedRange_ = {range.location + static_cast<NSInteger>(text.size()), 0};
  typingAttributes_ = typing;
}

void UITextView::notifyChange() {
  if (auto d = delegate()) d->textViewDidChange_(this);
}

bool UITextView::userType(const NSString& text) {
  if (!editable_) return false;
  if (!isFirstResponder() && !becomeFirstResponder()) return false;
  // The delegate may drop the last owner of the view in its callback; this reference keeps the
  // view alive until the method returns.
  auto keepAlive = ref();
  replaceSelection(selectedRange_, text);
  notifyChange();
  return true;
}

bool UITextView::userDeleteBackward(int count) {
  if (!editable_) return false;
  if (!isFirstResponder() && !becomeFirstResponder()) return false;
  auto keepAlive = ref();
  for (int i = 0; i < count; ++i) {
    // Read again for each press, because the delegate may have changed the text or selection after
    // the last one. With "Hello", selection {1, 3} and count 2, the first press leaves "Ho" and
    // the second leaves "o".
    NSRange r = selectedRange_;
    if (r.length == 0) {
      if (r.location == 0) continue;
      const NSInteger start = previousClusterStart(storage_.string(), r.location);
      r = {start, r.location - start};
    }
    // Must be read before the replacement, while the character still exists.
    const NSAttributes deleted = storage_.attributesAtIndex(r.location);
    replaceSelection(r, NSString());
    // An emptied text keeps the attributes of what was deleted.
    typingAttributes_ = storage_.length() > 0 ? attributesAtInsertionPoint() : deleted;
    notifyChange();
  }
  return true;
}

bool UITextView::userReplace(NSRange range, const NSString& text) {
  if (!editable_) return false;
  if (!isFirstResponder() && !becomeFirstResponder()) return false;
  auto keepAlive = ref();
  selectedRange_ = clampRange(range, storage_.length());
  // The new text takes the style of the first character it replaces. An empty range keeps the
  // current typing attributes, so a plain insertion uses those.
  if (selectedRange_.length > 0) typingAttributes_ = storage_.attributesAtIndex(selectedRange_.location);
  replaceSelection(selectedRange_, text);
  notifyChange();
  return true;
}

bool UITextView::userSelect(NSRange range) {
  if (!selectable_) return false;
  auto keepAlive = ref();
  setSelectedRange(range);
  // Sent after the selection and typing attributes are updated, and also when the range has not
  // changed.
  if (auto d = delegate()) d->textViewDidChangeSelection_(this);
  return true;
}

bool UITextView::userInteractWithLink(NSInteger index, UITextItemInteraction interaction) {
  // The index must name an existing character, so an index equal to the length is refused.
  if (!selectable_ || index < 0 || index >= storage_.length()) return false;
  NSRange range{};
  // Also fills range with the extent of the link, which the delegate receives along with the URL.
  auto value = storage_.attribute(NSLinkAttributeName, index, &range);
  if (!value) return false;
  const NSURL url = std::get<NSURL>(*value);
  auto keepAlive = ref();
  if (auto d = delegate()) {
    if (!d->textView_shouldInteractWithURL_inRange_interaction_(this, url, range, interaction)) return false;
  }
  // Other interactions return true once the delegate agrees, but open nothing here.
  if (interaction == UITextItemInteraction::invokeDefaultAction) {
    if (auto app = UIApplication::sharedApplication()) app->openURL(url);
  }
  return true;
}

// Key paths go through the public setters, so their effects apply: a new "font" restyles the whole
// text, and turning "editable" off resigns first responder.
PW_REGISTER_CLASS(UITextView, UIScrollView, c) {
  pw::delegateOutlet(c, "delegate", &UITextView::setDelegate, &UITextView::delegate);
  c.keyPath<bool>(
      "editable", [](UITextView& v, const bool& on) { v.setEditable(on); },
      [](UITextView& v) { return v.isEditable(); });
  c.keyPath<bool>(
      "selectable", [](UITextView& v, const bool& on) { v.setSelectable(on); },
      [](UITextView& v) { return v.isSelectable(); });
  c.keyPath<NSString>(
      "text", [](UITextView& v, const NSString& t) { v.setText(t); }, [](UITextView& v) { return v.text(); });
  c.optionalKeyPath<UIFont>(
      "font", [](UITextView& v, const std::optional<UIFont>& f) { v.setFont(f); },
      [](UITextView& v) { return v.font(); });
  c.optionalKeyPath<UIColor>(
      "textColor", [](UITextView& v, const std::optional<UIColor>& col) { v.setTextColor(col); },
      [](UITextView& v) { return v.textColor(); });
}

Ref<UIViewPrintFormatter> UITextView::viewPrintFormatter() {
  // Both closures lock this when they are called, so they read the text and background colour of
  // that moment.
  Weak<UITextView> weak = weakRef<UITextView>();
  return std::make_shared<UIViewPrintFormatter>(
      [weak] {
        auto view = weak.lock();
        return view ? view->attributedText() : NSAttributedString();
      },
      [weak]() -> std::optional<UIColor> {
        auto view = weak.lock();
        return view ? view->backgroundColor() : std::nullopt;
      });
}
