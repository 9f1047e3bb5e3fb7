#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "tests/support/PrintReference.h"
#include "tests/support/TempContainer.h"

namespace {

// Runs a command and returns its standard output (nullopt when it fails).
std::optional<std::string> run(const std::string& command) {
  // The deleter closes the pipe if the function is left early, for instance by an exception while
  // the output grows.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  // Releasing the pointer first keeps the deleter from closing the pipe a second time, and calling
  // pclose by hand gives the exit status. Any status but zero discards the output already read.
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return out;
}

// What is printed does not matter: run gives a value exactly when the command exits with zero.
bool havePdfToText() { return run("command -v pdftotext >/dev/null 2>&1 && echo yes").has_value(); }

// Whitespace runs become one blank; ends trimmed. Line wrapping and the PDF
// text extractor's spacing differ only in whitespace.
std::string squeeze(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
      space = true;
      continue;
    }
    // A blank is written just before the next kept character, and not at the start, so both ends
    // come out trimmed: " a \n b " gives "a b".
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The text of each page, as the PDF holds it.
std::vector<std::string> pdfPages(const std::string& path) {
  // The final dash sends the text to standard output, where run collects it.
  auto text = run("pdftotext -enc UTF-8 '" + path + "' -");
  EXPECT_TRUE(text.has_value()) << path;
  std::vector<std::string> pages;
  std::string page;
  for (char c : text.value_or("")) {
    if (c == '\f') {
      // The extractor ends every page with a form feed, so a page is stored when one is met and
      // anything after the last is no page.
      pages.push_back(squeeze(page));
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

// An unknown family fails the test by name, but the attributes are still returned, without a font.
NSAttributes fontAttrs(const char* family, double size) {
  NSAttributes a;
  a.font = UIFont::fontWithName(pw::fromUTF8(family), size);
  EXPECT_TRUE(a.font.has_value()) << family;
  return a;
}

// Mixes fonts, colours, underline, strikethrough, accented letters and a run without attributes,
// so the text has to survive all of them on one page.
NSAttributedString formattedDocument() {
  NSMutableAttributedString doc;
  NSAttributes title = fontAttrs("Georgia", 24);
  title.foregroundColor = UIColor::colorWithRed(0, 120 / 255.0, 229 / 255.0, 1);
  doc.appendAttributedString(NSAttributedString(u"A Title in Georgia\n", title));
  NSAttributes under = fontAttrs("Courier", 12);
  under.underlineStyle = NSUnderlineStyleSingle;
  under.backgroundColor = UIColor::yellowColor();
  doc.appendAttributedString(NSAttributedString(u"underlined code on yellow\n", under));
  NSAttributes strike = fontAttrs("Helvetica Neue", 14);
  strike.strikethroughStyle = NSUnderlineStyleSingle;
  strike.foregroundColor = UIColor::redColor();
  doc.appendAttributedString(NSAttributedString(u"struck through in red, caf\u00e9 \u00fcber\n", strike));
  doc.appendAttributedString(NSAttributedString(u"plain text without attributes"));
  return doc.copy();
}

// Documents built from pieces of UTF-8 text, each with its attributes.
struct DocumentBuilder {
  NSMutableAttributedString doc;
  DocumentBuilder& add(const std::string& utf8, const NSAttributes& attrs = {}) {
    doc.appendAttributedString(NSAttributedString(pw::fromUTF8(utf8), attrs));
    return *this;
  }
  DocumentBuilder& add(const std::u16string& text, const NSAttributes& attrs = {}) {
    doc.appendAttributedString(NSAttributedString(text, attrs));
    return *this;
  }
  NSAttributedString build() const { return doc.copy(); }
};

// Attributes of every kind the printing reads, picked by a number.
NSAttributes variedAttributes(unsigned pick) {
  static const char* const families[] = {"Georgia",         "Courier",      "Helvetica Neue",
                                         "Times New Roman", "Arial Hebrew", "Helvetica"};
  static const double sizes[] = {8, 11, 12, 14, 17, 24, 31};
  NSAttributes a;
  switch (pick % 4) {
    case 0: break;  // the default font
    case 1: a.font = UIFont::systemFontOfSize(sizes[pick / 4 % 7]); break;
    case 2: a.font = UIFont::boldSystemFontOfSize(sizes[pick / 8 % 7]); break;
    default: a.font = UIFont::fontWithName(pw::fromUTF8(families[pick / 4 % 6]), sizes[pick / 16 % 7]); break;
  }
  if (pick % 3 == 1) a.foregroundColor = UIColor::colorWithRed(0.8, 0.1, 0.2, pick % 2 ? 1.0 : 0.5);
  if (pick % 5 == 2) a.backgroundColor = UIColor::yellowColor();
  if (pick % 7 == 3) a.underlineStyle = pick % 2 ? NSUnderlineStyleSingle : NSUnderlineStyleDouble;
  if (pick % 11 == 4) a.strikethroughStyle = NSUnderlineStyleSingle;
  return a;
}

// Pieces of text in many scripts, with blanks, line breaks of every kind,
// digits and marks, and text without strong direction.
const std::vector<std::string>& textPieces() {
  static const std::vector<std::string> pieces = {
      "lorem ",
      "ipsum dolor ",
      "sit amet, ",
      "consectetur ",
      "\n",
      "\n",
      "\n\n",
      "\r\n",
      "\r",
      "\u2029",
      "\u2028",
      "\t",
      "12345 ",
      "3.14 ",
      "(!) ",
      "\u2014 ",
      "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059\u3002",
      "\u4e2d\u6587\u6bb5\u843d",
      "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ",
      "\u0645\u0631\u062d\u0628\u0627 ",
      "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 ",
      "e\u0301\u0323 ",
      "\U0001F600\U0001F1EB\U0001F1F7 ",
      "Supercalifragilisticexpialidocious",
      "\u00a0",
      " ",
      "  ",
  };
  return pieces;
}

// A document of random pieces with random attributes, about `bytes` long;
// attribute runs start and end anywhere, across line breaks too.
NSAttributedString randomDocument(unsigned seed, std::size_t bytes) {
  std::mt19937 random(seed);
  DocumentBuilder b;
  std::size_t size = 0;
  while (size < bytes) {
    const NSAttributes attrs = variedAttributes(random());
    std::string run;
    for (int n = 1 + static_cast<int>(random() % 40); n > 0; --n) run += textPieces()[random() % textPieces().size()];
    size += run.size();
    b.add(run, attrs);
  }
  return b.build();
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

pw::PrintPageSetup pageSetup(double width, double height, double margin) {
  pw::PrintPageSetup setup;
  setup.paperSize = {width, height};
  setup.margin = margin;
  return setup;
}

struct SamePagesCase {
  std::string name;
  NSAttributedString doc;
  pw::PrintPageSetup setup;
  std::optional<UIColor> background;
};

std::vector<SamePagesCase> samePagesCases() {
  std::vector<SamePagesCase> cases;
  const pw::PrintPageSetup letter;
  const pw::PrintPageSetup small = pageSetup(400, 400, 20);
  cases.push_back({"short", formattedDocument(), letter, std::nullopt});
  cases.push_back({"empty", NSAttributedString(u""), letter, std::nullopt});
  cases.push_back({"one line break", NSAttributedString(u"\n"), small, std::nullopt});
  {
    DocumentBuilder b;
    for (int i = 1; i <= 1500; ++i) {
      b.add("Line number " + std::to_string(i) + repeated(" and some more words", i % 9) + "\n",
            i % 500 < 250 ? fontAttrs("Helvetica", 12) : NSAttributes{});
    }
    cases.push_back({"many paragraphs", b.build(), small, UIColor::lightGrayColor()});
  }
  {
    DocumentBuilder b;
    b.add(repeated("one paragraph that never breaks its line on purpose, ", 600));
    b.add(repeated("x", 4000) + " the end", fontAttrs("Courier", 10));
    cases.push_back({"one huge paragraph", b.build(), letter, std::nullopt});
  }
  {
    std::mt19937 random(7);
    DocumentBuilder b;
    for (int i = 0; i < 900; ++i) {
      std::string run = repeated("mixed fonts and sizes ", static_cast<int>(random() % 5));
      if (random() % 3 == 0) run += "\n";
      b.add(run + "in a run" + (random() % 4 == 0 ? "\n" : " "), variedAttributes(random()));
    }
    cases.push_back({"mixed fonts and sizes", b.build(), pageSetup(500, 300, 30), UIColor::yellowColor()});
  }
  {
    DocumentBuilder b;
    b.add("\n\n\n", fontAttrs("Georgia", 30)).add("after three empty lines\n");
    for (int i = 0; i < 40; ++i) b.add(repeated("\n", i), variedAttributes(static_cast<unsigned>(i))).add("text\n");
    b.add(repeated("\n", 5000), fontAttrs("Helvetica", 8)).add("after five thousand empty lines");
    b.add("\n\n\n", fontAttrs("Georgia", 24));
    cases.push_back({"empty lines", b.build(), small, std::nullopt});
  }
  {
    DocumentBuilder b;
    for (int i = 0; i < 400; ++i) {
      b.add("crlf line\r\ncr line\rparagraph separator\u2029line separator\u2028tab\tstop\n",
            variedAttributes(static_cast<unsigned>(i)));
    }
    b.add("the end\r\n");
    cases.push_back({"line breaks of every kind", b.build(), small, std::nullopt});
  }
  {
    // Paragraphs without a strong character take the direction of the one
    // before them, and before any, the direction of the text's first strong
    // character; groups of paragraphs start after right-to-left ones.
    DocumentBuilder b;
    b.add("123 456\n(!)\n\n");
    for (int i = 0; i < 30; ++i) {
      b.add(repeated("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd 42 ", 20 + i) + "\n",
            fontAttrs("Arial Hebrew", 14));
      b.add("12345\n\u2014 3.14 \u2014\n\n");
      b.add(repeated("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ", 30) + "abc " + "\n");
      b.add("99\n");
      b.add(repeated("\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059\u3002", 40 + i) + "\n");
      b.add("english text, then hebrew \u05e9\u05dc\u05d5\u05dd and back\n",
            variedAttributes(static_cast<unsigned>(i)));
      b.add(repeated("\u4e2d\u6587\u6bb5\u843d", 400) + "\n");
      b.add("777\n");
    }
    cases.push_back({"CJK and right-to-left text", b.build(), letter, std::nullopt});
  }
  {
    DocumentBuilder b;
    b.add("before a NUL\nline\n", fontAttrs("Georgia", 20));
    b.add(u"\nafter it", fontAttrs("Courier", 30));
    NSMutableAttributedString doc(b.build());
    doc.appendAttributedString(
        NSAttributedString(std::u16string(1, u'\0') + u"not printed\n", fontAttrs("Courier", 30)));
    cases.push_back({"a NUL character", doc.copy(), small, std::nullopt});
  }
  {
    // Long paragraphs, laid out a piece at a time where that gives the same
    // lines: prose with attributes of every kind, tabs, long words, blanks
    // before combining marks and a soft hyphen; Han text without blanks; Greek;
    // and paragraphs that are laid out whole (Latin mixed with Han,
    // right-to-left text).
    std::mt19937 random(11);
    DocumentBuilder b;
    const std::vector<std::string> words = {
        "lorem",          "ipsum",         "dolor\tsit",       "amet,",   "x" + repeated("y", 300),
        "e\u0301t\u00e9", " \u0301accent", "soft\u00adhyphen", "(paren)", "well-known",
        "\U0001F600",     "12345",         "a\u200bb"};
    for (int i = 0; i < 2000; ++i) {
      b.add(words[random() % words.size()] + " ", random() % 6 == 0 ? variedAttributes(random()) : NSAttributes{});
    }
    b.add("\n");
    b.add(repeated("\u4e2d\u6587\u6bb5\u843d\uff08\u62ec\u53f7\uff09\u3002", 1000) + "\n", fontAttrs("Georgia", 13));
    b.add(
        repeated("\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03ba\u03b5\u03af\u03bc\u03b5\u03bd\u03bf ", 500) +
        "\n");
    b.add(repeated("Latin and \u4e2d\u6587 (mixed) ", 400) + "\n");
    // Brackets that open before a long run of text and close after it take
    // the script and the direction of what comes before them.
    b.add("\u4e2d\u6587 (" + repeated("latin text in brackets ", 500) + ") \u4e2d\u6587\n");
    b.add("\u05e9\u05dc\u05d5\u05dd abc (" + repeated("english in brackets ", 600) + ") \u05e2\u05d5\u05dc\u05dd\n");
    b.add(repeated("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd 42 ", 400));
    const NSAttributedString doc = b.build();
    cases.push_back({"long paragraphs", doc, letter, std::nullopt});
    cases.push_back({"long paragraphs on a narrow page", doc, pageSetup(70, 2000, 20), std::nullopt});
    cases.push_back({"long paragraphs on a wide page", doc, pageSetup(14400, 800, 0), std::nullopt});
  }
  {
    // pango measures the hyphen it may add where it breaks a word in the font
    // of the first line it breaks in a paragraph, and keeps that width for
    // the paragraph's other lines: here words break between runs of fonts
    // with hyphens of other widths, far from the paragraph's start.
    std::mt19937 random(5);
    const char* const families[] = {"Georgia", "Helvetica", "Times New Roman", "Courier", "Arial"};
    const double sizes[] = {24, 18, 31, 9, 11};
    DocumentBuilder b;
    b.add(repeated("small words first ", 10), fontAttrs("Courier", 10));
    b.add(repeated("then longer words in another font ", 300), fontAttrs("Georgia", 20));
    for (int i = 0; i < 400; ++i) {
      const unsigned f = random() % 5, g = random() % 5;
      b.add(repeated("abcdefghij", 2).substr(0, 2 + random() % 12), fontAttrs(families[f], sizes[f]));
      b.add(std::string("3.14159").substr(0, 1 + random() % 6) + (random() % 2 ? " " : ""),
            fontAttrs(families[g], sizes[g]));
    }
    cases.push_back({"a long paragraph whose fonts have hyphens of different widths", b.build(),
                     pageSetup(160, 800, 20), std::nullopt});
  }
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const pw::PrintPageSetup setups[] = {letter, small, pageSetup(250, 180, 12), pageSetup(612, 792, 200)};
    cases.push_back({"random " + std::to_string(seed), randomDocument(seed, 30000), setups[seed - 1], std::nullopt});
  }
  return cases;
}

// The height (pango units) of a line of text without attributes, as the
// printing lays it out.
int plainLineHeight() {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 612, 792);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Helvetica");
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, "Row 1", -1);
  PangoRectangle logical;
  pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return logical.height;
}

// The first page whose text differs, or -1.
int firstDifferentPage(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) return static_cast<int>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pw::runloop::reset();
    pw::setServiceSettings(pw::ServiceSettings{});
  }
  void TearDown() override {
    pw::setPrintObserver(nullptr);
    pw::runloop::reset();
    pw::resetServiceSettings();
  }
  pw::test::TempContainer container;
  // Built from container, so it must stay declared after it: members are initialised in order of
  // declaration.
  const std::string dir = container.home();
};

