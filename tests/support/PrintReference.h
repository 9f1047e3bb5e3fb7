#pragma once
// Printing as it was before the text was laid out a few paragraphs at a time:
// the whole text in one pango layout, iterated line by line. Its cost grows
// with the square of the text's length. Kept unchanged so that the tests can
// check that the pages, their breaks and their text stay the same, and so that
// the benchmark can measure the two side by side.

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/UIKit/UIPrintInteractionController.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pw::test::reference_print {

// Text without a font attribute prints in the platform's default for
// attributed text.
inline constexpr const char* kDefaultFamily = "Helvetica";
inline constexpr double kDefaultSize = 12.0;

inline guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }

inline void addColour(PangoAttrList* list, const UIColor& c, bool background, guint start, guint end) {
  PangoAttribute* a = background ? pango_attr_background_new(channel(c.red()), channel(c.green()), channel(c.blue()))
                                 : pango_attr_foreground_new(channel(c.red()), channel(c.green()), channel(c.blue()));
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(list, a);
  PangoAttribute* alpha = background ? pango_attr_background_alpha_new(channel(c.alpha()))
                                     : pango_attr_foreground_alpha_new(channel(c.alpha()));
  alpha->start_index = start;
  alpha->end_index = end;
  pango_attr_list_insert(list, alpha);
}

inline void insert(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(list, a);
}

// The family name pango asks fontconfig for. The system font's hidden family
// has no counterpart here; it prints in the generic sans-serif face.
inline std::string pangoFamily(const UIFont& font) {
  if (font.isSystemFont()) return "Sans";
  return pw::toUTF8(font.familyName());
}

inline PangoUnderline pangoUnderline(NSInteger style) {
  if ((style & 0xF) == NSUnderlineStyleDouble) return PANGO_UNDERLINE_DOUBLE;
  if ((style & 0xF) == NSUnderlineStyleNone) return PANGO_UNDERLINE_NONE;
  return PANGO_UNDERLINE_SINGLE;
}

// UTF-8 text of the attributed string, with the byte offset of each UTF-16
// index (one entry past the end).
struct Utf8Text {
  std::string bytes;
  std::vector<guint> offsets;
};

inline Utf8Text toUtf8WithOffsets(const NSString& text) {
  Utf8Text out;
  out.offsets.resize(text.size() + 1, 0);
  std::size_t i = 0;
  while (i < text.size()) {
    out.offsets[i] = static_cast<guint>(out.bytes.size());
    std::size_t units = 1;
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      units = 2;
    }
    out.bytes += pw::toUTF8(std::u16string_view(text).substr(i, units));
    if (units == 2) out.offsets[i + 1] = static_cast<guint>(out.bytes.size());
    i += units;
  }
  out.offsets[text.size()] = static_cast<guint>(out.bytes.size());
  return out;
}

inline PangoAttrList* attributesFor(const NSAttributedString& text, const Utf8Text& utf8) {
  PangoAttrList* list = pango_attr_list_new();
  text.enumerateAttributesInRange(NSRange{0, text.length()}, [&](const NSAttributes& attrs, NSRange r, bool*) {
    guint start = utf8.offsets[static_cast<std::size_t>(r.location)];
    guint end = utf8.offsets[static_cast<std::size_t>(r.location + r.length)];
    if (start == end) return;
    if (attrs.font) {
      const UIFont& f = *attrs.font;
      insert(list, pango_attr_family_new(pangoFamily(f).c_str()), start, end);
      insert(list, pango_attr_size_new_absolute(static_cast<int>(std::lround(f.pointSize() * PANGO_SCALE))), start,
             end);
      auto traits = f.symbolicTraits();
      if (traits & UIFontDescriptorTraitBold) insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
      if (traits & UIFontDescriptorTraitItalic) insert(list, pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
    }
    if (attrs.foregroundColor) addColour(list, *attrs.foregroundColor, false, start, end);
    if (attrs.backgroundColor) addColour(list, *attrs.backgroundColor, true, start, end);
    if (attrs.underlineStyle && *attrs.underlineStyle != NSUnderlineStyleNone) {
      insert(list, pango_attr_underline_new(pangoUnderline(*attrs.underlineStyle)), start, end);
    }
    if (attrs.strikethroughStyle && *attrs.strikethroughStyle != NSUnderlineStyleNone) {
      insert(list, pango_attr_strikethrough_new(TRUE), start, end);
    }
  });
  return list;
}

inline NSError printError(const std::string& message) {
  return NSError(NSCocoaErrorDomain, NSFileWriteUnknownError, {{NSLocalizedDescriptionKey, message}});
}

}  // namespace pw::test::reference_print

