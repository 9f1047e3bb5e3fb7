/*
 * Connects the library's two kinds of table cell to the storyboard by registering their outlets,
 * and handles a tap on a document row's More button by passing the row's two label texts to the
 * closure the screen installed.
 */
#include "app/MyCreation/LibraryCells.h"

void MycreationTableViewCell::MoreBt_() {
  // The labels are read at the moment of the tap, so a reused cell reports
  // the row it shows now.
  if (!FileName) return;
  const std::optional<NSString> name = FileName->text();
  if (!name) return;
  if (!FileDescriptionLbl) return;
  const std::optional<NSString> dateText = FileDescriptionLbl->text();
  if (!dateText) return;
  // Calling an empty std::function throws, so a cell whose closure has not been installed yet just
  // ignores the tap.
  if (didSelectCellClosure) didSelectCellClosure(*name, *dateText);
}

PW_REGISTER_CLASS(MycreationTableViewCell, UITableViewCell, c) {
  c.outlet("FileName", &MycreationTableViewCell::FileName);
  c.outlet("FileDescriptionLbl", &MycreationTableViewCell::FileDescriptionLbl);
  c.outlet("MoreBt", &MycreationTableViewCell::MoreBt);
  c.action("MoreBt:", &MycreationTableViewCell::MoreBt_);
}

PW_REGISTER_CLASS(FileFeatureTableViewCell, UITableViewCell, c) {
  c.outlet("FileFeatureName", &FileFeatureTableViewCell::FileFeatureName);
  c.outlet("FileFeatureImage", &FileFeatureTableViewCell::FileFeatureImage);
  c.outlet("FileFeatureImageHeight", &FileFeatureTableViewCell::FileFeatureImageHeight);
  c.outlet("FileFeatureImageWidth", &FileFeatureTableViewCell::FileFeatureImageWidth);
}
