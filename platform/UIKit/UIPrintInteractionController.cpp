#include "platform/UIKit/UIPrintInteractionController.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/Render/PangoText.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Text without a font attribute prints in the platform's default for
// attributed text.
constexpr const char* kDefaultFamily = "Helvetica";
// In points; it is multiplied by PANGO_SCALE where the layout's base font is set.
constexpr double kDefaultSize = 12.0;

// A group of paragraphs laid out together ends after the paragraph that
// reaches this many bytes or this many attributes; a paragraph longer than
// kPieceBytes starts a chunk of its own.
constexpr std::size_t kGroupBytes = 4096;
constexpr std::size_t kGroupSpans = 256;
// A piece of a long paragraph holds about this many bytes or attributes
// (more when too few of its lines can be taken). The lines taken from it end
// at least kPieceMargin bytes and kLinesAfterPiece lines before its end.
constexpr std::size_t kPieceBytes = 8192;
constexpr std::size_t kPieceSpans = 512;
constexpr std::size_t kPieceMargin = 256;
constexpr std::size_t kLinesAfterPiece = 4;

struct PrintState {
  pw::PrintObserver observer;
  std::optional<pw::PrintJob> last;
};

PrintState& printState() {
  static PrintState s;
  return s;
}

// The family name pango asks fontconfig for. The system font's hidden family
// has no counterpart here; it prints in the generic sans-serif face.
std::string pangoFamily(const UIFont& font) {
  if (font.isSystemFont()) return "Sans";
  return pw::toUTF8(font.familyName());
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
  spans.add(background
                ? pango_attr_background_new(pw::render::colourChannel(c.red()), pw::render::colourChannel(c.green()),
                                            pw::render::colourChannel(c.blue()))
                : pango_attr_foreground_new(pw::render::colourChannel(c.red()), pw::render::colourChannel(c.green()),
                                            pw::render::colourChannel(c.blue())),
            start, end);
  spans.add(background ? pango_attr_background_alpha_new(pw::render::colourChannel(c.alpha()))
                       : pango_attr_foreground_alpha_new(pw::render::colourChannel(c.alpha())),
            start, end);
}

// The attributes of the text's runs, run by run. Runs do not overlap, so the
// spans are in order of both their starts and their ends.
void collectAttributes(const NSAttributedString& text, const pw::render::Utf8Text& utf8, Spans& spans) {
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
      spans.add(pango_attr_underline_new(pw::render::pangoUnderline(*attrs.underlineStyle)), start, end);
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

// The character whose UTF-8 bytes start at `at` (the text is valid UTF-8).
char32_t charAt(const char* text, std::size_t at) { return static_cast<char32_t>(g_utf8_get_char(text + at)); }

// The character that ends just before `at` (at > 0).
char32_t charBefore(const char* text, std::size_t at) {
  std::size_t i = at - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return charAt(text, i);
}

UScriptCode scriptOf(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool isLetterOfAScript(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const UScriptCode script = scriptOf(c);
  return u_isalpha(static_cast<UChar32>(c)) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
         script != USCRIPT_INVALID_CODE;
}

bool isHan(char32_t c) { return c >= 0x80 && scriptOf(c) == USCRIPT_HAN && u_isalpha(static_cast<UChar32>(c)); }

// Whether a piece of a long paragraph may start (or end) at `at`: after a
// blank and before a letter, or between two Han characters. Nothing before
// such a place changes how pango breaks, shapes or orders what follows it in
// a paragraph of one script without right-to-left text (see
// piecesGiveTheSameLines): the line break rules, the word and character
// boundaries and the shaping of Latin, Greek, Cyrillic, Armenian, Georgian,
// Han and Hangul text look no further back than the blank or the character
// before, and the letter starts a run of its script.
bool pieceMayStartAt(const char* text, std::size_t at) {
  if (at == 0) return false;
  const char32_t c = charAt(text, at);
  if (text[at - 1] == ' ') return isLetterOfAScript(c);
  return isHan(c) && isHan(charBefore(text, at));
}

// The first place at or after `from`, before `to`, where a piece may end; `to`
// when there is none.
std::size_t nextPieceEnd(const char* text, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to; ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && pieceMayStartAt(text, at)) return at;
  }
  return to;
}

