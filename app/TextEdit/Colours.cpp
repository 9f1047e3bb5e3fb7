// The editor's colours: the colour grid, the system colour picker and the
// editor's own colour sheet, and the colour applied over the formatting scope.
#include "app/TextEditViewController.h"

#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/UIKit/UIDevice.h"

// ---- the colour grid ----------------------------------------------------------------------------

std::vector<NSString> TextEditViewController::colorTable() {
  return {u"#272727", u"#61677A", u"#408FF7", u"#25B0DE", u"#30BB91", u"#2DB95A", u"#FDA62E", u"#EB1194", u"#CC0FEA",
          u"#8523F7", u"#5A10EB", u"#4812B1", u"#A2BF00", u"#178812", u"#FF39CA", u"#E83D1D", u"#CE2626", u"#900C3F",
          u"#86A789", u"#ED7D31", u"#005B41", u"#4B527E", u"#F39F5A", u"#C08261", u"#FFD95A", u"#643A6B"};
}

// One swatch per entry of ColorArray. The mark follows AppData's colour row,
// so every editor marks the swatch chosen last.
NSInteger TextEditViewController::collectionView_numberOfItemsInSection_(UICollectionView* /*collectionView*/,
                                                                         NSInteger /*section*/) {
  return static_cast<NSInteger>(ColorArray.size());
}

Ref<UICollectionViewCell> TextEditViewController::collectionView_cellForItemAtIndexPath_(
    UICollectionView* collectionView, const NSIndexPath& indexPath) {
  Ref<UICollectionViewCell> dequeued =
      collectionView->dequeueReusableCellWithReuseIdentifier(u"ColorCollectionViewCell", indexPath);
  auto cell = std::dynamic_pointer_cast<ColorCollectionViewCell>(dequeued);
  const auto r = static_cast<std::size_t>(indexPath.row);
  // A negative row turns into a huge unsigned number, so this one comparison rejects it along with
  // rows past the end. The caller still gets a cell: the dequeued one, or a plain one if there is
  // none.
  if (!cell || r >= ColorArray.size()) return dequeued ? dequeued : std::make_shared<UICollectionViewCell>();
  cell->FontColorView->setBackgroundColor(fromHexText(ColorArray[r]));
  // Comes before the device class is worked out, which reads screenWidth and screenHeight.
  storeScreenSize();
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  cell->FontColorViewHeight->setConstant(pw::byDeviceClass<CGFloat>(cls, 40, 50, 50));
  // Set in both directions, because a reused cell still carries the mark state of its former row.
  // Without a stored index, row 0 is marked.
  cell->ColorIndicator->setHidden(indexPath.row != AppData::shared().selectedColorIndex.value_or(0));
  return cell;
}

void TextEditViewController::collectionView_didSelectItemAtIndexPath_(UICollectionView* collectionView,
                                                                      const NSIndexPath& indexPath) {
  // The collection view returns no cell for a row that is off screen, so the mark can be null.
  // Such a row gets the right mark when its cell is next configured.
  const auto markOf = [collectionView](const NSIndexPath& path) -> Ref<UIImageView> {
    auto cell = std::dynamic_pointer_cast<ColorCollectionViewCell>(collectionView->cellForItemAtIndexPath(path));
    return cell ? cell->ColorIndicator.get() : nullptr;
  };
  // This path is empty until the first tap in this editor. If AppData came in with row 4 and the
  // user taps row 7, nothing is hidden here; the reload at the end clears the mark on row 4.
  if (selectedColorIndexPath) {
    if (auto mark = markOf(*selectedColorIndexPath)) mark->setHidden(true);
  }
  // Showing comes after hiding, so tapping the marked swatch again leaves it marked.
  if (auto mark = markOf(indexPath)) mark->setHidden(false);
  // Has to be stored before reloadData, since the cells take their mark from this index.
  AppData::shared().selectedColorIndex = indexPath.row;
  selectedColorIndexPath = indexPath;
  const auto r = static_cast<std::size_t>(indexPath.row);
  if (r < ColorArray.size()) applyColourInScope(fromHexText(ColorArray[r]));
  collectionView->reloadData();
}

