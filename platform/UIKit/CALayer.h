#pragma once
// A view's layer: corners, border and shadow. The values are kept for the
// app and for tests; the screen's drawing (platform/UIKit/Render) uses them.

#include <cstdint>
#include <optional>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIColor.h"

using CACornerMask = std::uint32_t;
inline constexpr CACornerMask kCALayerMinXMinYCorner = 1u << 0;  // top left
inline constexpr CACornerMask kCALayerMaxXMinYCorner = 1u << 1;  // top right
inline constexpr CACornerMask kCALayerMinXMaxYCorner = 1u << 2;  // bottom left
inline constexpr CACornerMask kCALayerMaxXMaxYCorner = 1u << 3;  // bottom right
inline constexpr CACornerMask kCALayerAllCorners = 0xF;

class CALayer : public NSObject {
 public:
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat v) { cornerRadius_ = v; }
  // Which corners the radius rounds (all four by default).
  CACornerMask maskedCorners() const { return maskedCorners_; }
  void setMaskedCorners(CACornerMask v) { maskedCorners_ = v; }
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool v) { masksToBounds_ = v; }

  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat v) { borderWidth_ = v; }
  // Opaque black by default; nullopt is "no colour".
  const std::optional<UIColor>& borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<UIColor> v) { borderColor_ = std::move(v); }

  // Shadow: opaque black, opacity 0, offset (0, -3), radius 3 by default.
  const std::optional<UIColor>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<UIColor> v) { shadowColor_ = std::move(v); }
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float v) { shadowOpacity_ = v; }
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(CGSize v) { shadowOffset_ = v; }
  CGFloat shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(CGFloat v) { shadowRadius_ = v; }

 private:
  CGFloat cornerRadius_ = 0;
  CACornerMask maskedCorners_ = kCALayerAllCorners;
  bool masksToBounds_ = false;
  CGFloat borderWidth_ = 0;
  std::optional<UIColor> borderColor_ = UIColor::blackColor();
  std::optional<UIColor> shadowColor_ = UIColor::blackColor();
  float shadowOpacity_ = 0;
  CGSize shadowOffset_{0, -3};
  CGFloat shadowRadius_ = 3;
};