TEST_F(PrintTest, PdfTextIsTheDocumentsText) {
  NSAttributedString doc = formattedDocument();
  std::string path = dir + "/doc.pdf";
  NSError error;
  auto job = pw::renderAttributedTextToPDF(doc, std::nullopt, path, pw::PrintPageSetup{}, &error);
  ASSERT_TRUE(job) << error.description();
  EXPECT_EQ(job->pageCount, 1);
  ASSERT_EQ(job->pageTexts.size(), 1u);
  EXPECT_EQ(job->pageTexts[0], pw::toUTF8(doc.string()));
  if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  auto pages = pdfPages(path);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], squeeze(pw::toUTF8(doc.string())));
}

TEST_F(PrintTest, LongTextBreaksIntoPagesInOrder) {
  NSMutableAttributedString doc;
  NSAttributes body = fontAttrs("Helvetica", 18);
  // Paper 400 high with margins of 20 leaves 360 points. At 18 points or more a line, 120 lines
  // need at least 2160, or six pages, well over the three asserted below.
  for (int i = 1; i <= 120; ++i) {
    doc.appendAttributedString(NSAttributedString(pw::fromUTF8("Line number " + std::to_string(i) + "\n"), body));
  }
  pw::PrintPageSetup setup;
  setup.paperSize = {400, 400};
  setup.margin = 20;
  std::string path = dir + "/long.pdf";
  auto job = pw::renderAttributedTextToPDF(doc.copy(), UIColor::lightGrayColor(), path, setup, nullptr);
  ASSERT_TRUE(job);
  ASSERT_GT(job->pageCount, 3);
  std::string joined;
  // The added newline keeps the last word of a page apart from the first of the next; squeeze
  // folds any doubled break.
  for (const auto& p : job->pageTexts) joined += p + "\n";
  EXPECT_EQ(squeeze(joined), squeeze(pw::toUTF8(doc.string())));
  // No line is cut in two by a page break: each page starts with a whole line.
  for (const auto& p : job->pageTexts) EXPECT_EQ(p.rfind("Line number ", 0), 0u) << p;
  if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  auto pages = pdfPages(path);
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(job->pageCount));
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], squeeze(job->pageTexts[i])) << i;
}

