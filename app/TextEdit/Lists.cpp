// The editor's header menus (More and Folder), the four tables' data source
// and delegate, the unsaved-changes alert, printing and the screens the editor
// presents.
#include "app/TextEditViewController.h"

#include <string>

#include "app/AppConstants.h"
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

// Four tables share these operations, told apart by the list each shows
// (EditorList, from the table's tag); each list's rows have their own
// functions: the two menus here, the language and visual-style list in
// SyntaxList.cpp, the font list in FontList.cpp.

namespace {

// A menu row's views, from whichever menu's cell holds them.
struct MenuRowViews {
  UILabel* name = nullptr;
  UIImageView* image = nullptr;
  NSLayoutConstraint* width = nullptr;
  NSLayoutConstraint* height = nullptr;
};

// A row of the More or the Folder menu: the cell from the menu's own table,
// its label and image from the row, sized by device class.
template <class Cell, class ViewsOf>
Ref<UITableViewCell> menuRowCell(const Ref<UITableView>& table, const NSString& identifier,
                                 const NSIndexPath& indexPath, const std::vector<MoreViewFeature>& rows,
                                 const textedit::MenuCellSizes& k, ViewsOf viewsOf) {
  auto [cell, menu] = textedit::dequeueCell<Cell>(table, identifier, indexPath);
  const MenuRowViews views = menu ? viewsOf(*menu) : MenuRowViews{};
  textedit::clearSelectedBackground(*cell);
  const NSInteger row = indexPath.row;
  if (!textedit::hasRow(rows, row)) return cell;
  const MoreViewFeature& feature = rows[static_cast<std::size_t>(row)];
  if (views.name) {
    views.name->setText(feature.FeatureName);
    textedit::setLookedUpFont(*views.name, pw::kMenuFontName, k.label);
  }
  // A missing asset leaves the image view empty.
  if (views.image) views.image->setImage(UIImage::imageNamed(feature.FeatureImage));
  if (views.width) views.width->setConstant(k.image);
  if (views.height) views.height->setConstant(k.image);
  return cell;
}

}  // namespace

bool TextEditViewController::carriesTag(const UITableView* tableView, EditorList list) {
  return tableView && tableView->tag() == static_cast<NSInteger>(list);
}

TextEditViewController::EditorList TextEditViewController::listOf(const UITableView* tableView) {
  for (EditorList list : {EditorList::moreMenu, EditorList::languagesOrStyles, EditorList::folderMenu}) {
    if (carriesTag(tableView, list)) return list;
  }
  return EditorList::fonts;
}

NSInteger TextEditViewController::tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger /*section*/) {
  switch (listOf(tableView)) {
    case EditorList::moreMenu: return static_cast<NSInteger>(MoreViewFeatureArray.size());
    case EditorList::languagesOrStyles:
      return static_cast<NSInteger>(showsVisualStyles() ? VisualStyleArray.size() : SyntaxlanguagesArray.size());
    case EditorList::folderMenu: return static_cast<NSInteger>(FolderFeatureArray.size());
    case EditorList::fonts: break;
  }
  return fontListRowCount();
}

Ref<UITableViewCell> TextEditViewController::tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                              const NSIndexPath& indexPath) {
  switch (listOf(tableView)) {
    case EditorList::moreMenu: return moreMenuCell(indexPath);
    case EditorList::languagesOrStyles: return syntaxListCell(tableView, indexPath);
    case EditorList::folderMenu: return folderMenuCell(indexPath);
    case EditorList::fonts: break;
  }
  return fontListCell(indexPath);
}

CGFloat TextEditViewController::tableView_heightForRowAtIndexPath_(UITableView* tableView,
                                                                   const NSIndexPath& /*indexPath*/) {
  storeScreenSize();
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  // Only a table that carries the font list's own tag has font rows' height;
  // every other table, one of another unknown tag too, the menus'.
  if (carriesTag(tableView, EditorList::fonts)) return fontListRowHeight(cls);
  return pw::byDeviceClass<CGFloat>(cls, 50, 50, 70);
}