// The width of the hyphen pango adds in a word it breaks, in `font`.
int hyphenWidth(PangoFont* font) {
  if (!font) return 0;
  hb_font_t* hb = pango_font_get_hb_font(font);
  hb_codepoint_t glyph = 0;
  if (hb_font_get_nominal_glyph(hb, 0x2010, &glyph) || hb_font_get_nominal_glyph(hb, '-', &glyph)) {
    return hb_font_get_glyph_h_advance(hb, glyph);
  }
  return 0;
}

// Whether a paragraph (its text without the line break) laid out a piece at
// a time gives the lines it gives laid out whole: a left-to-right paragraph
// whose characters are of one script of those above (besides the characters
// common to all scripts and combining marks), with no right-to-left character,
// no Arabic digit and no explicit direction formatting. In such a paragraph
// every character has the paragraph's embedding level, whatever comes before
// it, and the characters common to all scripts take the one script.
bool piecesGiveTheSameLines(const char* text, std::size_t length, PangoDirection direction) {
  if (direction != PANGO_DIRECTION_LTR) return false;
  UScriptCode only = USCRIPT_COMMON;
  for (const char* p = text; p < text + length; p = g_utf8_next_char(p)) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        if (only != USCRIPT_COMMON && only != USCRIPT_LATIN) return false;
        only = USCRIPT_LATIN;
      }
      continue;
    }
    const auto u = static_cast<UChar32>(g_utf8_get_char(p));
    switch (u_charDirection(u)) {
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
      case U_ARABIC_NUMBER:
      case U_LEFT_TO_RIGHT_EMBEDDING:
      case U_LEFT_TO_RIGHT_OVERRIDE:
      case U_RIGHT_TO_LEFT_EMBEDDING:
      case U_RIGHT_TO_LEFT_OVERRIDE:
      case U_POP_DIRECTIONAL_FORMAT:
      case U_LEFT_TO_RIGHT_ISOLATE:
      case U_RIGHT_TO_LEFT_ISOLATE:
      case U_FIRST_STRONG_ISOLATE:
      case U_POP_DIRECTIONAL_ISOLATE: return false;
      default: break;
    }
    const UScriptCode script = scriptOf(static_cast<char32_t>(u));
    switch (script) {
      case USCRIPT_COMMON:
      case USCRIPT_INHERITED: continue;
      case USCRIPT_LATIN:
      case USCRIPT_GREEK:
      case USCRIPT_CYRILLIC:
      case USCRIPT_ARMENIAN:
      case USCRIPT_GEORGIAN:
      case USCRIPT_HAN:
      case USCRIPT_HANGUL:
        if (only != USCRIPT_COMMON && only != script) return false;
        only = script;
        continue;
      default: return false;
    }
  }
  return true;
}