std::optional<CGSize> TextEditViewController::collectionView_layout_sizeForItemAtIndexPath_(
    UICollectionView* /*collectionView*/, UICollectionViewLayout* /*layout*/, const NSIndexPath& /*indexPath*/) {
  storeScreenSize();
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  // The item heights go with the swatch heights of 40, 50 and 50 set in the cell method: 55 - 40
  // and 65 - 50 both leave 15 points. Change the two together to keep that space.
  return pw::byDeviceClass(cls, CGSize{20, 55}, CGSize{25, 65}, CGSize{25, 65});
}

// ---- colour pickers -----------------------------------------------------------------------------

// The system colour picker exists from OS 14; below it the editor's own
// colour sheet takes its place.
void TextEditViewController::ColorPickerButoon_(const Ref<UIButton>& /*sender*/) {
  if (pw::systemVersionAtLeast(14)) {
    auto picker = std::make_shared<UIColorPickerViewController>();
    // Picked colours come back through colorPickerViewControllerDidSelectColor_, which recolours
    // the selected text only. The editor's own sheet goes through applyColourInScope instead.
    picker->setDelegate(ref<TextEditViewController>());
    presentViewController(picker, true);
  } else {
    ColorPickerViewBack->setHidden(false);
  }
}

// Closing the sheet applies its colour once more.
void TextEditViewController::ColorPickerViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  ColorPickerViewBack->setHidden(true);
  ColorPickerViewColorPickerSlider->refreshColour();
  ColorPickerViewColorPickerSlider->refreshThumb();
  // Uses the neededColour last stored by the colour slider or the alpha slider.
  applyNeededColour();
}

// The alpha goes to the colour slider, whose colour then carries it to the
// text.
void TextEditViewController::ColorPickerViewAlphaSlider_(const Ref<UISlider>& sender) {
  // Falls back to the outlet when the action arrives without a sender.
  const UISlider& alphaSlider = sender ? *sender : *ColorPickerViewAlphaSlider;
  ColorSlider& slider = *ColorPickerViewColorPickerSlider;
  // The alpha is set before the colour is read back, so neededColour already includes it. In the
  // other order the text would get the previous alpha.
  slider.setColourAlpha(static_cast<double>(alphaSlider.value()));
  neededColour = slider.colour();
  slider.refreshColour();
  slider.refreshThumb();
  applyNeededColour();
}

void TextEditViewController::colorPickerViewControllerDidSelectColor_(const Ref<UIColorPickerViewController>& picker) {
  // This path stores neither neededColour nor AppData's colour row, so the marked swatch stays as
  // it was.
  applyPickedColour(picker);
}

void TextEditViewController::colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>& picker) {
  if (picker) picker->dismissViewController(true);
}

// Each colour the user picks on the slider reaches the text at once.
void TextEditViewController::colourGottenWithColour_(const UIColor& colour) {
  // Stored as well as applied, because closing the sheet applies neededColour again.
  neededColour = colour;
  applyNeededColour();
}

void TextEditViewController::colourValuesChangedTo_green_blue_alpha_(double /*red*/, double /*green*/, double /*blue*/,
                                                                     double /*alpha*/) {
  // Ignored: only picked colours count.
}

void TextEditViewController::colourValuesChangedTo_saturation_brightness_alpha_(double /*hue*/, double /*saturation*/,
                                                                                double /*brightness*/,
                                                                                double /*alpha*/) {
  // Ignored: only picked colours count.
}

// ---- colour over the scope ----------------------------------------------------------------------

