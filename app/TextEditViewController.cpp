#include "app/TextEditViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/ColorText.h"
#include "app/Global.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSRegularExpression.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "platform/UIKit/UIScreen.h"
#include "platform/UIKit/UIStoryboard.h"

namespace {

// Hides each view, in the order given.
template <class... Outlets>
void hideInOrder(const Outlets&... views) {
  (views->setHidden(true), ...);
}

}  // namespace

// ---- TextEditViewController: construction and tables -------------------------------------------

TextEditViewController::TextEditViewController(std::optional<NSString> /*nibName*/, const NSBundle* /*bundle*/) {}

CGSize TextEditViewController::mainScreenSize() { return UIScreen::mainScreen()->bounds().size; }

std::vector<NSString> TextEditViewController::colorTable() {
  return {u"#272727", u"#61677A", u"#408FF7", u"#25B0DE", u"#30BB91", u"#2DB95A", u"#FDA62E", u"#EB1194", u"#CC0FEA",
          u"#8523F7", u"#5A10EB", u"#4812B1", u"#A2BF00", u"#178812", u"#FF39CA", u"#E83D1D", u"#CE2626", u"#900C3F",
          u"#86A789", u"#ED7D31", u"#005B41", u"#4B527E", u"#F39F5A", u"#C08261", u"#FFD95A", u"#643A6B"};
}

std::vector<NSString> TextEditViewController::languageTable() {
  return {u"Plain text", u"Swift", u"Java", u"Python", u"Javascript", u"Ruby", u"C", u"C++", u"C#"};
}

std::vector<visualStyle> TextEditViewController::visualStyleTable() {
  return {
      {u"Default", u"#FFFFFF"},         {u"Git Hub", u"#FFFFF8"},          {u"Git Hub V2", u"#FFF8EF"},
      {u"Tomorrow", u"#FFF2FB"},        {u"Hemisu", u"#FFF1F1"},           {u"Atelier Cave", u"#FEFFEE"},
      {u"Atelier Dune", u"#FEF7F1"},    {u"Atelier Esturary", u"#FCF3FF"}, {u"Atelier Forest", u"#F7F4F4"},
      {u"Atelier Health", u"#F5FEFF"},  {u"Atelier LakeSide", u"#F4FFF2"}, {u"Atelier Plateau", u"#F4F3FD"},
      {u"Atelier Savanna", u"#F3FFFC"}, {u"Atelier seaside", u"#F0F5FD"},  {u"Atelier sulphurpool", u"#EEFFFD"},
  };
}

std::vector<MoreViewFeature> TextEditViewController::moreTable() {
  return {
      {u"Go to line", u"Go to line"}, {u"syntax", u"Syntax"}, {u"Visual style", u"Visual style"},
      {u"Statistics", u"Statistics"}, {u"Print", u"Print"},   {u"Reader Mode", u"Open(SAF)"},
  };
}

std::vector<MoreViewFeature> TextEditViewController::folderTable() {
  return {{u"New", u"New"}, {u"Open File", u"OpenFiles"}};
}

TextEditViewController::DeviceClass TextEditViewController::deviceClass() const {
  if (screenWidth == 320 && screenHeight == 568) return DeviceClass::smallPhone;
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) return DeviceClass::pad;
  return DeviceClass::phone;
}

// ---- set-up -----------------------------------------------------------------------------------

void TextEditViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto self = ref<TextEditViewController>();
  AppData& shared = AppData::shared();

  // 1. A new editor may ask for the store review.
  AppDelegate::requestReviewIfAppropriate();

  // 2. The selection as the formatting steps first see it.
  selectedRange = TextEditorView->selectedRange();

  // 3. From now on the shared rule drives the buttons of this editor.
  shared.UndoBt = UndoBt.get();
  shared.RedoBt = RedoBt.get();

  // 4. Panels, bars, sheets and menus start put away.
  hideInOrder(FontView, ColorView, TextSizeView, FontStyleView, FeatureHeaderView, FeatureFooterView, SaveViewBack,
              AlertViewBack, SearchView, GoToLineViewBack, SearchViewBack, MoreViewBack, FolderViewBack, MoreViewHide,
              FolderViewHide, StatisticsViewBack, KeyBoardHideBt, SyntaxViewBack);

  // 5. The editor serves the text view, the lists and the speech.
  TextEditorView->setDelegate(self);
  for (UITableView* table : {FontTableView.get().get(), MoreTableView.get().get(), SyntaxViewTableView.get().get()}) {
    table->setDelegate(self);
    table->setDataSource(self);
  }
  ColorCollectionView->setDelegate(self);
  ColorCollectionView->setDataSource(self);
  FolderViewTableView->setDelegate(self);
  FolderViewTableView->setDataSource(self);
  speechSynthesizer->setDelegate(self);

  // 6. Both histories get the initial text, so that each holds an entry at
  // its index before any change arrives. In AppData's it is no state of the
  // document the history holds.
  static NSInteger lastHistoryNumber = 0;
  historyNumber_ = ++lastHistoryNumber;
  textHistory.push_back(TextEditorView->attributedText());
  shared.textHistory.push_back(TextEditorView->attributedText());
  shared.seedsAtEnd += 1;
  updateUndoRedoButtons();

  // 7. The header bars carry a light shadow.
  for (UIView* v : {HeaderView.get().get(), FeatureHeaderView.get().get()}) {
    v->layer()->setShadowColor(UIColor::blackColor());
    v->layer()->setShadowOpacity(0.06f);
    v->layer()->setShadowOffset({0, 4});
    v->layer()->setShadowRadius(5);
  }

  // 8.
  TextEditorView->setTextContainerInset(UIEdgeInsetsMake(6, 0, 6, 0));

  // 9. The colour slider reports to the editor and starts at neededColour.
  ColorPickerViewColorPickerSlider->setDelegate(self);
  ColorPickerViewColorPickerSlider->setThumbRadius(ColorPickerViewColorPickerSlider->bounds().height() / 2);
  ColorPickerViewColorPickerSlider->setColour(neededColour);

  // 10.
  applyNeededColour();

  // 11. The placeholder stays as the storyboard has it when there is no
  // content.
  if (textornot != 0 || pw::hasContent(TextEditorView->text())) {
    TextEditorPlaceHolder->setHidden(true);
    SaveBt->setEnabled(true);
  } else {
    SaveBt->setEnabled(false);
  }

  // 12. The centre holds the screen weakly: a screen that is gone hears
  // nothing.
  auto& center = NSNotificationCenter::defaultCenter();
  center.addObserver<TextEditViewController>(
      self, UIKeyboardWillShowNotification, nullptr,
      [](TextEditViewController& s, const NSNotification& n) { s.keyboardWillShowWithNotification_(n); });
  center.addObserver<TextEditViewController>(
      self, UIKeyboardWillHideNotification, nullptr,
      [](TextEditViewController& s, const NSNotification& n) { s.keyboardWillHideWithNotification_(n); });
  center.addObserver<TextEditViewController>(
      self, UIKeyboardWillChangeFrameNotification, nullptr,
      [](TextEditViewController& s, const NSNotification& n) { s.keyboardNotificationWithNotification_(n); });

  // 13. Where the keyboard handling puts things back.
  initialButtonY = KeyBoardHideBt->frame().origin.y;
  initialTextViewHeight = TextEditorView->frame().height();
  KeyBoardHideBt->setHidden(true);

  // 14. The title is the file name up to its first ".".
  const NSString name = selectedFileName.value_or(u"Input Title");
  const NSString title = name.substr(0, name.find(u'.'));
  FileNameLbl->setText(title);
  InputTitleTextField->setText(title);

  // 15. Everything else starts put away too; the plain style is chosen.
  hideInOrder(EditBt, AlertView, SaveViewBack, SearchView, ColorView, TextSizeView, FontView, FeatureHeaderView,
              FeatureFooterView, StatisticsView, SaveViewBack);
  UndoBt->setEnabled(false);
  RedoBt->setEnabled(false);
  FontStyleView->setHidden(true);
  ReadModeViewBack->setHidden(true);
  ReadModeViewTextView->setEditable(false);
  ReadModeViewTextView->setScrollEnabled(true);
  RemoveFontStyleBt->setSelected(true);
  ColorPickerViewBack->setHidden(true);

  // 16. An opened file shows before the statistics are taken.
  loadAttributes();

  // 17. No undo, redo or paste shortcuts above the keyboard.
  TextEditorView->inputAssistantItem().setLeadingBarButtonGroups({});
  TextEditorView->inputAssistantItem().setTrailingBarButtonGroups({});

  // 18.
  updateStatistics();

  // 19. The moment the editor loaded, for the details line.
  DateTimeMonth = currentDateText();
  pw::consoleWrite("Date Time Month:-" + pw::toUTF8(DateTimeMonth));

  // 20.
  FileDescriptionLbl->setText(pw::detailsLineText(selectedFileDateTime.value_or(DateTimeMonth), wordsCount));

  // 21. The default size (the slider's label follows).
  TextSizeSlider->setValue(14);

  // 22.
  SyntaxnumberOfCells = static_cast<NSInteger>(SyntaxlanguagesArray.size());
  VisualStylenumberOfCells = static_cast<NSInteger>(VisualStyleArray.size());

  // 23. Row 0 ("Plain text", "Default") is the chosen row of each list.
  SyntaxSelectedArray.insert(SyntaxSelectedArray.end(), static_cast<std::size_t>(SyntaxnumberOfCells), CellData{true});
  SyntaxSelectedArray[0].isSelected = false;
  VisualStyleSelectedArray.insert(VisualStyleSelectedArray.end(), static_cast<std::size_t>(VisualStylenumberOfCells),
                                  CellData{true});
  VisualStyleSelectedArray[0].isSelected = false;

  // 24. Taps on the dimming and dismiss areas close the menus and lists.
  for (UIView* v : {MoreViewHide.get().get(), MoreViewDismissView.get().get(), FolderViewDismissView.get().get(),
                    FolderViewHide.get().get(), SyntaxViewHide.get().get(), ColorPickerViewBack.get().get()}) {
    v->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(self, "handleTap:"));
  }

  // 25. A downward swipe closes the two menus.
  for (UIView* v : {MoreView.get().get(), FolderView.get().get()}) {
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(self, "handleSwipeWithSender:");
    swipe->setDirection(UISwipeGestureRecognizerDirectionDown);
    v->addGestureRecognizer(swipe);
    v->setUserInteractionEnabled(true);
  }

  // 26. The device class is read from these.
  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);

  // 27. Sheets rounded on their two top corners.
  const std::pair<UIView*, CGFloat> sheets[] = {
      {ReadModeView.get().get(), 30}, {SaveView.get().get(), 20}, {GoToLineView.get().get(), 20}};
  for (const auto& [sheet, radius] : sheets) {
    sheet->setClipsToBounds(true);
    sheet->layer()->setCornerRadius(radius);
    sheet->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
  }

  // 28. Bar heights, panel heights and corners by device class.
  applyLayoutConstants();

  // 29. Unsaved state kept from an earlier editor.
  const bool restores = shared.textViewText && shared.textsizeselected;
  if (restores) {
    TextEditorPlaceHolder->setHidden(true);
    EditBt->setHidden(false);
    UndoBt->setEnabled(true);
    SaveBt->setEnabled(true);
    TextEditorView->setAttributedText(*shared.textViewText);
    TextSizeSlider->setValue(static_cast<float>(*shared.textsizeselected));
    currentIndex = shared.currentIndex;
    textHistory = shared.textHistory;
    seedsAtEnd = shared.seedsAtEnd;
    textHistorycount = std::min(shared.textHistorycount, static_cast<NSInteger>(textHistory.size()));
    shared.TextHistoryCountSubtract += 1;
    shared.updateUndoRedoButtons();
    updateStatistics();
  }

  // 30. The style buttons show the shared choice, restored or not.
  RemoveFontStyleBt->setSelected(shared.RemoveStyleBTIsSelected);
  BoldBt->setSelected(shared.BoldBTIsSelected);
  ItalicBt->setSelected(shared.ItalicBTIsSelected);
  UnderlineBt->setSelected(shared.UnderLineBTIsSelected);
  StrikeBT->setSelected(shared.StrikeBTIsSelected);

  // 31. A file's text goes back over any restored unsaved text.
  loadAttributes();

  // An editor that shows the restored text edits that document: from now on
  // AppData's history is this editor's. One that shows a file's text leaves
  // the unsaved text and its history as they are for the next editor, until
  // a change here captures this text instead.
  if (restores && !loadedFileText_) shared.historyOwner = historyNumber_;
}

