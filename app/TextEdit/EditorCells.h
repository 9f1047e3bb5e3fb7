#pragma once

#include <functional>

#include "platform/UIKit/NSLayoutConstraint.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UITableViewCell.h"

// The cells of the editor's colour grid and of its four tables, laid out in
// the storyboard; each one's reuse identifier is its class name. They only
// carry outlets (and, for the language and visual-style rows, the
// closure of the row's button); the editor fills them.

class ColorCollectionViewCell : public UICollectionViewCell {
 public:
  IBOutlet<UIImageView> ColorIndicator;  // mark of the chosen colour
  IBOutlet<UIView> FontColorView;        // the swatch
  IBOutlet<NSLayoutConstraint> FontColorViewHeight;
};

class FontTableViewCell : public UITableViewCell {
 public:
  IBOutlet<UILabel> FontName;
  IBOutlet<UIImageView> CellSelected;  // mark of the chosen font
  void awakeFromNib() override;
  void setSelected(bool selected, bool animated) override;
};

class FolderViewTableViewCell : public UITableViewCell {
 public:
  IBOutlet<UILabel> FolderFeatureNameLbl;
  IBOutlet<UIImageView> FolderFeatureImage;
  IBOutlet<NSLayoutConstraint> FolderFeatureImageWidth;
  IBOutlet<NSLayoutConstraint> FolderFeatureImageHeight;
  void awakeFromNib() override;
  void setSelected(bool selected, bool animated) override;
};

class MoreTableViewCell : public UITableViewCell {
 public:
  IBOutlet<UILabel> FeatureNamelbl;
  IBOutlet<UIImageView> FeatureImage;
  IBOutlet<NSLayoutConstraint> FeatureImageHeight;
  IBOutlet<NSLayoutConstraint> FeatureImageWidth;
  void awakeFromNib() override;
  void setSelected(bool selected, bool animated) override;
};

// A row of the language list and of the visual-style list.
class SyntaxTableViewCell : public UITableViewCell {
 public:
  IBOutlet<UILabel> LanguageNameLbl;
  IBOutlet<UIButton> SyntaxSelectBt;  // the row's select mark
  IBOutlet<NSLayoutConstraint> SyntaxSelectBtwidht;
  IBOutlet<NSLayoutConstraint> SyntaxSelectBtHeight;
  // Installed anew by the editor each time it prepares the row.
  std::function<void()> buttonAction;

  // The select button: runs buttonAction when one is installed.
  void SyntaxSelectBt_(const Ref<UIButton>& sender);
  void awakeFromNib() override;
  void setSelected(bool selected, bool animated) override;
};
