// Painting a scene with cairo and pango, and the pictures it makes.

#include <fcntl.h>
#include <pango/pangocairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/UIKit/Render/FontSubstitutes.h"
#include "platform/UIKit/Render/PangoText.h"
#include "platform/UIKit/Render/ScreenRenderer.h"

namespace pw::render {

namespace {

// ---- shapes -------------------------------------------------------------------------

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The shape's outline, inset by `inset` on every side.
void shapePath(cairo_t* cr, const Shape& s, CGFloat inset = 0) {
  const double x = s.rect.minX() + inset, y = s.rect.minY() + inset;
  const double w = s.rect.width() - 2 * inset, h = s.rect.height() - 2 * inset;
  // Always starts afresh, dropping the current path. A shape inset to nothing leaves the path
  // empty: a fill then draws nothing, and a clip shuts out everything until its Unclip.
  cairo_new_path(cr);
  if (w <= 0 || h <= 0) return;
  // The radius shrinks with the inset so that inner and outer curves share a centre: radius 10
  // inset by 3 becomes 7. It is also held to half the shorter side, so a 40x20 shape with radius
  // 50 gets 10.
  const double r = std::clamp(s.radius - inset, 0.0, std::min(w, h) / 2);
  if (r <= 0 || (s.corners & kCALayerAllCorners) == 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  auto corner = [&](CACornerMask m) { return (s.corners & m) ? r : 0.0; };
  const double tl = corner(kCALayerMinXMinYCorner), tr = corner(kCALayerMaxXMinYCorner);
  const double bl = corner(kCALayerMinXMaxYCorner), br = corner(kCALayerMaxXMaxYCorner);
  // The outline runs clockwise on screen, since y grows downwards. Where a corner has no radius
  // the two lines simply meet at the corner point, so no separate case is needed.
  cairo_move_to(cr, x + tl, y);
  cairo_line_to(cr, x + w - tr, y);
  if (tr > 0) cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - br);
  if (br > 0) cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
  cairo_line_to(cr, x + bl, y + h);
  if (bl > 0) cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + tl);
  if (tl > 0) cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Three passes of a box blur over an A8 surface approach a gaussian blur.
void blurAlpha(cairo_surface_t* surface, int radius) {
  if (radius <= 0) return;
  // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
  // without them it could work from stale contents.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  // Rows may be padded, so the next pixel down is one stride away and not one width.
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
  const int box = 2 * radius + 1;
  // Averages each pixel with `radius` neighbours on both sides through a running sum, so the cost
  // does not grow with the radius. Pixels past the ends count as 0, which lets edges fade out.
  // With radius 1, the row 0 0 255 0 0 becomes 0 85 85 85 0.
  auto pass = [&](unsigned char* start, int count, int step) {
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? start[i * step] : 0;
    for (int i = 0; i < count; ++i) {
      // Results are collected in `line` because the running sum still has to subtract original
      // values from `start`; they are copied back once the row is done.
      line[static_cast<std::size_t>(i)] = static_cast<unsigned char>(sum / box);
      const int out = i - radius, in = i + radius + 1;
      if (out >= 0) sum -= start[out * step];
      if (in < count) sum += start[in * step];
    }
    for (int i = 0; i < count; ++i) start[i * step] = line[static_cast<std::size_t>(i)];
  };
  // A box blur can be split by direction: rows first, then columns, give the same shape as a
  // square window at far less work.
  for (int round = 0; round < 3; ++round) {
    for (int y = 0; y < h; ++y) pass(data + y * stride, w, 1);
    for (int x = 0; x < w; ++x) pass(data + x, h, stride);
  }
  cairo_surface_mark_dirty(surface);
}

void paintShadow(cairo_t* cr, const step::Shadow& s, double scale) {
  // A layer's shadow radius is about twice the blur's standard deviation.
  const double sigma = std::min<double>(s.radius, 1000) / 2;
  // Beyond three standard deviations a gaussian is practically nothing, so the surface needs no
  // more margin than this. A shadow radius of 4 gives sigma 2 and a margin of 7 points.
  const double extent = std::ceil(3 * sigma) + 1;
  const CGRect r = s.shape.rect;
  const CGRect shadow{{r.minX() - extent + s.offset.width, r.minY() - extent + s.offset.height},
                      {r.width() + 2 * extent, r.height() + 2 * extent}};
  // Only the part that can show is blurred: the clip, with a margin the
  // blur reaches across.
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  const std::optional<CGRect> area =
      pw::rectOverlap(shadow, {{x0 - extent, y0 - extent}, {x1 - x0 + 2 * extent, y1 - y0 + 2 * extent}});
  // No overlap means that even the blurred edge stays outside the clip.
  if (!area) return;
  const int w = static_cast<int>(std::ceil(area->width() * scale));
  const int h = static_cast<int>(std::ceil(area->height() * scale));
  // A mask with a side beyond this limit is not made, and the shadow is left out altogether.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return;
  }
  // Lets the mask be drawn in points like the rest of the scene while it holds `scale` pixels per
  // point.
  cairo_surface_set_device_scale(mask, scale, scale);
  cairo_t* m = cairo_create(mask);
  Shape local = s.shape;
  // Moves the offset shape into the mask's own coordinates, whose origin is the corner of `area`.
  // The shape may stick out of the mask; only the part inside is blurred.
  local.rect.origin = {r.minX() + s.offset.width - area->minX(), r.minY() + s.offset.height - area->minY()};
  shapePath(m, local);
  cairo_set_source_rgba(m, 0, 0, 0, 1);
  cairo_fill(m);
  cairo_destroy(m);
  // Box width for a gaussian of sigma (three passes), in pixels.
  const double sigmaPx = sigma * scale;
  // A shadow radius of 4 at scale 2 gives sigmaPx 4 and a box radius of 4, so each pass averages 9
  // pixels. With sigma 0 the result is 0, blurAlpha returns at once and the shadow keeps a hard
  // edge.
  blurAlpha(mask, static_cast<int>(std::lround(std::sqrt(4.0 * sigmaPx * sigmaPx / 3.0 + 0.25) - 0.5)));
  setColour(cr, s.colour);
  // The mask supplies only coverage and the source set above supplies the colour, so the shadow's
  // opacity is applied here.
  cairo_mask_surface(cr, mask, area->minX(), area->minY());
  cairo_surface_destroy(mask);
}

// ---- images ---------------------------------------------------------------------------

constexpr std::uint32_t kMaxSide = 16384;
// Both limits are needed: two sides of 16384 each pass the first but make four times this many
// pixels. A picture of 8192x8192 is just allowed.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
constexpr off_t kMaxImageFile = 64 * 1024 * 1024;

// A reading position in a string it does not own; the string has to outlive the decoding.
struct Bytes {
  const std::string* data;
  std::size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* b = static_cast<Bytes*>(closure);
  // pos never passes the end, so the subtraction cannot wrap, whereas pos + length might. A
  // request is met in full or refused, as cairo's reader expects.
  if (b->data->size() - b->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, b->data->data() + b->pos, length);
  b->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// The file's bytes when it is a readable regular file of a sane size.
std::optional<std::string> readImageFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
  // terminal from becoming the process's controlling one. What was opened is checked on the
  // descriptor, so the file tested is the file read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImageFile) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(chunk, static_cast<std::size_t>(n));
    // Checked again while reading, as the file may have grown since fstat.
    if (data.size() > static_cast<std::size_t>(kMaxImageFile)) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return data;
}

// A PNG's pixels, checked from its header before anything is decoded.
cairo_surface_t* decodePNG(const std::string& bytes) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 33 bytes are the 8 of the signature and the 25 of a whole IHDR chunk. The length is tested
  // first so that neither comparison, nor the reads at 16 and 20 below, can run past the end.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), sig, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return nullptr;
  }
  auto be32 = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    // Read as unsigned bytes: a plain char above 0x7F could be negative and spoil the upper bits
    // when widened.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // The product is taken in 64 bits. The check comes before decoding because the decoder allocates
  // memory by these two numbers.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || std::uint64_t(w) * h > kMaxPixels) return nullptr;
  Bytes src{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &src);
  // On failure cairo returns a surface in an error state and not a null pointer, and that one has
  // to be destroyed as well.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// Decoded images by file, for as long as the process runs (the catalogue's