void TextEditViewController::applyLayoutConstants() {
  struct Constants {
    CGFloat bars, colorView, textSizeView, fontStyleView, stackSpacing, syntaxView, colorCollection, colorPickerButton,
        searchBack, searchView, searchField, searchCorner;
  };
  static constexpr Constants small{45, 125, 125, 125, 6, 400, 55, 40, 90, 70, 30, 15};
  static constexpr Constants phone{50, 135, 135, 135, 15, 500, 65, 50, 110, 90, 50, 25};
  static constexpr Constants pad{55, 140, 140, 200, 70, 700, 65, 50, 110, 90, 50, 25};
  const DeviceClass cls = deviceClass();
  const Constants& k = cls == DeviceClass::smallPhone ? small : cls == DeviceClass::pad ? pad : phone;

  for (NSLayoutConstraint* bar : {HeaderViewHeight.get().get(), FooterViewHeight.get().get(),
                                  FeatureHeaderViewHeight.get().get(), FeatureFooterViewHeight.get().get()}) {
    bar->setConstant(k.bars);
  }
  ColorViewHeight->setConstant(k.colorView);
  TextSizeViewHeight->setConstant(k.textSizeView);
  FontStyleViewHeight->setConstant(k.fontStyleView);
  FontStyleViewStackView->setSpacing(k.stackSpacing);
  SyntaxViewHeight->setConstant(k.syntaxView);
  ColorCollectionViewHeight->setConstant(k.colorCollection);
  ColorPickerButtonHeight->setConstant(k.colorPickerButton);
  SearchViewBackHeight->setConstant(k.searchBack);
  SearchViewHeight->setConstant(k.searchView);
  SearchTextFieldViewBackHeight->setConstant(k.searchField);
  SearchTextFieldBack->layer()->setCornerRadius(k.searchCorner);
  SearchTextField->layer()->setCornerRadius(k.searchCorner);
}

void TextEditViewController::viewDidAppear_(bool animated) {
  UIViewController::viewDidAppear_(animated);
  setUpFooterBanner();
}

// ---- text changes, statistics, history ------------------------------------------------------------

void TextEditViewController::textViewDidChange_(UITextView* /*textView*/) {
  AppData& shared = AppData::shared();
  updateStatistics();
  shared.textViewText = TextEditorView->attributedText();
  saveTextHistory();
  saveSharedTextHistory();
  textHistorycount = static_cast<NSInteger>(textHistory.size());
  shared.textHistorycount = std::min(textHistorycount, static_cast<NSInteger>(shared.textHistory.size()));
  AlertView->setHidden(true);
  StatisticsView->setHidden(true);
  SearchView->setHidden(true);
  applyContentState();
}

void TextEditViewController::applyContentState() {
  if (textornot != 0 || pw::hasContent(TextEditorView->text())) {
    TextEditorPlaceHolder->setHidden(true);
    SaveBt->setEnabled(true);
    EditBt->setHidden(false);
  } else {
    SaveBt->setEnabled(false);
    EditBt->setHidden(true);
    TextEditorPlaceHolder->setHidden(false);
  }
}

void TextEditViewController::updateStatistics() {
  const NSString text = TextEditorView->text();
  const NSInteger words = pw::spaceSeparatedWordCount(text);
  const NSInteger characters = pw::graphemeCount(text);
  StatisticsViewWordCount->setText(pw::decimalText(words));
  StatisticsViewCharCount->setText(pw::decimalText(characters));
  wordsCount = words;
  FileDescriptionLbl->setText(pw::detailsLineText(selectedFileDateTime.value_or(DateTimeMonth), words));
}

NSString TextEditViewController::currentDateText() const {
  NSDateFormatter formatter;
  formatter.setDateFormat(u"MMMM dd, HH:mm EEE");
  return formatter.stringFromDate(NSDate::now());
}

void TextEditViewController::saveTextHistory() {
  if (!pw::pushSnapshot(textHistory, currentIndex, TextEditorView->attributedText())) return;
  seedsAtEnd = 0;
  updateUndoRedoButtons();
}

void TextEditViewController::saveSharedTextHistory() {
  AppData& shared = AppData::shared();
  if (shared.historyOwner != 0 && shared.historyOwner != historyNumber_) {
    shared.textHistory = textHistory;
    shared.currentIndex = currentIndex;
    shared.seedsAtEnd = seedsAtEnd;
    shared.textHistorycount = static_cast<NSInteger>(textHistory.size());
    shared.historyOwner = historyNumber_;
    shared.updateUndoRedoButtons();
    return;
  }
  // A history that holds no document (emptied by a reset) starts again with
  // this editor's.
  shared.historyOwner = historyNumber_;
  shared.saveTextHistory();
}

bool TextEditViewController::holdsSharedHistory() const {
  return historyNumber_ != 0 && AppData::shared().historyOwner == historyNumber_;
}

void TextEditViewController::updateUndoRedoButtons() {
  const auto count = static_cast<NSInteger>(textHistory.size());
  UndoBt->setEnabled(currentIndex >= 1);
  RedoBt->setEnabled(currentIndex < count - 1 - seedsAtEnd);
}

void TextEditViewController::UndoBt_(const Ref<UIButton>& /*sender*/) {
  AppData& shared = AppData::shared();
  pw::consoleWrite("UndoCall");
  pw::consoleWrite("TextHistory.count:-" + std::to_string(textHistory.size()));
  if (currentIndex >= 1 && currentIndex - 1 < static_cast<NSInteger>(textHistory.size())) {
    currentIndex -= 1;
    textHistorycount -= 1;
    TextEditorView->setAttributedText(textHistory[static_cast<std::size_t>(currentIndex)]);
    updateUndoRedoButtons();
  }
  if (holdsSharedHistory() && shared.currentIndex >= 1 &&
      shared.currentIndex - 1 < static_cast<NSInteger>(shared.textHistory.size())) {
    shared.currentIndex -= 1;
    shared.textHistorycount -= 1;
    TextEditorView->setAttributedText(shared.textHistory[static_cast<std::size_t>(shared.currentIndex)]);
    shared.updateUndoRedoButtons();
  }
  updateStatistics();
  applyContentState();
  pw::consoleWrite("textHistorycount:-" + std::to_string(textHistorycount));
}

void TextEditViewController::RedoBt_(const Ref<UIButton>& /*sender*/) {
  AppData& shared = AppData::shared();
  pw::consoleWrite("RedoCall");
  pw::consoleWrite("TextHistory.count:-" + std::to_string(textHistory.size()));
  // Each step stops at the last state of its history: the initial texts
  // after it belong to no change of this document.
  const auto screenCount = static_cast<NSInteger>(textHistory.size());
  if (currentIndex < screenCount - 1 - seedsAtEnd && currentIndex + 1 >= 0) {
    currentIndex += 1;
    textHistorycount = std::min(textHistorycount + 1, screenCount);
    TextEditorView->setAttributedText(textHistory[static_cast<std::size_t>(currentIndex)]);
    updateUndoRedoButtons();
  }
  const auto sharedCount = static_cast<NSInteger>(shared.textHistory.size());
  if (holdsSharedHistory() && shared.currentIndex < sharedCount - shared.TextHistoryCountSubtract &&
      shared.currentIndex + 1 >= 0 && shared.currentIndex + 1 < sharedCount - shared.seedsAtEnd) {
    shared.currentIndex += 1;
    shared.textHistorycount = std::min(shared.textHistorycount + 1, sharedCount);
    TextEditorView->setAttributedText(shared.textHistory[static_cast<std::size_t>(shared.currentIndex)]);
    shared.updateUndoRedoButtons();
  }
  updateStatistics();
  applyContentState();
  pw::consoleWrite("textHistorycount:-" + std::to_string(textHistorycount));
}

// ---- handlers of the wiring itself ---------------------------------------------------------------

void TextEditViewController::MenuBt_(const Ref<UIButton>& /*sender*/) {
  view()->endEditing(true);
  // A screen outside a side-menu container only ends editing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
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

void TextEditViewController::handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender) {
  if (!sender || sender->direction() != UISwipeGestureRecognizerDirectionDown) return;
  MoreViewBack->setHidden(true);
  FolderViewBack->setHidden(true);
}

void TextEditViewController::hideAndEndEditing(const Ref<UIView>& container, const Ref<UITextField>& field) {
  container->setHidden(true);
  field->endEditing(true);
}

void TextEditViewController::hideContainer(const Ref<UIView>& container) { container->setHidden(true); }

void TextEditViewController::GoToLineViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  hideAndEndEditing(GoToLineViewBack, GoToLineTextField);
}

void TextEditViewController::SaveViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  hideAndEndEditing(SaveViewBack, SaveFileTextField);
}

void TextEditViewController::StatisticsViewOkBt_(const Ref<UIButton>& /*sender*/) { hideContainer(StatisticsViewBack); }

void TextEditViewController::AlertViewCrossBt_(const Ref<UIButton>& /*sender*/) { hideContainer(AlertViewBack); }

bool TextEditViewController::textView_shouldInteractWithURL_inRange_interaction_(UITextView* /*textView*/,
                                                                                 const NSURL& /*url*/,
                                                                                 NSRange /*range*/,
                                                                                 UITextItemInteraction interaction) {
  // A tap follows the link; a preview or any other interaction is refused.
  return interaction == UITextItemInteraction::invokeDefaultAction;
}

// ---- header menus, title field, search, go to line and the save sheet --------------------------------

// Opening one header menu closes the other. An open search bar is put away
// with its marks left in the text.
void TextEditViewController::MoreBt_(const Ref<UIButton>& /*sender*/) {
  MoreViewBack->setHidden(false);
  MoreViewHide->setHidden(false);
  FolderViewBack->setHidden(true);
  FolderViewHide->setHidden(true);
  TextEditorView->resignFirstResponder();
  KeyBoardHideBt->setHidden(true);
  SearchViewBack->setHidden(true);
}

void TextEditViewController::Folder_(const Ref<UIButton>& /*sender*/) {
  FolderViewBack->setHidden(false);
  FolderViewHide->setHidden(false);
  MoreViewBack->setHidden(true);
  MoreViewHide->setHidden(true);
  TextEditorView->resignFirstResponder();
  TextEditorViewBottom->setConstant(0);
  KeyBoardHideBt->setHidden(true);
  SearchViewBack->setHidden(true);
}

void TextEditViewController::InputTitleTextField_(const Ref<UITextField>& /*sender*/) {
  FileNameLbl->setText(InputTitleTextField->text());
}

