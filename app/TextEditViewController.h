#pragma once
// The editor screen. Its shared state AppData, its cells, its text-size
// slider, its undo history type and its pure text rules have headers of their
// own in app/TextEdit/, included here. The screen's code is spread over
// app/TextEdit/ by area, each file registering the outlets and actions it
// uses: Setup (set-up, layout constants, the class registration), History,
// Formatting, FontList, Colours, SyntaxList (languages and visual styles),
// Documents (save, load, import), Lists (menus, tables, alert, printing),
// Search (and go to line), Reading (statistics, read mode, speech), Keyboard
// (and the title field), Ads (banner, interstitial).
//
// The document is the attributed text of the text view `TextEditorView`;
// there is no separate document object. Undo and redo keep whole snapshots of
// that text in two histories side by side: the screen's own
// (`textHistory`), which lives as long as the screen, and the process-wide
// one in AppData, which outlives it. Every move to the editor builds a fresh
// screen from the storyboard "Main" (identifier "TextEditViewController");
// AppData carries the unsaved text, the formatting choices and its history
// from one editor to the next, and each new editor restores them when it
// loads.
//
// Names follow the runtime's: outlets keep their storyboard names exactly
// (misspellings included), and an action "SaveBt:" is the method SaveBt_.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/DeviceClass.h"
#include "app/KeywordTables.h"
#include "app/TextEdit/AppData.h"
#include "app/TextEdit/CustomSlider.h"
#include "app/TextEdit/EditorCells.h"
#include "app/TextEdit/TextHelpers.h"
#include "platform/AVFoundation/AVSpeechSynthesizer.h"
#include "platform/Ads/BannerView.h"
#include "platform/Ads/InterstitialAd.h"
#include "platform/ColorSlider/ColorSlider.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSIndexPath.h"
#include "platform/Foundation/NSNotificationCenter.h"
#include "platform/UIKit/NSLayoutConstraint.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIColorPickerViewController.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "platform/UIKit/UIGestureRecognizer.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UIStackView.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"

// ---- records ------------------------------------------------------------------------------

// One row of the language list or of the visual-style list. `isSelected` is
// false for the chosen row and true for every other row: the row's select
// button shows the selected state when `isSelected` is false.
struct CellData {
  bool isSelected = false;
  friend bool operator==(const CellData&, const CellData&) = default;
};

// A row of the More and Folder menus: its label and the image asset beside it.
struct MoreViewFeature {
  NSString FeatureName;
  NSString FeatureImage;
  friend bool operator==(const MoreViewFeature&, const MoreViewFeature&) = default;
};

// A visual style: its label and the colour text of the page background it
// gives.
struct visualStyle {
  NSString StyleName;
  NSString StyleColor;
  friend bool operator==(const visualStyle&, const visualStyle&) = default;
};

// ---- the screen ----------------------------------------------------------------------------