TEST_F(PrintTest, TheEmptyLineAfterTheLastLineBreakTakesNoPageOfItsOwn) {
  NSMutableAttributedString doc;
  for (int i = 1; i <= 6; ++i)
    doc.appendAttributedString(
        NSAttributedString(pw::fromUTF8("Row " + std::to_string(i) + "\n"), fontAttrs("Helvetica", 18)));
  // Some page height between these makes the last row end exactly at the page's foot.
  for (int height = 60; height <= 140; ++height) {
    SCOPED_TRACE(height);
    pw::PrintPageSetup setup;
    setup.paperSize = {300, static_cast<double>(height)};
    setup.margin = 10;
    auto job = pw::renderAttributedTextToPDF(doc.copy(), std::nullopt, dir + "/rows.pdf", setup, nullptr);
    ASSERT_TRUE(job);
    for (const auto& p : job->pageTexts) EXPECT_EQ(p.rfind("Row ", 0), 0u) << "a page of nothing: \"" << p << "\"";
  }
}

// The text is laid out a few paragraphs, or a piece of a long paragraph, at
// a time; the pages, their breaks, their text and every line's place on them
// stay those of the whole text laid out in one layout, as it was printed
// before.
// Returns the number of pages printed.
int expectSamePages(const SamePagesCase& c, const std::string& dir) {
  SCOPED_TRACE(c.name);
  const std::string now = dir + "/now.pdf", before = dir + "/before.pdf";
  NSError error;
  auto job = pw::renderAttributedTextToPDF(c.doc, c.background, now, c.setup, &error);
  EXPECT_TRUE(job) << error.description();
  auto reference = pw::test::referenceRenderAttributedTextToPDF(c.doc, c.background, before, c.setup, &error);
  EXPECT_TRUE(reference) << error.description();
  if (!job || !reference) return -1;
  EXPECT_EQ(job->pageCount, reference->pageCount);
  const int page = firstDifferentPage(job->pageTexts, reference->pageTexts);
  EXPECT_EQ(page, -1) << "page " << page << ": \""
                      << (page >= 0 && page < job->pageCount ? job->pageTexts[page].substr(0, 200) : "") << "\" / \""
                      << (page >= 0 && page < reference->pageCount ? reference->pageTexts[page].substr(0, 200) : "")
                      << "\"";
  EXPECT_TRUE(pw::test::pdfWithoutCreationDate(now) == pw::test::pdfWithoutCreationDate(before))
      << "the PDF files differ";
  return job->pageCount;
}