// Works byte by byte and stops at 64 bytes. Replacing slashes keeps the name a single path
// component: "Q1 report/v2" becomes "Q1_report_v2". An empty job name becomes "Print".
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
  const pw::render::Utf8Text utf8 = pw::render::toUtf8WithOffsets(plain);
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

  // The text is laid out a chunk at a time, each chunk in the same layout in
  // turn, because one layout for the whole text costs the square of its
  // length: pango counts the characters from the layout's start for each
  // paragraph and line it makes, and looks attributes up from the list's
  // start for each run and each empty line. A chunk is a group of whole
  // paragraphs with their line breaks, or a piece of a long paragraph.
  //
  // pango breaks each paragraph into lines on its own, so a group gives the
  // lines that one layout of the whole text gives. What one layout carries
  // from paragraph to paragraph is carried here: the height of the lines
  // above, the direction that a paragraph without a strong character takes
  // from the one before it (before any, from the text's first strong
  // character), and the width of the default tab stops, measured in the font
  // the text starts with. For the last two each chunk's layout starts with a
  // paragraph that is not printed: a mark of the carried direction, with the
  // attributes the text starts with.
  PangoDirection carried = strongDirection(bytes, static_cast<int>(end));

  beginPage();
  std::int64_t chunkTop = 0;  // text y (pango units) of the next line to print
  double pageTop = 0;         // text y (points) of the current page's top
  bool firstLineOfPage = true;
  bool stop = false;
  std::size_t spanIndex = 0;  // the first span that does not end before the chunk
  std::string chunkText;
  std::size_t chunkFrom = 0;   // text index of the chunk's layout's first byte after the lead
  std::size_t leadLength = 0;  // bytes of the lead paragraph
  std::vector<PangoLayoutLine*> lines;

  // Lays out [from, to) after the lead, with the spans from `firstSpan` on
  // that start before `to`; past the chunk's end pango reads attributes only
  // for the empty line after the text's last line break, so the text's last
  // chunk (`last`) takes all that remain. Attributes are moved to the chunk's
  // place and cut at its start.
  auto layOut = [&](std::size_t from, std::size_t to, std::size_t firstSpan, bool last) {
    const char* lead = carried == PANGO_DIRECTION_RTL ? "\u200F\n" : carried == PANGO_DIRECTION_LTR ? "\u200E\n" : "\n";
    leadLength = std::strlen(lead);
    chunkFrom = from;
    // The last chunk passes the NUL on, so that pango stops at it as it does
    // in the whole text.
    chunkText.assign(lead);
    chunkText.append(bytes + from, to - from + (last && cutAtNul ? 1 : 0));
    pango_layout_set_text(layout, chunkText.data(), static_cast<int>(chunkText.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t i = 0; i < spans.list.size() && spans.list[i].start == 0; ++i) {
      PangoAttribute* a = pango_attribute_copy(spans.list[i].attribute);
      a->start_index = 0;
      a->end_index = static_cast<guint>(leadLength);
      pango_attr_list_insert(attrs, a);
    }
    for (std::size_t i = firstSpan; i < spans.list.size() && (last || spans.list[i].start < to); ++i) {
      const Span& span = spans.list[i];
      PangoAttribute* a = pango_attribute_copy(span.attribute);
      a->start_index = static_cast<guint>(std::max<std::size_t>(span.start, from) - from + leadLength);
      a->end_index = static_cast<guint>(span.end - from + leadLength);
      pango_attr_list_insert(attrs, a);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    // The chunk's lines after the lead.
    lines.clear();
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
      auto* line = static_cast<PangoLayoutLine*>(l->data);
      if (line->start_index >= static_cast<int>(leadLength)) lines.push_back(line);
    }
  };
  auto textIndex = [&](int layoutIndex) { return chunkFrom + static_cast<std::size_t>(layoutIndex) - leadLength; };

  // Prints the chunk's lines that start at `printFrom` or later, up to
  // `stopAt` (the first line not to print; null: all, but for the empty line
  // after the chunk's last line break when the chunk is not the text's
  // `last`), and moves chunkTop to the top of the first line not printed.
  auto printLines = [&](std::size_t printFrom, bool last, PangoLayoutLine* stopAt) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int firstTop = -1;  // layout y (pango units) of the first line printed
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      if (line->start_index < static_cast<int>(leadLength) || textIndex(line->start_index) < printFrom) continue;
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      if (firstTop < 0) firstTop = logical.y;
      const std::int64_t y = chunkTop + logical.y - firstTop;
      const bool lastLine = pango_layout_iter_at_last_line(iter);
      if (line == stopAt || (!stopAt && lastLine && !last)) {
        chunkTop = y;
        break;
      }
      const double top = static_cast<double>(y) / PANGO_SCALE;
      const double bottom = static_cast<double>(y + logical.height) / PANGO_SCALE;
      if (!firstLineOfPage && bottom - pageTop > contentH) {
        // The empty line after a text's last line break holds nothing: it
        // takes no page of its own.
        if (line->length == 0 && lastLine && last) {
          stop = true;
          break;
        }
        cairo_show_page(cr);
        beginPage();
        pageTop = top;
        firstLineOfPage = true;
      }
      const double baseline =
          static_cast<double>(chunkTop + pango_layout_iter_get_baseline(iter) - firstTop) / PANGO_SCALE;
      cairo_move_to(cr, setup.margin + static_cast<double>(logical.x) / PANGO_SCALE, setup.margin + baseline - pageTop);
      pango_cairo_show_layout_line(cr, line);

      std::string& pageText = job.pageTexts.back();
      if (!firstLineOfPage) pageText += '\n';
      firstLineOfPage = false;
      pageText.append(utf8.bytes, textIndex(line->start_index), static_cast<std::size_t>(line->length));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  };

  // A long paragraph is laid out a piece at a time where that gives its
  // lines: pango fills a paragraph's lines one after the other, so a line
  // depends on where it starts and on the text that follows within a few
  // lines. A piece ends at a place where one may start (pieceMayStartAt), well
  // past the lines taken from it, and the next piece starts where the first
  // line not taken starts, at such a place. One thing more carries from line
  // to line: pango measures the hyphen it adds in a word it breaks in the font
  // of the first line it breaks. A piece whose lines break no word and that
  // holds no place where a hyphen would be added (a soft hyphen) does not
  // need it; otherwise, when the paragraph's fonts have hyphens of different
  // widths, the rest of the paragraph is printed from a layout of the whole
  // paragraph.
  std::vector<int> hyphenWidths;  // the widths of the hyphens of the fonts in the paragraph so far
  auto noteHyphenWidths = [&] {
    for (PangoLayoutLine* line : lines) {
      for (GSList* r = line->runs; r; r = r->next) {
        const int width = hyphenWidth(static_cast<PangoGlyphItem*>(r->data)->item->analysis.font);
        if (std::find(hyphenWidths.begin(), hyphenWidths.end(), width) == hyphenWidths.end()) {
          hyphenWidths.push_back(width);
        }
      }
    }
  };
  // Whether no line of the chunk breaks a word or may end with an added hyphen.
  auto addsNoHyphen = [&] {
    int count = 0;
    const PangoLogAttr* logAttrs = pango_layout_get_log_attrs_readonly(layout, &count);
    const int leadChars = static_cast<int>(g_utf8_strlen(chunkText.data(), static_cast<gssize>(leadLength)));
    for (int i = leadChars; i < count; ++i) {
      if (logAttrs[i].is_line_break && (logAttrs[i].break_inserts_hyphen || logAttrs[i].break_removes_preceding)) {
        return false;
      }
    }
    int offset = leadChars;  // character offset of the line's start
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      offset += static_cast<int>(g_utf8_strlen(chunkText.data() + lines[i]->start_index, lines[i]->length));
      if (lines[i + 1]->start_index == lines[i]->start_index + lines[i]->length && offset < count &&
          !logAttrs[offset].is_line_break) {
        return false;
      }
    }
    return true;
  };

  // Prints the long paragraph [start, textEnd) and its line break up to
  // `next`; `firstSpan`: the first span that does not end before it.
  auto printLongParagraph = [&](std::size_t start, std::size_t textEnd, std::size_t next, std::size_t firstSpan) {
    const bool last = next == end;
    hyphenWidths.clear();
    std::size_t at = start;
    std::size_t bytesWanted = kPieceBytes, spansWanted = kPieceSpans;
    for (;;) {
      while (spanIndex < spans.list.size() && spans.list[spanIndex].end <= at) ++spanIndex;
      std::size_t from = std::min(at + bytesWanted, textEnd);
      if (spanIndex + spansWanted < spans.list.size()) {
        from = std::min<std::size_t>(from, spans.list[spanIndex + spansWanted].start);
      }
      const std::size_t pieceEnd = nextPieceEnd(bytes, std::max(from, at + kPieceMargin), textEnd);
      const bool rest = pieceEnd >= textEnd;
      layOut(at, rest ? next : pieceEnd, spanIndex, rest && last);
      noteHyphenWidths();
      if (hyphenWidths.size() > 1 && !addsNoHyphen()) {
        layOut(start, next, firstSpan, last);
        printLines(at, last, nullptr);
        return;
      }
      if (rest) {
        printLines(at, last, nullptr);
        return;
      }
      // The last line taken ends at a place where a piece may start, at least
      // kPieceMargin bytes and kLinesAfterPiece lines before the piece's end.
      bool printed = false;
      for (std::size_t k = lines.size(); k-- > 0 && !printed;) {
        const std::size_t lineEnd = textIndex(lines[k]->start_index + lines[k]->length);
        if (k + kLinesAfterPiece >= lines.size() || lineEnd + kPieceMargin > pieceEnd ||
            !pieceMayStartAt(bytes, lineEnd)) {
          continue;
        }
        printLines(at, false, lines[k + 1]);
        at = lineEnd;
        printed = true;
      }
      if (printed) {
        bytesWanted = kPieceBytes;
        spansWanted = kPieceSpans;
      } else {
        bytesWanted *= 4;
        spansWanted *= 4;
      }
    }
  };

  std::size_t chunkStart = 0;
  while (!stop) {
    while (spanIndex < spans.list.size() && spans.list[spanIndex].end <= chunkStart) ++spanIndex;
    // A group: the paragraph at chunkStart and those after it up to the
    // group's size; a long paragraph that pieces may be taken from is printed
    // on its own.
    std::size_t chunkEnd = chunkStart;
    std::size_t spansEnd = spanIndex;
    const PangoDirection before = carried;
    bool last = false;
    bool printedLong = false;
    for (bool first = true;; first = false) {
      int delimiter = 0, next = 0;
      pango_find_paragraph_boundary(bytes + chunkEnd, static_cast<int>(end - chunkEnd), &delimiter, &next);
      const auto length = static_cast<std::size_t>(delimiter);
      if (!first &&
          (chunkEnd - chunkStart >= kGroupBytes || spansEnd - spanIndex >= kGroupSpans || length > kPieceBytes)) {
        break;
      }
      const PangoDirection direction = strongDirection(bytes + chunkEnd, delimiter);
      if (direction != PANGO_DIRECTION_NEUTRAL) carried = direction;
      if (first && length > kPieceBytes && piecesGiveTheSameLines(bytes + chunkEnd, length, carried)) {
        chunkEnd += static_cast<std::size_t>(next);
        printLongParagraph(chunkStart, chunkStart + length, chunkEnd, spanIndex);
        printedLong = true;
        last = chunkEnd == end;
        break;
      }
      chunkEnd += static_cast<std::size_t>(next);
      while (spansEnd < spans.list.size() && spans.list[spansEnd].start < chunkEnd) ++spansEnd;
      if (chunkEnd == end) {
        last = true;
        break;
      }
    }
    if (!printedLong) {
      const PangoDirection after = carried;
      carried = before;
      layOut(chunkStart, chunkEnd, spanIndex, last);
      carried = after;
      printLines(chunkStart, last, nullptr);
    }
    if (last) break;
    chunkStart = chunkEnd;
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
// process on purpose; they are not leaks of the printing code. So does
// libdbus, which the device's window (SDL) connects through, with the
// buffers of its connections.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif
