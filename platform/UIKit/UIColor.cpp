/*
 * Turns RGB, grey or hue input into one stored form: a colour space, four doubles and an optional
 * pointer to a system name. Named colours come from a single table, searched by
 * colorWithSystemName, and the pointer leads back into that table. The name pointer then steers
 * printing and equality, so a system colour stays distinct from a plain colour with equal
 * components. Greys store their white value in all three RGB slots, which lets the RGB and hue
 * getters work without checking the space.
 */
#include "platform/UIKit/UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// systemColorName returns a reference, so the empty answer has to be an object that outlives the
// call.
const std::string kNoName;

// System colours: their names live as long as the process.
struct SystemColor {
  std::string name;
  UIColor::ColorSpace space;
  double r, g, b, a;
};

const std::vector<SystemColor>& systemColors();

}  // namespace

UIColor UIColor::colorWithRed(double red, double green, double blue, double alpha) {
  return UIColor(ColorSpace::rgb, red, green, blue, alpha, nullptr);
}

UIColor UIColor::colorWithWhite(double white, double alpha) {
  return UIColor(ColorSpace::gray, white, white, white, alpha, nullptr);
}

UIColor UIColor::colorWithHue(double hue, double saturation, double brightness, double alpha) {
  // Subtracting the floor also wraps negatives: -0.25 becomes 0.75. Saturation and brightness are
  // clamped instead, since they do not go round in a circle.
  double h = hue - std::floor(hue);  // hue 1 wraps to 0
  double s = std::clamp(saturation, 0.0, 1.0);
  double v = std::clamp(brightness, 0.0, 1.0);
  double sector = h * 6.0;
  // A tiny negative hue can round to exactly 1 after the wrap, which makes sector 6; the remainder
  // brings it back to 0.
  int i = static_cast<int>(sector) % 6;
  double f = sector - std::floor(sector);
  // p is the lowest component, q falls and t rises across a sector. Hue 0.5 with full saturation
  // and brightness gives sector 3 and f = 0, so p = 0, q = 1 and case 3 yields (0, 1, 1), cyan.
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return colorWithRed(v, t, p, alpha);
    case 1: return colorWithRed(q, v, p, alpha);
    case 2: return colorWithRed(p, v, t, alpha);
    case 3: return colorWithRed(p, q, v, alpha);
    case 4: return colorWithRed(t, p, v, alpha);
    default: return colorWithRed(v, p, q, alpha);
  }
}

UIColor UIColor::blackColor() { return colorWithWhite(0, 1); }
UIColor UIColor::darkGrayColor() { return colorWithWhite(1.0 / 3.0, 1); }
UIColor UIColor::grayColor() { return colorWithWhite(0.5, 1); }
UIColor UIColor::lightGrayColor() { return colorWithWhite(2.0 / 3.0, 1); }
UIColor UIColor::whiteColor() { return colorWithWhite(1, 1); }
UIColor UIColor::clearColor() { return colorWithWhite(0, 0); }
UIColor UIColor::redColor() { return colorWithRed(1, 0, 0, 1); }
UIColor UIColor::greenColor() { return colorWithRed(0, 1, 0, 1); }
UIColor UIColor::blueColor() { return colorWithRed(0, 0, 1, 1); }
UIColor UIColor::cyanColor() { return colorWithRed(0, 1, 1, 1); }
UIColor UIColor::yellowColor() { return colorWithRed(1, 1, 0, 1); }
UIColor UIColor::magentaColor() { return colorWithRed(1, 0, 1, 1); }
UIColor UIColor::orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
UIColor UIColor::purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
UIColor UIColor::brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }

namespace {

constexpr double u8(int v) { return v / 255.0; }

const std::vector<SystemColor>& systemColors() {
  using S = UIColor::ColorSpace;
  // Built on the first call and not changed afterwards, which keeps the name pointers handed out
  // to colours valid.
  static const std::vector<SystemColor> colors = {
      {"systemBlueColor", S::rgb, u8(0), u8(122), u8(255), 1},
      {"systemPinkColor", S::rgb, u8(255), u8(45), u8(85), 1},
      {"systemGrayColor", S::rgb, u8(142), u8(142), u8(147), 1},
      {"systemRedColor", S::rgb, u8(255), u8(59), u8(48), 1},
      {"systemGreenColor", S::rgb, u8(52), u8(199), u8(89), 1},
      {"labelColor", S::gray, 0, 0, 0, 1},
      {"secondaryLabelColor", S::rgb, u8(60), u8(60), u8(67), 0.6},
      {"tertiaryLabelColor", S::rgb, u8(60), u8(60), u8(67), 0.3},
      {"placeholderTextColor", S::rgb, u8(60), u8(60), u8(67), 0.3},
      {"systemBackgroundColor", S::gray, 1, 1, 1, 1},
      {"secondarySystemBackgroundColor", S::rgb, u8(242), u8(242), u8(247), 1},
      {"separatorColor", S::rgb, u8(60), u8(60), u8(67), 0.29},
      {"linkColor", S::rgb, u8(0), u8(122), u8(255), 1},
  };
  return colors;
}

}  // namespace

