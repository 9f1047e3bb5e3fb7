/*
 * Gives five cell classes their names in the runtime, which lets the storyboard build them and
 * connect their outlets by string. The editor then dequeues a cell, casts it to its class and
 * fills it through those outlets. Control comes back the other way only from the language row's
 * button, whose action runs the closure stored in the cell.
 */
#include "app/TextEdit/EditorCells.h"

// The table cells only hand these two callbacks on to the platform.
void FontTableViewCell::awakeFromNib() { UITableViewCell::awakeFromNib(); }

// Platform selection does not move the chosen mark: fontListCell and didSelectFontRow set
// CellSelected themselves.
void FontTableViewCell::setSelected(bool selected, bool animated) { UITableViewCell::setSelected(selected, animated); }

void FolderViewTableViewCell::awakeFromNib() { UITableViewCell::awakeFromNib(); }

void MoreTableViewCell::awakeFromNib() { UITableViewCell::awakeFromNib(); }

void SyntaxTableViewCell::awakeFromNib() { UITableViewCell::awakeFromNib(); }

void FolderViewTableViewCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, animated);
}

void MoreTableViewCell::setSelected(bool selected, bool animated) { UITableViewCell::setSelected(selected, animated); }

void SyntaxTableViewCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, animated);
}

void SyntaxTableViewCell::SyntaxSelectBt_(const Ref<UIButton>& /*sender*/) {
  // Calling an empty std::function throws std::bad_function_call, so a tap with no closure
  // installed does nothing. The sender is not passed on, so the closure must itself know which row
  // it serves.
  if (buttonAction) buttonAction();
}

PW_REGISTER_CLASS(ColorCollectionViewCell, UICollectionViewCell, c) {
  c.outlet("ColorIndicator", &ColorCollectionViewCell::ColorIndicator);
  c.outlet("FontColorView", &ColorCollectionViewCell::FontColorView);
  c.outlet("FontColorViewHeight", &ColorCollectionViewCell::FontColorViewHeight);
}

// fontListCell uses both outlets without a null check, so both must be connected before a row is
// filled.
PW_REGISTER_CLASS(FontTableViewCell, UITableViewCell, c) {
  c.outlet("FontName", &FontTableViewCell::FontName);
  c.outlet("CellSelected", &FontTableViewCell::CellSelected);
}

PW_REGISTER_CLASS(FolderViewTableViewCell, UITableViewCell, c) {
  c.outlet("FolderFeatureNameLbl", &FolderViewTableViewCell::FolderFeatureNameLbl);
  c.outlet("FolderFeatureImage", &FolderViewTableViewCell::FolderFeatureImage);
  c.outlet("FolderFeatureImageWidth", &FolderViewTableViewCell::FolderFeatureImageWidth);
  c.outlet("FolderFeatureImageHeight", &FolderViewTableViewCell::FolderFeatureImageHeight);
}

PW_REGISTER_CLASS(MoreTableViewCell, UITableViewCell, c) {
  c.outlet("FeatureNamelbl", &MoreTableViewCell::FeatureNamelbl);
  c.outlet("FeatureImage", &MoreTableViewCell::FeatureImage);
  c.outlet("FeatureImageHeight", &MoreTableViewCell::FeatureImageHeight);
  c.outlet("FeatureImageWidth", &MoreTableViewCell::FeatureImageWidth);
}

PW_REGISTER_CLASS(SyntaxTableViewCell, UITableViewCell, c) {
  c.outlet("LanguageNameLbl", &SyntaxTableViewCell::LanguageNameLbl);
  c.outlet("SyntaxSelectBt", &SyntaxTableViewCell::SyntaxSelectBt);
  c.outlet("SyntaxSelectBtwidht", &SyntaxTableViewCell::SyntaxSelectBtwidht);
  c.outlet("SyntaxSelectBtHeight", &SyntaxTableViewCell::SyntaxSelectBtHeight);
  // The trailing colon marks a selector with one argument, keeping this action distinct from the
  // outlet SyntaxSelectBt.
  c.action("SyntaxSelectBt:", &SyntaxTableViewCell::SyntaxSelectBt_);
}