// files do not change under a running app). A file that cannot be drawn is
// remembered as such.
std::map<std::string, cairo_surface_t*>& imageCache() {
  static auto* cache = new std::map<std::string, cairo_surface_t*>;
  return *cache;
}

// Destroys the cache's surfaces, so a pointer obtained from imageSurface must not be used after
// this has run.
void forgetImages() {
  for (auto& [path, surface] : imageCache())
    if (surface) cairo_surface_destroy(surface);
  imageCache().clear();
}

// The cache owns what is returned. Callers use it at once and do not destroy it, since a later
// call may empty the cache.
cairo_surface_t* imageSurface(const std::string& path) {
  auto& cache = imageCache();
  // A null entry is a hit too: a file that failed before is not opened again until the cache is
  // cleared.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  cairo_surface_t* s = nullptr;
  if (auto bytes = readImageFile(path)) s = decodePNG(*bytes);
  // Emptied before the new surface goes in, so the one about to be returned survives. The cache
  // therefore never holds more than 257 entries.
  if (cache.size() > 256) forgetImages();
  cache[path] = s;
  return s;
}

struct Painter;
void paintText(Painter& p, const step::Text& t);
void paintImage(Painter& p, const step::Image& i);

// ---- text -------------------------------------------------------------------------------

struct Painter {
  cairo_t* cr;
  // Pixels per point. The cairo context is already scaled by it, so only the shadow, which makes a
  // pixel mask of its own, has to know it.
  double scale;
  PangoContext* context;
};

// Handed to attributesFor as a callback, by both paintText and layOutDocument, so a run's font is
// set the same way in labels and documents.
void fontAttributes(PangoAttrList* list, const UIFont& font, guint start, guint end) {
  PangoFontDescription* d = fontDescription(font);
  // The attribute takes its own copy of the description, which is why it can be freed right after.
  insertAttribute(list, pango_attr_font_desc_new(d), start, end);
  pango_font_description_free(d);
  // The system font has no contextual forms: Inter, in its place, would
  // join "->" into an arrow.
  if (font.isSystemFont()) insertAttribute(list, pango_attr_font_features_new("calt=0"), start, end);
}

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Natural and justified text both come out as left; justifying is switched on separately by the
// callers. As makeLayout turns on automatic direction, pango swaps left and right for a paragraph
// that runs against the context's direction.
PangoAlignment pangoAlignment(NSTextAlignment a) {
  switch (a) {
    case NSTextAlignment::center: return PANGO_ALIGN_CENTER;
    case NSTextAlignment::right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

LayoutPtr makeLayout(PangoContext* context, const UIFont& font) {
  LayoutPtr layout(pango_layout_new(context));
  PangoFontDescription* d = fontDescription(font);
  pango_layout_set_font_description(layout.get(), d);
  pango_font_description_free(d);
  pango_layout_set_auto_dir(layout.get(), TRUE);
  return layout;
}

// Pango counts in integers of 1/1024 of a unit; these two convert to and from points.
double pangoUnits(int v) { return static_cast<double>(v) / PANGO_SCALE; }
// The clamp keeps the result inside an int: 1e6 times 1024 is about 1.02e9, under the limit of
// about 2.1e9.
int toPango(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6) * PANGO_SCALE)); }