void TextEditViewController::FileNameEditBt_(const Ref<UIButton>& /*sender*/) {
  InputTitleTextField->setHidden(false);
  SearchTextField->resignFirstResponder();
  TextEditorView->resignFirstResponder();
  InputTitleTextField->becomeFirstResponder();
}

void TextEditViewController::SearchBt_(const Ref<UIButton>& /*sender*/) {
  SearchViewBack->setHidden(false);
  SearchView->setHidden(false);
  AlertViewBack->setHidden(true);
  GoToLineViewBack->setHidden(true);
  SearchTextField->becomeFirstResponder();
}

void TextEditViewController::SearchViewSearchBt_(const Ref<UIButton>& /*sender*/) {
  markSearchMatches(fromHexText(u"#0078E5").colorWithAlphaComponent(0.5));
}

// The matches keep an explicit clear background rather than none.
void TextEditViewController::SearchViewHideBt_(const Ref<UIButton>& /*sender*/) {
  SearchViewBack->setHidden(true);
  SearchTextField->resignFirstResponder();
  setNormalTextInset();
  markSearchMatches(UIColor::clearColor());
}

void TextEditViewController::GoToLineViewGoBt_(const Ref<UIButton>& /*sender*/) {
  GoToLineViewBack->setHidden(true);
  GoToLineTextField->resignFirstResponder();
  const std::optional<NSString> typed = GoToLineTextField->text();
  if (!typed || typed->empty()) return refuseLineNumber(u"Please enter a valid line number.");
  const std::optional<NSInteger> number = pw::parseWholeDecimal(*typed);
  if (!number || *number < 1) return refuseLineNumber(u"Please enter a valid line number.");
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

void TextEditViewController::SaveBt_(const Ref<UIButton>& /*sender*/) {
  SaveViewBack->setHidden(false);
  SaveView->setHidden(false);
  SaveFileTextField->becomeFirstResponder();
  SaveViewBottom->setConstant(static_cast<CGFloat>(keybordheight));
  TextEditorView->setScrollEnabled(true);
  TextEditorViewBottom->setConstant(0);
  KeyBoardHideBt->setHidden(true);
  SaveFileTextField->setText(InputTitleTextField->text().value_or(u""));
  // The prefilled name is checked like a typed one, so a name the save would
  // refuse never arrives with Save enabled.
  checkSaveName();
  UIView::performWithoutAnimation([this] {
    TextEditorViewBottom->setConstant(0);
    SaveFileTextField->becomeFirstResponder();
    KeyBoardHideBt->setHidden(true);
  });
}

void TextEditViewController::SaveViewTextField_(const Ref<UITextField>& /*sender*/) { checkSaveName(); }

void TextEditViewController::checkSaveName() {
  SaveViewSaveBt->setEnabled(pw::isValidDocumentName(SaveFileTextField->text().value_or(u"")));
}

void TextEditViewController::SaveViewSaveBt_(const Ref<UIButton>& /*sender*/) {
  Global::pendingAdAction = u"btnsave";
  loadInterstitialBeforeAction();
}

void TextEditViewController::loadInterstitialBeforeAction() {
  if (Connectivity::isNetworkReachable() && Global::fullStatus) {
    runOnMainQueue([](TextEditViewController& editor) { editor.showAdLoadingOverlay(); });
    // The request starts before the overlay shows. The save waits for its
    // completion, however long the SDK takes.
    InterstitialAd::loadWithAdUnitID(Global::interstitialAdUnitID(), AdRequest::request(),
                                     [self = ref<TextEditViewController>()](const Ref<InterstitialAd>& ad,
                                                                             const std::optional<NSError>& error) {
                                       self->interstitialLoadCompletion(ad, error);
                                     });
    return;
  }
  runOnMainQueue([](TextEditViewController& editor) { editor.continueAfterInterstitial(); });
}

void TextEditViewController::showAdLoadingOverlay() {
  view()->setUserInteractionEnabled(false);
  // The first overlay dims with the mask set at launch; from here on every
  // overlay of the process, the app-open ones too, takes the gradient.
  ProgressOverlay::show();
  ProgressOverlay::setDefaultMaskType(ProgressOverlayMaskType::gradient);
}

void TextEditViewController::interstitialLoadCompletion(const Ref<InterstitialAd>& ad,
                                                        const std::optional<NSError>& error) {
  if (error) {
    pw::consoleWrite("Failed to load interstitial ad with error: " + error->localizedDescription());
    scheduleFinishAfterInterstitial();
  } else if (ad) {
    runOnMainQueue([ad](TextEditViewController& editor) { editor.presentLoadedInterstitial(ad); });
  } else {
    // Neither an advertisement nor an error: nothing to show, the save goes
    // on as after a failed request.
    scheduleFinishAfterInterstitial();
  }
}

void TextEditViewController::presentLoadedInterstitial(const Ref<InterstitialAd>& ad) {
  view()->setUserInteractionEnabled(true);
  ProgressOverlay::dismiss();
  interstitial = ad;
  interstitial->setFullScreenContentDelegate(ref<TextEditViewController>());
  interstitial->presentFromRootViewController(ref<TextEditViewController>());
}

void TextEditViewController::scheduleFinishAfterInterstitial() {
  runOnMainQueue([](TextEditViewController& editor) {
    ProgressOverlay::dismiss();
    editor.runOnMainQueue([](TextEditViewController& e) { e.continueAfterInterstitial(); });
  });
}

void TextEditViewController::adWillPresentFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialWillPresentScreen");
}

void TextEditViewController::adDidRecordImpression_(FullScreenPresentingAd& /*ad*/) {
  pw::consoleWrite("interstitialDidReceiveAd");
}

void TextEditViewController::adDidDismissFullScreenContent_(FullScreenPresentingAd& /*ad*/) {
  scheduleFinishAfterInterstitial();
}

void TextEditViewController::ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& /*ad*/,
                                                                            const NSError& error) {
  pw::consoleWrite("interstitial:didFailToReceiveAdWithError: " + error.localizedDescription());
  scheduleFinishAfterInterstitial();
}

void TextEditViewController::setUpFooterBanner() {
  if (!Connectivity::isNetworkReachable() || !Global::bannerStatus) {
    lblBanner->setHidden(true);
    heightOfBanner->setConstant(0);
    return;
  }
  lblBanner->setHidden(false);
  footerbanner->setDelegate(ref<TextEditViewController>());
  footerbanner->setAdUnitID(Global::bannerAdUnitID());
  footerbanner->setRootViewController(ref<TextEditViewController>());
  const AdSize size = currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(view()->frame().size.width);
  heightOfBanner->setConstant(size.size.height);
  footerbanner->setAdSize(size);
  footerbanner->loadRequest(AdRequest::request());
}

void TextEditViewController::bannerViewDidReceiveAd_(BannerView& /*bannerView*/) { lblBanner->setHidden(true); }

void TextEditViewController::bannerView_didFailToReceiveAdWithError_(BannerView& /*bannerView*/,
                                                                     const NSError& error) {
  pw::consoleWrite("bannerView didFailToReceiveAdWithError " + error.description());
  lblBanner->setHidden(true);
  heightOfBanner->setConstant(0);
}

void TextEditViewController::continueAfterInterstitial() {
  ProgressOverlay::dismiss();
  view()->setUserInteractionEnabled(true);
  if (Global::pendingAdAction == u"btnsave") {
    pw::consoleWrite("btnsave Click");
    saveDocument();
  } else {
    pw::consoleWrite("default");
  }
}

void TextEditViewController::runOnMainQueue(std::function<void(TextEditViewController&)> operation) {
  DispatchQueue::main().async(
      [self = ref<TextEditViewController>(), operation = std::move(operation)] { operation(*self); });
}

void TextEditViewController::KeyBoardHideBt_(const Ref<UIButton>& /*sender*/) {
  // A title of blanks is not empty and stays.
  if (const auto title = InputTitleTextField->text(); title && title->empty()) {
    InputTitleTextField->setText(selectedFileName.value_or(u"Input Title"));
  }
  FileNameLbl->setText(InputTitleTextField->text());
  SearchTextField->setText(u"");
  SearchViewBack->setHidden(true);
  SearchView->setHidden(true);
  SearchTextField->resignFirstResponder();
  TextEditorView->resignFirstResponder();
  InputTitleTextField->resignFirstResponder();
  GoToLineTextField->resignFirstResponder();
  setNormalTextInset();
  KeyBoardHideBt->setHidden(true);
}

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
  for (UIButton* tab : {FontBt.get().get(), ColorBt.get().get(), TextSizeBt.get().get(), FontStyleBT.get().get()}) {
    tab->setSelected(false);
  }
  FontTableView->reloadData();
  TextSizeSlider->setValue(14);
  RemoveFontStyleBt->setSelected(true);
  for (UIButton* b : {BoldBt.get().get(), ItalicBt.get().get(), UnderlineBt.get().get(), StrikeBT.get().get()}) {
    b->setSelected(false);
  }
  ColorCollectionView->reloadData();
  FileDetailsViewHeight->setConstant(60);
  FileDeatailsView->setHidden(false);
  AppData& shared = AppData::shared();
  shared.selectedColorIndex = 0;
  shared.RemoveStyleBTIsSelected = true;
  shared.BoldBTIsSelected = false;
  shared.ItalicBTIsSelected = false;
  shared.UnderLineBTIsSelected = false;
  shared.StrikeBTIsSelected = false;
  shared.textsizeselected = 14;
  shared.SelectedFontIndex.reset();
  // fontname stays: the family picked last is still the chosen font.
}

// Leaves formatting mode keeping the formatted text: AppData takes it with
// the size, and both histories record it as one step.
void TextEditViewController::DoneBt_(const Ref<UIButton>& /*sender*/) {
  showTypingBars();
  TextEditorViewBottom->setConstant(0);
  for (UIButton* tab : {FontBt.get().get(), ColorBt.get().get(), TextSizeBt.get().get(), FontStyleBT.get().get()}) {
    tab->setSelected(false);
  }
  FileDetailsViewHeight->setConstant(60);
  FileDeatailsView->setHidden(false);
  AppData& shared = AppData::shared();
  // Every restore into a new editor raised it by one; it never goes below 1.
  if (shared.TextHistoryCountSubtract > 1) shared.TextHistoryCountSubtract -= 1;
  shared.textViewText = TextEditorView->attributedText();
  shared.textsizeselected = static_cast<NSInteger>(TextSizeSlider->value());
  saveTextHistory();
  saveSharedTextHistory();
  // The same handling as a typed change; its pushes find the text just
  // recorded and add nothing.
  textViewDidChange_(TextEditorView.get().get());
}

// The four panel close buttons share this: the panels go and the text's
// bottom comes back down; formatting mode stays on.
void TextEditViewController::closeFormattingPanels() {
  hideInOrder(FontView, ColorView, TextSizeView, FontStyleView);
  for (UIButton* tab : {FontBt.get().get(), ColorBt.get().get(), TextSizeBt.get().get(), FontStyleBT.get().get()}) {
    tab->setSelected(false);
  }
  TextEditorViewBottom->setConstant(0);
}

void TextEditViewController::TextSizeCrossBt_(const Ref<UIButton>& /*sender*/) { closeFormattingPanels(); }

void TextEditViewController::ColorCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

void TextEditViewController::FontCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

void TextEditViewController::StyleCrossBt_(const Ref<UIButton>& sender) { TextSizeCrossBt_(sender); }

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