namespace pw::test {

inline std::optional<PrintJob> referenceRenderAttributedTextToPDF(const NSAttributedString& text,
                                                                  const std::optional<UIColor>& pageBackground,
                                                                  const std::string& path, const PrintPageSetup& setup,
                                                                  NSError* error) {
  using namespace reference_print;
  const double pageW = setup.paperSize.width, pageH = setup.paperSize.height;
  const double contentW = std::max(1.0, pageW - 2 * setup.margin);
  const double contentH = std::max(1.0, pageH - 2 * setup.margin);

  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pageW, pageH);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    if (error) *error = printError("cannot write " + path);
    return std::nullopt;
  }
  if (!setup.title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, setup.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Penwick");
  cairo_t* cr = cairo_create(surface);

  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* base = pango_font_description_new();
  pango_font_description_set_family(base, kDefaultFamily);
  pango_font_description_set_absolute_size(base, kDefaultSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, base);
  pango_font_description_free(base);
  pango_layout_set_width(layout, static_cast<int>(contentW * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);

  const NSString plain = text.string();
  Utf8Text utf8 = toUtf8WithOffsets(plain);
  pango_layout_set_text(layout, utf8.bytes.c_str(), static_cast<int>(utf8.bytes.size()));
  PangoAttrList* attrs = attributesFor(text, utf8);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);

  PrintJob job;
  job.path = path;
  job.jobName = setup.title;

  auto beginPage = [&] {
    ++job.pageCount;
    job.pageTexts.emplace_back();
    if (pageBackground) {
      cairo_save(cr);
      cairo_set_source_rgba(cr, pageBackground->red(), pageBackground->green(), pageBackground->blue(),
                            pageBackground->alpha());
      cairo_paint(cr);
      cairo_restore(cr);
    }
  };

  beginPage();
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double pageTop = 0;  // layout y (points) of the current page's top
  bool firstLineOfPage = true;
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const double top = static_cast<double>(logical.y) / PANGO_SCALE;
    const double bottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
    if (!firstLineOfPage && bottom - pageTop > contentH) {
      // The empty line after a text's last line break holds nothing: it
      // takes no page of its own.
      if (line->length == 0 && pango_layout_iter_at_last_line(iter)) break;
      cairo_show_page(cr);
      beginPage();
      pageTop = top;
      firstLineOfPage = true;
    }
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    cairo_move_to(cr, setup.margin + static_cast<double>(logical.x) / PANGO_SCALE, setup.margin + baseline - pageTop);
    pango_cairo_show_layout_line(cr, line);

    std::string& pageText = job.pageTexts.back();
    if (!firstLineOfPage) pageText += '\n';
    firstLineOfPage = false;
    pageText.append(utf8.bytes, static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);

  g_object_unref(layout);
  cairo_destroy(cr);
  {
#if defined(__SANITIZE_ADDRESS__)
    // As in the printing code: cairo's CFF font subsetter leaves a buffer
    // allocated. The only addition to the form as it was.
    __lsan::ScopedDisabler cairoWritesFonts;
#endif
    cairo_surface_finish(surface);
  }
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = printError(std::string("cannot write ") + path + ": " + cairo_status_to_string(status));
    return std::nullopt;
  }
  return job;
}

// The PDF file's bytes with its creation date blanked: two renderings of the
// same pages differ in nothing else.
inline std::string pdfWithoutCreationDate(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = "/CreationDate (D:";
  for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
    for (std::size_t i = at + key.size(); i < bytes.size() && bytes[i] != ')'; ++i) bytes[i] = '0';
  }
  return bytes;
}

}  // namespace pw::test
