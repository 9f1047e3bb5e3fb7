#include "app/TextEdit/AppData.h"

#include "app/TextEdit/TextHelpers.h"

AppData& AppData::shared() {
  static AppData instance;
  return instance;
}

void AppData::reset() {
  textViewText.reset();
  textsizeselected = 14;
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

void AppData::saveTextHistory() {
  if (!textViewText) return;
  if (!pw::pushSnapshot(textHistory, currentIndex, *textViewText)) return;
  // The entries after the index, the initial texts among them, are gone.
  seedsAtEnd = 0;
  textHistorycount = static_cast<NSInteger>(textHistory.size());
  updateUndoRedoButtons();
}

void AppData::updateUndoRedoButtons() {
  const auto count = static_cast<NSInteger>(textHistory.size());
  if (UndoBt) UndoBt->setEnabled(currentIndex >= 1);
  if (RedoBt) {
    RedoBt->setEnabled(currentIndex < count - TextHistoryCountSubtract && currentIndex + 1 < count - seedsAtEnd);
  }
}
