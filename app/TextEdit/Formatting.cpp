// The editor's formatting mode (Edit, Cancel, Done), its four tabs and
// panels, the text size, the five style buttons and the formatting scope the
// formatting operations work on.
#include "app/TextEditViewController.h"

#include "app/TextEdit/EditorAreas.h"

using textedit::hideInOrder;

namespace {

// The height of the title and details bar when it shows (formatting mode
// collapses it to 0).
constexpr CGFloat kFileDetailsHeight = 60;

}  // namespace

// ---- formatting mode and its tabs ---------------------------------------------------------------

// Formatting mode: the feature bars replace the header, the text view stops
// taking typing, and AllText keeps the text as it was, for Cross.
void TextEditViewController::EditBt_(const Ref<UIButton>& /*sender*/) {
  FeatureHeaderView->setHidden(false);
  FeatureFooterView->setHidden(false);
  HeaderView->setHidden(true);
  EditBt->setHidden(true);
  view()->endEditing(true);
  StatisticsView->setHidden(true);
  TextEditorView->setEditable(false);
  TextEditorView->resignFirstResponder();
  AllText = TextEditorView->attributedText();
  FileDetailsViewHeight->setConstant(0);
  FileDeatailsView->setHidden(true);
}

void TextEditViewController::deselectFormattingTabs() {
  for (UIButton* tab : {FontBt.get().get(), ColorBt.get().get(), TextSizeBt.get().get(), FontStyleBT.get().get()}) {
    tab->setSelected(false);
  }
}

void TextEditViewController::showFileDetails() {
  FileDetailsViewHeight->setConstant(kFileDetailsHeight);
  FileDeatailsView->setHidden(false);
}

void TextEditViewController::showTypingBars() {
  EditBt->setHidden(false);
  hideInOrder(FontView, ColorView, TextSizeView, FontStyleView, FeatureHeaderView, FeatureFooterView);
  HeaderView->setHidden(false);
  // Whether or not the text view takes first responder while it is still
  // not editable, ending editing resigns it: it ends up editable without the
  // keyboard.
  TextEditorView->becomeFirstResponder();
  view()->endEditing(false);
  TextEditorView->setEditable(true);
}

// Leaves formatting mode discarding what it did: the text as Edit found it,
// and the size, style, font and colour choices back to their defaults. The
// histories and the captured text in AppData stay as they are.
void TextEditViewController::CrossBt_(const Ref<UIButton>& /*sender*/) {
  showTypingBars();
  if (AllText) TextEditorView->setAttributedText(*AllText);
  TextEditorViewBottom->setConstant(0);
  deselectFormattingTabs();
  FontTableView->reloadData();
  TextSizeSlider->setValue(pw::kDefaultTextSize);
  RemoveFontStyleBt->setSelected(true);
  for (UIButton* b : {BoldBt.get().get(), ItalicBt.get().get(), UnderlineBt.get().get(), StrikeBT.get().get()}) {
    b->setSelected(false);
  }
  ColorCollectionView->reloadData();
  showFileDetails();
  AppData& shared = AppData::shared();
  shared.selectedColorIndex = 0;
  shared.RemoveStyleBTIsSelected = true;
  shared.BoldBTIsSelected = false;
  shared.ItalicBTIsSelected = false;
  shared.UnderLineBTIsSelected = false;
  shared.StrikeBTIsSelected = false;
  shared.textsizeselected = pw::kDefaultTextSize;
  shared.SelectedFontIndex.reset();
  // fontname stays: the family picked last is still the chosen font.
}

// Leaves formatting mode keeping the formatted text: AppData takes it with
// the size, and both histories record it as one step.
void TextEditViewController::DoneBt_(const Ref<UIButton>& /*sender*/) {
  showTypingBars();
  TextEditorViewBottom->setConstant(0);
  deselectFormattingTabs();
  showFileDetails();
  AppData& shared = AppData::shared();
  // Every restore into a new editor raised it by one; it never goes below 1.
  if (shared.TextHistoryCountSubtract > 1) shared.TextHistoryCountSubtract -= 1;
  shared.textsizeselected = static_cast<NSInteger>(TextSizeSlider->value());
  // Then the same handling as a typed change: AppData takes the text and
  // both histories record it.
  textViewDidChange_(TextEditorView.get().get());
}