void paintText(Painter& p, const step::Text& t) {
  const NSString plain = t.text.string();
  // Pango indexes UTF-8 bytes while the strings count UTF-16 units; the offsets table turns a
  // UTF-16 index into a byte position.
  const Utf8Text utf8 = toUtf8WithOffsets(plain);
  LayoutPtr layout = makeLayout(p.context, t.font);
  pango_layout_set_text(layout.get(), utf8.bytes.c_str(), static_cast<int>(utf8.bytes.size()));
  PangoAttrList* attrs =
      attributesFor(t.text, utf8, {0, t.text.length()}, {fontAttributes, t.alpha, std::nullopt, t.font});
  pango_layout_set_attributes(layout.get(), attrs);
  // The layout holds its own reference, so this one has to be given up or the list would leak.
  pango_attr_list_unref(attrs);
  pango_layout_set_alignment(layout.get(), pangoAlignment(t.alignment));
  pango_layout_set_justify(layout.get(), t.alignment == NSTextAlignment::justified);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);

  CGRect rect = t.rect;
  double imageWidth = 0;
  if (t.image) {
    // A button: image then title, centred together.
    imageWidth = t.image->rect.width();
    // A width of -1 means no limit, so the extents give the title's natural width.
    pango_layout_set_width(layout.get(), -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double available = std::max(0.0, rect.width() - imageWidth);
    const double textWidth = std::min(available, pangoUnits(logical.width));
    // With a rectangle 100 wide, an image of 20 and a title of 50, the pair starts at 15 and the
    // title at 35. A title of 120 is held to the 80 available, the pair starts at 0, and the width
    // set below makes the title end in an ellipsis.
    const double x0 = rect.minX() + (rect.width() - imageWidth - textWidth) / 2;
    step::Image img = *t.image;
    img.rect.origin = {x0, rect.minY() + (rect.height() - img.rect.height()) / 2};
    paintImage(p, img);
    rect = {{x0 + imageWidth, rect.minY()}, {textWidth, rect.height()}};
    // The rectangle now fits the title, so its left edge is already the right place; centring was
    // done by x0.
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
  }
  // Never below 1, because pango reads a negative width as no limit at all.
  pango_layout_set_width(layout.get(), toPango(std::max(1.0, rect.width())));
  if (t.lines == 0) {
    pango_layout_set_height(layout.get(), toPango(std::max(1.0, rect.height())));
  } else if (pango_layout_get_line_count(layout.get()) > t.lines) {
    // The first `lines` lines, the last one cut with an ellipsis.
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    int bottom = 0;
    for (NSInteger i = 0; i < t.lines; ++i) {
      PangoRectangle line;
      pango_layout_iter_get_line_extents(iter, nullptr, &line);
      // Line extents are in pango units from the top of the layout, so the value can go to
      // set_height without conversion.
      bottom = line.y + line.height;
      if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    pango_layout_set_height(layout.get(), bottom);
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double height = pangoUnits(logical.height);
  // Text taller than its rectangle gets a negative offset when centred and sticks out by the same
  // amount above and below.
  const double y = t.centred ? rect.minY() + (rect.height() - height) / 2 : rect.minY();
  // Only runs without a colour attribute use this source; the others bring their own, already
  // multiplied by t.alpha.
  setColour(p.cr, t.colour);
  cairo_move_to(p.cr, rect.minX(), y);
  pango_cairo_show_layout(p.cr, layout.get());
  if (t.caret) {
    PangoRectangle strong;
    // The byte length as an index means the place after the last character, and in an empty text
    // the start.
    pango_layout_get_cursor_pos(layout.get(), static_cast<int>(utf8.bytes.size()), &strong, nullptr);
    setColour(p.cr, *t.caret);
    cairo_rectangle(p.cr, rect.minX() + pangoUnits(strong.x), y + pangoUnits(strong.y), 2, pangoUnits(strong.height));
    cairo_fill(p.cr);
  }
}

// These are the characters that split a document into layouts, so no single layout contains one.
// layOutDocument joins CR LF into one break.
bool isParagraphEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// What a paragraph's height depends on: its text, the fonts of its runs,
// its style, the width and the default font.
std::string paragraphKey(const NSAttributedString& text, const Utf8Text& utf8, NSRange range, const UIFont& font,
                         const NSParagraphStyle& style, double width) {
  std::string key;
  // Numbers go in as raw bytes, so keys compare exactly and may contain zero bytes; a key must
  // never be handled as a C string.
  auto number = [&key](double v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  auto name = [&key](const UIFont& f) {
    const NSString& n = f.fontName();
    key.append(reinterpret_cast<const char*>(n.data()), n.size() * sizeof(char16_t));
    // Ends the name so that it cannot run into what follows and make two different keys look
    // alike.
    key += '\0';
  };
  // Anything that changes a paragraph's height must be in the key, or a wrong height would be
  // reused. Spacing before and after is missing because layOutDocument adds it outside the height,
  // and the tail indent is already taken off the width.
  number(width);
  number(style.firstLineHeadIndent);
  number(style.headIndent);
  number(style.lineSpacing);
  number(style.lineHeightMultiple);
  number(static_cast<double>(style.alignment));
  name(font);
  number(font.pointSize());
  const guint b0 = utf8.offsets[static_cast<std::size_t>(range.location)];
  const guint b1 = utf8.offsets[static_cast<std::size_t>(range.location + range.length)];
  // The length goes before the text, so its bytes cannot be mistaken for the run data behind them.
  number(static_cast<double>(b1 - b0));
  key.append(utf8.bytes, b0, b1 - b0);
  if (range.length > 0) {
    text.enumerateAttribute(NSFontAttributeName, range,
                            [&](const std::optional<NSAttributeValue>& v, NSRange r, bool*) {
                              // Relative to the paragraph, so that the same paragraph still
                              // matches after text above it has been added or removed.
                              number(static_cast<double>(r.location - range.location));
                              if (v && std::holds_alternative<UIFont>(*v)) {
                                const UIFont& f = std::get<UIFont>(*v);
                                name(f);
                                number(f.pointSize());
                              } else {
                                // A run without a font takes the default one, which the key
                                // already names.
                                key += '\0';
                              }
                            });
  }
  return key;
}

std::unordered_map<std::string, double>& paragraphHeights() {
  // Shared by all documents. Heights are in points and the layout's metrics are not hinted, so an
  // entry serves drawing at any scale.
  static auto* heights = new std::unordered_map<std::string, double>;
  return *heights;
}

// A paragraph of a document as it is laid out: its characters [start, end)
// (UTF-16, without the terminator), the byte offset of its start, the top
// left of its layout and its height.
struct LaidParagraph {
  // For an empty paragraph the two are equal.
  NSInteger start = 0, end = 0;
  guint byteStart = 0;
  CGPoint origin{};
  double height = 0;
  // Owned by layOutDocument and freed after the visitor returns, so a visitor must not keep it.
  PangoLayout* layout = nullptr;
};

// Lays the document's paragraphs out from the top, one pango layout each:
// each has its own alignment, indents and spacing. A paragraph that ends
// above `top` and whose height an earlier layout knows is passed over
// without a layout (the last one is always laid out). The walk ends after
// the paragraph that reaches below `bottom`, or when `visit` returns false.
void layOutDocument(PangoContext* context, const step::Document& d, const Utf8Text& utf8, double top, double bottom,
                    const std::function<bool(const LaidParagraph&)>& visit) {
  const NSString plain = d.text.string();
  const RunAttributes runs{fontAttributes, d.alpha, d.linkColour, d.font};
  const NSInteger length = static_cast<NSInteger>(plain.size());
  double y = d.origin.y;
  NSInteger start = 0;
  bool first = true;
  // The comparison includes `length` so that text ending in a line break gets an empty last
  // paragraph, where a caret can stand: "a" and a newline give [0, 1) and [2, 2). Empty text gives
  // a single empty paragraph.
  while (start <= length) {
    NSInteger end = start;
    while (end < length && !isParagraphEnd(plain[static_cast<std::size_t>(end)])) ++end;
    NSInteger next = end;
    if (end < length) {
      next = end + 1;
      // CR LF is one break: in "a", CR, LF, "b" the paragraphs are [0, 1) and [3, 4).
      if (plain[static_cast<std::size_t>(end)] == u'\r' && next < length &&
          plain[static_cast<std::size_t>(next)] == u'\n')
        ++next;
    }
    // The paragraph's style and, for an empty one, its font: those of its
    // first character (the terminator's when it has no other).
    const NSInteger styleIndex = start < length ? start : std::max<NSInteger>(0, length - 1);
    const NSAttributes lead = length > 0 ? d.text.attributesAtIndex(styleIndex) : NSAttributes{};
    const NSParagraphStyle style = lead.paragraphStyle.value_or(NSParagraphStyle{});
    // The first paragraph stays at the document's origin whatever its style asks for.
    if (!first) y += style.paragraphSpacingBefore;
    first = false;

    // Only an empty paragraph needs its lead font here, since it has no runs to bring one and its
    // height would otherwise follow the default.
    const UIFont& font = end == start && lead.font ? *lead.font : d.font;
    const guint b0 = utf8.offsets[static_cast<std::size_t>(start)], b1 = utf8.offsets[static_cast<std::size_t>(end)];
    const double head = std::max(0.0, style.headIndent);
    // A positive tail indent is measured from the left edge, a negative one from the right. In a
    // width of 300, both 280 and -20 leave 20 free on the right.
    const double tail =
        style.tailIndent > 0 ? std::max(0.0, d.width - style.tailIndent) : std::max(0.0, -style.tailIndent);
    const double width = std::max(1.0, d.width - head - tail);

    // A paragraph wholly above the part asked for needs only its height,
    // which an earlier layout of the same paragraph knows.
    std::string key = paragraphKey(d.text, utf8, {start, end - start}, font, style, width);
    auto& heights = paragraphHeights();
    // The visitor is not called for a paragraph passed over. y advances by the same height and
    // spacing as for one laid out, so positions do not depend on what the cache holds.
    if (auto it = heights.find(key); it != heights.end() && y + it->second < top && end < length) {
      y += it->second + style.paragraphSpacing;
      start = next;
      continue;
    }

    LayoutPtr layout = makeLayout(context, font);
    // The layout sees only this paragraph, so its byte indexes start at 0; visitors add byteStart
    // to get back to the whole text.
    pango_layout_set_text(layout.get(), utf8.bytes.c_str() + b0, static_cast<int>(b1 - b0));
    if (end > start) {
      PangoAttrList* attrs = attributesFor(d.text, utf8, {start, end - start}, runs);
      pango_layout_set_attributes(layout.get(), attrs);
      pango_attr_list_unref(attrs);
    }
    pango_layout_set_width(layout.get(), toPango(width));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(layout.get(), toPango(style.firstLineHeadIndent - head));
    pango_layout_set_alignment(layout.get(), pangoAlignment(style.alignment));
    pango_layout_set_justify(layout.get(), style.alignment == NSTextAlignment::justified);
    if (style.lineSpacing > 0) pango_layout_set_spacing(layout.get(), toPango(style.lineSpacing));
    if (style.lineHeightMultiple > 0)
      pango_layout_set_line_spacing(layout.get(), static_cast<float>(style.lineHeightMultiple));

    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double height = pangoUnits(logical.height);
    // Emptied completely when it grows too large; this costs only fresh layouts. The key is moved
    // on the next line and not used again.
    if (heights.size() > 65536) heights.clear();
    heights.emplace(std::move(key), height);
    if (!visit(LaidParagraph{start, end, b0, {d.origin.x + head, y}, height, layout.get()})) break;
    y += height + style.paragraphSpacing;
    if (y > bottom) break;  // nothing below is asked for
    // Needed beside the loop's condition: when the last paragraph is empty, or has no terminator,
    // next equals length and the loop would go round once more.
    if (end >= length) break;
    start = next;
  }
}

void paintDocument(Painter& p, const step::Document& d) {
  const Utf8Text utf8 = toUtf8WithOffsets(d.text.string());
  double clipX0, clipY0, clipX1, clipY1;
  // The context is already scaled, so the clip comes back in points, the unit of the document's
  // coordinates.
  cairo_clip_extents(p.cr, &clipX0, &clipY0, &clipX1, &clipY1);
  // Only the paragraphs on screen are drawn.
  layOutDocument(p.context, d, utf8, clipY0, clipY1, [&](const LaidParagraph& para) {
    const double x = para.origin.x, y = para.origin.y;
    // A paragraph above the clip still arrives here when its height was not yet known. Returning
    // true skips it and lets the walk go on.
    if (y + para.height < clipY0 || y > clipY1) return true;
    PangoLayout* layout = para.layout;
    const NSInteger start = para.start, end = para.end;
    const guint b0 = para.byteStart;
    if (d.selection) {
      const NSRange sel = *d.selection;
      // Cuts the selection down to this paragraph. A selection from 2 to 12 covers 2 to 5 in a
      // paragraph [0, 5); one that lies elsewhere collapses to nothing.
      const NSInteger s0 = std::clamp<NSInteger>(sel.location, start, end);
      const NSInteger s1 = std::clamp<NSInteger>(sel.location + sel.length, start, end);
      if (sel.length > 0 && s1 > s0) {
        setColour(p.cr, d.selectionColour);
        // The highlight is painted before the text so that the letters stay on top of it.
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
          PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
          PangoRectangle lineRect;
          pango_layout_iter_get_line_extents(iter, nullptr, &lineRect);
          int* ranges = nullptr;
          int n = 0;
          // One line can give several ranges when left-to-right and right-to-left text mix. They
          // come as pairs of start and end, measured from the layout's left edge, in an array the
          // caller has to free.
          pango_layout_line_get_x_ranges(line, static_cast<int>(utf8.offsets[static_cast<std::size_t>(s0)] - b0),
                                         static_cast<int>(utf8.offsets[static_cast<std::size_t>(s1)] - b0), &ranges,
                                         &n);
          for (int i = 0; i < n; ++i) {
            cairo_rectangle(p.cr, x + pangoUnits(ranges[2 * i]), y + pangoUnits(lineRect.y),
                            pangoUnits(ranges[2 * i + 1] - ranges[2 * i]), pangoUnits(lineRect.height));
          }
          g_free(ranges);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // All rectangles are filled as one path, so places where they overlap do not get the
        // translucent colour twice.
        cairo_fill(p.cr);
      }
    }
    setColour(p.cr, d.colour);
    cairo_move_to(p.cr, x, y);
    pango_cairo_show_layout(p.cr, layout);
    // The end counts as inside, so a caret just before a line break stays on its own line. The
    // next paragraph starts behind the break, so no two paragraphs both match.
    if (d.selection && d.selection->length == 0 && d.selection->location >= start && d.selection->location <= end) {
      PangoRectangle strong;
      pango_layout_get_cursor_pos(layout,
                                  static_cast<int>(utf8.offsets[static_cast<std::size_t>(d.selection->location)] - b0),
                                  &strong, nullptr);
      setColour(p.cr, d.caret);
      cairo_rectangle(p.cr, x + pangoUnits(strong.x), y + pangoUnits(strong.y), 2, pangoUnits(strong.height));
      cairo_fill(p.cr);
    }
    return true;
  });
}

// ---- images ----------------------------------------------------------------------------

void paintImage(Painter& p, const step::Image& i) {
  const CGRect r = i.rect;
  if (r.width() <= 0 || r.height() <= 0) return;
  // An empty path, a file that cannot be read and one that cannot be decoded all end in the same
  // placeholder.
  cairo_surface_t* s = i.file.empty() ? nullptr : imageSurface(i.file);
  cairo_t* cr = p.cr;
  if (s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    // The clip is essential: with the padded edges set below, the paint call would otherwise cover
    // the whole surface and not just the rectangle.
    cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cr);
    cairo_translate(cr, r.minX(), r.minY());
    // Each axis has its own factor. The rectangle already reflects the content mode, so filling it
    // exactly is right even when that distorts the image.
    cairo_scale(cr, r.width() / w, r.height() / h);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // The edge pixels stay whole instead of fading into what lies beyond.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, i.alpha);
    cairo_restore(cr);
    return;
  }
  // No pixels: an outlined square with the name's first letter.
  const double side = std::min(r.width(), r.height());
  const Shape square{
      {{r.minX() + (r.width() - side) / 2 + 1, r.minY() + (r.height() - side) / 2 + 1}, {side - 2, side - 2}},
      side * 0.2};
  setColour(cr, i.placeholder);
  cairo_set_line_width(cr, 1.5);
  // Inset by half the line's width, so the stroke stays inside the square.
  shapePath(cr, square, 0.75);
  cairo_stroke(cr);
  if (!i.name.empty() && side >= 8) {
    // This text carries no image, so paintText does not come back to paintImage. Its colour
    // already contains the alpha, hence t.alpha stays at 1.
    step::Text t;
    t.text = NSAttributedString(i.name.substr(0, 1));
    t.font = UIFont::boldSystemFontOfSize(side * 0.5);
    t.colour = i.placeholder;
    t.rect = square.rect;
    t.alignment = NSTextAlignment::center;
    paintText(p, t);
  }
}

// ---- steps -------------------------------------------------------------------------

void paintStep(Painter& p, const Step& s) {
  cairo_t* cr = p.cr;
  // The early returns below leave only this lambda, so they skip one step and not the rest of the
  // scene. Apart from Clip and Unclip, each step leaves the transform and the clip as it found
  // them.
  std::visit(
      [&](const auto& st) {
        using S = std::decay_t<decltype(st)>;
        if constexpr (std::is_same_v<S, step::Fill>) {
          shapePath(cr, st.shape);
          setColour(cr, st.colour);
          cairo_fill(cr);
        } else if constexpr (std::is_same_v<S, step::Border>) {
          // Held to half the shorter side: a width of 4 on a shape 6 high becomes 3. The inner
          // outline is then empty and the whole shape is filled.
          const double w = std::min(st.width, std::min(st.shape.rect.width(), st.shape.rect.height()) / 2);
          if (w <= 0) return;
          // Inside the edge: the outline less the outline inset by the width.
          cairo_save(cr);
          // Both outlines run in the same direction, so the default winding rule would fill the
          // middle too. With even-odd the middle is crossed twice and left open.
          cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
          shapePath(cr, st.shape);
          // shapePath discards the current path each time, so both outlines are copied out and
          // then joined.
          cairo_path_t* outer = cairo_copy_path(cr);
          shapePath(cr, st.shape, w);
          cairo_path_t* inner = cairo_copy_path(cr);
          cairo_new_path(cr);
          cairo_append_path(cr, outer);
          cairo_append_path(cr, inner);
          cairo_path_destroy(outer);
          cairo_path_destroy(inner);
          setColour(cr, st.colour);
          cairo_fill(cr);
          cairo_restore(cr);
        } else if constexpr (std::is_same_v<S, step::Shadow>) {
          paintShadow(cr, st, p.scale);
        } else if constexpr (std::is_same_v<S, step::Clip>) {
          // This save is left open deliberately; the restore for the matching Unclip closes it,
          // and paint counts the two.
          cairo_save(cr);
          shapePath(cr, st.shape);
          cairo_clip(cr);
        } else if constexpr (std::is_same_v<S, step::Unclip>) {
          cairo_restore(cr);
        } else if constexpr (std::is_same_v<S, step::Line>) {
          cairo_new_path(cr);
          cairo_move_to(cr, st.from.x, st.from.y);
          cairo_line_to(cr, st.to.x, st.to.y);
          cairo_set_line_width(cr, st.width);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          setColour(cr, st.colour);
          cairo_stroke(cr);
          // Put back to cairo's default so that the round cap does not carry over to later
          // strokes.
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        } else if constexpr (std::is_same_v<S, step::Ellipse>) {
          const CGRect r = st.rect;
          if (r.width() <= 0 || r.height() <= 0) return;
          // A unit circle stretched to the rectangle gives the ellipse. The path keeps its points
          // through the restore, and undoing the scale before the stroke keeps the line equally
          // thick all round.
          cairo_save(cr);
          cairo_translate(cr, r.minX() + r.width() / 2, r.minY() + r.height() / 2);
          cairo_scale(cr, r.width() / 2, r.height() / 2);
          cairo_new_path(cr);
          cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
          cairo_restore(cr);
          setColour(cr, st.fill);
          if (st.strokeWidth > 0 && st.stroke.visible()) {
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, st.strokeWidth);
            setColour(cr, st.stroke);
            cairo_stroke(cr);
          } else {
            cairo_fill(cr);
          }
        } else if constexpr (std::is_same_v<S, step::Gradient>) {
          if (st.colours.empty()) return;
          const CGRect r = st.shape.rect;
          // Only the x values differ, so the colours change from left to right and are constant
          // from top to bottom.
          cairo_pattern_t* g = cairo_pattern_create_linear(r.minX(), 0, r.maxX(), 0);
          // Three colours get stops at 0, 0.5 and 1. The minimum of 1 avoids dividing by zero for
          // a single colour, which is painted flat.
          const double n = static_cast<double>(std::max<std::size_t>(1, st.colours.size() - 1));
          for (std::size_t i = 0; i < st.colours.size(); ++i) {
            const Colour& c = st.colours[i];
            cairo_pattern_add_color_stop_rgba(g, st.colours.size() == 1 ? 0 : i / n, c.r, c.g, c.b, c.a);
          }
          shapePath(cr, st.shape);
          cairo_set_source(cr, g);
          cairo_fill(cr);
          // The context holds its own reference to the pattern, so this drops ours only.
          cairo_pattern_destroy(g);
        } else if constexpr (std::is_same_v<S, step::Image>) {
          paintImage(p, st);
        } else if constexpr (std::is_same_v<S, step::Text>) {
          paintText(p, st);
        } else if constexpr (std::is_same_v<S, step::Document>) {
          paintDocument(p, st);
        }
      },
      s);
}

PangoContext* sharedContext() {
  // One context for every drawing: fonts and their metrics are looked up
  // once. Metrics are not hinted, so text lays out the same at every scale.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    // Leaves glyph positions unrounded, which the even layout across scales needs as much as
    // unhinted metrics.
    pango_context_set_round_glyph_positions(c, FALSE);
    return c;
  }();
  // The functions that find lines and carets use this same context, so their answers match what is
  // painted.
  return context;
}

}  // namespace

