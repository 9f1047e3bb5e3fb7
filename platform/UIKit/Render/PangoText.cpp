/*
 * Converts UTF-16 text to the UTF-8 that pango reads and turns attribute runs into pango
 * attributes over byte ranges. The offset table from toUtf8WithOffsets links the two:
 * attributesFor looks up each run's ends in it, so the table must come from the same string. The
 * small helpers convert single values and hand finished attributes to the list.
 */
#include "platform/UIKit/Render/PangoText.h"

#include <algorithm>
#include <cmath>

namespace pw::render {

// One pass: a lone surrogate becomes U+FFFD, as in pw::toUTF8; the second
// unit of a pair maps to the end of the pair's bytes.
Utf8Text toUtf8WithOffsets(const NSString& text) {
  Utf8Text out;
  out.offsets.resize(text.size() + 1, 0);
  out.bytes.reserve(text.size() + text.size() / 2);
  // Appends one code point in one to four bytes; U+00E9 becomes C3 A9.
  auto put = [&out](char32_t c) {
    if (c < 0x80) {
      out.bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      out.bytes += static_cast<char>(0xC0 | (c >> 6));
      out.bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out.bytes += static_cast<char>(0xE0 | (c >> 12));
      out.bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out.bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out.bytes += static_cast<char>(0xF0 | (c >> 18));
      out.bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out.bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out.bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    out.offsets[i] = static_cast<guint>(out.bytes.size());
    const char16_t c = text[i];
    // Both halves must be present and in order. D83D DE00 gives U+1F600 in four bytes, so at the
    // start of a text its offsets are 0, 4 and, one past the end, 4.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      put(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      out.offsets[i + 1] = static_cast<guint>(out.bytes.size());
      i += 2;
    } else {
      put(c >= 0xD800 && c <= 0xDFFF ? char32_t{0xFFFD} : char32_t{c});
      i += 1;
    }
  }
  out.offsets[text.size()] = static_cast<guint>(out.bytes.size());
  return out;
}

guint16 colourChannel(double v) {
  // Infinities and NaN count as 0, since rounding them to an integer has no defined result. In
  // range, 0.5 gives 32768.
  if (!std::isfinite(v)) v = 0;
  return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

void insertAttribute(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
  a->start_index = start;
  a->end_index = end;
  // The list takes ownership of the attribute, so callers must not free it or insert it twice.
  pango_attr_list_insert(list, a);
}

PangoUnderline pangoUnderline(NSInteger style) {
  // Only the low four bits hold the line style; pattern and by-word flags above them are ignored.
  if ((style & 0xF) == NSUnderlineStyleDouble) return PANGO_UNDERLINE_DOUBLE;
  if ((style & 0xF) == NSUnderlineStyleNone) return PANGO_UNDERLINE_NONE;
  return PANGO_UNDERLINE_SINGLE;
}

namespace {

void addColour(PangoAttrList* list, const UIColor& c, double alphaScale, bool background, guint start, guint end) {
  PangoAttribute* a =
      background ? pango_attr_background_new(colourChannel(c.red()), colourChannel(c.green()), colourChannel(c.blue()))
                 : pango_attr_foreground_new(colourChannel(c.red()), colourChannel(c.green()), colourChannel(c.blue()));
  insertAttribute(list, a, start, end);
  // Pango's colour attributes carry no alpha, so it goes in as a second attribute over the same
  // range. An alpha of 0.5 scaled by 0.5 gives 16384.
  const guint16 alpha = colourChannel(c.alpha() * alphaScale);
  insertAttribute(list, background ? pango_attr_background_alpha_new(alpha) : pango_attr_foreground_alpha_new(alpha),
                  start, end);
}

}  // namespace

// The caller owns the returned list and releases it with pango_attr_list_unref.
PangoAttrList* attributesFor(const NSAttributedString& text, const Utf8Text& utf8, NSRange range,
                             const RunAttributes& attributes) {
  PangoAttrList* list = pango_attr_list_new();
  const guint base = utf8.offsets[static_cast<std::size_t>(range.location)];
  text.enumerateAttributesInRange(range, [&](const NSAttributes& attrs, NSRange r, bool*) {
    guint start = utf8.offsets[static_cast<std::size_t>(r.location)] - base;
    guint end = utf8.offsets[static_cast<std::size_t>(r.location + r.length)] - base;
    // A run holding only the second half of a surrogate pair has no bytes of its own, as both its
    // ends map to the same offset.
    if (start == end) return;
    if (attributes.font) {
      if (attrs.font)
        attributes.font(list, *attrs.font, start, end);
      else if (attributes.defaultFont)
        attributes.font(list, *attributes.defaultFont, start, end);
    }
    // Without a linkColour, a link run falls through to its own foreground colour.
    if (attrs.link && attributes.linkColour) {
      addColour(list, *attributes.linkColour, attributes.alpha, false, start, end);
    } else if (attrs.foregroundColor) {
      addColour(list, *attrs.foregroundColor, attributes.alpha, false, start, end);
    }
    if (attrs.backgroundColor) addColour(list, *attrs.backgroundColor, attributes.alpha, true, start, end);
    if (attrs.underlineStyle && *attrs.underlineStyle != NSUnderlineStyleNone) {
      insertAttribute(list, pango_attr_underline_new(pangoUnderline(*attrs.underlineStyle)), start, end);
    }
    if (attrs.strikethroughStyle && *attrs.strikethroughStyle != NSUnderlineStyleNone) {
      // Pango's strike-through is on or off, so the kind of line is dropped.
      insertAttribute(list, pango_attr_strikethrough_new(TRUE), start, end);
    }
  });
  return list;
}

}  // namespace pw::render
