#pragma once
// Drawing the screen: the key window's view tree as a picture.
//
//   pw::render::Scene scene = pw::render::captureScreen();   // reads, changes nothing
//   if (scene != last) { pw::render::paint(scene, cr, 2); last = scene; }
//   pw::render::Picture p = pw::render::drawScreen(2);        // an image of it
//   p.writePNG("screen.png");
//
// Capturing walks the views back to front as the platform composites them:
// hidden views, views with alpha 0 and views outside a clipping superview
// are left out, alpha multiplies down the tree. Each view gives its shadow,
// background, content (text, images, controls), its subviews and then its
// border. Scroll views clip their content. The keyboard, while it is up, is
// a panel over everything at its frame. Nothing is laid out or loaded: what
// is drawn is the tree as the last layout pass left it.
//
// Painting turns a scene into pixels with cairo and pango. It keeps caches
// (decoded images, the pango context) but no state of the app. Everything
// here runs on the main thread.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/UIKit/Render/RenderScene.h"

class UIView;

namespace pw::render {

// The key window's views and the keyboard, at the device's screen size
// (black where the window shows nothing).
Scene captureScreen();
// One view tree drawn alone, as if it were the screen (its frame's size, the
// view at the top left).
Scene captureView(const UIView& view);

// Draws the scene into the context, the screen's top left at the context's
// origin, one point being `scale` units. The context's state is restored
// afterwards.
void paint(const Scene& scene, cairo_t* cr, double scale);

// A drawn picture: ARGB pixels of the scene at a scale.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, double scale);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  bool empty() const { return !surface_; }

  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  // The pixel at (x, y) without premultiplied alpha; transparent outside.
  Pixel pixel(int x, int y) const;
  // The pixel under a point of the screen (points, scaled).
  Pixel at(CGPoint point) const;
  // Rows of RGBA bytes, top to bottom, not premultiplied.
  std::vector<std::uint8_t> rgba() const;
  // The cairo image surface (ARGB32, premultiplied), owned by the picture.
  cairo_surface_t* surface() const { return surface_; }

  // Writes a PNG file. Refuses anything but a regular file (or a new one);
  // the reason on failure.
  std::optional<std::string> writePNG(const std::string& path) const;

 private:
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  double scale_ = 1;
};

Picture draw(const Scene& scene, double scale = 2);
// Forgets what painting keeps between drawings: decoded images and the
// heights of paragraphs laid out before (benchmarks of a first drawing).
void clearCaches();
// captureScreen, then draw.
Picture drawScreen(double scale = 2);

// ---- where a drawn text view's characters lie --------------------------------------
// The document step's text laid out exactly as paint lays it out, in the
// scene's coordinates (points); for pointer and arrow-key input.

// One line of the laid-out text: its characters (UTF-16, a paragraph's
// terminator left out) and the rectangle of its glyphs' line.
struct TextLine {
  NSRange range{};
  CGRect rect{};
};
std::vector<TextLine> documentLines(const step::Document& document);
// The caret position (a UTF-16 index) nearest to the point: in the line at
// its height, the character edge nearest to it; above the text, the first
// line; below it, the last. A point in the spacing between two paragraphs
// goes to the lower one.
NSInteger documentIndexAt(const step::Document& document, CGPoint point);
// Where the caret stands before the character at `index` (clamped to the
// text): a rectangle of no width, the line's height.
CGRect documentCaretRect(const step::Document& document, NSInteger index);

// ---- content drawn by other frameworks -----------------------------------------

// A view's content in its own coordinates, for a painter: what it adds is
// drawn over the view's background and under its subviews.
class Canvas {
 public:
  Canvas(Scene& scene, CGPoint origin, CGSize size, double alpha);
  CGRect bounds() const { return {{0, 0}, size_}; }
  double alpha() const { return alpha_; }
  void fill(CGRect rect, const UIColor& colour, CGFloat radius = 0);
  void gradient(CGRect rect, const std::vector<UIColor>& colours, CGFloat radius = 0);
  void ellipse(CGRect rect, const UIColor& fill);
  void line(CGPoint from, CGPoint to, CGFloat width, const UIColor& colour);
  void text(const NSString& text, const UIFont& font, const UIColor& colour, CGRect rect,
            NSTextAlignment alignment = NSTextAlignment::center);
  // An activity indicator's spokes round a centre, `radius` long.
  void spinner(CGPoint centre, CGFloat radius = 9);

 private:
  CGRect place(CGRect rect) const;
  Scene& scene_;
  CGPoint origin_;
  CGSize size_;
  double alpha_;
};

// Draws a view's content in place of the built-in drawing when it returns
// true (e.g. a control of another framework). Painters are asked in the
// order added, before the built-in kinds.
using ViewPainter = std::function<bool(const UIView& view, Canvas& canvas)>;
void addViewPainter(ViewPainter painter);

}  // namespace pw::render
