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
  updateStatistics();
  recordChange();
  AlertView->setHidden(true);
  StatisticsView->setHidden(true);
  SearchView->setHidden(true);
  applyContentState();
}

void TextEditViewController::applyContentState() {
  if (textornot != 0 || TextEditorView->attributedText().hasNonWhitespace()) {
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

pw::UndoHistory TextEditViewController::history() {
  return {textHistory, currentIndex, textHistorycount, seedsAtEnd, {1, false}};
}

void TextEditViewController::recordChange() {
  AppData& shared = AppData::shared();
  shared.textViewText = TextEditorView->attributedText();
  saveTextHistory();
  saveSharedTextHistory();
  textHistorycount = static_cast<NSInteger>(textHistory.size());
  shared.textHistorycount = std::min(textHistorycount, static_cast<NSInteger>(shared.textHistory.size()));
}

void TextEditViewController::saveTextHistory() {
  if (history().push(TextEditorView->attributedText())) updateUndoRedoButtons();
}

void TextEditViewController::saveSharedTextHistory() {
  AppData& shared = AppData::shared();
  if (shared.historyOwner != 0 && shared.historyOwner != historyNumber_) {
    shared.history().copyFrom(history());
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

void TextEditViewController::updateUndoRedoButtons() { history().showOn(&*UndoBt, &*RedoBt); }

void TextEditViewController::UndoBt_(const Ref<UIButton>& /*sender*/) {
  stepHistories("UndoCall", &pw::UndoHistory::undo);
}

void TextEditViewController::RedoBt_(const Ref<UIButton>& /*sender*/) {
  stepHistories("RedoCall", &pw::UndoHistory::redo);
}

void TextEditViewController::stepHistories(const char* callLine, const NSAttributedString* (pw::UndoHistory::*step)()) {
  AppData& shared = AppData::shared();
  pw::consoleWrite(callLine);
  pw::consoleWrite("TextHistory.count:-" + std::to_string(textHistory.size()));
  // The screen's history first, then AppData's when it holds this
  // editor's document: the text shown is the last step taken.
  if (const NSAttributedString* state = (history().*step)()) {
    TextEditorView->setAttributedText(*state);
    updateUndoRedoButtons();
  }
  if (holdsSharedHistory()) {
    if (const NSAttributedString* state = (shared.history().*step)()) {
      TextEditorView->setAttributedText(*state);
      shared.updateUndoRedoButtons();
    }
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
  history().startFrom(loaded);
  textHistorycount = 0;
  updateUndoRedoButtons();
  // Unsaved text (the test of set-up step 29) keeps its history in AppData
  // for the next editor to restore.
  if (shared.textViewText && shared.textsizeselected) return;
  // Otherwise the shared history holds only initial texts: this editor's
  // own and those of editors that were never edited. The loaded text takes
  // their place, so both histories start from the file's text.
  shared.history().startFrom(loaded);
  shared.historyOwner = historyNumber_;
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerHistory(Names& c) {
  c.outlet("UndoBt", &TextEditViewController::UndoBt);
  c.outlet("RedoBt", &TextEditViewController::RedoBt);
  c.action("UndoBt:", &TextEditViewController::UndoBt_);
  c.action("RedoBt:", &TextEditViewController::RedoBt_);
}