TEST_F(PrintTest, PagesAreThoseOfTheWholeTextInOneLayout) {
  for (const SamePagesCase& c : samePagesCases()) expectSamePages(c, dir);
}

// The last line ends exactly at the foot of a page, of the text's last page
// or of another; the empty line after a last line break then takes no page.
TEST_F(PrintTest, PagesAreTheSameWhenTheLastLineFillsItsPage) {
  const int line = plainLineHeight();
  ASSERT_GT(line, 0);
  for (const bool trailingBreak : {true, false}) {
    DocumentBuilder b;
    for (int i = 1; i <= 840; ++i) b.add("Row " + std::to_string(i) + (i < 840 || trailingBreak ? "\n" : ""));
    const NSAttributedString rows = b.build();
    for (const int perPage : {1, 3, 7, 20, 40, 41}) {
      for (const int nudge : {-1, 0, 1}) {
        const double height = 20 + static_cast<double>(perPage * line + nudge) / PANGO_SCALE;
        const int pages = expectSamePages(
            {"rows " + std::string(trailingBreak ? "ending in a line break" : "without a final line break") + ", " +
                 std::to_string(perPage) + " to a page, nudged by " + std::to_string(nudge),
             rows, pageSetup(300, height, 10), std::nullopt},
            dir);
        // The page holds perPage lines exactly.
        if (nudge >= 0) {
          EXPECT_EQ(pages, (840 + perPage - 1) / perPage) << perPage << " " << nudge;
        }
      }
    }
  }
  // The text ends at a NUL right after a line break: the empty line after it
  // is as high as the NUL's font, and here too high for the page's rest.
  DocumentBuilder b;
  // 599 rows, 20 to a page: the last page holds 19 and room for a plain line.
  for (int i = 1; i <= 599; ++i) b.add("Row " + std::to_string(i) + "\n");
  NSMutableAttributedString doc(b.build());
  doc.appendAttributedString(NSAttributedString(std::u16string(1, u'\0') + u"not printed", fontAttrs("Courier", 40)));
  const double height = 20 + static_cast<double>(19 * line) / PANGO_SCALE + 20;
  expectSamePages({"a NUL after the last line break", doc.copy(), pageSetup(300, height, 10), std::nullopt}, dir);
}

