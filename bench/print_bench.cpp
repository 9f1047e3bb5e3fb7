// Printing a document to a PDF file on letter paper with the default margin,
// as the More menu's Print does, beside the form that laid the whole text out
// in one pango layout (tests/support/PrintReference.h, kept as the reference).
//
// Documents: prose in the system font at 14 points, seven words to a line,
// every tenth word red, bold or underlined by turns (so the text has many
// paragraphs and many attribute runs); "Paragraph" documents are the same
// prose as one paragraph without line breaks.
//
// Benchmarks (N: the document's length in characters, ASCII, so bytes too):
//   Print/N               the editor's Print through the print controller,
//                         end to end (the document in an editor loaded from
//                         the storyboard)
//   Render/N              renderAttributedTextToPDF on the document
//   Reference/N           the reference on the same document; it grows with
//                         the square of the length, so 1 MB runs once
//   RenderParagraph/N     renderAttributedTextToPDF on one paragraph
//   ReferenceParagraph/N  the reference on it
// Counters: pages, and "lines" (the lines printed). Before timing, Render and
// RenderParagraph check that both forms give the same pages (up to 500 KB and
// 250 KB). Each job's PDF is removed
// outside the timing. Build without the sanitizers for meaningful figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchEditor.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "tests/support/PrintReference.h"

namespace {

using pw::bench::LoadedEditor;

constexpr long kB = 1000;
constexpr long MB = 1 << 20;

const NSAttributedString& document(std::size_t bytes, bool lineBreaks) {
  static std::vector<std::pair<std::pair<std::size_t, bool>, NSAttributedString>> made;
  for (const auto& [key, doc] : made) {
    if (key == std::make_pair(bytes, lineBreaks)) return doc;
  }
  made.emplace_back(std::make_pair(bytes, lineBreaks), pw::bench::proseDocument(bytes, lineBreaks));
  return made.back().second;
}

std::string outputPath() {
  pw::bench::useTemporaryContainer();
  return pw::temporaryDirectory() + "print-bench.pdf";
}

void report(benchmark::State& state, const pw::PrintJob& job) {
  std::size_t lines = 0;
  for (const auto& page : job.pageTexts)
    lines += 1 + static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n'));
  state.counters["pages"] = job.pageCount;
  state.counters["lines"] = double(lines);
}

using Renderer = std::optional<pw::PrintJob> (*)(const NSAttributedString&, const std::optional<UIColor>&,
                                                 const std::string&, const pw::PrintPageSetup&, NSError*);

void runRender(benchmark::State& state, Renderer render, bool lineBreaks) {
  const NSAttributedString& doc = document(static_cast<std::size_t>(state.range(0)), lineBreaks);
  const std::string path = outputPath();
  const pw::PrintPageSetup setup;
  std::optional<pw::PrintJob> job;
  for (auto _ : state) {
    job = render(doc, std::nullopt, path, setup, nullptr);
    if (!job) {
      state.SkipWithError("the job was not written");
      break;
    }
  }
  if (job) report(state, *job);
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// The two forms give the same pages on the document before either is timed.
bool samePages(benchmark::State& state, bool lineBreaks) {
  const NSAttributedString& doc = document(static_cast<std::size_t>(state.range(0)), lineBreaks);
  const std::string path = outputPath();
  const auto now = pw::renderAttributedTextToPDF(doc, std::nullopt, path, {}, nullptr);
  const auto before = pw::test::referenceRenderAttributedTextToPDF(doc, std::nullopt, path, {}, nullptr);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!now || !before || now->pageTexts != before->pageTexts) {
    state.SkipWithError("the two forms give different pages");
    return false;
  }
  return true;
}

void Print(benchmark::State& state) {
  LoadedEditor e(document(static_cast<std::size_t>(state.range(0)), true));
  for (auto _ : state) {
    e.editor->printDocument();
    state.PauseTiming();
    const auto& job = pw::lastPrintJob();
    if (!job) {
      state.SkipWithError("no job was written");
      break;
    }
    std::error_code ec;
    std::filesystem::remove(job->path, ec);
    state.ResumeTiming();
  }
  if (pw::lastPrintJob()) report(state, *pw::lastPrintJob());
}

void Render(benchmark::State& state) {
  if (state.range(0) <= 500 * kB && !samePages(state, true)) return;
  runRender(state, pw::renderAttributedTextToPDF, true);
}

void Reference(benchmark::State& state) { runRender(state, pw::test::referenceRenderAttributedTextToPDF, true); }

void RenderParagraph(benchmark::State& state) {
  if (state.range(0) <= 250 * kB && !samePages(state, false)) return;
  runRender(state, pw::renderAttributedTextToPDF, false);
}

void ReferenceParagraph(benchmark::State& state) {
  runRender(state, pw::test::referenceRenderAttributedTextToPDF, false);
}

BENCHMARK(Print)->Arg(10 * kB)->Arg(100 * kB)->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(Render)->Arg(10 * kB)->Arg(100 * kB)->Arg(250 * kB)->Arg(500 * kB)->Arg(MB)->Arg(2 * MB)->Unit(
    benchmark::kMillisecond);
BENCHMARK(Reference)->Arg(10 * kB)->Arg(100 * kB)->Arg(250 * kB)->Arg(500 * kB)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Arg(MB)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderParagraph)->Arg(10 * kB)->Arg(100 * kB)->Arg(250 * kB)->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceParagraph)->Arg(10 * kB)->Arg(100 * kB)->Arg(250 * kB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