std::optional<UIColor> UIColor::colorWithSystemName(std::string_view name) {
  for (const SystemColor& c : systemColors()) {
    // The loop variable must stay a reference: the colour keeps the address of the table's own
    // string, and a copy's address would dangle.
    if (c.name == name) return UIColor(c.space, c.r, c.g, c.b, c.a, &c.name);
  }
  return std::nullopt;
}

// This and the wrappers below dereference the result unchecked, so each literal must match a table
// entry exactly. Rename or remove an entry only together with its wrapper.
UIColor UIColor::systemBlueColor() { return *colorWithSystemName("systemBlueColor"); }
UIColor UIColor::systemPinkColor() { return *colorWithSystemName("systemPinkColor"); }
UIColor UIColor::systemGrayColor() { return *colorWithSystemName("systemGrayColor"); }
UIColor UIColor::systemRedColor() { return *colorWithSystemName("systemRedColor"); }
UIColor UIColor::systemGreenColor() { return *colorWithSystemName("systemGreenColor"); }
UIColor UIColor::labelColor() { return *colorWithSystemName("labelColor"); }
UIColor UIColor::secondaryLabelColor() { return *colorWithSystemName("secondaryLabelColor"); }
UIColor UIColor::tertiaryLabelColor() { return *colorWithSystemName("tertiaryLabelColor"); }
UIColor UIColor::placeholderTextColor() { return *colorWithSystemName("placeholderTextColor"); }
UIColor UIColor::systemBackgroundColor() { return *colorWithSystemName("systemBackgroundColor"); }
UIColor UIColor::secondarySystemBackgroundColor() { return *colorWithSystemName("secondarySystemBackgroundColor"); }
UIColor UIColor::separatorColor() { return *colorWithSystemName("separatorColor"); }
UIColor UIColor::linkColor() { return *colorWithSystemName("linkColor"); }

// Even passing the current alpha drops the name, so the result does not equal the system colour it
// came from.
UIColor UIColor::colorWithAlphaComponent(double alpha) const { return UIColor(space_, r_, g_, b_, alpha, nullptr); }

// Null pointers are allowed for components the caller does not need.
bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
  if (red) *red = r_;
  if (green) *green = g_;
  if (blue) *blue = b_;
  if (alpha) *alpha = a_;
  return true;
}

bool UIColor::getWhite(double* white, double* alpha) const {
  // On failure the outputs are left untouched.
  if (space_ != ColorSpace::gray) return false;
  if (white) *white = r_;
  if (alpha) *alpha = a_;
  return true;
}

bool UIColor::getHue(double* hue, double* saturation, double* brightness, double* alpha) const {
  double mx = std::max({r_, g_, b_}), mn = std::min({r_, g_, b_});
  double d = mx - mn;
  double h = 0;
  if (d > 0) {
    // The exact comparison works because mx is a copy of one component. Adding 6 before fmod keeps
    // the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, then about 0.917 after the
    // division by 6. Greys skip this block and report hue 0.
    if (mx == r_)
      h = std::fmod((g_ - b_) / d + 6.0, 6.0);
    else if (mx == g_)
      h = (b_ - r_) / d + 2.0;
    else
      h = (r_ - g_) / d + 4.0;
    h /= 6.0;
  }
  if (hue) *hue = h;
  // The test avoids dividing by zero for black, which reports saturation 0.
  if (saturation) *saturation = mx > 0 ? d / mx : 0;
  if (brightness) *brightness = mx;
  if (alpha) *alpha = a_;
  return true;
}

const std::string& UIColor::systemColorName() const { return name_ ? *name_ : kNoName; }

namespace {

// Components print like C's %g: up to six significant digits, no trailing
// zeros ("0.5", "0", "0.478431").
std::string component(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string UIColor::description() const {
  // Tested before the space, so a grey system colour such as labelColor also prints in the named
  // form.
  if (name_) {
    // The address is made up but stable for a name.
    char buf[32];
    // The mask keeps 32 bits, so the hash fills exactly the eight padded digits. std::hash is only
    // sure to repeat within one run, so the number should not be stored or compared between runs.
    std::snprintf(buf, sizeof buf, "0x6000%08zx", std::hash<std::string>{}(*name_) & 0xffffffffu);
    return "<UIDynamicSystemColor: " + std::string(buf) + "; name = " + *name_ + ">";
  }
  if (space_ == ColorSpace::gray) return "UIExtendedGrayColorSpace " + component(r_) + " " + component(a_);
  return "UIExtendedSRGBColorSpace " + component(r_) + " " + component(g_) + " " + component(b_) + " " + component(a_);
}

bool operator==(const UIColor& a, const UIColor& b) {
  // Components are compared exactly, without tolerance, and names by their text. linkColor and
  // systemBlueColor hold the same numbers and differ only by name.
  return a.space_ == b.space_ && a.r_ == b.r_ && a.g_ == b.g_ && a.b_ == b.b_ && a.a_ == b.a_ &&
         a.systemColorName() == b.systemColorName();
}
