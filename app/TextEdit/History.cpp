// The editor's text changes and its two undo histories (the screen's and
// AppData's): the pushes, Undo and Redo, the buttons and whose history AppData
// holds.
#include "app/TextEditViewController.h"

#include <algorithm>
#include <string>

#include "app/TextEdit/EditorAreas.h"
#include "platform/Foundation/Console.h"

// ---- text changes -------------------------------------------------------------------------------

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

// ---- the two histories --------------------------------------------------------------------------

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

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerHistory(Names& c) {
  c.outlet("UndoBt", &TextEditViewController::UndoBt);
  c.outlet("RedoBt", &TextEditViewController::RedoBt);
  c.action("UndoBt:", &TextEditViewController::UndoBt_);
  c.action("RedoBt:", &TextEditViewController::RedoBt_);
}
