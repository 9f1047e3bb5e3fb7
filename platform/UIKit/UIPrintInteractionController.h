#pragma once
// The print dialog. `present` prints the formatter's content at once: the job
// is laid out as the document looks (fonts by family, sizes, colours,
// underline, strike-through, background colours, page breaks) and written as a
// PDF file into the container's tmp/ folder, which is what the device prints.
// The page size and margin come from the services' settings (print.paper,
// print.margin).
//
// The completion, when given, runs on the main queue on a later turn, with
// completed true once the job is written, or false and an error.

#include <functional>
#include <optional>
#include <string>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSObject.h"
#include "platform/UIKit/UIPrintFormatter.h"
#include "platform/UIKit/UIPrintInfo.h"

class UIPrintInteractionController : public NSObject {
 public:
  static Ref<UIPrintInteractionController> sharedPrintController();
  static bool isPrintingAvailable() { return true; }

  Ref<UIPrintInfo> printInfo;
  Ref<UIPrintFormatter> printFormatter;

  using CompletionHandler =
      std::function<void(UIPrintInteractionController& controller, bool completed, const NSError* error)>;
  // False when there is nothing to print (no formatter); nothing happens then.
  bool presentAnimated(bool animated, CompletionHandler completion = {});
};

namespace pw {

struct PrintJob {
  std::string jobName;
  std::string path;  // the PDF file
  int pageCount = 0;
  // The text laid out on each page, line by line (UTF-8, lines joined by
  // "\n"), for checks that do not read the PDF.
  std::vector<std::string> pageTexts;
};

// Called after each job is written, before the completion. Returns the
// previous observer.
using PrintObserver = std::function<void(const PrintJob&)>;
PrintObserver setPrintObserver(PrintObserver observer);
// The last job written, if any.
const std::optional<PrintJob>& lastPrintJob();

struct PrintPageSetup {
  CGSize paperSize{612.0, 792.0};
  double margin = 72.0;
  std::string title;
};

// Lays out `text` on pages and writes them to a PDF file at `path`. On
// failure returns nullopt and fills *error.
std::optional<PrintJob> renderAttributedTextToPDF(const NSAttributedString& text,
                                                  const std::optional<UIColor>& pageBackground, const std::string& path,
                                                  const PrintPageSetup& setup, NSError* error);

}  // namespace pw