// One layout of the whole text measured a run of a paragraph in one font
// wider than about two million points as nothing and put the paragraph on
// one line that ran off the page; laid out a piece at a time it wraps.
TEST_F(PrintTest, AParagraphTooWideForOneLayoutWrapsOntoItsPages) {
  std::u16string text;
  while (text.size() < 400000) text += u"one paragraph in one font without any line break ";
  auto job = pw::renderAttributedTextToPDF(NSAttributedString(text), std::nullopt, dir + "/wide.pdf",
                                           pw::PrintPageSetup{}, nullptr);
  ASSERT_TRUE(job);
  EXPECT_GT(job->pageCount, 50);
  std::string joined;
  for (const auto& p : job->pageTexts) {
    EXPECT_LT(p.size(), 10000u);
    joined += p + "\n";
  }
  EXPECT_EQ(squeeze(joined), squeeze(pw::toUTF8(text)));
}

TEST_F(PrintTest, UnwritablePathIsAnErrorValue) {
  NSError error;
  // The parent folders do not exist, and rendering is expected to fail rather than create them.
  auto job = pw::renderAttributedTextToPDF(formattedDocument(), std::nullopt, dir + "/missing/dir/x.pdf",
                                           pw::PrintPageSetup{}, &error);
  EXPECT_FALSE(job);
  EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
}