void TextEditViewController::applyNeededColour() {
  ColorPickerViewSelectedColorView->setBackgroundColor(neededColour);
  // The colour is read back from the preview view, so preview and text agree. A view that reports
  // no background colour gives black.
  applyColourInScope(ColorPickerViewSelectedColorView->backgroundColor().value_or(UIColor::blackColor()));
}

void TextEditViewController::applyColourInScope(const UIColor& colour) {
  // A colour choice also writes the chosen font over the scope, so differing fonts and sizes
  // inside it become one.
  const UIFont font = chosenFont(formattingSize());
  // The edit captures colour and font by reference, so it has to run before this method returns;
  // it must not be stored or queued.
  formatInScope({true, SelectionAfter::remembered, SelectionAfter::wholeText},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSForegroundColorAttributeName, colour, scope);
                  text.addAttribute(NSFontAttributeName, font, scope);
                });
}

// With a bare caret the empty selection is replaced by itself: the text
// comes back unchanged.
void TextEditViewController::applyPickedColour(const Ref<UIColorPickerViewController>& picker) {
  if (!picker) return;
  // The same range serves for cutting the part out and for putting it back, so it is read once,
  // before the text changes.
  selectedRange = TextEditorView->selectedRange();
  const NSAttributedString current = TextEditorView->attributedText();
  NSMutableAttributedString part = current.attributedSubstringFromRange(selectedRange).mutableCopy();
  // The range counts from the start of the part, not of the document. For a selection at 5 of
  // length 3, the colour covers {0, 3} here and the part then replaces {5, 3}. Only the foreground
  // colour is set, so fonts and other attributes in the selection remain.
  part.addAttribute(NSForegroundColorAttributeName, picker->selectedColor, {0, part.length()});
  NSMutableAttributedString text = current.mutableCopy();
  // The part is as long as the range it replaces, so the text after it keeps its positions.
  text.replaceCharactersInRange(selectedRange, part);
  TextEditorView->setAttributedText(text);
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerColours(Names& c) {
  // The strings are the names the storyboard connects by. The compiler does not compare them with
  // it, so renaming a member leaves its string as it is.
  c.outlet("ColorView", &TextEditViewController::ColorView);
  c.outlet("ColorViewHeight", &TextEditViewController::ColorViewHeight);
  c.outlet("ColorViewHeader", &TextEditViewController::ColorViewHeader);
  c.outlet("ColorCollectionView", &TextEditViewController::ColorCollectionView);
  c.outlet("ColorCollectionViewHeight", &TextEditViewController::ColorCollectionViewHeight);
  c.outlet("ColorPickerButton", &TextEditViewController::ColorPickerButton);
  c.outlet("ColorPickerButtonHeight", &TextEditViewController::ColorPickerButtonHeight);
  c.outlet("ColorPickerViewBack", &TextEditViewController::ColorPickerViewBack);
  c.outlet("ColorPickerViewCrossBt", &TextEditViewController::ColorPickerViewCrossBt);
  c.outlet("ColorPickerViewColorPickerSlider", &TextEditViewController::ColorPickerViewColorPickerSlider);
  c.outlet("ColorPickerViewSelectedColorView", &TextEditViewController::ColorPickerViewSelectedColorView);
  c.outlet("ColorPickerViewAlphaSlider", &TextEditViewController::ColorPickerViewAlphaSlider);
  c.outlet("ColorPickerViewAlphaLbl", &TextEditViewController::ColorPickerViewAlphaLbl);
  // An action name ends in a colon, which sets it apart from the outlet of the same name above;
  // the method carries a trailing underscore instead.
  c.action("ColorPickerViewAlphaSlider:", &TextEditViewController::ColorPickerViewAlphaSlider_);
  // The spelling is part of the lookup name, so it can change only together with the storyboard.
  c.action("ColorPickerButoon:", &TextEditViewController::ColorPickerButoon_);
  c.action("ColorPickerViewCrossBt:", &TextEditViewController::ColorPickerViewCrossBt_);
}
