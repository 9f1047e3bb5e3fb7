#include "platform/UIKit/UIPrintInteractionController.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Settings/ServiceSettings.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/UIKit/Render/PangoText.h"

namespace {

// Text without a font attribute prints in the platform's default for
// attributed text.
constexpr const char* kDefaultFamily = "Helvetica";
constexpr double kDefaultSize = 12.0;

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

void printFont(PangoAttrList* list, const UIFont& f, guint start, guint end) {
  using pw::render::insertAttribute;
  insertAttribute(list, pango_attr_family_new(pangoFamily(f).c_str()), start, end);
  insertAttribute(list, pango_attr_size_new_absolute(static_cast<int>(std::lround(f.pointSize() * PANGO_SCALE))),
                  start, end);
  auto traits = f.symbolicTraits();
  if (traits & UIFontDescriptorTraitBold) insertAttribute(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
  if (traits & UIFontDescriptorTraitItalic) insertAttribute(list, pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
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
  pw::render::Utf8Text utf8 = pw::render::toUtf8WithOffsets(plain);
  pango_layout_set_text(layout, utf8.bytes.c_str(), static_cast<int>(utf8.bytes.size()));
  PangoAttrList* attrs = pw::render::attributesFor(text, utf8, NSRange{0, text.length()}, {printFont, 1, std::nullopt, std::nullopt});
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
  cairo_surface_finish(surface);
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
