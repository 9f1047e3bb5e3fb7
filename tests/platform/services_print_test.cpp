#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Settings/ServiceSettings.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "tests/support/TempContainer.h"

namespace {

// Runs a command and returns its standard output (nullopt when it fails).
std::optional<std::string> run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return out;
}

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
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The text of each page, as the PDF holds it.
std::vector<std::string> pdfPages(const std::string& path) {
  auto text = run("pdftotext -enc UTF-8 '" + path + "' -");
  EXPECT_TRUE(text.has_value()) << path;
  std::vector<std::string> pages;
  std::string page;
  for (char c : text.value_or("")) {
    if (c == '\f') {
      pages.push_back(squeeze(page));
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

NSAttributes fontAttrs(const char* family, double size) {
  NSAttributes a;
  a.font = UIFont::fontWithName(pw::fromUTF8(family), size);
  EXPECT_TRUE(a.font.has_value()) << family;
  return a;
}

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
    doc.appendAttributedString(NSAttributedString(pw::fromUTF8("Row " + std::to_string(i) + "\n"), fontAttrs("Helvetica", 18)));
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

TEST_F(PrintTest, UnwritablePathIsAnErrorValue) {
  NSError error;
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
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(completions, 0);
  pw::runloop::runUntilIdle();
  EXPECT_EQ(completions, 1);

  const pw::PrintJob job = printed[0];
  EXPECT_EQ(job.jobName, "Print Job");
  EXPECT_EQ(job.path.rfind(pw::temporaryDirectory() + "Print_Job-", 0), 0u) << job.path;
  EXPECT_TRUE(std::filesystem::exists(job.path));
  EXPECT_EQ(pw::lastPrintJob()->path, job.path);

  // A second job never overwrites the first.
  ASSERT_TRUE(controller->presentAnimated(false));
  EXPECT_NE(printed.at(1).path, job.path);
  EXPECT_TRUE(std::filesystem::exists(job.path));

  if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  auto meta = run("pdfinfo '" + job.path + "'");
  ASSERT_TRUE(meta);
  EXPECT_NE(meta->find("Print Job"), std::string::npos) << *meta;
}

TEST_F(PrintTest, PresentWithoutFormatterDoesNothing) {
  auto controller = std::make_shared<UIPrintInteractionController>();
  bool called = false;
  EXPECT_FALSE(controller->presentAnimated(true, [&](auto&, bool, const NSError*) { called = true; }));
  pw::runloop::runUntilIdle();
  EXPECT_FALSE(called);
}

}  // namespace
