// The editor's font list: its rows, their height, the chosen mark and the
// font a row applies.
#include "app/TextEditViewController.h"

#include <cmath>

#include "app/AppConstants.h"
#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"

// ---- the font list ------------------------------------------------------------------------------
// The table that shows it is the one of any tag but the menus' and the
// language list's; the row height is the font rows' only for the table of the
// font list's own tag (the storyboard's FontTableView).

NSInteger TextEditViewController::fontListRowCount() const { return static_cast<NSInteger>(Fontarray.size()); }

Ref<UITableViewCell> TextEditViewController::fontListCell(const NSIndexPath& indexPath) {
  const NSInteger row = indexPath.row;
  auto [cell, font] = textedit::dequeueCell<FontTableViewCell>(FontTableView, u"FontTableViewCell", indexPath);
  textedit::clearSelectedBackground(*cell);
  if (!font || !textedit::hasRow(Fontarray, row)) return cell;
  const NSString& family = Fontarray[static_cast<std::size_t>(row)];
  font->FontName->setText(family);
  const pw::DeviceClass cls = pw::deviceClassOf(screenWidth, screenHeight);
  textedit::setLookedUpFont(*font->FontName, family, pw::byDeviceClass<CGFloat>(cls, 14, 17, 17));
  const bool chosen = AppData::shared().SelectedFontIndex == row;
  font->FontName->setTextColor(chosen ? fromHexText(pw::kAccentColourText) : UIColor::blackColor());
  font->CellSelected->setHidden(!chosen);
  return cell;
}

CGFloat TextEditViewController::fontListRowHeight(pw::DeviceClass deviceClass) {
  return pw::byDeviceClass<CGFloat>(deviceClass, 40, 50, 50);
}

void TextEditViewController::didSelectFontRow(const NSIndexPath& indexPath, UITableView* tableView) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(Fontarray.size())) return;
  FontTableView->reloadData();
  const NSString family = Fontarray[static_cast<std::size_t>(indexPath.row)];
  applyFont(family);
  fontname = family;
  // A row off screen is marked by the reload alone.
  auto cell =
      tableView ? std::dynamic_pointer_cast<FontTableViewCell>(tableView->cellForRowAtIndexPath(indexPath)) : nullptr;
  if (cell) {
    if (cell->FontName) cell->FontName->setTextColor(fromHexText(pw::kAccentColourText));
    if (cell->CellSelected) cell->CellSelected->setHidden(false);
  }
  AppData::shared().SelectedFontIndex = indexPath.row;
}

void TextEditViewController::applyFont(const NSString& family) {
  // A family from the list is set at a whole size, halves away from zero.
  const CGFloat size = std::round(formattingSize());
  const UIFont font = UIFont::fontWithName(family, size).value_or(UIFont::systemFontOfSize(size));
  formatInScope(
      {true, SelectionAfter::remembered, SelectionAfter::wholeText},
      [&](NSMutableAttributedString& text, NSRange scope) { text.addAttribute(NSFontAttributeName, font, scope); });
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerFontList(Names& c) {
  c.outlet("FontView", &TextEditViewController::FontView);
  c.outlet("FontViewHeader", &TextEditViewController::FontViewHeader);
  c.outlet("FontTableView", &TextEditViewController::FontTableView);
}
