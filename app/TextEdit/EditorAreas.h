#pragma once
// What the files of the editor screen share: one file per area of the screen
// (Setup, History, Formatting, FontList, Colours, SyntaxList, Documents,
// Lists, Search, Reading, Keyboard, Ads), each registering the outlets and
// actions of its area with the runtime through its function below. The one
// class registration, in Setup.cpp, calls them all.

#include <memory>
#include <utility>
#include <vector>

#include "app/TextEditViewController.h"
#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIFont.h"

namespace textedit {

using Names = pw::ClassBuilder<TextEditViewController>;

void registerSetup(Names& c);
void registerHistory(Names& c);
void registerFormatting(Names& c);
void registerFontList(Names& c);
void registerColours(Names& c);
void registerSyntaxList(Names& c);
void registerDocuments(Names& c);
void registerLists(Names& c);
void registerSearch(Names& c);
void registerReading(Names& c);
void registerKeyboard(Names& c);
void registerAds(Names& c);

// ---- the tables' cells ----

// The sizes of the menu and list rows by device class: the label's font, the
// menu row's image, the list row's select button.
struct MenuCellSizes {
  CGFloat label, image, selectButton;
};

inline MenuCellSizes menuCellSizes(pw::DeviceClass deviceClass) {
  static constexpr MenuCellSizes small{14, 15, 30}, phone{17, 20, 30}, pad{25, 25, 50};
  return pw::byDeviceClass(deviceClass, small, phone, pad);
}

// The label's font: the font of that name, or, when no font has it (as with
// pw::kMenuFontName), a label's default font, as one whose font is reset shows.
inline void setLookedUpFont(UILabel& label, const NSString& name, CGFloat size) {
  label.setFont(UIFont::fontWithName(name, size).value_or(UIFont::systemFontOfSize(17)));
}

// A tapped row shows no highlight.
inline void clearSelectedBackground(UITableViewCell& cell) {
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

// ---- views ----

// Hides each view, in the order given.
template <class... Outlets>
void hideInOrder(const Outlets&... views) {
  (views->setHidden(true), ...);
}

}  // namespace textedit