// The system colour picker exists from OS 14; below it the editor's own
// colour sheet takes its place.
void TextEditViewController::ColorPickerButoon_(const Ref<UIButton>& /*sender*/) {
  if (pw::systemVersionAtLeast(14)) {
    auto picker = std::make_shared<UIColorPickerViewController>();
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
  applyNeededColour();
}

// The alpha goes to the colour slider, whose colour then carries it to the
// text.
void TextEditViewController::ColorPickerViewAlphaSlider_(const Ref<UISlider>& sender) {
  const UISlider& alphaSlider = sender ? *sender : *ColorPickerViewAlphaSlider;
  ColorSlider& slider = *ColorPickerViewColorPickerSlider;
  slider.setColourAlpha(static_cast<double>(alphaSlider.value()));
  neededColour = slider.colour();
  slider.refreshColour();
  slider.refreshThumb();
  applyNeededColour();
}

void TextEditViewController::SyntaxViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  SyntaxViewBack->setHidden(true);
  if (SYntaxtOrVisualStyleLbl->text() == NSString(u"syntax")) {
    SyntaxSelectedArray.assign(static_cast<std::size_t>(SyntaxnumberOfCells), CellData{true});
    if (!SyntaxSelectedArray.empty()) SyntaxSelectedArray[0].isSelected = false;
    if (AllText) TextEditorView->setAttributedText(*AllText);
  } else {
    VisualStyleSelectedArray.assign(static_cast<std::size_t>(VisualStylenumberOfCells), CellData{true});
    if (!VisualStyleSelectedArray.empty()) VisualStyleSelectedArray[0].isSelected = false;
    const UIColor white = fromHexText(u"#FFFFFF");
    TextEditorView->setBackgroundColor(white);
    TextEditorViewBack->setBackgroundColor(white);
    FileDeatailsView->setBackgroundColor(white);
  }
  SyntaxViewTableView->reloadData();
}

void TextEditViewController::ReadModeViewCrossBT_(const Ref<UIButton>& /*sender*/) {
  ReadModeViewBack->setHidden(true);
  TextEditorView->becomeFirstResponder();
  stopSpeaking();
}

void TextEditViewController::ReadModeViewListionBt_(const Ref<UIButton>& /*sender*/) {
  if (!isSpeaking) {
    startSpeaking();
  } else {
    stopSpeaking();
  }
}

// The unsaved-changes alert's Save opens the save sheet with its name field
// as it is (not prefilled); the Folder row that raised the alert is not
// carried out afterwards, since a save ends in the library.
void TextEditViewController::AlertViewSaveBt_(const Ref<UIButton>& /*sender*/) {
  AlertViewBack->setHidden(true);
  if (!TextEditorView->text().empty()) {
    SaveViewBack->setHidden(false);
    SaveFileTextField->becomeFirstResponder();
    // Whatever the field holds is checked as a typed name would be, so a
    // name the save refuses never arrives with Save enabled.
    checkSaveName();
  } else {
    SaveViewBack->setHidden(true);
    TextEditorView->setText(u"");
  }
}

void TextEditViewController::AlertViewDiscardBt_(const Ref<UIButton>& /*sender*/) {
  if (AlertCross == 0) {
    // "New": this screen empties and a fresh editor goes on top of it.
    FileNameLbl->setText(u"Input Title");
    TextEditorView->setText(u"");
    const auto storyboard = UIStoryboard::storyboardWithName(u"Main");
    const auto next = storyboard ? storyboard->instantiateViewControllerWithIdentifier<TextEditViewController>(
                                       u"TextEditViewController")
                                 : nullptr;
    // The new editor restores AppData when its view loads; the reset comes
    // before the push, so it starts empty however soon the push loads it.
    AppData::shared().reset();
    if (auto navigation = navigationController(); next && navigation) navigation->pushViewController(next, true);
    SaveBt->setEnabled(false);
    EditBt->setHidden(true);
    TextEditorPlaceHolder->setHidden(false);
  } else if (AlertCross == 1) {
    // "Open File": the text and AppData stay until a picked file replaces
    // the text.
    dismissPresentedThen([self = ref<TextEditViewController>()] { self->presentDocumentPicker(); });
  }
  AlertViewBack->setHidden(true);
}

// Closing the language list this way restores nothing (its close button
// does).
void TextEditViewController::handleTap_(const Ref<UITapGestureRecognizer>& /*sender*/) {
  hideInOrder(MoreViewBack, FolderViewBack, MoreViewHide, FolderViewHide, SyntaxViewBack, ColorPickerViewBack);
}

// ---- document files ------------------------------------------------------------------------------

namespace {

bool sameText(const std::optional<NSString>& a, const std::optional<NSString>& b) {
  if (!a || !b) return !a && !b;
  return pw::canonicallyEqual(*a, *b);
}

bool endsWith(const NSString& text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

NSError invalidNameError(const NSURL& url) {
  return NSError(NSCocoaErrorDomain, NSFileWriteInvalidFileNameError, {{NSFilePathErrorKey, url.path()}});
}

}  // namespace

std::optional<NSURL> TextEditViewController::documentsURL() const {
  const auto folders = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  if (folders.empty()) return std::nullopt;
  return folders.front();
}

bool TextEditViewController::isFolderInDocuments(const NSString& name) const {
  const auto documents = documentsURL();
  bool folder = false;
  return documents && fileManager.fileExistsAtPath(documents->URLByAppendingPathComponent(name).path(), &folder) &&
         folder;
}

void TextEditViewController::saveDocument() {
  const std::optional<NSString> title = FileNameLbl->text();
  const std::optional<NSString> typed = SaveFileTextField->text();
  const NSString name = typed.value_or(u"");
  // A name that would reach outside Documents, or make a file the library
  // hides, goes through its rule but writes and moves nothing.
  const bool refused = !pw::isValidDocumentName(name);
  // Overwrite and rename need an opened regular file; an opened name that is
  // no plain file name, or a folder, counts as no opened file.
  const std::optional<NSString> opened =
      selectedFileName && pw::isPlainVisibleFileName(*selectedFileName) && !isFolderInDocuments(*selectedFileName)
          ? selectedFileName
          : std::nullopt;

  if (title && pw::canonicallyEqual(*title, u"Input Title")) {
    createDocument(name, refused);
  } else if (opened && pw::canonicallyEqual(*opened, name + u".txt")) {
    overwriteDocument(*opened, refused);
  } else if (sameText(title, typed)) {
    createDocument(name, refused);
  } else if (opened) {
    renameOpenedDocument(name, refused);
  } else {
    // A new document whose title differs from the typed name: there is no
    // file to move, so it is created like any new document.
    createDocument(name, refused);
  }
}

void TextEditViewController::createDocument(const NSString& typedName, bool refused) {
  SaveViewBack->setHidden(true);
  SaveFileTextField->resignFirstResponder();

  // The first free name of B, B- 1, B- 2, ... (each with ".txt"); a folder
  // takes a name as a file does.
  const auto documents = documentsURL();
  auto taken = [&](const NSString& candidate) {
    return fileManager.fileExistsAtPath(documents->URLByAppendingPathComponent(candidate + u".txt").path());
  };
  NSString candidate = typedName;
  if (!refused && documents) {
    for (NSInteger k = 1; taken(candidate); ++k) candidate = typedName + u"- " + pw::decimalText(k);
  }
  const NSString fileName = candidate + u".txt";
  const NSURL url = documents ? documents->URLByAppendingPathComponent(fileName) : NSURL();

  // The plain text first; the archive replaces it below.
  NSError error = refused ? invalidNameError(url) : NSError();
  if (!refused && documents &&
      pw::writeStringToURL(TextEditorView->text(), url, true, NSUTF8StringEncoding, &error)) {
    pw::consoleWrite("File saved at: " + url.path());
  } else {
    pw::consoleWrite("Error saving file: " + error.localizedDescription());
  }

  TextEditorView->setScrollEnabled(true);
  UIView::performWithoutAnimation([this] { hideSaveSheet(); });
  SaveFileTextField->endEditing(true);

  bool stored = false;
  NSError failure = invalidNameError(url);
  if (refused) {
    pw::consoleWrite("Error saving attributes: " + failure.description());
  } else {
    stored = saveAttributes(fileName, &failure);
  }
  SaveViewBack->setHidden(true);
  finishSave(stored, failure);
}

void TextEditViewController::overwriteDocument(const NSString& fileName, bool refused) {
  SaveViewBack->setHidden(true);
  SaveFileTextField->endEditing(true);
  TextEditorView->setScrollEnabled(true);
  UIView::performWithoutAnimation([this] { hideSaveSheet(); });
  SaveFileTextField->endEditing(true);

  bool stored = false;
  const auto documents = documentsURL();
  NSError failure = invalidNameError(documents ? documents->URLByAppendingPathComponent(fileName) : NSURL());
  if (refused) {
    pw::consoleWrite("Error saving attributes: " + failure.description());
  } else {
    stored = saveAttributes(fileName, &failure);
  }
  SaveViewBack->setHidden(true);
  finishSave(stored, failure);
}

void TextEditViewController::renameOpenedDocument(const NSString& typedName, bool refused) {
  const NSString newName = endsWith(typedName, u".txt") ? typedName : typedName + u".txt";
  const NSString& oldName = *selectedFileName;
  bool stored = false;
  const auto documents = documentsURL();
  NSError failure = invalidNameError(documents ? documents->URLByAppendingPathComponent(newName) : NSURL());
  if (refused) {
    pw::consoleWrite("Error renaming file: " + failure.description());
  } else if (pw::canonicallyEqual(newName, oldName)) {
    // The typed name is the opened file's own: it is written in place.
    stored = saveAttributes(oldName, &failure);
  } else {
    stored = renameDocument(oldName, newName, &failure);
  }
  SaveFileTextField->endEditing(true);
  finishSave(stored, failure);
}

void TextEditViewController::finishSave(bool stored, const NSError& failure) {
  if (!stored) {
    // Nothing reached a file: the user stays with the text and is told so.
    // AppData keeps the unsaved text for the next editor.
    auto alert = UIAlertController::alertControllerWithTitle(
        u"Could not save", pw::fromUTF8(failure.localizedDescription()), UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle(u"OK", UIAlertActionStyle::defaultStyle));
    presentViewController(alert, true);
    return;
  }
  const auto storyboard = UIStoryboard::storyboardWithName(u"Main");
  const auto library =
      storyboard ? storyboard->instantiateViewControllerWithIdentifier<UIViewController>(u"MyCreationViewController")
                 : nullptr;
  if (auto navigation = navigationController(); library && navigation) navigation->pushViewController(library, true);
  AppData::shared().reset();
}

bool TextEditViewController::renameDocument(const NSString& oldName, const NSString& newName, NSError* failure) {
  const auto documents = documentsURL();
  NSError error;
  if (!documents || !pw::isPlainVisibleFileName(oldName) || !pw::isPlainVisibleFileName(newName)) {
    // Neither the Documents folder itself nor anything outside it is moved.
    error = invalidNameError(documents ? documents->URLByAppendingPathComponent(newName) : NSURL());
  } else if (fileManager.moveItemAtURL(documents->URLByAppendingPathComponent(oldName),
                                       documents->URLByAppendingPathComponent(newName), &error)) {
    const bool stored = saveAttributes(newName, failure);
    pw::consoleWrite("File renamed successfully.");
    return stored;
  }
  pw::consoleWrite("Error renaming file: " + error.description());
  if (failure) *failure = error;
  return false;
}

bool TextEditViewController::saveAttributes(const NSString& fileName, NSError* failure) {
  const auto documents = documentsURL();
  NSError error;
  if (!documents || !pw::isPlainVisibleFileName(fileName)) {
    error = invalidNameError(documents ? documents->URLByAppendingPathComponent(fileName) : NSURL());
  } else {
    const NSURL url = documents->URLByAppendingPathComponent(fileName);
    const auto data =
        NSKeyedArchiver::archivedDataWithRootObject(pw::storableText(TextEditorView->attributedText()), false, &error);
    if (data && data->writeToURL(url, true, &error)) {
      pw::consoleWrite("Attributes saved successfully.");
      return true;
    }
  }
  pw::consoleWrite("Error saving attributes: " + error.description());
  if (failure) *failure = error;
  return false;
}

void TextEditViewController::hideSaveSheet() {
  KeyBoardHideBt->setHidden(true);
  SaveViewBack->setHidden(true);
}

void TextEditViewController::applyNeededColour() {
  ColorPickerViewSelectedColorView->setBackgroundColor(neededColour);
  applyColourInScope(ColorPickerViewSelectedColorView->backgroundColor().value_or(UIColor::blackColor()));
}

void TextEditViewController::applyColourInScope(const UIColor& colour) {
  const UIFont font = chosenFont(formattingSize());
  formatInScope({true, SelectionAfter::remembered, SelectionAfter::wholeText},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSForegroundColorAttributeName, colour, scope);
                  text.addAttribute(NSFontAttributeName, font, scope);
                });
}

