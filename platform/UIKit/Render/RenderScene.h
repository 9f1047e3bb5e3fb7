#pragma once
// What a screen shows, as a list of drawing steps: the scene.
//
// Capturing a scene reads the view tree and changes nothing (no layout, no
// cell loading, no delegate call). Each step is in window coordinates
// (points) with its colours already multiplied by the views' alpha down the
// tree. Two scenes compare equal when they would draw the same picture, so
// a caller can tell whether the screen changed without drawing it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSAttributedString.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/NSParagraphStyle.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIFont.h"

namespace pw::render {

// A colour ready to paint: RGB and alpha, 0...1.
struct Colour {
  double r = 0, g = 0, b = 0, a = 0;
  static Colour of(const UIColor& c, double alpha = 1);
  static Colour of(const std::optional<UIColor>& c, double alpha = 1);
  bool visible() const { return a > 0; }
  friend bool operator==(const Colour&, const Colour&) = default;
};

// A rectangle with some of its corners rounded.
struct Shape {
  CGRect rect{};
  CGFloat radius = 0;
  CACornerMask corners = kCALayerAllCorners;
  friend bool operator==(const Shape&, const Shape&) = default;
};

namespace step {

struct Fill {
  Shape shape;
  Colour colour;
  friend bool operator==(const Fill&, const Fill&) = default;
};

// A border inside the shape's edge, as a layer draws it.
struct Border {
  Shape shape;
  CGFloat width = 0;
  Colour colour;
  friend bool operator==(const Border&, const Border&) = default;
};

// The blurred shadow of a shape, moved by the offset.
struct Shadow {
  Shape shape;
  Colour colour;  // with the opacity
  CGSize offset{};
  CGFloat radius = 0;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

// Later steps are clipped to the shape (intersected with the clip in force)
// until the matching Unclip.
struct Clip {
  Shape shape;
  friend bool operator==(const Clip&, const Clip&) = default;
};
struct Unclip {
  friend bool operator==(const Unclip&, const Unclip&) = default;
};

struct Line {
  CGPoint from{}, to{};
  CGFloat width = 1;
  Colour colour;
  friend bool operator==(const Line&, const Line&) = default;
};

struct Ellipse {
  CGRect rect{};
  Colour fill;
  Colour stroke;
  CGFloat strokeWidth = 0;
  friend bool operator==(const Ellipse&, const Ellipse&) = default;
};

// Colours spread evenly from the left edge to the right.
struct Gradient {
  Shape shape;
  std::vector<Colour> colours;
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

// An image of the asset catalogue drawn into a rectangle (the content mode
// already applied). An image without pixels (its asset names no readable
// PNG) is drawn as a plain outlined square with the name's first letter.
struct Image {
  std::string file;  // the PNG file, empty when the asset has none
  NSString name;
  CGRect rect{};
  double alpha = 1;
  Colour placeholder;  // the outline's colour for an image without pixels
  friend bool operator==(const Image&, const Image&) = default;
};

// A block of text: a label's, a button's title, a text field's text or
// placeholder. One paragraph alignment for the whole block.
struct Text {
  NSAttributedString text;  // runs without a font or colour take the defaults
  UIFont font = UIFont::systemFontOfSize(17);
  Colour colour;
  double alpha = 1;  // multiplies the runs' own colours
  CGRect rect{};
  NSTextAlignment alignment = NSTextAlignment::natural;
  NSInteger lines = 1;          // 0: as many as fit in the rectangle
  bool centred = true;          // vertically in the rectangle (else from its top)
  bool wraps = true;            // a one-line text is cut with an ellipsis either way
  std::optional<Colour> caret;  // a caret after the text
  // A button's image: drawn before a one-line text, the two centred together
  // in the rectangle (its rect gives the size only).
  std::optional<Image> image;
  friend bool operator==(const Text&, const Text&) = default;
};

// A text view's text: paragraphs with their own alignment and spacing,
// wrapped to the width, scrolled, with the caret or selection.
struct Document {
  NSAttributedString text;
  UIFont font = UIFont::systemFontOfSize(12);
  Colour colour;
  double alpha = 1;
  CGPoint origin{};  // where the top left of the text lies (scrolling applied)
  CGFloat width = 0;
  std::optional<NSRange> selection;  // shown when set: a caret when empty
  Colour caret;
  Colour selectionColour;
  UIColor linkColour = UIColor::linkColor();  // the links' runs (alpha applies as to the runs)
  friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace step

using Step = std::variant<step::Fill, step::Border, step::Shadow, step::Clip, step::Unclip, step::Line, step::Ellipse,
                          step::Gradient, step::Image, step::Text, step::Document>;

struct Scene {
  CGSize size{};  // points
  Colour background{0, 0, 0, 1};
  std::vector<Step> steps;
  friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace pw::render