void TextEditViewController::selectFormattingTab(const Ref<UIButton>& tab, const Ref<UIView>& panel) {
  const std::pair<Ref<UIButton>, Ref<UIView>> tabs[] = {
      {FontBt.get(), FontView.get()},
      {ColorBt.get(), ColorView.get()},
      {TextSizeBt.get(), TextSizeView.get()},
      {FontStyleBT.get(), FontStyleView.get()},
  };
  tab->setSelected(true);
  for (const auto& [button, view] : tabs) {
    if (button != tab) button->setSelected(false);
  }
  panel->setHidden(false);
  for (const auto& [button, view] : tabs) {
    if (view != panel) view->setHidden(true);
  }
  TextEditorViewBottom->setConstant(panel->frame().height() + 15);
}

void TextEditViewController::FontBt_(const Ref<UIButton>& /*sender*/) { selectFormattingTab(FontBt, FontView); }

void TextEditViewController::ColorBt_(const Ref<UIButton>& /*sender*/) { selectFormattingTab(ColorBt, ColorView); }

void TextEditViewController::TextSizeBt_(const Ref<UIButton>& /*sender*/) {
  selectFormattingTab(TextSizeBt, TextSizeView);
}

void TextEditViewController::FontStyleBt_(const Ref<UIButton>& /*sender*/) {
  selectFormattingTab(FontStyleBT, FontStyleView);
}

// The four panel close buttons share this: the panels go and the text's
// bottom comes back down; formatting mode stays on.
void TextEditViewController::closeFormattingPanels() {
  hideInOrder(FontView, ColorView, TextSizeView, FontStyleView);
  deselectFormattingTabs();
  TextEditorViewBottom->setConstant(0);
}

void TextEditViewController::TextSizeCrossBt_(const Ref<UIButton>& /*sender*/) { closeFormattingPanels(); }

void TextEditViewController::ColorCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

void TextEditViewController::FontCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

void TextEditViewController::StyleCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

// ---- text size ----------------------------------------------------------------------------------

// A selection takes the chosen font at the new size and stays selected where
// it was. A bare caret sets the view's font: the whole text becomes the
// system font at that size, keeping its colours, underline and
// strike-through.
void TextEditViewController::TextSizeSlider_(const Ref<UISlider>& sender) {
  TextSizeView->setHidden(false);
  selectedRange = TextEditorView->selectedRange();
  if (selectedRange.length >= 1) {
    const CGPoint offset = TextEditorView->contentOffset();
    if (sender) TextSizeSlider->setValue(sender->value());
    const NSAttributedString text = TextEditorView->attributedText();
    NSMutableAttributedString part = text.attributedSubstringFromRange(selectedRange).mutableCopy();
    part.addAttribute(NSFontAttributeName, chosenFont(formattingSize()), {0, part.length()});
    NSMutableAttributedString whole = text.mutableCopy();
    whole.replaceCharactersInRange(selectedRange, part);
    TextEditorView->setAttributedText(whole);
    TextEditorView->setSelectedRange(selectedRange);
    TextEditorView->setContentOffset(offset);
  } else {
    TextEditorView->setFont(UIFont::systemFontOfSize(formattingSize()));
  }
}

// ---- font styles --------------------------------------------------------------------------------

// The five style buttons are one exclusive group. Each first takes the other
// styles away and then applies its own, every step over the same scope (the
// removals set the remembered selection back), so on that scope its style
// replaces the others.
void TextEditViewController::chooseStyleButton(const Ref<UIButton>& chosen) {
  AppData& shared = AppData::shared();
  const std::pair<UIButton*, bool*> group[] = {
      {RemoveFontStyleBt.get().get(), &shared.RemoveStyleBTIsSelected},
      {BoldBt.get().get(), &shared.BoldBTIsSelected},
      {ItalicBt.get().get(), &shared.ItalicBTIsSelected},
      {UnderlineBt.get().get(), &shared.UnderLineBTIsSelected},
      {StrikeBT.get().get(), &shared.StrikeBTIsSelected},
  };
  for (const auto& [button, flag] : group) button->setSelected(button == chosen.get());
  for (const auto& [button, flag] : group) *flag = button == chosen.get();
}

