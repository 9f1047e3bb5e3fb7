/*
 * Holds the process's one editor state, created at the first shared() call. Each history operation
 * builds a fresh pw::UndoHistory over these fields, so nothing needs to keep that object.
 * saveTextHistory does nothing without a text and refreshes the buttons only after an effective
 * push.
 */
#include "app/TextEdit/AppData.h"

AppData& AppData::shared() {
  static AppData instance;
  return instance;
}

void AppData::reset() {
  textViewText.reset();
  textsizeselected = pw::kDefaultTextSize;
  SelectedFontIndex.reset();
  selectedColorIndex = 0;
  RemoveStyleBTIsSelected = true;
  BoldBTIsSelected = false;
  ItalicBTIsSelected = false;
  UnderLineBTIsSelected = false;
  StrikeBTIsSelected = false;
  textHistory.clear();
  currentIndex = 0;
  seedsAtEnd = 0;
  historyOwner = 0;
  TextHistoryCountSubtract = 1;
  textHistorycount = 0;
  // UndoBt and RedoBt keep their buttons.
}

pw::UndoHistory AppData::history() {
  return {textHistory, currentIndex, textHistorycount, seedsAtEnd, {TextHistoryCountSubtract, true}};
}

void AppData::saveTextHistory() {
  if (!textViewText) return;
  if (history().push(*textViewText)) updateUndoRedoButtons();
}

void AppData::updateUndoRedoButtons() { history().showOn(UndoBt.get(), RedoBt.get()); }