void paint(const Scene& scene, cairo_t* cr, double scale) {
  // Written as !(scale > 0) so that NaN is turned away along with zero and negative values.
  if (!cr || !(scale > 0) || !std::isfinite(scale)) return;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, scene.size.width, scene.size.height);
  cairo_clip(cr);
  // SOURCE replaces what the surface held, alpha included, so a translucent background does not
  // mix with old contents. The steps then need OVER to blend.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setColour(cr, scene.background);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  PangoContext* context = sharedContext();
  // Brings the shared context in line with this cairo context's transform, which may differ from
  // the last drawing's.
  pango_cairo_update_context(cr, context);
  Painter painter{cr, scale, context};
  int depth = 0;
  for (const Step& s : scene.steps) {
    if (std::holds_alternative<step::Clip>(s)) ++depth;
    if (std::holds_alternative<step::Unclip>(s)) {
      if (depth == 0) continue;  // an unmatched unclip would undo the caller's state
      --depth;
    }
    paintStep(painter, s);
  }
  // Closes clips the scene left open, so the restore below meets the save at the top and the
  // caller's state comes back.
  for (; depth > 0; --depth) cairo_restore(cr);
  cairo_restore(cr);
}

// ---- where a document's characters lie ------------------------------------------------

namespace {

// The UTF-16 index of a byte offset of the text (the first index at or after it).
NSInteger indexOfByte(const Utf8Text& utf8, guint byte) {
  // The table rises with the index and its last entry stands for the end of the text. For "aéb" it
  // is 0, 1, 3, 4: byte 3 gives index 2, and so does byte 2, which lies inside the é.
  auto it = std::lower_bound(utf8.offsets.begin(), utf8.offsets.end(), byte);
  if (it == utf8.offsets.end()) return static_cast<NSInteger>(utf8.offsets.size()) - 1;
  return static_cast<NSInteger>(it - utf8.offsets.begin());
}

// Larger than any position in points. As `top` its negative keeps paragraphs from being passed
// over, and as `bottom` it keeps the walk from stopping early.
constexpr double kEverything = 1e12;

}  // namespace

