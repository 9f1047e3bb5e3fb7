/*
 * Moves an index over a list of text states, both held by reference, so the owner's fields must
 * outlive this object and change with it. A push from a valid index cuts off what follows; undo
 * and redo step through the states left and return the one to show.
 */
#include "app/TextEdit/UndoHistory.h"

#include <algorithm>

#include "app/TextEdit/TextHelpers.h"

namespace pw {

UndoHistory::UndoHistory(std::vector<NSAttributedString>& entries, NSInteger& index, NSInteger& counter,
                         NSInteger& seedsAtEnd, Rules rules)
    : entries_(entries), index_(index), counter_(counter), seedsAtEnd_(seedsAtEnd), rules_(rules) {}

bool UndoHistory::push(const NSAttributedString& candidate) {
  if (!pw::pushSnapshot(entries_, index_, candidate)) return false;
  // The entries after the index, the initial texts among them, are gone.
  seedsAtEnd_ = 0;
  if (rules_.countsPushes) counter_ = entryCount();
  return true;
}

void UndoHistory::appendSeed(const NSAttributedString& text) {
  entries_.push_back(text);
  seedsAtEnd_ += 1;
}

void UndoHistory::startFrom(const NSAttributedString& text) {
  entries_.assign(1, text);
  index_ = 0;
  seedsAtEnd_ = 0;
}

void UndoHistory::copyFrom(const UndoHistory& other) {
  index_ = other.index_;
  entries_ = other.entries_;
  seedsAtEnd_ = other.seedsAtEnd_;
  // Must come after the entries are copied, because entryCount() reads this history's own list.
  counter_ = std::min(other.counter_, entryCount());
}

bool UndoHistory::canUndo() const { return index_ >= 1; }

bool UndoHistory::canRedo() const {
  // With 5 entries, 2 of them seeds, and a margin of 1, index 1 may step on (2 < 3) but index 2
  // may not (3 < 3 fails).
  return index_ < entryCount() - rules_.redoMargin && index_ + 1 < entryCount() - seedsAtEnd_;
}

const NSAttributedString* UndoHistory::undo() {
  if (!(index_ >= 1 && index_ - 1 < entryCount())) return nullptr;
  index_ -= 1;
  counter_ -= 1;
  // Points into the entries, so a later push or copy can invalidate it.
  return &entries_[static_cast<std::size_t>(index_)];
}

const NSAttributedString* UndoHistory::redo() {
  if (!(canRedo() && index_ + 1 >= 0)) return nullptr;
  index_ += 1;
  counter_ = std::min(counter_ + 1, entryCount());
  return &entries_[static_cast<std::size_t>(index_)];
}

void UndoHistory::showOn(UIButton* undoButton, UIButton* redoButton) const {
  if (undoButton) undoButton->setEnabled(canUndo());
  if (redoButton) redoButton->setEnabled(canRedo());
}

}  // namespace pw
