#pragma once
// A layout constraint: firstItem.firstAttribute = secondItem.secondAttribute
// * multiplier + constant (a size constraint has no second item). Items are
// weak; the view the constraint is added to owns it.
//
// At the layout pass a view's subviews take their frames from the active
// constraints that drive them (see docs/ui-layer.md): the driven item is the
// one that is not an ancestor of the other (for two siblings, the first).
// Setting constant or active asks for a layout of the driven item's superview.

#include <string>

#include "platform/Foundation/NSObject.h"

class UIView;

enum class NSLayoutAttribute {
  notAnAttribute,
  left,
  right,
  top,
  bottom,
  leading,
  trailing,
  width,
  height,
  centerX,
  centerY,
};

enum class NSLayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

class NSLayoutConstraint : public NSObject {
 public:
  NSLayoutConstraint() = default;
  // constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant:
  static Ref<NSLayoutConstraint> constraintWithItem(const Ref<UIView>& first, NSLayoutAttribute firstAttribute,
                                                    NSLayoutRelation relation, const Ref<UIView>& second,
                                                    NSLayoutAttribute secondAttribute, CGFloat multiplier,
                                                    CGFloat constant);

  Ref<UIView> firstItem() const { return first_.lock(); }
  Ref<UIView> secondItem() const { return second_.lock(); }
  NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
  NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
  NSLayoutRelation relation() const { return relation_; }
  CGFloat multiplier() const { return multiplier_; }

  CGFloat constant() const { return constant_; }
  void setConstant(CGFloat constant);
  // Only active constraints take part in layout. A constraint is active once
  // added to a view.
  bool isActive() const { return active_; }
  void setActive(bool active);
  const NSString& identifier() const { return identifier_; }
  void setIdentifier(NSString identifier) { identifier_ = std::move(identifier); }
  float priority() const { return priority_; }
  void setPriority(float p) { priority_ = p; }

  // The item whose frame this constraint drives (null when its items are gone).
  Ref<UIView> drivenItem() const;

  // Used when the storyboard builds constraints.
  void setItems(const Ref<UIView>& first, NSLayoutAttribute firstAttribute, const Ref<UIView>& second,
                NSLayoutAttribute secondAttribute);
  void setMultiplier(CGFloat m) { multiplier_ = m; }
  void setRelation(NSLayoutRelation r) { relation_ = r; }

 private:
  void invalidate();
  Weak<UIView> first_, second_;
  NSLayoutAttribute firstAttribute_ = NSLayoutAttribute::notAnAttribute;
  NSLayoutAttribute secondAttribute_ = NSLayoutAttribute::notAnAttribute;
  NSLayoutRelation relation_ = NSLayoutRelation::equal;
  CGFloat multiplier_ = 1;
  CGFloat constant_ = 0;
  bool active_ = false;
  float priority_ = 1000;
  NSString identifier_;
  Weak<UIView> owner_;
  friend class UIView;
};
