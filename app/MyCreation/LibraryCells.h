#pragma once
// The cells of the library's two tables: a document row and a row of the
// per-file menu.

#include <functional>

#include "platform/UIKit/NSLayoutConstraint.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UITableViewCell.h"

// A protocol for a document row's delegate. No type adopts it and nothing
// calls it: the row reports its More button through its closure instead.
class CellDelegate {
 public:
  virtual ~CellDelegate() = default;
  virtual void cellDidSelect() = 0;
};

// A document row of the list (reuse identifier "MycreationTableViewCell").
class MycreationTableViewCell : public UITableViewCell {
 public:
  MycreationTableViewCell() = default;

  IBOutlet<UILabel> FileName;            // name, extension included
  IBOutlet<UILabel> FileDescriptionLbl;  // date text
  IBOutlet<UIButton> MoreBt;
  // Empty for the cell's whole life.
  Weak<CellDelegate> delegate;
  // Installed by the library for each row it shows (replacing the previous
  // one); called with the name and the date text.
  std::function<void(const NSString& name, const NSString& dateText)> didSelectCellClosure;

  // The More button's own action: hands the two labels' texts to the closure.
  // Nothing happens when either label has no text (an empty text is a text).
  void MoreBt_();
};

// A row of the per-file menu (reuse identifier "FileFeatureTableViewCell").
// The library fills it, including the title font and icon size per device.
class FileFeatureTableViewCell : public UITableViewCell {
 public:
  FileFeatureTableViewCell() = default;

  IBOutlet<UILabel> FileFeatureName;
  IBOutlet<UIImageView> FileFeatureImage;
  IBOutlet<NSLayoutConstraint> FileFeatureImageHeight;
  IBOutlet<NSLayoutConstraint> FileFeatureImageWidth;
};