std::vector<TextLine> documentLines(const step::Document& d) {
  const Utf8Text utf8 = toUtf8WithOffsets(d.text.string());
  std::vector<TextLine> lines;
  layOutDocument(sharedContext(), d, utf8, -kEverything, kEverything, [&](const LaidParagraph& para) {
    PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
    do {
      const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle extents;
      pango_layout_iter_get_line_extents(iter, nullptr, &extents);
      // A line's start_index counts from its paragraph, so byteStart is added before looking it
      // up.
      const NSInteger from = indexOfByte(utf8, para.byteStart + static_cast<guint>(line->start_index));
      const NSInteger to =
          std::min(para.end, indexOfByte(utf8, para.byteStart + static_cast<guint>(line->start_index + line->length)));
      // An empty paragraph still has one line, reported with length 0 and the height of its font.
      // The extents include the shift that alignment causes.
      lines.push_back({{from, std::max<NSInteger>(0, to - from)},
                       {{para.origin.x + pangoUnits(extents.x), para.origin.y + pangoUnits(extents.y)},
                        {pangoUnits(extents.width), pangoUnits(extents.height)}}});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return true;
  });
  return lines;
}

NSInteger documentIndexAt(const step::Document& d, CGPoint point) {
  const Utf8Text utf8 = toUtf8WithOffsets(d.text.string());
  NSInteger found = static_cast<NSInteger>(d.text.length());
  // The paragraph the point is in, or the first one below it (a point in the
  // spacing between two goes to the lower one); below them all, the last.
  layOutDocument(sharedContext(), d, utf8, point.y, kEverything, [&](const LaidParagraph& para) {
    const bool last = para.end >= static_cast<NSInteger>(d.text.length());
    // Paragraphs above the point may have been passed over already; those that arrive without a
    // cached height are turned down here.
    if (point.y >= para.origin.y + para.height && !last) return true;
    int index = 0, trailing = 0;
    // A point outside the layout yields the nearest position, so a tap beside or below the text
    // still finds a character.
    pango_layout_xy_to_index(para.layout, toPango(point.x - para.origin.x), toPango(point.y - para.origin.y), &index,
                             &trailing);
    // The trailing edge of a character is the position after it.
    const char* text = pango_layout_get_text(para.layout);
    const char* at = text + index;
    // `trailing` counts characters, not bytes, so the pointer moves one UTF-8 character at a time
    // and stops at the end of the text.
    for (int i = 0; i < trailing && *at; ++i) at = g_utf8_next_char(at);
    found =
        std::clamp<NSInteger>(indexOfByte(utf8, para.byteStart + static_cast<guint>(at - text)), para.start, para.end);
    return false;
  });
  return found;
}

CGRect documentCaretRect(const step::Document& d, NSInteger index) {
  const Utf8Text utf8 = toUtf8WithOffsets(d.text.string());
  index = std::clamp<NSInteger>(index, 0, static_cast<NSInteger>(d.text.length()));
  CGRect caret{d.origin, {0, d.font.pointSize()}};
  layOutDocument(sharedContext(), d, utf8, -kEverything, kEverything, [&](const LaidParagraph& para) {
    // An index equal to the end belongs to this paragraph, which puts the caret behind its last
    // character.
    if (index > para.end) return true;
    const NSInteger at = std::max(index, para.start);  // inside a CR LF: the next paragraph's start
    PangoRectangle strong;
    pango_layout_get_cursor_pos(
        para.layout, static_cast<int>(utf8.offsets[static_cast<std::size_t>(at)] - para.byteStart), &strong, nullptr);
    // The width is 0 because this is a position between characters.
    caret = {{para.origin.x + pangoUnits(strong.x), para.origin.y + pangoUnits(strong.y)},
             {0, pangoUnits(strong.height)}};
    return false;
  });
  return caret;
}

// ---- pictures ---------------------------------------------------------------------------

Picture::Picture(int width, int height, double scale) : width_(width), height_(height), scale_(scale) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height));
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    // An allocation that fails leaves a picture of size 0 without a surface, and the methods below
    // accept such a picture.
    surface_ = nullptr;
    width_ = height_ = 0;
  }
}

