#include "platform/UIKit/UIPrintInteractionController.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Settings/ServiceSettings.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Text without a font attribute prints in the platform's default for
// attributed text.
constexpr const char* kDefaultFamily = "Helvetica";
constexpr double kDefaultSize = 12.0;

// A group of paragraphs laid out together ends after the paragraph that
// reaches this many bytes or this many attributes; a paragraph longer than
// that is a group of its own.
constexpr std::size_t kGroupBytes = 4096;
constexpr std::size_t kGroupSpans = 256;

struct PrintState {
  pw::PrintObserver observer;
  std::optional<pw::PrintJob> last;
};

PrintState& printState() {
  static PrintState s;
  return s;
}

guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); }

// The family name pango asks fontconfig for. The system font's hidden family
// has no counterpart here; it prints in the generic sans-serif face.
std::string pangoFamily(const UIFont& font) {
  if (font.isSystemFont()) return "Sans";
  return pw::toUTF8(font.familyName());
}

PangoUnderline pangoUnderline(NSInteger style) {
  if ((style & 0xF) == NSUnderlineStyleDouble) return PANGO_UNDERLINE_DOUBLE;
  if ((style & 0xF) == NSUnderlineStyleNone) return PANGO_UNDERLINE_NONE;
  return PANGO_UNDERLINE_SINGLE;
}

// UTF-8 text of the attributed string, with the byte offset of each UTF-16
// index (one entry past the end). A lone surrogate becomes U+FFFD, as in
// pw::toUTF8; the second unit of a pair maps to the end of the pair's bytes.
struct Utf8Text {
  std::string bytes;
  std::vector<guint> offsets;
};

