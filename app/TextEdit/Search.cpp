// The editor's search bar and its go-to-line sheet.
#include "app/TextEditViewController.h"

#include "app/AppConstants.h"
#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSRegularExpression.h"
#include "platform/UIKit/UIAlertController.h"

// ---- the search bar -----------------------------------------------------------------------------

void TextEditViewController::SearchBt_(const Ref<UIButton>& /*sender*/) {
  SearchViewBack->setHidden(false);
  SearchView->setHidden(false);
  AlertViewBack->setHidden(true);
  GoToLineViewBack->setHidden(true);
  SearchTextField->becomeFirstResponder();
}

void TextEditViewController::SearchViewSearchBt_(const Ref<UIButton>& /*sender*/) {
  markSearchMatches(fromHexText(pw::kAccentColourText).colorWithAlphaComponent(0.5));
}

// The matches keep an explicit clear background rather than none.
void TextEditViewController::SearchViewHideBt_(const Ref<UIButton>& /*sender*/) {
  SearchViewBack->setHidden(true);
  SearchTextField->resignFirstResponder();
  setNormalTextInset();
  markSearchMatches(UIColor::clearColor());
}

// The pattern is the user's own regular expression over the user's own text
// (ICU syntax, case-insensitive, not escaped). The engine's step budget
// bounds every search; a search cut off by it marks nothing rather than
// part of the matches, so marks never stand for an incomplete result.
bool TextEditViewController::markSearchMatches(const UIColor& mark) {
  const std::optional<NSString> pattern = SearchTextField->text();
  if (!pattern) return false;
  NSMutableAttributedString text = TextEditorView->attributedText().mutableCopy();
  const NSRange whole{0, text.length()};
  NSError error;
  const auto expression =
      NSRegularExpression::regularExpressionWithPattern(*pattern, NSRegularExpressionCaseInsensitive, &error);
  if (!expression) {
    pw::consoleWrite("Error searching word: " + error.description());
    return false;
  }
  std::vector<NSRange> matches;
  const bool complete = expression->enumerateMatchesInString(
      text.string(), whole, [&matches](const NSTextCheckingResult& match, bool*) { matches.push_back(match.range()); },
      &error);
  if (!complete) {
    pw::consoleWrite("Error searching word: " + error.description());
    return false;
  }
  // The old marks off and all new ones on in one pass over the text, the
  // same as removing them and then marking one by one.
  text.beginEditing();
  text.removeAttribute(NSBackgroundColorAttributeName, whole);
  text.addAttributeInRanges(NSBackgroundColorAttributeName, mark, matches);
  text.endEditing();
  TextEditorView->setAttributedText(text);
  return true;
}

// ---- go to line ---------------------------------------------------------------------------------

namespace {

// The refusal of a field that holds no line number at all (empty, not a
// whole number, or below 1).
constexpr const char16_t* kNotALineNumber = u"Please enter a valid line number.";

}  // namespace

void TextEditViewController::openGoToLineSheet() {
  GoToLineViewBack->setHidden(false);
  GoToLineTextField->setKeyboardType(UIKeyboardType::numberPad);
  GoToLineTextField->becomeFirstResponder();
  KeyBoardHideBt->setHidden(true);
}

void TextEditViewController::GoToLineViewGoBt_(const Ref<UIButton>& /*sender*/) {
  GoToLineViewBack->setHidden(true);
  GoToLineTextField->resignFirstResponder();
  const std::optional<NSString> typed = GoToLineTextField->text();
  if (!typed || typed->empty()) return refuseLineNumber(kNotALineNumber);
  const std::optional<NSInteger> number = pw::parseWholeDecimal(*typed);
  if (!number || *number < 1) return refuseLineNumber(kNotALineNumber);
  const std::optional<NSRange> line = pw::lineRangeOfNumber(TextEditorView->text(), *number);
  if (!line) return refuseLineNumber(u"Invalid line number.");
  TextEditorView->scrollRangeToVisible({line->location, 0});
  // Also out of formatting mode's read-only state: the line is for typing.
  TextEditorView->setEditable(true);
  TextEditorView->setSelectedRange(*line);
  TextEditorView->becomeFirstResponder();
  KeyBoardHideButtonBottom->setConstant(static_cast<CGFloat>(keybordheight));
  GoToLineTextField->resignFirstResponder();
  GoToLineTextField->setText(u"");
  GoToLineViewBack->setHidden(true);
  KeyBoardHideBt->setHidden(false);
}

void TextEditViewController::GoToLineViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  hideAndEndEditing(GoToLineViewBack, GoToLineTextField);
}

void TextEditViewController::refuseLineNumber(const NSString& message) {
  auto alert = UIAlertController::alertControllerWithTitle(u"Error", message, UIAlertControllerStyle::alert);
  alert->addAction(UIAlertAction::actionWithTitle(u"OK", UIAlertActionStyle::defaultStyle));
  presentViewController(alert, true);
  GoToLineTextField->becomeFirstResponder();
  GoToLineTextField->setText(u"");
  GoToLineViewBack->setHidden(false);
  KeyBoardHideBt->setHidden(false);
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerSearch(Names& c) {
  c.outlet("SearchBt", &TextEditViewController::SearchBt);
  c.outlet("SearchViewBack", &TextEditViewController::SearchViewBack);
  c.outlet("SearchViewBackHeight", &TextEditViewController::SearchViewBackHeight);
  c.outlet("SearchViewBackBottom", &TextEditViewController::SearchViewBackBottom);
  c.outlet("SearchView", &TextEditViewController::SearchView);
  c.outlet("SearchViewHeight", &TextEditViewController::SearchViewHeight);
  c.outlet("SearchTextFieldBack", &TextEditViewController::SearchTextFieldBack);
  c.outlet("SearchTextFieldViewBackHeight", &TextEditViewController::SearchTextFieldViewBackHeight);
  c.outlet("SearchTextField", &TextEditViewController::SearchTextField);
  c.outlet("SearchViewBottom", &TextEditViewController::SearchViewBottom);
  c.outlet("SearchTextFeildBt", &TextEditViewController::SearchTextFeildBt);
  c.outlet("SearchViewHideBt", &TextEditViewController::SearchViewHideBt);
  c.outlet("GoToLineViewBack", &TextEditViewController::GoToLineViewBack);
  c.outlet("GoToLineView", &TextEditViewController::GoToLineView);
  c.outlet("GoToLineTextFieldBack", &TextEditViewController::GoToLineTextFieldBack);
  c.outlet("GoToLineTextField", &TextEditViewController::GoToLineTextField);
  c.outlet("GoToLineViewBottom", &TextEditViewController::GoToLineViewBottom);
  c.outlet("GoToLineViewCrossBt", &TextEditViewController::GoToLineViewCrossBt);
  c.outlet("GoToLineViewGoBt", &TextEditViewController::GoToLineViewGoBt);
  c.action("SearchBt:", &TextEditViewController::SearchBt_);
  c.action("SearchViewSearchBt:", &TextEditViewController::SearchViewSearchBt_);
  c.action("SearchViewHideBt:", &TextEditViewController::SearchViewHideBt_);
  c.action("GoToLineViewGoBt:", &TextEditViewController::GoToLineViewGoBt_);
  c.action("GoToLineViewCrossBt:", &TextEditViewController::GoToLineViewCrossBt_);
}