Picture::~Picture() {
  if (surface_) cairo_surface_destroy(surface_);
}

// The other picture keeps its size but loses its surface, so exactly one of the two destroys it.
Picture::Picture(Picture&& o) noexcept
    : surface_(std::exchange(o.surface_, nullptr)), width_(o.width_), height_(o.height_), scale_(o.scale_) {}

Picture& Picture::operator=(Picture&& o) noexcept {
  // Without this check, moving a picture onto itself would destroy the surface it is about to
  // keep.
  if (this != &o) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(o.surface_, nullptr);
    width_ = o.width_;
    height_ = o.height_;
    scale_ = o.scale_;
  }
  return *this;
}

Picture::Pixel Picture::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  // ARGB32 is a 32-bit number in the machine's own byte order with alpha on top. Copying it whole
  // and shifting works on either byte order.
  std::uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  const std::uint8_t a = v >> 24;
  // Cairo stores colours multiplied by alpha; this divides it out again with rounding. A stored 64
  // at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 holds no colour and would divide by
  // zero.
  auto un = [a](std::uint32_t c) -> std::uint8_t {
    c &= 0xFF;
    return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return {un(v >> 16), un(v >> 8), un(v), a};
}

Picture::Pixel Picture::at(CGPoint point) const {
  // Rounded down and not towards zero: at scale 2 a point at -0.2 gives pixel -1, which is
  // outside, where a bare cast would give pixel 0.
  return pixel(static_cast<int>(std::floor(point.x * scale_)), static_cast<int>(std::floor(point.y * scale_)));
}