Utf8Text toUtf8WithOffsets(const NSString& text) {
  Utf8Text out;
  out.offsets.resize(text.size() + 1, 0);
  out.bytes.reserve(text.size() + text.size() / 2);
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

// One pango attribute of the text with the byte range it covers, in the
// order the attributes are given to pango.
struct Span {
  guint start;
  guint end;
  PangoAttribute* attribute;
};

// Owns the spans' attributes.
struct Spans {
  std::vector<Span> list;
  Spans() = default;
  Spans(const Spans&) = delete;
  Spans& operator=(const Spans&) = delete;
  ~Spans() {
    for (const Span& s : list) pango_attribute_destroy(s.attribute);
  }
  void add(PangoAttribute* a, guint start, guint end) { list.push_back({start, end, a}); }
};

void addColour(Spans& spans, const UIColor& c, bool background, guint start, guint end) {
  spans.add(background ? pango_attr_background_new(channel(c.red()), channel(c.green()), channel(c.blue()))
                       : pango_attr_foreground_new(channel(c.red()), channel(c.green()), channel(c.blue())),
            start, end);
  spans.add(background ? pango_attr_background_alpha_new(channel(c.alpha()))
                       : pango_attr_foreground_alpha_new(channel(c.alpha())),
            start, end);
}

// The attributes of the text's runs, run by run. Runs do not overlap, so the
// spans are in order of both their starts and their ends.
void collectAttributes(const NSAttributedString& text, const Utf8Text& utf8, Spans& spans) {
  text.enumerateAttributesInRange(NSRange{0, text.length()}, [&](const NSAttributes& attrs, NSRange r, bool*) {
    guint start = utf8.offsets[static_cast<std::size_t>(r.location)];
    guint end = utf8.offsets[static_cast<std::size_t>(r.location + r.length)];
    if (start == end) return;
    if (attrs.font) {
      const UIFont& f = *attrs.font;
      spans.add(pango_attr_family_new(pangoFamily(f).c_str()), start, end);
      spans.add(pango_attr_size_new_absolute(static_cast<int>(std::lround(f.pointSize() * PANGO_SCALE))), start, end);
      auto traits = f.symbolicTraits();
      if (traits & UIFontDescriptorTraitBold) spans.add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
      if (traits & UIFontDescriptorTraitItalic) spans.add(pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
    }
    if (attrs.foregroundColor) addColour(spans, *attrs.foregroundColor, false, start, end);
    if (attrs.backgroundColor) addColour(spans, *attrs.backgroundColor, true, start, end);
    if (attrs.underlineStyle && *attrs.underlineStyle != NSUnderlineStyleNone) {
      spans.add(pango_attr_underline_new(pangoUnderline(*attrs.underlineStyle)), start, end);
    }
    if (attrs.strikethroughStyle && *attrs.strikethroughStyle != NSUnderlineStyleNone) {
      spans.add(pango_attr_strikethrough_new(TRUE), start, end);
    }
  });
}

// The direction pango gives a paragraph of its own: that of its first strong
// character, or neutral.
PangoDirection strongDirection(const char* text, int length) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return pango_find_base_dir(text, length);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

std::string jobFileName(const std::string& jobName) {
  std::string base;
  for (char c : jobName) {
    if (base.size() >= 64) break;
    bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    base += keep ? c : '_';
  }
  if (base.empty()) base = "Print";
  return base;
}

NSError printError(const std::string& message) {
  return NSError(NSCocoaErrorDomain, NSFileWriteUnknownError, {{NSLocalizedDescriptionKey, message}});
}

}  // namespace

namespace pw {

std::optional<PrintJob> renderAttributedTextToPDF(const NSAttributedString& text,
                                                  const std::optional<UIColor>& pageBackground, const std::string& path,
                                                  const PrintPageSetup& setup, NSError* error) {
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
  const Utf8Text utf8 = toUtf8WithOffsets(plain);
  Spans spans;
  collectAttributes(text, utf8, spans);
  const char* bytes = utf8.bytes.c_str();
  // pango reads a text up to its first NUL byte.
  const std::size_t end = std::strlen(bytes);
  const bool cutAtNul = end < utf8.bytes.size();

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

  // The paragraphs are laid out a group at a time, each group in the same
  // layout in turn, because one layout for the whole text costs the square of
  // its length (pango counts the characters from the layout's start for each
  // paragraph and line it makes, and looks attributes up from the list's start
  // for each run and each empty line). pango breaks each paragraph into lines
  // on its own, so a group of whole paragraphs with their line breaks gives the
  // lines that one layout of the whole text gives. What one layout carries from
  // paragraph to paragraph is carried here: the height of the lines above, the
  // direction that a paragraph without a strong character takes from the one
  // before it (before any, from the text's first strong character), and the
  // width of the default tab stops, measured in the font the text starts with.
  const PangoDirection textDirection = strongDirection(bytes, static_cast<int>(end));
  PangoDirection carried = textDirection;

  beginPage();
  std::int64_t groupTop = 0;  // text y (pango units) of the group's first line
  double pageTop = 0;         // text y (points) of the current page's top
  bool firstLineOfPage = true;
  std::size_t groupStart = 0;
  std::size_t spanIndex = 0;  // the first span that does not end before the group
  std::string groupText;
  for (bool lastGroup = false; !lastGroup;) {
    while (spanIndex < spans.list.size() && spans.list[spanIndex].end <= groupStart) ++spanIndex;
    // The group's layout starts with a paragraph that is not printed: a mark
    // of the direction carried into the group, with the attributes the text
    // starts with.
    const char* lead = carried == PANGO_DIRECTION_RTL ? "\u200F\n" : carried == PANGO_DIRECTION_LTR ? "\u200E\n" : "\n";
    const std::size_t leadLength = std::strlen(lead);

    std::size_t groupEnd = groupStart;
    std::size_t spansUpTo = spanIndex;
    for (bool first = true;; first = false) {
      if (!first && (groupEnd - groupStart >= kGroupBytes || spansUpTo - spanIndex >= kGroupSpans)) break;
      int delimiter = 0, next = 0;
      pango_find_paragraph_boundary(bytes + groupEnd, static_cast<int>(end - groupEnd), &delimiter, &next);
      const PangoDirection direction = strongDirection(bytes + groupEnd, delimiter);
      if (direction != PANGO_DIRECTION_NEUTRAL) carried = direction;
      groupEnd += static_cast<std::size_t>(next);
      while (spansUpTo < spans.list.size() && spans.list[spansUpTo].start < groupEnd) ++spansUpTo;
      if (groupEnd == end) {
        lastGroup = true;
        break;
      }
    }

    // The last group passes the NUL on, so that pango stops at it as it would
    // in the whole text.
    groupText.assign(lead);
    groupText.append(bytes + groupStart, groupEnd - groupStart + (lastGroup && cutAtNul ? 1 : 0));
    pango_layout_set_text(layout, groupText.data(), static_cast<int>(groupText.size()));
    // Attributes are moved to the group's place and cut at its start; past the
    // group's end pango reads them only for the empty line after the text's
    // last line break, so the last group takes all that remain.
    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t i = 0; i < spans.list.size() && spans.list[i].start == 0; ++i) {
      PangoAttribute* a = pango_attribute_copy(spans.list[i].attribute);
      a->start_index = 0;
      a->end_index = static_cast<guint>(leadLength);
      pango_attr_list_insert(attrs, a);
    }
    const std::size_t spansEnd = lastGroup ? spans.list.size() : spansUpTo;
    for (std::size_t i = spanIndex; i < spansEnd; ++i) {
      const Span& span = spans.list[i];
      PangoAttribute* a = pango_attribute_copy(span.attribute);
      a->start_index = static_cast<guint>(std::max<std::size_t>(span.start, groupStart) - groupStart + leadLength);
      a->end_index = static_cast<guint>(span.end - groupStart + leadLength);
      pango_attr_list_insert(attrs, a);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int leadHeight = -1;  // layout y (pango units) of the group's first line
    bool stop = false;
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      if (line->start_index < static_cast<int>(leadLength)) continue;
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      if (leadHeight < 0) leadHeight = logical.y;
      const std::int64_t y = groupTop + logical.y - leadHeight;
      const bool lastLine = pango_layout_iter_at_last_line(iter);
      // A group ends after a line break; the empty line that follows it in the
      // group's layout is the next group's first line.
      if (lastLine && !lastGroup) {
        groupTop = y;
        break;
      }
      const double top = static_cast<double>(y) / PANGO_SCALE;
      const double bottom = static_cast<double>(y + logical.height) / PANGO_SCALE;
      if (!firstLineOfPage && bottom - pageTop > contentH) {
        // The empty line after a text's last line break holds nothing: it
        // takes no page of its own.
        if (line->length == 0 && lastLine) {
          stop = true;
          break;
        }
        cairo_show_page(cr);
        beginPage();
        pageTop = top;
        firstLineOfPage = true;
      }
      const double baseline =
          static_cast<double>(groupTop + pango_layout_iter_get_baseline(iter) - leadHeight) / PANGO_SCALE;
      cairo_move_to(cr, setup.margin + static_cast<double>(logical.x) / PANGO_SCALE, setup.margin + baseline - pageTop);
      pango_cairo_show_layout_line(cr, line);

      std::string& pageText = job.pageTexts.back();
      if (!firstLineOfPage) pageText += '\n';
      firstLineOfPage = false;
      pageText.append(utf8.bytes, groupStart + static_cast<std::size_t>(line->start_index) - leadLength,
                      static_cast<std::size_t>(line->length));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (stop) break;
    groupStart = groupEnd;
  }

  g_object_unref(layout);
  cairo_destroy(cr);
  {
#if defined(__SANITIZE_ADDRESS__)
    // cairo 1.16 leaves a buffer of its CFF font subsetter (the CJK faces are
    // CFF fonts) allocated when it writes the fonts into the file; that is not
    // a leak of the printing code.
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

PrintObserver setPrintObserver(PrintObserver observer) {
  return std::exchange(printState().observer, std::move(observer));
}

const std::optional<PrintJob>& lastPrintJob() { return printState().last; }

}  // namespace pw

Ref<UIPrintInteractionController> UIPrintInteractionController::sharedPrintController() {
  static Ref<UIPrintInteractionController> shared = std::make_shared<UIPrintInteractionController>();
  return shared;
}

bool UIPrintInteractionController::presentAnimated(bool, CompletionHandler completion) {
  if (!printFormatter) return false;
  const auto& settings = pw::serviceSettings();
  pw::PrintPageSetup setup;
  setup.paperSize = settings.printPaperSize;
  setup.margin = settings.printMargin;
  setup.title = printInfo ? printInfo->jobName : std::string();

  // A fresh file per job, never overwriting an earlier one.
  static unsigned counter = 0;
  const std::string dir = pw::temporaryDirectory();
  std::string path;
  do {
    path = dir + jobFileName(setup.title) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".pdf";
  } while (::access(path.c_str(), F_OK) == 0);

  NSError error;
  auto job = pw::renderAttributedTextToPDF(printFormatter->printedText(), printFormatter->pageBackgroundColor(), path,
                                           setup, &error);
  if (job) {
    printState().last = *job;
    if (printState().observer) {
      auto observer = printState().observer;
      observer(*job);
    }
  }
  if (completion) {
    auto self = ref<UIPrintInteractionController>();
    std::optional<NSError> failure;
    if (!job) failure = error;
    DispatchQueue::main().async([self, completion = std::move(completion), failure] {
      completion(*self, !failure, failure ? &*failure : nullptr);
    });
  }
  return true;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration and font caches for the life of the
// process on purpose; they are not leaks of the printing code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