TEST_F(PrintTest, PresentWritesTheJobIntoTmpAndCompletesLater) {
  auto controller = UIPrintInteractionController::sharedPrintController();
  EXPECT_EQ(controller, UIPrintInteractionController::sharedPrintController());
  auto info = UIPrintInfo::printInfoWithDictionary(nullptr);
  info->jobName = "Print Job";
  controller->printInfo = info;
  controller->printFormatter = std::make_shared<UIViewPrintFormatter>([] { return formattedDocument(); });

  std::vector<pw::PrintJob> printed;
  pw::setPrintObserver([&](const pw::PrintJob& j) { printed.push_back(j); });
  int completions = 0;
  ASSERT_TRUE(
      controller->presentAnimated(true, [&](UIPrintInteractionController&, bool completed, const NSError* error) {
        ++completions;
        EXPECT_TRUE(completed);
        EXPECT_EQ(error, nullptr);
      }));
  // The job reaches the observer within the call, while the completion handler waits for the loop
  // to run.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(completions, 0);
  pw::runloop::runUntilIdle();
  EXPECT_EQ(completions, 1);

  // A copy, because the second job is appended to the vector later and may move its elements,
  // which would leave a reference dangling.
  const pw::PrintJob job = printed[0];
  EXPECT_EQ(job.jobName, "Print Job");
  // The blank in the job name becomes an underscore in the file name, but stays in the PDF's own
  // metadata, as checked at the end.
  EXPECT_EQ(job.path.rfind(pw::temporaryDirectory() + "Print_Job-", 0), 0u) << job.path;
  EXPECT_TRUE(std::filesystem::exists(job.path));
  EXPECT_EQ(pw::lastPrintJob()->path, job.path);

  // A second job never overwrites the first.
  ASSERT_TRUE(controller->presentAnimated(false));
  EXPECT_NE(printed.at(1).path, job.path);
  EXPECT_TRUE(std::filesystem::exists(job.path));

  if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // This tool comes in the same package as pdftotext, so the check above covers both.
  auto meta = run("pdfinfo '" + job.path + "'");
  ASSERT_TRUE(meta);
  EXPECT_NE(meta->find("Print Job"), std::string::npos) << *meta;
}

TEST_F(PrintTest, PresentWithoutFormatterDoesNothing) {
  // A new controller, since the shared one may still hold the formatter another test gave it.
  auto controller = std::make_shared<UIPrintInteractionController>();
  bool called = false;
  EXPECT_FALSE(controller->presentAnimated(true, [&](auto&, bool, const NSError*) { called = true; }));
  pw::runloop::runUntilIdle();
  EXPECT_FALSE(called);
}

}  // namespace