void TextEditViewController::startSpeaking() {
  // The document's own text is spoken, not the read-mode copy.
  const NSString text = TextEditorView->text();
  if (text.empty()) return;
  auto utterance = AVSpeechUtterance::speechUtteranceWithString(text);
  utterance->rate = 0.3f;
  speechSynthesizer->speakUtterance(std::move(utterance));
  isSpeaking = true;
  ReadModeViewListionBt->setSelected(true);
}

void TextEditViewController::stopSpeaking() {
  // A stopped utterance is reported as cancelled, not finished, so the
  // state is put back here.
  speechSynthesizer->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate);
  isSpeaking = false;
  ReadModeViewListionBt->setSelected(false);
}

void TextEditViewController::openReadMode() {
  ReadModeViewTextView->setEditable(false);
  ReadModeViewTextView->setScrollEnabled(true);
  ReadModeViewBack->setHidden(false);
  ReadModeViewTextView->setAttributedText(TextEditorView->attributedText());
  ReadModeFileNameLbl->setText(FileNameLbl->text());
  ReadModeFileDetailsLbl->setText(FileDescriptionLbl->text());
}

void TextEditViewController::openStatistics() {
  StatisticsViewBack->setHidden(false);
  StatisticsView->setHidden(false);
  updateStatistics();
}

// ---- formatting -----------------------------------------------------------------------------------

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
  formatInScope({true, SelectionAfter::notSet, SelectionAfter::wholeText},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSFontAttributeName, bold, scope);
                });
}

void TextEditViewController::removeBold() { resetFont(); }

void TextEditViewController::applyItalic() {
  const UIFont italic = UIFont::italicSystemFontOfSize(formattingSize());
  formatInScope({true, SelectionAfter::remembered, SelectionAfter::wholeTextThenRemembered},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSFontAttributeName, italic, scope);
                });
}

void TextEditViewController::removeItalic() { resetFont(); }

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

void TextEditViewController::applyFont(const NSString& family) {
  // A family from the list is set at a whole size, halves away from zero.
  const CGFloat size = std::round(formattingSize());
  const UIFont font = UIFont::fontWithName(family, size).value_or(UIFont::systemFontOfSize(size));
  formatInScope({true, SelectionAfter::remembered, SelectionAfter::wholeText},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSFontAttributeName, font, scope);
                });
}

// The document's plain text rewritten and coloured by the language's table;
// the old attributes go. The text view always yields a text (an empty one
// for an empty document, which stays empty).
void TextEditViewController::convertDocument(SyntaxLanguage language) {
  const NSString text = TextEditorView->text();
  TextEditorView->setAttributedText(convertKeywords(
      text, language, chosenFont(formattingSize()),
      [this](const NSTextCheckingResult* match, NSMutableAttributedString& built, const UIColor& colour) {
        colourKeywordMatch(match, built, colour);
      }));
}

void TextEditViewController::colourKeywordMatch(const NSTextCheckingResult* match, NSMutableAttributedString& text,
                                                const UIColor& colour) {
  addKeywordColour(match, text, colour);
}

void TextEditViewController::applyPlainTextSyntax() {
  TextEditorView->setTextColor(UIColor::blackColor());
  TextEditorView->setFont(chosenFont(formattingSize()));
}

void TextEditViewController::applySwiftSyntax() { convertDocument(SyntaxLanguage::Swift); }

void TextEditViewController::applyJavaSyntax() { convertDocument(SyntaxLanguage::Java); }

void TextEditViewController::applyPythonSyntax() { convertDocument(SyntaxLanguage::Python); }

void TextEditViewController::applyJavaScriptSyntax() { convertDocument(SyntaxLanguage::JavaScript); }

void TextEditViewController::applyRubySyntax() { convertDocument(SyntaxLanguage::Ruby); }

void TextEditViewController::applyCSyntax() { convertDocument(SyntaxLanguage::C); }

void TextEditViewController::applyCPlusPlusSyntax() { convertDocument(SyntaxLanguage::CPlusPlus); }

void TextEditViewController::applyCSharpSyntax() { convertDocument(SyntaxLanguage::CSharp); }

void TextEditViewController::loadAttributes() {
  if (!selectedFileName) return;
  const NSString& name = *selectedFileName;
  std::optional<NSData> data;
  NSError error;
  const auto folders = fileManager.URLsForDirectory(NSDocumentDirectory, NSUserDomainMask);
  // A document lies directly in Documents: a name that would lead anywhere
  // else is not read.
  const bool plainName = name.find(u'/') == NSString::npos && name != u"." && name != u"..";
  if (!folders.empty() && plainName) {
    // Whatever lies in Documents may be anything: only a regular file of a
    // bounded size is read.
    data = pw::dataWithContentsOfURL(folders.front().URLByAppendingPathComponent(name), pw::kMaxDocumentFileBytes,
                                     &error);
  } else {
    error = NSError(NSCocoaErrorDomain, NSFileReadInvalidFileNameError, {{NSFilePathErrorKey, pw::toUTF8(name)}});
  }
  if (!data) {
    pw::consoleWrite("Error loading attributes: " + error.description());
  } else {
    const auto decoded = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), *data);
    if (const auto* text = std::get_if<NSAttributedString>(&decoded)) {
      TextEditorView->setAttributedText(*text);
      pw::consoleWrite("Attributes loaded successfully.");
      startHistoryFromLoadedText();
    } else if (const auto* failure = std::get_if<NSError>(&decoded)) {
      pw::consoleWrite("Error loading attributes: " + failure->description());
      // A file that holds text rather than an archive (a save whose archive
      // step failed, a file put there by hand) shows that text, so that a
      // later save keeps it instead of storing an empty document.
      if (const auto plain = pw::decodeText(data->bytes(), NSUTF8StringEncoding)) {
        TextEditorView->setText(*plain);
        startHistoryFromLoadedText();
      }
    }
    // Another kind of root, or none, is ignored.
  }
  EditBt->setHidden(TextEditorView->text().empty());
}

void TextEditViewController::startHistoryFromLoadedText() {
  AppData& shared = AppData::shared();
  loadedFileText_ = true;
  // Undo and Redo here show only states of the file's text: the loaded text
  // and the edits since. A history restored from AppData before the second
  // load belongs to the unsaved text, not to this file.
  const NSAttributedString loaded = TextEditorView->attributedText();
  textHistory.assign(1, loaded);
  currentIndex = 0;
  seedsAtEnd = 0;
  textHistorycount = 0;
  updateUndoRedoButtons();
  // Unsaved text (the test of set-up step 29) keeps its history in AppData
  // for the next editor to restore.
  if (shared.textViewText && shared.textsizeselected) return;
  // Otherwise the shared history holds only initial texts: this editor's
  // own and those of editors that were never edited. The loaded text takes
  // their place, so both histories start from the file's text.
  shared.textHistory.assign(1, loaded);
  shared.currentIndex = 0;
  shared.seedsAtEnd = 0;
  shared.historyOwner = historyNumber_;
}

// With a bare caret the empty selection is replaced by itself: the text
// comes back unchanged.
void TextEditViewController::applyPickedColour(const Ref<UIColorPickerViewController>& picker) {
  if (!picker) return;
  selectedRange = TextEditorView->selectedRange();
  const NSAttributedString current = TextEditorView->attributedText();
  NSMutableAttributedString part = current.attributedSubstringFromRange(selectedRange).mutableCopy();
  part.addAttribute(NSForegroundColorAttributeName, picker->selectedColor, {0, part.length()});
  NSMutableAttributedString text = current.mutableCopy();
  text.replaceCharactersInRange(selectedRange, part);
  TextEditorView->setAttributedText(text);
}

Ref<UIViewController> TextEditViewController::screenPresentedOverThis() const {
  // Inside a navigation controller the container presents on the screen's
  // behalf and holds the presented screen.
  if (auto presented = presentedViewController()) return presented;
  for (auto container = parentViewController(); container; container = container->parentViewController()) {
    if (auto presented = container->presentedViewController()) return presented;
  }
  return nullptr;
}

void TextEditViewController::dismissPresentedThen(std::function<void()> then) {
  if (auto presented = screenPresentedOverThis()) {
    presented->dismissViewController(true, [self = ref<TextEditViewController>(), then = std::move(then)]() mutable {
      self->dismissPresentedThen(std::move(then));
    });
    return;
  }
  if (then) then();
}

void TextEditViewController::presentDocumentPicker() {
  auto picker = std::make_shared<UIDocumentPickerViewController>(std::vector<std::string>{kUTTypeText, kUTTypePlainText},
                                                                 UIDocumentPickerMode::import);
  picker->setDelegate(ref<TextEditViewController>());
  presentViewController(picker, true);
}

// The dialog's outcome is not observed.
void TextEditViewController::printDocument() {
  const auto controller = UIPrintInteractionController::sharedPrintController();
  auto info = UIPrintInfo::printInfoWithDictionary(nullptr);
  info->outputType = UIPrintInfoOutputType::General;
  info->jobName = "Print Job";
  controller->printInfo = info;
  controller->printFormatter = TextEditorView->viewPrintFormatter();
  controller->presentAnimated(true);
}

void TextEditViewController::textFieldDidBeginEditing_(UITextField* /*textField*/) { KeyBoardHideBt->setHidden(false); }

void TextEditViewController::textFieldDidEndEditing_(UITextField* /*textField*/) { KeyBoardHideBt->setHidden(false); }

// ---- the menus and lists ------------------------------------------------------------------
// Four tables share these operations, told apart by their tags: 0 the More
// menu, 1 the language or visual-style list, 2 the Folder menu, any other
// the font list (which carries 3).

