#pragma once

#include <optional>
#include <vector>

#include "app/AppConstants.h"
#include "app/TextEdit/UndoHistory.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/UIKit/UIButton.h"

// The editor state that outlives one editor screen: the unsaved text, the
// formatting choices, the undo history, and the Undo and Redo buttons of the
// editor that loaded last. One instance for the process, in memory only.
class AppData {
 public:
  static AppData& shared();

  std::optional<NSAttributedString> textViewText;
  std::optional<NSInteger> textsizeselected = pw::kDefaultTextSize;
  std::optional<NSInteger> SelectedFontIndex;
  std::optional<NSInteger> selectedColorIndex = 0;
  // One radio group: the plain style is chosen by default.
  bool RemoveStyleBTIsSelected = true;
  bool BoldBTIsSelected = false;
  bool ItalicBTIsSelected = false;
  bool UnderLineBTIsSelected = false;
  bool StrikeBTIsSelected = false;
  // The states of one document: the unsaved text's, once an editor has
  // captured it.
  std::vector<NSAttributedString> textHistory;
  NSInteger currentIndex = 0;
  // How many entries at the end of textHistory are the initial texts that
  // editors appended as they loaded since the last push. They are no state
  // of the document: Undo and Redo never show them, the next push drops them.
  NSInteger seedsAtEnd = 0;
  // The editor whose document the history holds (its history number), 0
  // for none (at start and after a reset). Only that editor steps it.
  NSInteger historyOwner = 0;
  Ref<UIButton> UndoBt;
  Ref<UIButton> RedoBt;
  // Redo is allowed while currentIndex < entries - this value (and the next
  // entry is a state).
  NSInteger TextHistoryCountSubtract = 1;
  // Feeds log lines only; never more than the entries.
  NSInteger textHistorycount = 0;

  // Every field back to its default, except the two buttons.
  void reset();
  // The history over its fields: Redo by TextHistoryCountSubtract, and a
  // push that counts the entries.
  pw::UndoHistory history();
  // Pushes textViewText onto the history; sets the buttons when it pushed.
  void saveTextHistory();
  void updateUndoRedoButtons();

  AppData(const AppData&) = delete;
  AppData& operator=(const AppData&) = delete;

 private:
  AppData() = default;
};
