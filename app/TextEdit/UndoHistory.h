#pragma once
// The code of an undo history, shared by the editor screen's history and
// AppData's.

#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/UIKit/UIButton.h"

namespace pw {

// One undo history of a document over the fields its owner keeps it in. The
// editor screen and AppData each hold a history in fields of their own names
// (textHistory, currentIndex, textHistorycount, seedsAtEnd) and make an
// UndoHistory over them for each push, step or button update, so that both
// run this code and differ only in their data: the fields and the Rules.
//
// - entries: the document's states, oldest first; index: the state shown.
// - counter: the number the console lines print after "textHistorycount:-".
//   An undo takes one off, a redo adds one but never passes the entries.
// - seedsAtEnd: entries at the end that are no state of the document (the
//   initial texts editors appended as they loaded): Redo stops before them and
//   the next push drops them.
class UndoHistory {
 public:
  struct Rules {
    // Redo is allowed while index < entries - redoMargin (AppData's
    // TextHistoryCountSubtract; 1 for the screen), and the next entry is a
    // state.
    NSInteger redoMargin;
    // Whether a push sets the counter to the number of entries. AppData's
    // does; the screen's counter is set by the change that pushed.
    bool countsPushes;
  };

  UndoHistory(std::vector<NSAttributedString>& entries, NSInteger& index, NSInteger& counter, NSInteger& seedsAtEnd,
              Rules rules);

  // The push rule of pw::pushSnapshot. When it appended, the entries after
  // the index went, the seeds among them. True when it appended.
  bool push(const NSAttributedString& candidate);
  // Appends an initial text that is no state of the document.
  void appendSeed(const NSAttributedString& text);
  // The one entry `text`, shown, with no seeds; the counter stays.
  void startFrom(const NSAttributedString& text);
  // Takes the other history's entries, index and seeds, and its counter as
  // far as it does not pass the entries.
  void copyFrom(const UndoHistory& other);

  bool canUndo() const;
  bool canRedo() const;
  // One step back when the entry before the index is there: the entry now
  // shown, or null when nothing moved.
  const NSAttributedString* undo();
  // One step on while Redo is allowed: it stops at the last state, before
  // the seeds. The entry now shown, or null when nothing moved.
  const NSAttributedString* redo();
  // Undo enabled exactly when canUndo, Redo when canRedo; a button that is
  // not there is left out.
  void showOn(UIButton* undoButton, UIButton* redoButton) const;

 private:
  NSInteger entryCount() const { return static_cast<NSInteger>(entries_.size()); }

  std::vector<NSAttributedString>& entries_;
  NSInteger& index_;
  NSInteger& counter_;
  NSInteger& seedsAtEnd_;
  Rules rules_;
};

}  // namespace pw
