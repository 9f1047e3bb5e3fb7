/*
 * Builds a dimmed full-screen view whose panel stacks labels and buttons in the order they were
 * added. addLine and addButton put a row into the panel and ask for layout; layoutSubviews then
 * frames the rows and sizes the panel to their sum. Each button's function lives in a target
 * object that this view keeps.
 */
#include "platform/UIKit/SystemScreenView.h"

#include <algorithm>

#include "platform/UIKit/DeviceProfile.h"

// The target of a system screen's button: runs the button's function.
class SystemScreenButtonTarget : public NSObject {
 public:
  std::function<void()> onTap;
  void fire_() {
    auto fn = onTap;  // the handler may remove the view and this target
    if (fn) fn();
  }
};

PW_REGISTER_CLASS(SystemScreenButtonTarget, NSObject, c) { c.action("fire:", &SystemScreenButtonTarget::fire_); }

namespace pw {

namespace {
constexpr CGFloat kRowHeight = 44;
constexpr CGFloat kPanelWidth = 270;
}  // namespace

SystemScreenView::SystemScreenView()
    : UIView(CGRect{{0, 0}, currentDeviceProfile().screenSize}), panel_(std::make_shared<UIView>()) {
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.2));
  panel_->setBackgroundColor(UIColor::whiteColor());
  panel_->layer()->setCornerRadius(13);
}

// Runs before each row is added; once the panel has a superview it does nothing.
void SystemScreenView::ensurePanel() {
  // Not in the constructor: adding a subview needs a reference to this view.
  if (!panel_->superview()) addSubview(panel_);
}

Ref<UILabel> SystemScreenView::addLine(const NSString& text, bool bold) {
  auto label = std::make_shared<UILabel>();
  label->setText(text);
  label->setNumberOfLines(0);
  label->setTextAlignment(NSTextAlignment::center);
  if (bold) label->setFont(UIFont::boldSystemFontOfSize(17));
  ensurePanel();
  panel_->addSubview(label);
  setNeedsLayout();
  return label;
}

Ref<UIButton> SystemScreenView::addButton(const NSString& title, std::function<void()> onTap) {
  auto target = std::make_shared<SystemScreenButtonTarget>();
  target->onTap = std::move(onTap);
  targets_.push_back(target);
  auto button = UIButton::buttonWithType(UIButtonType::system);
  button->setTitle(title, UIControlStateNormal);
  button->addTarget(target, "fire:", UIControlEventTouchUpInside);
  ensurePanel();
  panel_->addSubview(button);
  setNeedsLayout();
  return button;
}

void SystemScreenView::setPanelAtBottom(bool bottom) {
  atBottom_ = bottom;
  setNeedsLayout();
}

void SystemScreenView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect b = bounds();
  // On a view 375 wide, a bottom panel is 359 wide with x = 8, a centred one 270 wide with x =
  // 52.5.
  const CGFloat width = atBottom_ ? b.size.width - 16 : std::min(kPanelWidth, b.size.width);
  CGFloat y = 0;
  for (const auto& v : panel_->subviews()) {
    v->setFrame(CGRect{{0, y}, {width, kRowHeight}});
    y += kRowHeight;
  }
  const CGFloat x = (b.size.width - width) / 2;
  // Three rows make y = 132; in a height of 667 the bottom panel starts at 527, the centred one at
  // 267.5. The clamp below keeps the first row on screen when the rows are taller than the view.
  const CGFloat top = atBottom_ ? b.size.height - y - 8 : (b.size.height - y) / 2;
  panel_->setFrame(CGRect{{x, std::max<CGFloat>(0, top)}, {width, y}});
}

}  // namespace pw