namespace {

// The menu and list labels' font. The name ends in a blank, so normally no
// font has it; the label then shows a label's default font, as one whose
// font is reset does.
constexpr const char16_t* kMenuFontName = u"Helvetica Neue ";

void setLookedUpFont(UILabel& label, const NSString& name, CGFloat size) {
  label.setFont(UIFont::fontWithName(name, size).value_or(UIFont::systemFontOfSize(17)));
}

// A tapped row shows no highlight.
void clearSelectedBackground(UITableViewCell& cell) {
  auto background = std::make_shared<UIView>();
  background->setBackgroundColor(UIColor::clearColor());
  cell.setSelectedBackgroundView(background);
}

template <class T>
bool hasRow(const std::vector<T>& rows, NSInteger row) {
  return row >= 0 && row < static_cast<NSInteger>(rows.size());
}

// A cell of the table by its reuse identifier, with its class's outlets when
// it has that class; a plain cell when the table has none to give.
template <class Cell>
std::pair<Ref<UITableViewCell>, Ref<Cell>> dequeueCell(const Ref<UITableView>& table, const NSString& identifier,
                                                      const NSIndexPath& indexPath) {
  Ref<UITableViewCell> cell = table ? table->dequeueReusableCellWithIdentifier(identifier, indexPath) : nullptr;
  if (!cell) cell = std::make_shared<UITableViewCell>();
  return {cell, std::dynamic_pointer_cast<Cell>(cell)};
}

struct MenuCellSizes {
  CGFloat label, image, selectButton;
};

}  // namespace

NSInteger TextEditViewController::tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger /*section*/) {
  const NSInteger tag = tableView ? tableView->tag() : 3;
  switch (tag) {
    case 0: return static_cast<NSInteger>(MoreViewFeatureArray.size());
    case 1:
      return static_cast<NSInteger>(SyntaxOrVisualStyle == 0 ? SyntaxlanguagesArray.size() : VisualStyleArray.size());
    case 2: return static_cast<NSInteger>(FolderFeatureArray.size());
    default: return static_cast<NSInteger>(Fontarray.size());
  }
}

Ref<UITableViewCell> TextEditViewController::tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                              const NSIndexPath& indexPath) {
  static constexpr MenuCellSizes small{14, 15, 30}, phone{17, 20, 30}, pad{25, 25, 50};
  const DeviceClass cls = deviceClass();
  const MenuCellSizes& k = cls == DeviceClass::smallPhone ? small : cls == DeviceClass::pad ? pad : phone;
  const NSInteger row = indexPath.row;
  const auto r = static_cast<std::size_t>(row);
  const NSInteger tag = tableView ? tableView->tag() : 3;

  if (tag == 0 || tag == 2) {
    const auto& rows = tag == 0 ? MoreViewFeatureArray : FolderFeatureArray;
    UILabel* name = nullptr;
    UIImageView* image = nullptr;
    NSLayoutConstraint* width = nullptr;
    NSLayoutConstraint* height = nullptr;
    Ref<UITableViewCell> cell;
    if (tag == 0) {
      auto [plain, more] = dequeueCell<MoreTableViewCell>(MoreTableView, u"MoreTableViewCell", indexPath);
      cell = plain;
      if (more) {
        name = more->FeatureNamelbl.get().get();
        image = more->FeatureImage.get().get();
        width = more->FeatureImageWidth.get().get();
        height = more->FeatureImageHeight.get().get();
      }
    } else {
      auto [plain, folder] = dequeueCell<FolderViewTableViewCell>(FolderViewTableView, u"FolderViewTableViewCell",
                                                                  indexPath);
      cell = plain;
      if (folder) {
        name = folder->FolderFeatureNameLbl.get().get();
        image = folder->FolderFeatureImage.get().get();
        width = folder->FolderFeatureImageWidth.get().get();
        height = folder->FolderFeatureImageHeight.get().get();
      }
    }
    clearSelectedBackground(*cell);
    if (!hasRow(rows, row)) return cell;
    if (name) {
      name->setText(rows[r].FeatureName);
      setLookedUpFont(*name, kMenuFontName, k.label);
    }
    // A missing asset leaves the image view empty.
    if (image) image->setImage(UIImage::imageNamed(rows[r].FeatureImage));
    if (width) width->setConstant(k.image);
    if (height) height->setConstant(k.image);
    return cell;
  }

  if (tag == 1) {
    auto [cell, syntax] = dequeueCell<SyntaxTableViewCell>(SyntaxViewTableView, u"SyntaxTableViewCell", indexPath);
    const bool styles = SyntaxOrVisualStyle != 0;
    SYntaxtOrVisualStyleLbl->setText(styles ? u"Visual style" : u"syntax");
    const std::vector<CellData>& marks = styles ? VisualStyleSelectedArray : SyntaxSelectedArray;
    const bool known = styles ? hasRow(VisualStyleArray, row) : hasRow(SyntaxlanguagesArray, row);
    if (!syntax || !known) {
      clearSelectedBackground(*cell);
      return cell;
    }
    syntax->LanguageNameLbl->setText(styles ? VisualStyleArray[r].StyleName : SyntaxlanguagesArray[r]);
    clearSelectedBackground(*syntax);
    // The cell belongs to the table and the table to this screen, so the
    // closure holds both weakly: a strong hold would keep the screen alive
    // for ever.
    Weak<TextEditViewController> screen = weakRef<TextEditViewController>();
    Weak<UITableView> table = tableView ? tableView->weakRef<UITableView>() : Weak<UITableView>();
    syntax->buttonAction = [screen, table, indexPath, styles] {
      const auto self = screen.lock();
      if (!self) return;
      const auto list = table.lock();
      if (styles) {
        self->selectVisualStyleRow(indexPath, list.get());
      } else {
        self->selectSyntaxRow(indexPath, list.get());
      }
    };
    setLookedUpFont(*syntax->LanguageNameLbl, kMenuFontName, k.label);
    syntax->SyntaxSelectBtwidht->setConstant(k.selectButton);
    syntax->SyntaxSelectBtHeight->setConstant(k.selectButton);
    syntax->SyntaxSelectBt->setSelected(hasRow(marks, row) && !marks[r].isSelected);
    return cell;
  }

  auto [cell, font] = dequeueCell<FontTableViewCell>(FontTableView, u"FontTableViewCell", indexPath);
  clearSelectedBackground(*cell);
  if (!font || !hasRow(Fontarray, row)) return cell;
  const NSString& family = Fontarray[r];
  font->FontName->setText(family);
  setLookedUpFont(*font->FontName, family, cls == DeviceClass::smallPhone ? 14 : 17);
  const bool chosen = AppData::shared().SelectedFontIndex == row;
  font->FontName->setTextColor(chosen ? fromHexText(u"#0078E5") : UIColor::blackColor());
  font->CellSelected->setHidden(!chosen);
  return cell;
}

void TextEditViewController::tableView_didSelectRowAtIndexPath_(UITableView* tableView,
                                                                const NSIndexPath& indexPath) {
  const NSInteger tag = tableView ? tableView->tag() : 3;
  switch (tag) {
    case 0: didSelectMoreRow(indexPath.row); break;
    case 1:
      if (SyntaxOrVisualStyle == 0) {
        didSelectSyntaxRow(indexPath, tableView);
      } else {
        didSelectVisualStyleRow(indexPath, tableView);
      }
      // Either way the list has closed.
      SyntaxViewBack->setHidden(true);
      break;
    case 2: didSelectFolderRow(indexPath.row); break;
    default: didSelectFontRow(indexPath, tableView); break;
  }
}

void TextEditViewController::didSelectMoreRow(NSInteger row) {
  if (row < 0 || row >= static_cast<NSInteger>(MoreViewFeatureArray.size())) return;
  switch (row) {
    case 0: openGoToLineSheet(); break;
    case 1:
    case 2:
      SyntaxOrVisualStyle = row == 1 ? 0 : 1;
      SyntaxViewTableView->reloadData();
      SyntaxViewBack->setHidden(false);
      // What the language list's close button goes back to.
      AllText = TextEditorView->attributedText();
      break;
    case 3: openStatistics(); break;
    case 4: printDocument(); break;
    default: openReadMode(); break;
  }
  MoreViewBack->setHidden(true);
  MoreViewHide->setHidden(true);
  MoreTableView->reloadData();
}

// Any character counts as content here, blanks and line breaks included:
// only an empty document starts "New" or "Open File" without asking.
void TextEditViewController::didSelectFolderRow(NSInteger row) {
  if (row != 0 && row != 1) return;
  AlertCross = row;
  const bool hasText = !TextEditorView->text().empty();
  if (hasText) {
    AlertViewBack->setHidden(false);
    AlertView->setHidden(false);
  } else if (row == 1) {
    dismissPresentedThen([self = ref<TextEditViewController>()] { self->presentDocumentPicker(); });
  }
  FolderViewBack->setHidden(true);
}

void TextEditViewController::didSelectFontRow(const NSIndexPath& indexPath, UITableView* tableView) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(Fontarray.size())) return;
  FontTableView->reloadData();
  const NSString family = Fontarray[static_cast<std::size_t>(indexPath.row)];
  applyFont(family);
  fontname = family;
  // A row off screen is marked by the reload alone.
  auto cell = tableView ? std::dynamic_pointer_cast<FontTableViewCell>(tableView->cellForRowAtIndexPath(indexPath))
                        : nullptr;
  if (cell) {
    if (cell->FontName) cell->FontName->setTextColor(fromHexText(u"#0078E5"));
    if (cell->CellSelected) cell->CellSelected->setHidden(false);
  }
  AppData::shared().SelectedFontIndex = indexPath.row;
}

// Runs the language row and marks it the chosen one.
void TextEditViewController::runSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  switch (indexPath.row) {
    case 0: applyPlainTextSyntax(); break;
    case 1: applySwiftSyntax(); break;
    case 2: applyJavaSyntax(); break;
    case 3: applyPythonSyntax(); break;
    case 4: applyJavaScriptSyntax(); break;
    case 5: applyRubySyntax(); break;
    case 6: applyCSyntax(); break;
    case 7: applyCPlusPlusSyntax(); break;
    case 8: applyCSharpSyntax(); break;
    default: break;
  }
  SyntaxViewBack->setHidden(true);
  for (std::size_t i = 0; i < SyntaxSelectedArray.size(); ++i) {
    SyntaxSelectedArray[i].isSelected = static_cast<NSInteger>(i) != indexPath.row;
  }
  selectedSyntaxIndexPath = indexPath;
  if (tableView) tableView->reloadData();
}

void TextEditViewController::didSelectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  runSyntaxRow(indexPath, tableView);
  AppData& shared = AppData::shared();
  shared.textViewText = TextEditorView->attributedText();
  saveTextHistory();
  saveSharedTextHistory();
  textHistorycount = static_cast<NSInteger>(textHistory.size());
  shared.textHistorycount = std::min(textHistorycount, static_cast<NSInteger>(shared.textHistory.size()));
}

void TextEditViewController::selectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView) {
  runSyntaxRow(indexPath, tableView);
}

// ---- visual styles -------------------------------------------------------------------------------
// A style colours the page's backgrounds only: no character changes, and
// neither the file nor AppData keeps it, so a new editor starts with the
// storyboard's backgrounds.

std::optional<UIColor> TextEditViewController::markVisualStyleRow(const NSIndexPath& indexPath,
                                                                 UITableView* tableView) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(VisualStyleArray.size())) return std::nullopt;
  for (std::size_t i = 0; i < VisualStyleSelectedArray.size(); ++i) {
    VisualStyleSelectedArray[i].isSelected = static_cast<NSInteger>(i) != indexPath.row;
  }
  selectedVisualStyleIndexPath = indexPath;
  if (tableView) tableView->reloadData();
  return fromHexText(VisualStyleArray[static_cast<std::size_t>(indexPath.row)].StyleColor);
}