class TextEditViewController : public UIViewController,
                               public UITextViewDelegate,
                               public UITextFieldDelegate,
                               public UITableViewDelegate,
                               public UITableViewDataSource,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateFlowLayout,
                               public UIDocumentPickerDelegate,
                               public UIColorPickerViewControllerDelegate,
                               public ColorSliderDelegate,
                               public AVSpeechSynthesizerDelegate,
                               public BannerViewDelegate,
                               public FullScreenContentDelegate {
 public:
  // The storyboard's initialiser.
  TextEditViewController() = default;
  // The programmatic initialiser (nib name and bundle): the same state, field
  // by field. The view still comes from the storyboard template when there
  // is one; the nib name and bundle are not read.
  TextEditViewController(std::optional<NSString> nibName, const NSBundle* bundle);

  // ---- entry fields (set by the creator before the view loads) ----
  // File name, with its extension, of the saved document this editor opens.
  std::optional<NSString> selectedFileName;
  // Date text of the details line; none means the moment the editor loaded.
  std::optional<NSString> selectedFileDateTime;
  // 1 when opened on a saved document: the document counts as having content.
  NSInteger textornot = 0;

  // ---- state ----
  NSFileManager& fileManager = NSFileManager::defaultManager();
  std::vector<NSString> Fontarray = UIFont::familyNames();
  std::optional<NSAttributedString> AllText = NSAttributedString(u"Hello");
  CGSize screenSize = mainScreenSize();
  NSInteger screenWidth = 0;
  NSInteger screenHeight = 0;
  std::vector<NSAttributedString> textHistory;
  NSInteger currentIndex = 0;
  NSInteger textHistorycount = 0;
  // Entries at the end of textHistory that the restore copied from AppData's
  // history but that are no state of the restored text (editors' initial
  // texts): Redo stops before them, the first push drops them.
  NSInteger seedsAtEnd = 0;
  NSString DateTimeMonth;
  NSInteger wordsCount = 0;
  Ref<AVSpeechSynthesizer> speechSynthesizer = std::make_shared<AVSpeechSynthesizer>();
  bool isSpeaking = false;
  UIColor neededColour = UIColor::colorWithRed(0, 0, 1, 1);
  NSRange selectedRange{0, 0};
  NSString fontname;
  NSInteger SyntaxOrVisualStyle = 0;
  NSInteger SyntaxnumberOfCells = 0;
  NSInteger VisualStylenumberOfCells = 0;
  std::vector<CellData> SyntaxSelectedArray;
  std::vector<CellData> VisualStyleSelectedArray;
  std::optional<NSIndexPath> selectedColorIndexPath;
  std::optional<NSIndexPath> selectedSyntaxIndexPath;
  std::optional<NSIndexPath> selectedVisualStyleIndexPath;
  NSInteger keybordheight = 0;
  NSInteger AlertCross = 0;
  CGFloat initialButtonY = 0;
  CGFloat initialTextViewHeight = 0;
  // The last interstitial advertisement presented, kept alive while it is on
  // screen and after it closed, until the next one replaces it.
  Ref<InterstitialAd> interstitial;
  // The five tables, fixed for the life of the screen.
  const std::vector<NSString> ColorArray = colorTable();
  const std::vector<NSString> SyntaxlanguagesArray = languageTable();
  const std::vector<visualStyle> VisualStyleArray = visualStyleTable();
  const std::vector<MoreViewFeature> MoreViewFeatureArray = moreTable();
  const std::vector<MoreViewFeature> FolderFeatureArray = folderTable();

  static std::vector<NSString> colorTable();
  static std::vector<NSString> languageTable();
  static std::vector<visualStyle> visualStyleTable();
  static std::vector<MoreViewFeature> moreTable();
  static std::vector<MoreViewFeature> folderTable();

  // ---- outlets (weak, except the three banner ones) ----
  // header
  IBOutlet<UIView> HeaderView;
  IBOutlet<NSLayoutConstraint> HeaderViewHeight;
  // title and details
  IBOutlet<UIView> FileDeatailsView;
  IBOutlet<UILabel> FileNameLbl;
  IBOutlet<UITextField> InputTitleTextField;
  IBOutlet<UILabel> FileDescriptionLbl;
  IBOutlet<UIButton> FileNameEditBt;
  IBOutlet<NSLayoutConstraint> FileDetailsViewHeight;
  // text
  IBOutlet<UIView> TextEditorViewBack;
  IBOutlet<UITextView> TextEditorView;
  IBOutlet<UILabel> TextEditorPlaceHolder;
  IBOutlet<NSLayoutConstraint> TextEditorViewBottom;
  // footer tool bar
  IBOutlet<UIView> FooterView;
  IBOutlet<NSLayoutConstraint> FooterViewHeight;
  IBOutlet<UIButton> UndoBt;
  IBOutlet<UIButton> RedoBt;
  IBOutlet<UIButton> SearchBt;
  IBOutlet<UIButton> SaveBt;
  IBOutlet<UIButton> EditBt;
  // formatting bars
  IBOutlet<UIView> FeatureHeaderView;
  IBOutlet<NSLayoutConstraint> FeatureHeaderViewHeight;
  IBOutlet<UIView> FeatureFooterView;
  IBOutlet<NSLayoutConstraint> FeatureFooterViewHeight;
  // font panel
  IBOutlet<UIButton> FontBt;
  IBOutlet<UIView> FontView;
  IBOutlet<UIView> FontViewHeader;
  IBOutlet<UITableView> FontTableView;
  // colour panel
  IBOutlet<UIButton> ColorBt;
  IBOutlet<UIView> ColorView;
  IBOutlet<NSLayoutConstraint> ColorViewHeight;
  IBOutlet<UIView> ColorViewHeader;
  IBOutlet<UICollectionView> ColorCollectionView;
  IBOutlet<NSLayoutConstraint> ColorCollectionViewHeight;
  IBOutlet<UIButton> ColorPickerButton;
  IBOutlet<NSLayoutConstraint> ColorPickerButtonHeight;
  // custom colour view
  IBOutlet<UIView> ColorPickerViewBack;
  IBOutlet<UIButton> ColorPickerViewCrossBt;
  IBOutlet<ColorSlider> ColorPickerViewColorPickerSlider;
  IBOutlet<UIView> ColorPickerViewSelectedColorView;
  IBOutlet<UISlider> ColorPickerViewAlphaSlider;
  IBOutlet<UILabel> ColorPickerViewAlphaLbl;
  // text-size panel
  IBOutlet<UIButton> TextSizeBt;
  IBOutlet<UIView> TextSizeView;
  IBOutlet<NSLayoutConstraint> TextSizeViewHeight;
  IBOutlet<UIView> TextSizeSliderViewBack;
  IBOutlet<CustomSlider> TextSizeSlider;
  // font-style panel
  IBOutlet<UIButton> FontStyleBT;
  IBOutlet<UIView> FontStyleView;
  IBOutlet<NSLayoutConstraint> FontStyleViewHeight;
  IBOutlet<UIStackView> FontStyleViewStackView;
  IBOutlet<UIButton> RemoveFontStyleBt;
  IBOutlet<UIButton> BoldBt;
  IBOutlet<UIButton> ItalicBt;
  IBOutlet<UIButton> UnderlineBt;
  IBOutlet<UIButton> StrikeBT;
  IBOutlet<UIView> FontStyleHeader;
  // search bar
  IBOutlet<UIView> SearchViewBack;
  IBOutlet<NSLayoutConstraint> SearchViewBackHeight;
  IBOutlet<NSLayoutConstraint> SearchViewBackBottom;
  IBOutlet<UIView> SearchView;
  IBOutlet<NSLayoutConstraint> SearchViewHeight;
  IBOutlet<UIView> SearchTextFieldBack;
  IBOutlet<NSLayoutConstraint> SearchTextFieldViewBackHeight;
  IBOutlet<UITextField> SearchTextField;
  IBOutlet<NSLayoutConstraint> SearchViewBottom;
  IBOutlet<UIButton> SearchTextFeildBt;
  IBOutlet<UIButton> SearchViewHideBt;
  // save sheet
  IBOutlet<UIView> SaveViewBack;
  IBOutlet<UIView> SaveView;
  IBOutlet<UITextField> SaveFileTextField;
  IBOutlet<NSLayoutConstraint> SaveViewBottom;
  IBOutlet<UIButton> SaveViewCrossBt;
  IBOutlet<UIButton> SaveViewSaveBt;
  // unsaved-changes alert
  IBOutlet<UIView> AlertViewBack;
  IBOutlet<UIView> AlertView;
  IBOutlet<UIButton> AlertViewCrossBt;
  IBOutlet<UIButton> AlertViewSaveBt;
  IBOutlet<UIButton> AlertViewDisscardBt;
  // go-to-line sheet
  IBOutlet<UIView> GoToLineViewBack;
  IBOutlet<UIView> GoToLineView;
  IBOutlet<UIView> GoToLineTextFieldBack;
  IBOutlet<UITextField> GoToLineTextField;
  IBOutlet<NSLayoutConstraint> GoToLineViewBottom;
  IBOutlet<UIButton> GoToLineViewCrossBt;
  IBOutlet<UIButton> GoToLineViewGoBt;
  // language and visual-style list
  IBOutlet<UIView> SyntaxViewBack;
  IBOutlet<UIView> SyntaxViewHide;
  IBOutlet<UIView> SyntaxView;
  IBOutlet<NSLayoutConstraint> SyntaxViewHeight;
  IBOutlet<UIButton> SyntaxViewCrossBt;
  IBOutlet<UITableView> SyntaxViewTableView;
  IBOutlet<UILabel> SYntaxtOrVisualStyleLbl;
  // Folder menu
  IBOutlet<UIView> FolderViewBack;
  IBOutlet<UIView> FolderViewHide;
  IBOutlet<UIView> FolderView;
  IBOutlet<UITableView> FolderViewTableView;
  IBOutlet<UIView> FolderViewDismissView;
  // More menu
  IBOutlet<UIView> MoreViewBack;
  IBOutlet<UIView> MoreViewHide;
  IBOutlet<UIView> MoreView;
  IBOutlet<UITableView> MoreTableView;
  IBOutlet<UIView> MoreViewDismissView;
  // statistics sheet
  IBOutlet<UIView> StatisticsViewBack;
  IBOutlet<UIView> StatisticsView;
  IBOutlet<UIButton> StatisticsViewOkBt;
  IBOutlet<UILabel> StatisticsViewWordCount;
  IBOutlet<UILabel> StatisticsViewCharCount;
  // keyboard
  IBOutlet<UIButton> KeyBoardHideBt;
  IBOutlet<NSLayoutConstraint> KeyBoardHideButtonBottom;
  // read mode
  IBOutlet<UIView> ReadModeViewBack;
  IBOutlet<UIView> ReadModeView;
  IBOutlet<UIView> FileDescriptionView;
  IBOutlet<UILabel> ReadModeFileNameLbl;
  IBOutlet<UILabel> ReadModeFileDetailsLbl;
  IBOutlet<UIButton> ReadModeViewCrossBT;
  IBOutlet<UIButton> ReadModeViewListionBt;
  IBOutlet<UITextView> ReadModeViewTextView;
  // banner (strong)
  IBStrongOutlet<BannerView> footerbanner;
  IBStrongOutlet<UILabel> lblBanner;
  IBStrongOutlet<NSLayoutConstraint> heightOfBanner;

  // ---- the screen's own operations ----
  void handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender);
  void FontBt_(const Ref<UIButton>& sender);
  void ColorBt_(const Ref<UIButton>& sender);
  void TextSizeBt_(const Ref<UIButton>& sender);
  void FontStyleBt_(const Ref<UIButton>& sender);
  void ColorPickerViewAlphaSlider_(const Ref<UISlider>& sender);
  void TextSizeSlider_(const Ref<UISlider>& sender);
  // The save from the save sheet: a new file under a unique name, an
  // overwrite of the opened file, or a move of it to the typed name; then a
  // new library screen and AppData reset. When the text was not stored the
  // editor stays, with the "Could not save" alert over it, and AppData keeps
  // the text.
  void saveDocument();
  // Moves Documents/oldName to Documents/newName and archives the text
  // there. True when the text was stored; otherwise *failure (when given)
  // gets the reason.
  bool renameDocument(const NSString& oldName, const NSString& newName, NSError* failure = nullptr);
  // Writes Documents/fileName atomically: a keyed archive of the text view's
  // attributed text. True when written; otherwise *failure (when given) gets
  // the reason.
  bool saveAttributes(const NSString& fileName, NSError* failure = nullptr);
  // Hides KeyBoardHideBt and SaveViewBack.
  void hideSaveSheet();
  // Enables SaveViewSaveBt exactly when the name field holds a name a
  // document can take (pw::isValidDocumentName).
  void checkSaveName();
  // The decision before a save: with the network reachable and the
  // interstitial switch on, the overlay (next turn) and an interstitial
  // request; otherwise the continuation at the next main-queue turn.
  void loadInterstitialBeforeAction();
  // Blocks the editor's touches and shows the overlay; every later overlay
  // of the process takes the gradient mask.
  void showAdLoadingOverlay();
  // The request's outcome: an error (or nothing at all) finishes without an
  // advertisement, an interstitial is presented on the next turn.
  void interstitialLoadCompletion(const Ref<InterstitialAd>& ad, const std::optional<NSError>& error);
  // Touches back, overlay gone, then the interstitial is kept and shown
  // from the editor, which hears its full-screen callbacks.
  void presentLoadedInterstitial(const Ref<InterstitialAd>& ad);
  // The finish: a task that dismisses the overlay and queues the
  // continuation.
  void scheduleFinishAfterInterstitial();
  // Ends the wait for the interstitial and runs Global::pendingAdAction
  // (Global::kSaveDocumentAction: saveDocument).
  void continueAfterInterstitial();
  // At every appearance: with the network reachable and the banner switch
  // on, the label shows and a banner of the adaptive height is requested;
  // otherwise the label hides and the area collapses to height 0.
  void setUpFooterBanner();
  // Runs the operation on the main queue, keeping the screen alive until it
  // has run.
  void runOnMainQueue(std::function<void(TextEditViewController&)> operation);
  void applyNeededColour();
  // Colours the formatting scope (the selection when it holds a character,
  // else the whole text) in the chosen font at the size: the family
  // `fontname` at the size slider's value, or the system font. The scroll
  // position stays; the selection comes back, or the whole text is selected
  // when it was the scope.
  void applyColourInScope(const UIColor& colour);
  // Speaks the editor's plain text once at rate 0.3 and selects the listen
  // button; an empty document speaks nothing and changes nothing.
  void startSpeaking();
  // Stops the speech at once (not at a word boundary) and deselects the
  // listen button.
  void stopSpeaking();
  // The More menu's "Reader Mode": shows read mode with a copy of the
  // formatted document (taken now, not refreshed), its title and details line.
  void openReadMode();
  // The More menu's "Statistics": shows the sheet with the current counts.
  void openStatistics();
  void applyBold();
  void applyItalic();
  void applyUnderline();
  void removeUnderline();
  void applyStrikethrough();
  void removeStrikethrough();
  // The font attribute removed over the formatting scope, then the chosen
  // font at the slider's size put there: what takes bold and italic away.
  void resetFont();
  // The key's attribute removed over the formatting scope, then the chosen
  // font at the slider's size put there.
  void removeStyleAttribute(NSAttributedStringKey key);
  void applySwiftSyntax();
  void applyJavaSyntax();
  void applyPythonSyntax();
  void applyJavaScriptSyntax();
  void applyRubySyntax();
  void applyCSyntax();
  void applyCPlusPlusSyntax();
  void applyCSharpSyntax();
  // The match handler of the conversions: the colour over the match's range
  // of the text being built; no match, nothing.
  void colourKeywordMatch(const NSTextCheckingResult* match, NSMutableAttributedString& text, const UIColor& colour);
  // Row 0 of the language list: the whole text black in the current font and
  // size; words and other attributes stay.
  void applyPlainTextSyntax();
  // A tap on a row of the language list: runs the row, marks it chosen and
  // records the result in both histories and AppData.
  void didSelectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView);
  // A row's select button: runs the row and marks it chosen, recording
  // nothing.
  void selectSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView);
  // A tap on a row of the visual-style list: marks it chosen, gives the page
  // views and the title field the style's background and hides the list.
  // Nothing is recorded.
  void didSelectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView);
  // A style row's select button: marks it chosen, gives the page views (not
  // the title field) the style's background, hides the list, then takes the
  // screen's own history step.
  void selectVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView);
  // The opening of the go-to-line sheet (the More menu's "Go to line"): the
  // sheet shows and its field takes the number pad.
  void openGoToLineSheet();
  // A tap on a row of the font list: applies the row's family, makes it the
  // chosen font and marks the row.
  void didSelectFontRow(const NSIndexPath& indexPath, UITableView* tableView);
  // Reads Documents/selectedFileName into the text view when a file was
  // opened (a file that is not a keyed archive but valid UTF-8 shows as
  // plain text); then shows EditBt exactly when the text is not empty.
  void loadAttributes();
  // The system picker's colour over the selection alone; fonts stay.
  void applyPickedColour(const Ref<UIColorPickerViewController>& picker);
  // The family's font (the system font when no font has that name) at the
  // slider's size rounded to a whole number, over the formatting scope.
  void applyFont(const NSString& family);
  // Dismisses whatever this screen presents (and what that presents), one
  // screen at a time, then runs `then` once, when nothing is presented.
  void dismissPresentedThen(std::function<void()> then);
  // The document picker for text files in import mode, this screen its
  // delegate.
  void presentDocumentPicker();
  // The print dialog for the text view as laid out, job "Print Job".
  void printDocument();
  void updateStatistics();
  void updateUndoRedoButtons();
  // Pushes the text view's text onto the screen's history; sets the buttons
  // when it pushed.
  void saveTextHistory();
  // The current date and time as date text ("MMMM dd, HH:mm EEE").
  NSString currentDateText() const;

  // ---- storyboard actions ----
  void MenuBt_(const Ref<UIButton>& sender);
  void MoreBt_(const Ref<UIButton>& sender);
  void Folder_(const Ref<UIButton>& sender);
  void InputTitleTextField_(const Ref<UITextField>& sender);
  void FileNameEditBt_(const Ref<UIButton>& sender);
  void UndoBt_(const Ref<UIButton>& sender);
  void RedoBt_(const Ref<UIButton>& sender);
  void SearchBt_(const Ref<UIButton>& sender);
  void SearchViewSearchBt_(const Ref<UIButton>& sender);
  void SearchViewHideBt_(const Ref<UIButton>& sender);
  void GoToLineViewGoBt_(const Ref<UIButton>& sender);
  void GoToLineViewCrossBt_(const Ref<UIButton>& sender);
  void SaveBt_(const Ref<UIButton>& sender);
  void SaveViewTextField_(const Ref<UITextField>& sender);
  void SaveViewSaveBt_(const Ref<UIButton>& sender);
  void SaveViewCrossBt_(const Ref<UIButton>& sender);
  void KeyBoardHideBt_(const Ref<UIButton>& sender);
  void EditBt_(const Ref<UIButton>& sender);
  void CrossBt_(const Ref<UIButton>& sender);
  void DoneBt_(const Ref<UIButton>& sender);
  void TextSizeCrossBt_(const Ref<UIButton>& sender);
  void ColorCrossBt_(const Ref<UIButton>& sender);
  void FontCrossBt_(const Ref<UIButton>& sender);
  void StyleCrossBt_(const Ref<UIButton>& sender);
  void RemoveFontStyleBt_(const Ref<UIButton>& sender);
  void BoldBt_(const Ref<UIButton>& sender);
  void ItalicBt_(const Ref<UIButton>& sender);
  void UnderLineBt_(const Ref<UIButton>& sender);
  void StrikeBt_(const Ref<UIButton>& sender);
  void ColorPickerButoon_(const Ref<UIButton>& sender);
  void ColorPickerViewCrossBt_(const Ref<UIButton>& sender);
  void SyntaxViewCrossBt_(const Ref<UIButton>& sender);
  void ReadModeViewCrossBT_(const Ref<UIButton>& sender);
  void ReadModeViewListionBt_(const Ref<UIButton>& sender);
  void StatisticsViewOkBt_(const Ref<UIButton>& sender);
  void AlertViewCrossBt_(const Ref<UIButton>& sender);
  void AlertViewSaveBt_(const Ref<UIButton>& sender);
  void AlertViewDiscardBt_(const Ref<UIButton>& sender);
  // gestures
  void handleTap_(const Ref<UITapGestureRecognizer>& sender);

  // ---- platform callbacks ----
  void viewDidLoad() override;
  void viewDidAppear_(bool animated) override;
  // text view
  void textViewDidChange_(UITextView* textView) override;
  bool textView_shouldInteractWithURL_inRange_interaction_(UITextView* textView, const NSURL& url, NSRange range,
                                                           UITextItemInteraction interaction) override;
  // text fields
  void textFieldDidBeginEditing_(UITextField* textField) override;
  void textFieldDidEndEditing_(UITextField* textField) override;
  // tables
  NSInteger tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger section) override;
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  CGFloat tableView_heightForRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  // the colour grid
  NSInteger collectionView_numberOfItemsInSection_(UICollectionView* collectionView, NSInteger section) override;
  Ref<UICollectionViewCell> collectionView_cellForItemAtIndexPath_(UICollectionView* collectionView,
                                                                   const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath_(UICollectionView* collectionView,
                                                const NSIndexPath& indexPath) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath_(UICollectionView* collectionView,
                                                                      UICollectionViewLayout* layout,
                                                                      const NSIndexPath& indexPath) override;
  // document picker
  void documentPicker_didPickDocumentsAtURLs_(const Ref<UIDocumentPickerViewController>& picker,
                                              const std::vector<NSURL>& urls) override;
  void documentPickerWasCancelled_(const Ref<UIDocumentPickerViewController>& picker) override;
  // colour pickers
  void colorPickerViewControllerDidSelectColor_(const Ref<UIColorPickerViewController>& picker) override;
  void colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>& picker) override;
  void colourGottenWithColour_(const UIColor& colour) override;
  void colourValuesChangedTo_green_blue_alpha_(double red, double green, double blue, double alpha) override;
  void colourValuesChangedTo_saturation_brightness_alpha_(double hue, double saturation, double brightness,
                                                          double alpha) override;
  // keyboard
  void keyboardNotificationWithNotification_(const NSNotification& notification);
  void keyboardWillShowWithNotification_(const NSNotification& notification);
  void keyboardWillHideWithNotification_(const NSNotification& notification);
  // banner
  void bannerViewDidReceiveAd_(BannerView& bannerView) override;
  void bannerView_didFailToReceiveAdWithError_(BannerView& bannerView, const NSError& error) override;
  // interstitial
  void adWillPresentFullScreenContent_(FullScreenPresentingAd& ad) override;
  void adDidRecordImpression_(FullScreenPresentingAd& ad) override;
  void adDidDismissFullScreenContent_(FullScreenPresentingAd& ad) override;
  void ad_didFailToPresentFullScreenContentWithError_(FullScreenPresentingAd& ad, const NSError& error) override;
  // speech
  void speechSynthesizer_didFinishSpeechUtterance_(AVSpeechSynthesizer& synthesizer,
                                                   const std::shared_ptr<AVSpeechUtterance>& utterance) override;

 private:
  // ---- set-up (TextEdit/Setup.cpp) ----
  static CGSize mainScreenSize();
  // screenWidth and screenHeight from screenSize, truncated toward zero: the
  // device class (app/DeviceClass.h) is read from them.
  void storeScreenSize();
  void applyLayoutConstants();
  static void hideAndEndEditing(const Ref<UIView>& container, const Ref<UITextField>& field);
  static void hideContainer(const Ref<UIView>& container);
  // ---- text changes and the histories (TextEdit/History.cpp) ----
  void applyContentState();
  // After a load: the loaded text becomes the one entry of this editor's
  // history, and of AppData's when there is no unsaved text to keep.
  void startHistoryFromLoadedText();
  // The screen's history over its fields: Redo while a state follows, and
  // a push that leaves the counter to the change.
  pw::UndoHistory history();
  // A change of the document (typed, converted, formatted at Done): AppData
  // takes the text as the unsaved text, both histories push it, and both
  // counters count the screen's entries.
  void recordChange();
  // Undo and Redo: the call line and the entries, the step of the screen's
  // history and (when it holds this document) of AppData's, the text and
  // content state, then the counter.
  void stepHistories(const char* callLine, const NSAttributedString* (pw::UndoHistory::*step)());
  // The AppData push of a change made here. When AppData's history holds
  // another editor's document, the unsaved text just captured is this
  // editor's now, and so is the history: a copy of this editor's.
  void saveSharedTextHistory();
  // Whether AppData's history holds this editor's document, so that Undo and
  // Redo step it too.
  bool holdsSharedHistory() const;
  // Set by the set-up: tells this editor's document apart in AppData.
  NSInteger historyNumber_ = 0;
  // Whether a load put a file's text into the text view.
  bool loadedFileText_ = false;
  // ---- formatting (TextEdit/Formatting.cpp) ----
  void selectFormattingTab(const Ref<UIButton>& sender, const Ref<UIView>& panel);
  // Where the selection stands once a formatting operation has given the
  // text back to the text view.
  enum class SelectionAfter { remembered, wholeText, wholeTextThenRemembered, notSet };
  struct FormattingRule {
    bool keepsScrollOffset;
    SelectionAfter onSelection;  // the scope was the selection
    SelectionAfter onWholeText;  // the scope was the whole text (a bare caret)
  };
  // Remembers the selection in selectedRange, then changes a copy of the text
  // over the scope (the selection when it holds a character, else the whole
  // text) and gives it back to the text view, as the rule says.
  void formatInScope(const FormattingRule& rule,
                     const std::function<void(NSMutableAttributedString&, NSRange)>& change);
  // The slider's value as a point size, not rounded.
  CGFloat formattingSize() const;
  // The font named fontname at that size, or the system font at that size.
  UIFont chosenFont(CGFloat size) const;
  // Marks `chosen` as the one style of the group, on the buttons and in
  // AppData's flags.
  void chooseStyleButton(const Ref<UIButton>& chosen);
  // The panels and the formatting bars go, the header comes back, and the
  // text view takes typing again (the first steps of Cross and Done).
  void showTypingBars();
  // The four formatting tabs deselected.
  void deselectFormattingTabs();
  // The title and details bar back at its height, shown.
  void showFileDetails();
  void closeFormattingPanels();
  // ---- the menus and the four tables (TextEdit/Lists.cpp; the font list in
  // TextEdit/FontList.cpp) ----
  // The screen this one's presentation goes through (its outermost
  // container) presents: what it presents, or null.
  Ref<UIViewController> screenPresentedOverThis() const;
  // The list a table shows, by the tag the storyboard gives its table.
  enum class EditorList : NSInteger { moreMenu = 0, languagesOrStyles = 1, folderMenu = 2, fonts = 3 };
  // Whether the table carries the list's own tag.
  static bool carriesTag(const UITableView* tableView, EditorList list);
  // The list a table shows: the More menu, the language or visual-style list
  // and the Folder menu by their tags, the font list for any other tag (and
  // for no table).
  static EditorList listOf(const UITableView* tableView);
  // The rows of the More menu and of the Folder menu. AlertCross holds the
  // Folder row that raised the unsaved-changes alert.
  enum class MoreRow : NSInteger { goToLine, languages, visualStyles, statistics, print, readerMode };
  enum class FolderRow : NSInteger { newDocument, openFile };
  // The Folder row of that number, or none.
  static std::optional<FolderRow> folderRowOf(NSInteger row);
  // Each list's cells.
  Ref<UITableViewCell> moreMenuCell(const NSIndexPath& indexPath);
  Ref<UITableViewCell> folderMenuCell(const NSIndexPath& indexPath);
  Ref<UITableViewCell> syntaxListCell(UITableView* tableView, const NSIndexPath& indexPath);
  // The font list: its rows, a row's cell and the font rows' height (a tap
  // is didSelectFontRow).
  NSInteger fontListRowCount() const;
  Ref<UITableViewCell> fontListCell(const NSIndexPath& indexPath);
  static CGFloat fontListRowHeight(pw::DeviceClass deviceClass);
  // The menus' row actions, by list.
  void didSelectMoreRow(NSInteger row);
  void didSelectFolderRow(NSInteger row);
  // ---- the list of languages and visual styles (TextEdit/SyntaxList.cpp) ----
  // What the list shows, the values SyntaxOrVisualStyle holds (any value but
  // 0 shows the visual styles).
  enum class SyntaxListContent : NSInteger { languages = 0, visualStyles = 1 };
  bool showsVisualStyles() const;
  // The More menu's "syntax" and "Visual style": the list shows, with that
  // content, and AllText takes the document for its close button.
  void openSyntaxList(SyntaxListContent content);
  void convertDocument(SyntaxLanguage language);
  void runSyntaxRow(const NSIndexPath& indexPath, UITableView* tableView);
  // Marks the style row chosen and reloads the list; the style's colour, or
  // none for a row the table does not have (then nothing changes).
  std::optional<UIColor> markVisualStyleRow(const NSIndexPath& indexPath, UITableView* tableView);
  // The page's backgrounds (the text view, its back view and the details
  // bar) in the colour.
  void colourPage(const UIColor& colour);
  // ---- search and go to line (TextEdit/Search.cpp) ----
  // The search over the document with the field's pattern: every earlier
  // background goes, then each match takes `mark`. False (and the text
  // stays) when there is no pattern or it does not compile or the matching
  // was cut off; the last two write one console line.
  bool markSearchMatches(const UIColor& mark);
  // The refusal of a line number: an alert, and the sheet open again with an
  // empty field.
  void refuseLineNumber(const NSString& message);
  // ---- document files (TextEdit/Documents.cpp) ----
  std::optional<NSURL> documentsURL() const;
  // True when Documents/name exists and is a folder.
  bool isFolderInDocuments(const NSString& name) const;
  void createDocument(const NSString& typedName, bool refused);
  void overwriteDocument(const NSString& fileName, bool refused);
  void renameOpenedDocument(const NSString& typedName, bool refused);
  // The end of a create or an overwrite: the save sheet goes, the archive
  // step runs (a refused name writes nothing and logs the failure), then
  // finishSave.
  void archiveAndFinishSave(const NSString& fileName, bool refused);
  // The end of every save: when stored, the library pushed and AppData
  // reset; otherwise the "Could not save" alert with the failure's text.
  void finishSave(bool stored, const NSError& failure);
  // ---- keyboard (TextEdit/Keyboard.cpp) ----
  // The screen adjustment of the text's bottom by screen size and idiom.
  CGFloat keyboardScreenAdjustment() const;
  void setNormalTextInset();
};
