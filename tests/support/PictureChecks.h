#pragma once
// Checks of drawn pictures by pixels and regions: a pixel's colour within a
// tolerance, the pixels of a region that pass a test, and the extent of the
// ink (text) in a region.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIColor.h"

namespace pw::test {

using Pixel = render::Picture::Pixel;

inline Pixel pixelOf(const UIColor& c) {
  auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {byte(c.red()), byte(c.green()), byte(c.blue()), byte(c.alpha())};
}

inline std::string describe(const Pixel& p) {
  return "rgba(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
         std::to_string(p.a) + ")";
}

// Each channel within `tolerance` of the expected one.
inline bool within(const Pixel& actual, const Pixel& expected, int tolerance) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  return d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
         d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance;
}
inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 2) {
  if (within(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
}
inline ::testing::AssertionResult near(const Pixel& actual, const UIColor& expected, int tolerance = 2) {
  return near(actual, pixelOf(expected), tolerance);
}

// The pixels of a region (in points) that pass `test`: how many and where.
struct Region {
  int count = 0;
  int minX = 0, maxX = -1, minY = 0, maxY = -1;  // pixels
  bool empty() const { return count == 0; }
  int width() const { return count ? maxX - minX + 1 : 0; }
};

inline Region pixelsWhere(const render::Picture& picture, CGRect area, const std::function<bool(const Pixel&)>& test) {
  Region r;
  const double s = picture.scale();
  const int x0 = std::max(0, static_cast<int>(std::floor(area.minX() * s)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.minY() * s)));
  const int x1 = std::min(picture.width(), static_cast<int>(std::ceil(area.maxX() * s)));
  const int y1 = std::min(picture.height(), static_cast<int>(std::ceil(area.maxY() * s)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!test(picture.pixel(x, y))) continue;
      if (r.count == 0) {
        r.minX = r.maxX = x;
        r.minY = r.maxY = y;
      }
      ++r.count;
      r.minX = std::min(r.minX, x);
      r.maxX = std::max(r.maxX, x);
      r.minY = std::min(r.minY, y);
      r.maxY = std::max(r.maxY, y);
    }
  }
  return r;
}

// Dark pixels: text in a dark colour on a light ground.
inline bool isInk(const Pixel& p) { return p.a > 0 && p.r + p.g + p.b < 3 * 128; }

// A colour within a tolerance, as a test for pixelsWhere.
inline std::function<bool(const Pixel&)> colourNear(const UIColor& c, int tolerance = 24) {
  const Pixel want = pixelOf(c);
  return [want, tolerance](const Pixel& p) { return within(p, want, tolerance); };
}

}  // namespace pw::test