void TextEditViewController::didSelectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView) {
  const std::optional<UIColor> colour = markVisualStyleRow(indexPath, tableView);
  if (!colour) return;
  TextEditorView->setBackgroundColor(*colour);
  TextEditorViewBack->setBackgroundColor(*colour);
  FileDeatailsView->setBackgroundColor(*colour);
  InputTitleTextField->setBackgroundColor(*colour);
  SyntaxViewBack->setHidden(true);
}

void TextEditViewController::selectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView) {
  const std::optional<UIColor> colour = markVisualStyleRow(indexPath, tableView);
  if (!colour) return;
  TextEditorView->setBackgroundColor(*colour);
  TextEditorViewBack->setBackgroundColor(*colour);
  FileDeatailsView->setBackgroundColor(*colour);
  SyntaxViewBack->setHidden(true);
  // Adds nothing unless the document changed since the last entry.
  saveTextHistory();
}

// ---- search and go to line -------------------------------------------------------------------------
// The pattern is the user's own regular expression over the user's own text
// (ICU syntax, case-insensitive, not escaped). The engine's step budget
// bounds every search; a search cut off by it marks nothing rather than
// part of the matches, so marks never stand for an incomplete result.

bool TextEditViewController::markSearchMatches(const UIColor& mark) {
  const std::optional<NSString> pattern = SearchTextField->text();
  if (!pattern) return false;
  NSMutableAttributedString text = TextEditorView->attributedText().mutableCopy();
  const NSRange whole{0, text.length()};
  text.removeAttribute(NSBackgroundColorAttributeName, whole);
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
  for (const NSRange& range : matches) text.addAttribute(NSBackgroundColorAttributeName, mark, range);
  TextEditorView->setAttributedText(text);
  return true;
}

void TextEditViewController::openGoToLineSheet() {
  GoToLineViewBack->setHidden(false);
  GoToLineTextField->setKeyboardType(UIKeyboardType::numberPad);
  GoToLineTextField->becomeFirstResponder();
  KeyBoardHideBt->setHidden(true);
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

CGFloat TextEditViewController::tableView_heightForRowAtIndexPath_(UITableView* tableView,
                                                                   const NSIndexPath& /*indexPath*/) {
  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);
  const DeviceClass cls = deviceClass();
  if (tableView && tableView->tag() == 3) return cls == DeviceClass::smallPhone ? 40 : 50;
  return cls == DeviceClass::pad ? 70 : 50;
}

// ---- the colour grid ---------------------------------------------------------------------------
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
  if (!cell || r >= ColorArray.size()) return dequeued ? dequeued : std::make_shared<UICollectionViewCell>();
  cell->FontColorView->setBackgroundColor(fromHexText(ColorArray[r]));
  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);
  cell->FontColorViewHeight->setConstant(deviceClass() == DeviceClass::smallPhone ? 40 : 50);
  cell->ColorIndicator->setHidden(indexPath.row != AppData::shared().selectedColorIndex.value_or(0));
  return cell;
}

void TextEditViewController::collectionView_didSelectItemAtIndexPath_(UICollectionView* collectionView,
                                                                      const NSIndexPath& indexPath) {
  const auto markOf = [collectionView](const NSIndexPath& path) -> Ref<UIImageView> {
    auto cell = std::dynamic_pointer_cast<ColorCollectionViewCell>(collectionView->cellForItemAtIndexPath(path));
    return cell ? cell->ColorIndicator.get() : nullptr;
  };
  if (selectedColorIndexPath) {
    if (auto mark = markOf(*selectedColorIndexPath)) mark->setHidden(true);
  }
  if (auto mark = markOf(indexPath)) mark->setHidden(false);
  AppData::shared().selectedColorIndex = indexPath.row;
  selectedColorIndexPath = indexPath;
  const auto r = static_cast<std::size_t>(indexPath.row);
  if (r < ColorArray.size()) applyColourInScope(fromHexText(ColorArray[r]));
  collectionView->reloadData();
}

std::optional<CGSize> TextEditViewController::collectionView_layout_sizeForItemAtIndexPath_(
    UICollectionView* /*collectionView*/, UICollectionViewLayout* /*layout*/, const NSIndexPath& /*indexPath*/) {
  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);
  if (deviceClass() == DeviceClass::smallPhone) return CGSize{20, 55};
  return CGSize{25, 65};
}

namespace {

// The document picker's copies of an import lie in tmp/Inbox/, one folder per
// pick. Once read they are of no further use: each copy goes, and its pick's
// folder with it when nothing else is left there. A URL outside the Inbox (a
// file opened in place) is never touched.
void removeImportedCopies(NSFileManager& files, const std::vector<NSURL>& urls) {
  const std::string inbox = pw::temporaryDirectory() + "Inbox/";
  for (const NSURL& url : urls) {
    const std::string path = url.path();
    if (!url.isFileURL() || path.rfind(inbox, 0) != 0 || path.find("/..") != std::string::npos) continue;
    bool folder = false;
    if (!files.fileExistsAtPath(path, &folder) || folder) continue;
    files.removeItemAtURL(url);
    const NSURL pick = url.URLByDeletingLastPathComponent();
    if (pick.path() + "/" == inbox) continue;
    const auto left = files.contentsOfDirectoryAtURL(pick, {}, NSDirectoryEnumerationNone);
    if (left && left->empty()) files.removeItemAtURL(pick);
  }
}

}  // namespace

void TextEditViewController::documentPicker_didPickDocumentsAtURLs_(
    const Ref<UIDocumentPickerViewController>& /*picker*/, const std::vector<NSURL>& urls) {
  if (urls.empty()) return;
  // The picked file comes from outside: only a regular file of a bounded
  // size is read, its encoding detected as the platform's string read does.
  NSStringEncoding encoding{};
  const std::optional<NSData> data = pw::dataWithContentsOfURL(urls.front(), pw::kMaxDocumentFileBytes);
  const std::optional<NSString> text = data ? pw::decodeText(data->bytes(), &encoding) : std::nullopt;
  removeImportedCopies(fileManager, urls);
  if (!text) {
    pw::consoleWrite("Error: Unable to read file contents.");
    return;
  }
  // Plain text in the view's own font and colour: the formatting goes. No
  // history entry, no statistics, nothing stored until the user saves.
  TextEditorView->setText(*text);
  TextEditorPlaceHolder->setHidden(true);
  SaveBt->setEnabled(true);
  EditBt->setHidden(false);
}

void TextEditViewController::documentPickerWasCancelled_(const Ref<UIDocumentPickerViewController>& /*picker*/) {
  // Nothing is read; the picker goes.
}

void TextEditViewController::colorPickerViewControllerDidSelectColor_(
    const Ref<UIColorPickerViewController>& picker) {
  applyPickedColour(picker);
}

void TextEditViewController::colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>& picker) {
  if (picker) picker->dismissViewController(true);
}

// Each colour the user picks on the slider reaches the text at once.
void TextEditViewController::colourGottenWithColour_(const UIColor& colour) {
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

// ---- keyboard following ---------------------------------------------------------------------------

void TextEditViewController::keyboardNotificationWithNotification_(const NSNotification& notification) {
  const NSNotificationUserInfo& info = notification.userInfo;
  if (info.empty()) return;
  const CGRect* end = info.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const CGFloat top = end ? end->minY() : 0;
  const CGFloat height = end ? end->height() : 0;
  const double duration = info.number(UIKeyboardAnimationDurationUserInfoKey).value_or(0);
  const NSInteger* curve = info.get<NSInteger>(UIKeyboardAnimationCurveUserInfoKey);

  // A keyboard that ends below the screen leaves the button at the bottom.
  KeyBoardHideButtonBottom->setConstant(UIScreen::mainScreen()->bounds().height() <= top ? 0 : height);
  SearchViewBackBottom->setConstant(height - 25);
  keybordheight = pw::truncatedPoints(height);
  screenWidth = pw::truncatedPoints(screenSize.width);
  screenHeight = pw::truncatedPoints(screenSize.height);
  TextEditorViewBottom->setConstant(KeyBoardHideButtonBottom->constant() + keyboardScreenAdjustment() -
                                    KeyBoardHideBt->frame().height());
  GoToLineViewBottom->setConstant(height);
  AlertView->setHidden(true);
  StatisticsView->setHidden(true);
  if (SaveViewBack->isHidden()) {
    if (!SearchView->isHidden() && SearchTextField->isEditing()) {
      KeyBoardHideBt->setHidden(true);
      SearchViewBackBottom->setConstant(height);
      TextEditorView->setTextContainerInset(UIEdgeInsetsMake(0, 0, SearchViewBack->frame().height(), 0));
    } else if (!GoToLineViewBack->isHidden() && GoToLineTextField->isEditing()) {
      KeyBoardHideBt->setHidden(true);
    } else {
      KeyBoardHideBt->setHidden(false);
      setNormalTextInset();
    }
  } else {
    // The open save sheet rides on the keyboard.
    TextEditorViewBottom->setConstant(0);
    SaveViewBack->setHidden(false);
    KeyBoardHideBt->setHidden(true);
    SaveViewBottom->setConstant(height);
  }
  // The curve number goes in as the options value, unchanged.
  const auto options = static_cast<UIViewAnimationOptions>(curve ? *curve : 0);
  UIView::animate(duration, 0, options, [root = view()] { root->layoutIfNeeded(); });
}

void TextEditViewController::keyboardWillShowWithNotification_(const NSNotification& notification) {
  const CGRect* end = notification.userInfo.get<CGRect>(UIKeyboardFrameEndUserInfoKey);
  const auto duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!end || !duration) return;
  const CGRect keyboard = view()->convertRectFromView(*end, nullptr);
  const CGRect textFrame = TextEditorView->frame();
  const std::optional<CGRect> overlap = pw::rectOverlap(textFrame, keyboard);
  if (!overlap) return;
  UIView::animate(*duration, [&] {
    CGRect button = KeyBoardHideBt->frame();
    const CGFloat buttonY = view()->frame().height() - end->height() - button.height();
    button.origin.y = buttonY;
    KeyBoardHideBt->setFrame(button);
    SearchViewBackBottom->setConstant(overlap->height() + 100 + button.height());
    AlertView->setHidden(true);
    StatisticsView->setHidden(true);
    if (SaveViewBack->isHidden()) {
      SearchViewBackBottom->setConstant(KeyBoardHideButtonBottom->constant());
    } else {
      TextEditorViewBottom->setConstant(0);
      SaveViewBack->setHidden(false);
      KeyBoardHideBt->setHidden(true);
      SaveViewBottom->setConstant(static_cast<CGFloat>(keybordheight));
    }
    pw::consoleWrite("Keyboard Height:-" + pw::describeDouble(buttonY));
  });
}

void TextEditViewController::keyboardWillHideWithNotification_(const NSNotification& notification) {
  const auto duration = notification.userInfo.number(UIKeyboardAnimationDurationUserInfoKey);
  if (!duration) return;
  UIView::animate(*duration, [this] {
    KeyBoardHideBt->setHidden(true);
    CGRect button = KeyBoardHideBt->frame();
    button.origin.y = initialButtonY;
    KeyBoardHideBt->setFrame(button);
    CGRect text = TextEditorView->frame();
    text.size.height = initialTextViewHeight;
    TextEditorView->setFrame(text);
    TextEditorViewBottom->setConstant(0);
  });
  KeyBoardHideBt->setHidden(true);
}

CGFloat TextEditViewController::keyboardScreenAdjustment() const {
  const NSInteger w = screenWidth;
  const NSInteger h = screenHeight;
  if (w <= 414 && h <= 736) return 0;
  if (w < 768 || h < 1024) {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad ? -20 : -34;
  }
  if (w == 768 && h == 1024) return 0;
  return -10;
}