void TextEditViewController::tableView_didSelectRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) {
  switch (listOf(tableView)) {
    case EditorList::moreMenu: didSelectMoreRow(indexPath.row); break;
    case EditorList::languagesOrStyles:
      if (showsVisualStyles()) {
        didSelectVisualStyleRow(indexPath, tableView);
      } else {
        didSelectSyntaxRow(indexPath, tableView);
      }
      // Either way the list has closed.
      SyntaxViewBack->setHidden(true);
      break;
    case EditorList::folderMenu: didSelectFolderRow(indexPath.row); break;
    case EditorList::fonts: didSelectFontRow(indexPath, tableView); break;
  }
}

Ref<UITableViewCell> TextEditViewController::moreMenuCell(const NSIndexPath& indexPath) {
  return menuRowCell<MoreTableViewCell>(
      MoreTableView, u"MoreTableViewCell", indexPath, MoreViewFeatureArray,
      textedit::menuCellSizes(pw::deviceClassOf(screenWidth, screenHeight)), [](MoreTableViewCell& more) {
        return MenuRowViews{more.FeatureNamelbl.get().get(), more.FeatureImage.get().get(),
                            more.FeatureImageWidth.get().get(), more.FeatureImageHeight.get().get()};
      });
}

Ref<UITableViewCell> TextEditViewController::folderMenuCell(const NSIndexPath& indexPath) {
  return menuRowCell<FolderViewTableViewCell>(
      FolderViewTableView, u"FolderViewTableViewCell", indexPath, FolderFeatureArray,
      textedit::menuCellSizes(pw::deviceClassOf(screenWidth, screenHeight)), [](FolderViewTableViewCell& folder) {
        return MenuRowViews{folder.FolderFeatureNameLbl.get().get(), folder.FolderFeatureImage.get().get(),
                            folder.FolderFeatureImageWidth.get().get(), folder.FolderFeatureImageHeight.get().get()};
      });
}

void TextEditViewController::didSelectMoreRow(NSInteger row) {
  if (row < 0 || row >= static_cast<NSInteger>(MoreViewFeatureArray.size())) return;
  switch (static_cast<MoreRow>(row)) {
    case MoreRow::goToLine: openGoToLineSheet(); break;
    case MoreRow::languages: openSyntaxList(SyntaxListContent::languages); break;
    case MoreRow::visualStyles: openSyntaxList(SyntaxListContent::visualStyles); break;
    case MoreRow::statistics: openStatistics(); break;
    case MoreRow::print: printDocument(); break;
    case MoreRow::readerMode: openReadMode(); break;
  }
  MoreViewBack->setHidden(true);
  MoreViewHide->setHidden(true);
  MoreTableView->reloadData();
}

// Any character counts as content here, blanks and line breaks included:
// only an empty document starts "New" or "Open File" without asking.
std::optional<TextEditViewController::FolderRow> TextEditViewController::folderRowOf(NSInteger row) {
  for (FolderRow folderRow : {FolderRow::newDocument, FolderRow::openFile}) {
    if (row == static_cast<NSInteger>(folderRow)) return folderRow;
  }
  return std::nullopt;
}

void TextEditViewController::didSelectFolderRow(NSInteger row) {
  const std::optional<FolderRow> folderRow = folderRowOf(row);
  if (!folderRow) return;
  AlertCross = row;
  const bool hasText = !TextEditorView->text().empty();
  if (hasText) {
    AlertViewBack->setHidden(false);
    AlertView->setHidden(false);
  } else if (folderRow == FolderRow::openFile) {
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
  const std::optional<FolderRow> raisedBy = folderRowOf(AlertCross);
  if (raisedBy == FolderRow::newDocument) {
    // "New": this screen empties and a fresh editor goes on top of it.
    FileNameLbl->setText(pw::kUntitledDocumentTitle);
    TextEditorView->setText(u"");
    const auto next = pw::screenFromMainStoryboard<TextEditViewController>(pw::kEditorScreenIdentifier);
    // The new editor restores AppData when its view loads; the reset comes
    // before the push, so it starts empty however soon the push loads it.
    AppData::shared().reset();
    if (auto navigation = navigationController(); next && navigation) navigation->pushViewController(next, true);
    SaveBt->setEnabled(false);
    EditBt->setHidden(true);
    TextEditorPlaceHolder->setHidden(false);
  } else if (raisedBy == FolderRow::openFile) {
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
  auto picker = std::make_shared<UIDocumentPickerViewController>(
      std::vector<std::string>{kUTTypeText, kUTTypePlainText}, UIDocumentPickerMode::import);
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
