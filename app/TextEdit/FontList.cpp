// The editor's font list: its rows, their height, the chosen mark and the
// font a row applies.
#include "app/TextEditViewController.h"

#include <cmath>

#include "app/ColorText.h"
#include "app/TextEdit/EditorAreas.h"

// ---- the font list ------------------------------------------------------------------------------

void TextEditViewController::didSelectFontRow(const NSIndexPath& indexPath, UITableView* tableView) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(Fontarray.size())) return;
  FontTableView->reloadData();
  const NSString family = Fontarray[static_cast<std::size_t>(indexPath.row)];
  applyFont(family);
  fontname = family;
  // A row off screen is marked by the reload alone.
  auto cell = tableView ? std::dynamic_pointer_cast<FontTableViewCell>(tableView->cellForRowAtIndexPath(indexPath))
                        : nullptr;
  if (cell) {
    if (cell->FontName) cell->FontName->setTextColor(fromHexText(u"#0078E5"));
    if (cell->CellSelected) cell->CellSelected->setHidden(false);
  }
  AppData::shared().SelectedFontIndex = indexPath.row;
}

void TextEditViewController::applyFont(const NSString& family) {
  // A family from the list is set at a whole size, halves away from zero.
  const CGFloat size = std::round(formattingSize());
  const UIFont font = UIFont::fontWithName(family, size).value_or(UIFont::systemFontOfSize(size));
  formatInScope({true, SelectionAfter::remembered, SelectionAfter::wholeText},
                [&](NSMutableAttributedString& text, NSRange scope) {
                  text.addAttribute(NSFontAttributeName, font, scope);
                });
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerFontList(Names& c) {
  c.outlet("FontView", &TextEditViewController::FontView);
  c.outlet("FontViewHeader", &TextEditViewController::FontViewHeader);
  c.outlet("FontTableView", &TextEditViewController::FontTableView);
}