void TextEditViewController::setNormalTextInset() {
  TextEditorView->setTextContainerInset(UIEdgeInsetsMake(6, 0, 6, 0));
}

namespace {
// The process's main thread, which runs the run loop and every screen:
// static initialisation runs on it.
const std::thread::id mainThreadId = std::this_thread::get_id();
}  // namespace

void TextEditViewController::speechSynthesizer_didFinishSpeechUtterance_(
    AVSpeechSynthesizer& /*synthesizer*/, const std::shared_ptr<AVSpeechUtterance>& utterance) {
  // The report touches the screen's state and views, which live on the main
  // thread: a report from anywhere else is handled there, on a later turn.
  if (std::this_thread::get_id() != mainThreadId) {
    std::weak_ptr<TextEditViewController> weak = ref<TextEditViewController>();
    DispatchQueue::main().async([weak, utterance] {
      if (auto self = weak.lock()) {
        self->speechSynthesizer_didFinishSpeechUtterance_(*self->speechSynthesizer, utterance);
      }
    });
    return;
  }
  isSpeaking = false;
  ReadModeViewListionBt->setSelected(false);
}

// ---- names for the storyboard ----------------------------------------------------------------------

PW_REGISTER_CLASS(TextEditViewController, UIViewController, c) {
  c.outlet("HeaderView", &TextEditViewController::HeaderView);
  c.outlet("HeaderViewHeight", &TextEditViewController::HeaderViewHeight);
  c.outlet("FileDeatailsView", &TextEditViewController::FileDeatailsView);
  c.outlet("FileNameLbl", &TextEditViewController::FileNameLbl);
  c.outlet("InputTitleTextField", &TextEditViewController::InputTitleTextField);
  c.outlet("FileDescriptionLbl", &TextEditViewController::FileDescriptionLbl);
  c.outlet("FileNameEditBt", &TextEditViewController::FileNameEditBt);
  c.outlet("FileDetailsViewHeight", &TextEditViewController::FileDetailsViewHeight);
  c.outlet("TextEditorViewBack", &TextEditViewController::TextEditorViewBack);
  c.outlet("TextEditorView", &TextEditViewController::TextEditorView);
  c.outlet("TextEditorPlaceHolder", &TextEditViewController::TextEditorPlaceHolder);
  c.outlet("TextEditorViewBottom", &TextEditViewController::TextEditorViewBottom);
  c.outlet("FooterView", &TextEditViewController::FooterView);
  c.outlet("FooterViewHeight", &TextEditViewController::FooterViewHeight);
  c.outlet("UndoBt", &TextEditViewController::UndoBt);
  c.outlet("RedoBt", &TextEditViewController::RedoBt);
  c.outlet("SearchBt", &TextEditViewController::SearchBt);
  c.outlet("SaveBt", &TextEditViewController::SaveBt);
  c.outlet("EditBt", &TextEditViewController::EditBt);
  c.outlet("FeatureHeaderView", &TextEditViewController::FeatureHeaderView);
  c.outlet("FeatureHeaderViewHeight", &TextEditViewController::FeatureHeaderViewHeight);
  c.outlet("FeatureFooterView", &TextEditViewController::FeatureFooterView);
  c.outlet("FeatureFooterViewHeight", &TextEditViewController::FeatureFooterViewHeight);
  c.outlet("FontBt", &TextEditViewController::FontBt);
  c.outlet("FontView", &TextEditViewController::FontView);
  c.outlet("FontViewHeader", &TextEditViewController::FontViewHeader);
  c.outlet("FontTableView", &TextEditViewController::FontTableView);
  c.outlet("ColorBt", &TextEditViewController::ColorBt);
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
  c.outlet("SaveViewBack", &TextEditViewController::SaveViewBack);
  c.outlet("SaveView", &TextEditViewController::SaveView);
  c.outlet("SaveFileTextField", &TextEditViewController::SaveFileTextField);
  c.outlet("SaveViewBottom", &TextEditViewController::SaveViewBottom);
  c.outlet("SaveViewCrossBt", &TextEditViewController::SaveViewCrossBt);
  c.outlet("SaveViewSaveBt", &TextEditViewController::SaveViewSaveBt);
  c.outlet("AlertViewBack", &TextEditViewController::AlertViewBack);
  c.outlet("AlertView", &TextEditViewController::AlertView);
  c.outlet("AlertViewCrossBt", &TextEditViewController::AlertViewCrossBt);
  c.outlet("AlertViewSaveBt", &TextEditViewController::AlertViewSaveBt);
  c.outlet("AlertViewDisscardBt", &TextEditViewController::AlertViewDisscardBt);
  c.outlet("GoToLineViewBack", &TextEditViewController::GoToLineViewBack);
  c.outlet("GoToLineView", &TextEditViewController::GoToLineView);
  c.outlet("GoToLineTextFieldBack", &TextEditViewController::GoToLineTextFieldBack);
  c.outlet("GoToLineTextField", &TextEditViewController::GoToLineTextField);
  c.outlet("GoToLineViewBottom", &TextEditViewController::GoToLineViewBottom);
  c.outlet("GoToLineViewCrossBt", &TextEditViewController::GoToLineViewCrossBt);
  c.outlet("GoToLineViewGoBt", &TextEditViewController::GoToLineViewGoBt);
  c.outlet("SyntaxViewBack", &TextEditViewController::SyntaxViewBack);
  c.outlet("SyntaxViewHide", &TextEditViewController::SyntaxViewHide);
  c.outlet("SyntaxView", &TextEditViewController::SyntaxView);
  c.outlet("SyntaxViewHeight", &TextEditViewController::SyntaxViewHeight);
  c.outlet("SyntaxViewCrossBt", &TextEditViewController::SyntaxViewCrossBt);
  c.outlet("SyntaxViewTableView", &TextEditViewController::SyntaxViewTableView);
  c.outlet("SYntaxtOrVisualStyleLbl", &TextEditViewController::SYntaxtOrVisualStyleLbl);
  c.outlet("FolderViewBack", &TextEditViewController::FolderViewBack);
  c.outlet("FolderViewHide", &TextEditViewController::FolderViewHide);
  c.outlet("FolderView", &TextEditViewController::FolderView);
  c.outlet("FolderViewTableView", &TextEditViewController::FolderViewTableView);
  c.outlet("FolderViewDismissView", &TextEditViewController::FolderViewDismissView);
  c.outlet("MoreViewBack", &TextEditViewController::MoreViewBack);
  c.outlet("MoreViewHide", &TextEditViewController::MoreViewHide);
  c.outlet("MoreView", &TextEditViewController::MoreView);
  c.outlet("MoreTableView", &TextEditViewController::MoreTableView);
  c.outlet("MoreViewDismissView", &TextEditViewController::MoreViewDismissView);
  c.outlet("StatisticsViewBack", &TextEditViewController::StatisticsViewBack);
  c.outlet("StatisticsView", &TextEditViewController::StatisticsView);
  c.outlet("StatisticsViewOkBt", &TextEditViewController::StatisticsViewOkBt);
  c.outlet("StatisticsViewWordCount", &TextEditViewController::StatisticsViewWordCount);
  c.outlet("StatisticsViewCharCount", &TextEditViewController::StatisticsViewCharCount);
  c.outlet("KeyBoardHideBt", &TextEditViewController::KeyBoardHideBt);
  c.outlet("KeyBoardHideButtonBottom", &TextEditViewController::KeyBoardHideButtonBottom);
  c.outlet("ReadModeViewBack", &TextEditViewController::ReadModeViewBack);
  c.outlet("ReadModeView", &TextEditViewController::ReadModeView);
  c.outlet("FileDescriptionView", &TextEditViewController::FileDescriptionView);
  c.outlet("ReadModeFileNameLbl", &TextEditViewController::ReadModeFileNameLbl);
  c.outlet("ReadModeFileDetailsLbl", &TextEditViewController::ReadModeFileDetailsLbl);
  c.outlet("ReadModeViewCrossBT", &TextEditViewController::ReadModeViewCrossBT);
  c.outlet("ReadModeViewListionBt", &TextEditViewController::ReadModeViewListionBt);
  c.outlet("ReadModeViewTextView", &TextEditViewController::ReadModeViewTextView);
  c.outlet("footerbanner", &TextEditViewController::footerbanner);
  c.outlet("lblBanner", &TextEditViewController::lblBanner);
  c.outlet("heightOfBanner", &TextEditViewController::heightOfBanner);
  c.action("handleSwipeWithSender:", &TextEditViewController::handleSwipeWithSender_);
  c.action("FontBt:", &TextEditViewController::FontBt_);
  c.action("ColorBt:", &TextEditViewController::ColorBt_);
  c.action("TextSizeBt:", &TextEditViewController::TextSizeBt_);
  c.action("FontStyleBt:", &TextEditViewController::FontStyleBt_);
  c.action("ColorPickerViewAlphaSlider:", &TextEditViewController::ColorPickerViewAlphaSlider_);
  c.action("TextSizeSlider:", &TextEditViewController::TextSizeSlider_);
  c.action("MenuBt:", &TextEditViewController::MenuBt_);
  c.action("MoreBt:", &TextEditViewController::MoreBt_);
  c.action("Folder:", &TextEditViewController::Folder_);
  c.action("InputTitleTextField:", &TextEditViewController::InputTitleTextField_);
  c.action("FileNameEditBt:", &TextEditViewController::FileNameEditBt_);
  c.action("UndoBt:", &TextEditViewController::UndoBt_);
  c.action("RedoBt:", &TextEditViewController::RedoBt_);
  c.action("SearchBt:", &TextEditViewController::SearchBt_);
  c.action("SearchViewSearchBt:", &TextEditViewController::SearchViewSearchBt_);
  c.action("SearchViewHideBt:", &TextEditViewController::SearchViewHideBt_);
  c.action("GoToLineViewGoBt:", &TextEditViewController::GoToLineViewGoBt_);
  c.action("GoToLineViewCrossBt:", &TextEditViewController::GoToLineViewCrossBt_);
  c.action("SaveBt:", &TextEditViewController::SaveBt_);
  c.action("SaveViewTextField:", &TextEditViewController::SaveViewTextField_);
  c.action("SaveViewSaveBt:", &TextEditViewController::SaveViewSaveBt_);
  c.action("SaveViewCrossBt:", &TextEditViewController::SaveViewCrossBt_);
  c.action("KeyBoardHideBt:", &TextEditViewController::KeyBoardHideBt_);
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
  c.action("ColorPickerButoon:", &TextEditViewController::ColorPickerButoon_);
  c.action("ColorPickerViewCrossBt:", &TextEditViewController::ColorPickerViewCrossBt_);
  c.action("SyntaxViewCrossBt:", &TextEditViewController::SyntaxViewCrossBt_);
  c.action("ReadModeViewCrossBT:", &TextEditViewController::ReadModeViewCrossBT_);
  c.action("ReadModeViewListionBt:", &TextEditViewController::ReadModeViewListionBt_);
  c.action("StatisticsViewOkBt:", &TextEditViewController::StatisticsViewOkBt_);
  c.action("AlertViewCrossBt:", &TextEditViewController::AlertViewCrossBt_);
  c.action("AlertViewSaveBt:", &TextEditViewController::AlertViewSaveBt_);
  c.action("AlertViewDiscardBt:", &TextEditViewController::AlertViewDiscardBt_);
  c.action("handleTap:", &TextEditViewController::handleTap_);
}