void TextEditViewController::RemoveFontStyleBt_(const Ref<UIButton>& /*sender*/) {
  resetFont();
  resetFont();
  removeUnderline();
  removeStrikethrough();
  chooseStyleButton(RemoveFontStyleBt);
}

void TextEditViewController::BoldBt_(const Ref<UIButton>& /*sender*/) {
  resetFont();
  removeUnderline();
  removeStrikethrough();
  applyBold();
  chooseStyleButton(BoldBt);
}

void TextEditViewController::ItalicBt_(const Ref<UIButton>& /*sender*/) {
  resetFont();
  removeUnderline();
  removeStrikethrough();
  applyItalic();
  chooseStyleButton(ItalicBt);
}

void TextEditViewController::UnderLineBt_(const Ref<UIButton>& /*sender*/) {
  resetFont();
  resetFont();
  removeStrikethrough();
  applyUnderline();
  chooseStyleButton(UnderlineBt);
}

void TextEditViewController::StrikeBt_(const Ref<UIButton>& /*sender*/) {
  resetFont();
  resetFont();
  removeUnderline();
  applyStrikethrough();
  chooseStyleButton(StrikeBT);
}

// ---- the formatting scope -----------------------------------------------------------------------

void TextEditViewController::formatInScope(const FormattingRule& rule,
                                           const std::function<void(NSMutableAttributedString&, NSRange)>& change) {
  selectedRange = TextEditorView->selectedRange();
  const bool onSelection = selectedRange.length >= 1;
  const NSAttributedString before = TextEditorView->attributedText();
  const NSRange scope = onSelection ? selectedRange : NSRange{0, before.length()};
  const CGPoint offset = TextEditorView->contentOffset();
  NSMutableAttributedString text = before.mutableCopy();
  change(text, scope);
  TextEditorView->setAttributedText(text);
  const NSRange whole{0, text.length()};
  switch (onSelection ? rule.onSelection : rule.onWholeText) {
    case SelectionAfter::remembered: TextEditorView->setSelectedRange(selectedRange); break;
    case SelectionAfter::wholeText: TextEditorView->setSelectedRange(whole); break;
    case SelectionAfter::wholeTextThenRemembered:
      TextEditorView->setSelectedRange(whole);
      TextEditorView->setSelectedRange(selectedRange);
      break;
    // The text view keeps the selection it took with the new text.
    case SelectionAfter::notSet: break;
  }
  // Last, so that the text does not jump.
  if (rule.keepsScrollOffset) TextEditorView->setContentOffset(offset);
}

CGFloat TextEditViewController::formattingSize() const { return static_cast<CGFloat>(TextSizeSlider->value()); }

UIFont TextEditViewController::chosenFont(CGFloat size) const {
  return UIFont::fontWithName(fontname, size).value_or(UIFont::systemFontOfSize(size));
}

void TextEditViewController::applyBold() {
  const UIFont bold = UIFont::boldSystemFontOfSize(formattingSize());
  formatInScope(
      {true, SelectionAfter::notSet, SelectionAfter::wholeText},
      [&](NSMutableAttributedString& text, NSRange scope) { text.addAttribute(NSFontAttributeName, bold, scope); });
}

void TextEditViewController::applyItalic() {
  const UIFont italic = UIFont::italicSystemFontOfSize(formattingSize());
  formatInScope(
      {true, SelectionAfter::remembered, SelectionAfter::wholeTextThenRemembered},
      [&](NSMutableAttributedString& text, NSRange scope) { text.addAttribute(NSFontAttributeName, italic, scope); });
}

void TextEditViewController::applyUnderline() {
  formatInScope({true, SelectionAfter::notSet, SelectionAfter::wholeText},
                [](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle, scope);
                });
}

void TextEditViewController::removeUnderline() { removeStyleAttribute(NSUnderlineStyleAttributeName); }

