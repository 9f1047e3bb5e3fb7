// The editor's documents: the save sheet and the save rules, the files
// written and moved, the loading of an opened file, and the import of a
// picked file.
#include "app/TextEditViewController.h"

#include <string>

#include "app/AppConstants.h"
#include "app/Global.h"
#include "app/TextEdit/EditorAreas.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSStringExtras.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UINavigationController.h"
#include "platform/UIKit/UIStoryboard.h"

// ---- the save sheet -----------------------------------------------------------------------------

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
  Global::pendingAdAction = Global::kSaveDocumentAction;
  loadInterstitialBeforeAction();
}

void TextEditViewController::SaveViewCrossBt_(const Ref<UIButton>& /*sender*/) {
  hideAndEndEditing(SaveViewBack, SaveFileTextField);
}

void TextEditViewController::hideSaveSheet() {
  KeyBoardHideBt->setHidden(true);
  SaveViewBack->setHidden(true);
}

// ---- saving -------------------------------------------------------------------------------------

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

  if (title && pw::canonicallyEqual(*title, pw::kUntitledDocumentTitle)) {
    createDocument(name, refused);
  } else if (opened && pw::canonicallyEqual(*opened, name + pw::kDocumentExtension)) {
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
    const NSString fileName = candidate + pw::kDocumentExtension;
    return fileManager.fileExistsAtPath(documents->URLByAppendingPathComponent(fileName).path());
  };
  NSString candidate = typedName;
  if (!refused && documents) {
    for (NSInteger k = 1; taken(candidate); ++k) candidate = typedName + u"- " + pw::decimalText(k);
  }
  const NSString fileName = candidate + pw::kDocumentExtension;
  const NSURL url = documents ? documents->URLByAppendingPathComponent(fileName) : NSURL();

  // The plain text first; the archive replaces it below.
  NSError error = refused ? invalidNameError(url) : NSError();
  if (!refused && documents && pw::writeStringToURL(TextEditorView->text(), url, true, NSUTF8StringEncoding, &error)) {
    pw::consoleWrite("File saved at: " + url.path());
  } else {
    pw::consoleWrite("Error saving file: " + error.localizedDescription());
  }

  archiveAndFinishSave(fileName, refused);
}

void TextEditViewController::overwriteDocument(const NSString& fileName, bool refused) {
  SaveViewBack->setHidden(true);
  SaveFileTextField->endEditing(true);
  archiveAndFinishSave(fileName, refused);
}

void TextEditViewController::archiveAndFinishSave(const NSString& fileName, bool refused) {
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
  const NSString newName = endsWith(typedName, pw::kDocumentExtension) ? typedName : typedName + pw::kDocumentExtension;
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
  const auto library = pw::screenFromMainStoryboard<UIViewController>(pw::kLibraryScreenIdentifier);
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

// ---- loading ------------------------------------------------------------------------------------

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
    data =
        pw::dataWithContentsOfURL(folders.front().URLByAppendingPathComponent(name), pw::kMaxDocumentFileBytes, &error);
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

// ---- import -------------------------------------------------------------------------------------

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

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerDocuments(Names& c) {
  c.outlet("SaveBt", &TextEditViewController::SaveBt);
  c.outlet("SaveViewBack", &TextEditViewController::SaveViewBack);
  c.outlet("SaveView", &TextEditViewController::SaveView);
  c.outlet("SaveFileTextField", &TextEditViewController::SaveFileTextField);
  c.outlet("SaveViewBottom", &TextEditViewController::SaveViewBottom);
  c.outlet("SaveViewCrossBt", &TextEditViewController::SaveViewCrossBt);
  c.outlet("SaveViewSaveBt", &TextEditViewController::SaveViewSaveBt);
  c.action("SaveBt:", &TextEditViewController::SaveBt_);
  c.action("SaveViewTextField:", &TextEditViewController::SaveViewTextField_);
  c.action("SaveViewSaveBt:", &TextEditViewController::SaveViewSaveBt_);
  c.action("SaveViewCrossBt:", &TextEditViewController::SaveViewCrossBt_);
}
