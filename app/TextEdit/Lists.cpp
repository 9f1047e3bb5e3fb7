// The editor's header menus (More and Folder), the four tables' data source
// and delegate, the unsaved-changes alert, printing and the screens the editor
// presents.
#include "app/TextEditViewController.h"

#include <string>

#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "platform/UIKit/UIStoryboard.h"

using textedit::hideInOrder;

// ---- the header menus ---------------------------------------------------------------------------

std::vector<MoreViewFeature> TextEditViewController::moreTable() {
  return {
      {u"Go to line", u"Go to line"}, {u"syntax", u"Syntax"}, {u"Visual style", u"Visual style"},
      {u"Statistics", u"Statistics"}, {u"Print", u"Print"},   {u"Reader Mode", u"Open(SAF)"},
  };
}

std::vector<MoreViewFeature> TextEditViewController::folderTable() {
  return {{u"New", u"New"}, {u"Open File", u"OpenFiles"}};
}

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

void TextEditViewController::handleSwipeWithSender_(const Ref<UISwipeGestureRecognizer>& sender) {
  if (!sender || sender->direction() != UISwipeGestureRecognizerDirectionDown) return;
  MoreViewBack->setHidden(true);
  FolderViewBack->setHidden(true);
}

// Closing the language list this way restores nothing (its close button
// does).
void TextEditViewController::handleTap_(const Ref<UITapGestureRecognizer>& /*sender*/) {
  hideInOrder(MoreViewBack, FolderViewBack, MoreViewHide, FolderViewHide, SyntaxViewBack, ColorPickerViewBack);
}

// ---- the tables ---------------------------------------------------------------------------------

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
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  const MenuCellSizes k = pw::byDeviceClass(cls, small, phone, pad);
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
  setLookedUpFont(*font->FontName, family, pw::byDeviceClass<CGFloat>(cls, 14, 17, 17));
  const bool chosen = AppData::shared().SelectedFontIndex == row;
  font->FontName->setTextColor(chosen ? fromHexText(u"#0078E5") : UIColor::blackColor());
  font->CellSelected->setHidden(!chosen);
  return cell;
}

CGFloat TextEditViewController::tableView_heightForRowAtIndexPath_(UITableView* tableView,
                                                                   const NSIndexPath& /*indexPath*/) {
  storeScreenSize();
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  if (tableView && tableView->tag() == 3) return pw::byDeviceClass<CGFloat>(cls, 40, 50, 50);
  return pw::byDeviceClass<CGFloat>(cls, 50, 50, 70);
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

// ---- the unsaved-changes alert ------------------------------------------------------------------

void TextEditViewController::AlertViewCrossBt_(const Ref<UIButton>& /*sender*/) { hideContainer(AlertViewBack); }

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

// ---- presented screens --------------------------------------------------------------------------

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

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerLists(Names& c) {
  c.outlet("AlertViewBack", &TextEditViewController::AlertViewBack);
  c.outlet("AlertView", &TextEditViewController::AlertView);
  c.outlet("AlertViewCrossBt", &TextEditViewController::AlertViewCrossBt);
  c.outlet("AlertViewSaveBt", &TextEditViewController::AlertViewSaveBt);
  c.outlet("AlertViewDisscardBt", &TextEditViewController::AlertViewDisscardBt);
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
  c.action("handleSwipeWithSender:", &TextEditViewController::handleSwipeWithSender_);
  c.action("MoreBt:", &TextEditViewController::MoreBt_);
  c.action("Folder:", &TextEditViewController::Folder_);
  c.action("AlertViewCrossBt:", &TextEditViewController::AlertViewCrossBt_);
  c.action("AlertViewSaveBt:", &TextEditViewController::AlertViewSaveBt_);
  c.action("AlertViewDiscardBt:", &TextEditViewController::AlertViewDiscardBt_);
  c.action("handleTap:", &TextEditViewController::handleTap_);
}
