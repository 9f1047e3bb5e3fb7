#pragma once
// Points, sizes and rectangles in points.

#include <cmath>
#include <cstdint>
#include <optional>

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0, y = 0;
  friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
  CGFloat width = 0, height = 0;
  friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;
  friend bool operator==(const CGRect&, const CGRect&) = default;

  CGFloat minX() const { return origin.x; }
  CGFloat minY() const { return origin.y; }
  CGFloat maxX() const { return origin.x + size.width; }
  CGFloat maxY() const { return origin.y + size.height; }
  CGFloat width() const { return size.width; }
  CGFloat height() const { return size.height; }
  bool contains(CGPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
};

inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }

namespace pw {

// The area two rectangles share; none when they only touch or lie apart.
inline std::optional<CGRect> rectOverlap(const CGRect& a, const CGRect& b) {
  const CGFloat x0 = a.minX() > b.minX() ? a.minX() : b.minX();
  const CGFloat y0 = a.minY() > b.minY() ? a.minY() : b.minY();
  const CGFloat x1 = a.maxX() < b.maxX() ? a.maxX() : b.maxX();
  const CGFloat y1 = a.maxY() < b.maxY() ? a.maxY() : b.maxY();
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// A length cut toward zero to whole points, as a conversion to an integer
// does; a length with no whole form (not a number, beyond the 64-bit range)
// gives 0 instead of undefined behaviour.
inline std::int64_t truncatedPoints(CGFloat value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18) return 0;
  return static_cast<std::int64_t>(value);
}

}  // namespace pw