std::vector<std::uint8_t> Picture::rgba() const {
  std::vector<std::uint8_t> out;
  // Widened before multiplying, as the byte count of a large picture exceeds an int.
  out.reserve(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Pixel p = pixel(x, y);
      out.insert(out.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return out;
}

namespace {

cairo_status_t writeFd(void* closure, const unsigned char* data, unsigned int length) {
  const int fd = *static_cast<int*>(closure);
  // A write may take only part of the data, so it goes on from where it stopped. A result of 0
  // counts as an error, or the loop might never end.
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::string> Picture::writePNG(const std::string& path) const {
  // The result is an error message; an empty optional means the file was written.
  if (!surface_) return std::string("there is no picture");
  if (path.empty()) return std::string("no file name");
  // Opened without truncating and without waiting: only a regular file is
  // written (a FIFO or a device could block or be damaged).
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::string("not a regular file");
  }
  // Old contents are dropped only now that the descriptor is known to be a regular file.
  if (::ftruncate(fd, 0) != 0) {
    // Kept aside because close may overwrite errno.
    const int e = errno;
    ::close(fd);
    return std::string(std::strerror(e));
  }
  // Cleared first, so that a value found afterwards comes from the writing. Where it stays 0 the
  // failure is cairo's own and its status text is used.
  errno = 0;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface_, writeFd, &fd);
  const int writeErrno = errno;
  // Closed before the status is looked at, so the descriptor is released on every path. The result
  // matters because some file systems report a failed write only on closing.
  const bool closed = ::close(fd) == 0;
  if (status != CAIRO_STATUS_SUCCESS) {
    return writeErrno ? std::string(std::strerror(writeErrno)) : std::string(cairo_status_to_string(status));
  }
  if (!closed) return std::string("the file could not be closed");
  return std::nullopt;
}

Picture draw(const Scene& scene, double scale) {
  // A scale that is zero, negative, not finite or above 8 is replaced by 2.
  if (!(scale > 0) || !std::isfinite(scale) || scale > 8) scale = 2;
  const int w = static_cast<int>(std::lround(scene.size.width * scale));
  const int h = static_cast<int>(std::lround(scene.size.height * scale));
  // At least one pixel each way, so an empty scene still gives a picture. A scene over the upper
  // limit is cut off at the right or bottom and not shrunk, as the scale stays the same.
  Picture picture(std::clamp(w, 1, 16384), std::clamp(h, 1, 16384), scale);
  if (picture.empty()) return picture;
  cairo_t* cr = cairo_create(picture.surface());
  paint(scene, cr, scale);
  cairo_destroy(cr);
  // Pending drawing has to reach the pixels before they are read directly.
  cairo_surface_flush(picture.surface());
  return picture;
}

Picture drawScreen(double scale) { return draw(captureScreen(), scale); }

// Files and paragraphs are read and measured afresh afterwards; the shared text context stays.
// Must not run during a paint, which may be using a cached surface.
void clearCaches() {
  forgetImages();
  paragraphHeights().clear();
}

}  // namespace pw::render
