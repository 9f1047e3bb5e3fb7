#pragma once
// A colour as an immutable value: a grey or an RGB colour with alpha, each
// component a double in 0...1 (values outside are kept as given, like the
// extended colour spaces do).
//
// The standard colours carry the platform's light-mode values. The
// appearance-dependent system colours (label, systemBlue, ...) also carry
// their system name, which is what a document archive records for them and
// what their printed form shows.

#include <optional>
#include <string>
#include <string_view>

class UIColor {
 public:
  enum class ColorSpace { gray, rgb };

  // Opaque black, like a colour that was never set to anything else.
  UIColor() = default;

  static UIColor colorWithRed(double red, double green, double blue, double alpha);
  static UIColor colorWithWhite(double white, double alpha);
  // hue, saturation, brightness in 0...1 (hue 1 is the same as 0).
  static UIColor colorWithHue(double hue, double saturation, double brightness, double alpha);

  // Fixed colours.
  static UIColor blackColor();      // grey 0
  static UIColor darkGrayColor();   // grey 1/3
  static UIColor grayColor();       // grey 0.5
  static UIColor lightGrayColor();  // grey 2/3
  static UIColor whiteColor();      // grey 1
  static UIColor clearColor();      // grey 0, alpha 0
  static UIColor redColor();
  static UIColor greenColor();
  static UIColor blueColor();
  static UIColor cyanColor();
  static UIColor yellowColor();
  static UIColor magentaColor();
  static UIColor orangeColor();
  static UIColor purpleColor();  // RGB 0.5 0 0.5
  static UIColor brownColor();

  // System colours (light-mode values, with a system name).
  static UIColor systemBlueColor();
  static UIColor systemPinkColor();
  static UIColor systemGrayColor();
  static UIColor systemRedColor();
  static UIColor systemGreenColor();
  static UIColor labelColor();
  static UIColor secondaryLabelColor();
  static UIColor tertiaryLabelColor();
  static UIColor placeholderTextColor();
  static UIColor systemBackgroundColor();
  static UIColor secondarySystemBackgroundColor();
  static UIColor separatorColor();
  static UIColor linkColor();

  // The system colour with this name ("labelColor", "systemBlueColor", ...),
  // nullopt for a name that is not one of the above.
  static std::optional<UIColor> colorWithSystemName(std::string_view name);

  // The same colour with another alpha. The result is a plain colour of the
  // same space: it has no system name.
  UIColor colorWithAlphaComponent(double alpha) const;

  ColorSpace colorSpace() const { return space_; }
  // Components as RGB (a grey gives red = green = blue = white).
  double red() const { return r_; }
  double green() const { return g_; }
  double blue() const { return b_; }
  double alpha() const { return a_; }
  // Like the platform's getters: always succeed for the two spaces here.
  bool getRed(double* red, double* green, double* blue, double* alpha) const;
  // Only a grey colour has a white component; false for an RGB colour.
  bool getWhite(double* white, double* alpha) const;
  bool getHue(double* hue, double* saturation, double* brightness, double* alpha) const;

  // "labelColor", "systemBlueColor", ...; empty for other colours.
  const std::string& systemColorName() const;

  // Printed form: "UIExtendedGrayColorSpace 0.5 1",
  // "UIExtendedSRGBColorSpace 0.5 0 0.5 1", and for a system colour
  // "<UIDynamicSystemColor: 0x…; name = systemBlueColor>".
  std::string description() const;

  // Same space, same components, same alpha and the same system name
  // (a system colour never equals a plain colour with its values).
  friend bool operator==(const UIColor& a, const UIColor& b);

 private:
  UIColor(ColorSpace space, double r, double g, double b, double a, const std::string* name)
      : space_(space), r_(r), g_(g), b_(b), a_(a), name_(name) {}

  ColorSpace space_ = ColorSpace::gray;
  double r_ = 0, g_ = 0, b_ = 0, a_ = 1;
  const std::string* name_ = nullptr;  // points at a name that lives forever
};