void TextEditViewController::applyStrikethrough() {
  formatInScope({true, SelectionAfter::notSet, SelectionAfter::notSet},
                [](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle, scope);
                });
}

void TextEditViewController::removeStrikethrough() { removeStyleAttribute(NSStrikethroughStyleAttributeName); }

void TextEditViewController::resetFont() { removeStyleAttribute(NSFontAttributeName); }

void TextEditViewController::removeStyleAttribute(NSAttributedStringKey key) {
  const UIFont font = chosenFont(formattingSize());
  formatInScope({false, SelectionAfter::remembered, SelectionAfter::remembered},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.removeAttribute(key, scope);
                  text.addAttribute(NSFontAttributeName, font, scope);
                });
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerFormatting(Names& c) {
  c.outlet("EditBt", &TextEditViewController::EditBt);
  c.outlet("FeatureHeaderView", &TextEditViewController::FeatureHeaderView);
  c.outlet("FeatureHeaderViewHeight", &TextEditViewController::FeatureHeaderViewHeight);
  c.outlet("FeatureFooterView", &TextEditViewController::FeatureFooterView);
  c.outlet("FeatureFooterViewHeight", &TextEditViewController::FeatureFooterViewHeight);
  c.outlet("FontBt", &TextEditViewController::FontBt);
  c.outlet("ColorBt", &TextEditViewController::ColorBt);
  c.outlet("TextSizeBt", &TextEditViewController::TextSizeBt);
  c.outlet("TextSizeView", &TextEditViewController::TextSizeView);
  c.outlet("TextSizeViewHeight", &TextEditViewController::TextSizeViewHeight);
  c.outlet("TextSizeSliderViewBack", &TextEditViewController::TextSizeSliderViewBack);
  c.outlet("TextSizeSlider", &TextEditViewController::TextSizeSlider);
  c.outlet("FontStyleBT", &TextEditViewController::FontStyleBT);
  c.outlet("FontStyleView", &TextEditViewController::FontStyleView);
  c.outlet("FontStyleViewHeight", &TextEditViewController::FontStyleViewHeight);
  c.outlet("FontStyleViewStackView", &TextEditViewController::FontStyleViewStackView);
  c.outlet("RemoveFontStyleBt", &TextEditViewController::RemoveFontStyleBt);
  c.outlet("BoldBt", &TextEditViewController::BoldBt);
  c.outlet("ItalicBt", &TextEditViewController::ItalicBt);
  c.outlet("UnderlineBt", &TextEditViewController::UnderlineBt);
  c.outlet("StrikeBT", &TextEditViewController::StrikeBT);
  c.outlet("FontStyleHeader", &TextEditViewController::FontStyleHeader);
  c.action("FontBt:", &TextEditViewController::FontBt_);
  c.action("ColorBt:", &TextEditViewController::ColorBt_);
  c.action("TextSizeBt:", &TextEditViewController::TextSizeBt_);
  c.action("FontStyleBt:", &TextEditViewController::FontStyleBt_);
  c.action("TextSizeSlider:", &TextEditViewController::TextSizeSlider_);
  c.action("EditBt:", &TextEditViewController::EditBt_);
  c.action("CrossBt:", &TextEditViewController::CrossBt_);
  c.action("DoneBt:", &TextEditViewController::DoneBt_);
  c.action("TextSizeCrossBt:", &TextEditViewController::TextSizeCrossBt_);
  c.action("ColorCrossBt:", &TextEditViewController::ColorCrossBt_);
  c.action("FontCrossBt:", &TextEditViewController::FontCrossBt_);
  c.action("StyleCrossBt:", &TextEditViewController::StyleCrossBt_);
  c.action("RemoveFontStyleBt:", &TextEditViewController::RemoveFontStyleBt_);
  c.action("BoldBt:", &TextEditViewController::BoldBt_);
  c.action("ItalicBt:", &TextEditViewController::ItalicBt_);
  c.action("UnderLineBt:", &TextEditViewController::UnderLineBt_);
  c.action("StrikeBt:", &TextEditViewController::StrikeBt_);
}
