#pragma once
// The views of the system screens (alert, share sheet, pickers): a full-screen
// view with a panel of labels and buttons. A button runs its function when the
// user taps it, so the screens are driven like any other view.

#include <functional>
#include <vector>

#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIView.h"

namespace pw {

class SystemScreenView : public UIView {
 public:
  SystemScreenView();

  // Adds a line of text (a label) below the previous content.
  Ref<UILabel> addLine(const NSString& text, bool bold = false);
  // Adds a button below the previous content.
  Ref<UIButton> addButton(const NSString& title, std::function<void()> onTap);

  // Where the panel sits: centred (alerts) or at the bottom (sheets).
  void setPanelAtBottom(bool bottom);

  void layoutSubviews() override;

 private:
  void ensurePanel();
  Ref<UIView> panel_;
  std::vector<Ref<NSObject>> targets_;  // the buttons hold their targets weakly
  bool atBottom_ = false;
};

}  // namespace pw
