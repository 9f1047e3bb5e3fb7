// The editor screen's construction, its set-up when the view loads (the
// numbered steps), the layout constants by device class, the handlers of the
// wiring itself, and the one registration of the class's names.
#include "app/TextEditViewController.h"

#include <algorithm>

#include "app/AppConstants.h"
#include "app/AppDelegate.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSDateFormatter.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UIScreen.h"

using textedit::hideInOrder;

// ---- construction -------------------------------------------------------------------------------

TextEditViewController::TextEditViewController(std::optional<NSString> /*nibName*/, const NSBundle* /*bundle*/) {}

CGSize TextEditViewController::mainScreenSize() { return UIScreen::mainScreen()->bounds().size; }

void TextEditViewController::storeScreenSize() {
  screenWidth = static_cast<NSInteger>(screenSize.width);
  screenHeight = static_cast<NSInteger>(screenSize.height);
}

// ---- set-up -------------------------------------------------------------------------------------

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
  shared.history().appendSeed(TextEditorView->attributedText());
  updateUndoRedoButtons();

  // 7. The header bars carry a light shadow.
  for (UIView* v : {HeaderView.get().get(), FeatureHeaderView.get().get()}) pw::applyHeaderShadow(*v);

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
  if (textornot != 0 || TextEditorView->attributedText().hasNonWhitespace()) {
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
  const NSString name = selectedFileName.value_or(pw::kUntitledDocumentTitle);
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
  TextSizeSlider->setValue(pw::kDefaultTextSize);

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
  storeScreenSize();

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
    history().copyFrom(shared.history());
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
  const Constants k = pw::byDeviceClass(pw::deviceClassOf(screenWidth, screenHeight), small, phone, pad);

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

NSString TextEditViewController::currentDateText() const {
  NSDateFormatter formatter;
  formatter.setDateFormat(pw::kDateTextPattern);
  return formatter.stringFromDate(NSDate::now());
}

// ---- handlers of the wiring itself --------------------------------------------------------------

void TextEditViewController::MenuBt_(const Ref<UIButton>& /*sender*/) {
  view()->endEditing(true);
  // A screen outside a side-menu container only ends editing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
}

void TextEditViewController::hideAndEndEditing(const Ref<UIView>& container, const Ref<UITextField>& field) {
  container->setHidden(true);
  field->endEditing(true);
}

void TextEditViewController::hideContainer(const Ref<UIView>& container) { container->setHidden(true); }

bool TextEditViewController::textView_shouldInteractWithURL_inRange_interaction_(UITextView* /*textView*/,
                                                                                 const NSURL& /*url*/,
                                                                                 NSRange /*range*/,
                                                                                 UITextItemInteraction interaction) {
  // A tap follows the link; a preview or any other interaction is refused.
  return interaction == UITextItemInteraction::invokeDefaultAction;
}

// ---- names for the storyboard -------------------------------------------------------------------
// Each area registers the outlets and actions it uses, beside its code.

void textedit::registerSetup(Names& c) {
  c.outlet("HeaderView", &TextEditViewController::HeaderView);
  c.outlet("HeaderViewHeight", &TextEditViewController::HeaderViewHeight);
  c.outlet("FileDeatailsView", &TextEditViewController::FileDeatailsView);
  c.outlet("FileDescriptionLbl", &TextEditViewController::FileDescriptionLbl);
  c.outlet("FileDetailsViewHeight", &TextEditViewController::FileDetailsViewHeight);
  c.outlet("TextEditorViewBack", &TextEditViewController::TextEditorViewBack);
  c.outlet("TextEditorView", &TextEditViewController::TextEditorView);
  c.outlet("TextEditorPlaceHolder", &TextEditViewController::TextEditorPlaceHolder);
  c.outlet("TextEditorViewBottom", &TextEditViewController::TextEditorViewBottom);
  c.outlet("FooterView", &TextEditViewController::FooterView);
  c.outlet("FooterViewHeight", &TextEditViewController::FooterViewHeight);
  c.action("MenuBt:", &TextEditViewController::MenuBt_);
}

PW_REGISTER_CLASS(TextEditViewController, UIViewController, c) {
  textedit::registerSetup(c);
  textedit::registerHistory(c);
  textedit::registerFormatting(c);
  textedit::registerFontList(c);
  textedit::registerColours(c);
  textedit::registerSyntaxList(c);
  textedit::registerDocuments(c);
  textedit::registerLists(c);
  textedit::registerSearch(c);
  textedit::registerReading(c);
  textedit::registerKeyboard(c);
  textedit::registerAds(c);
}
