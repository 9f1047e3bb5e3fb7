// The editor's whole-document paths on documents of 10 KB, 100 KB and 1 MB
// of prose in which every tenth word carries other attributes (by turns a
// colour, the bold font, an underline), so the text has many attribute runs.
//
// Benchmarks:
//   Save/N             saveAttributes: the keyed archive of the text written
//                      to a file in Documents ("file_B": the file's size)
//   Load/N             loadAttributes of that file by a new editor
//   BoldWhole/N        the Bold button (its four operations) on the whole
//                      text (a bare caret)
//   BoldSelection/N    the same on 100 characters in the middle
//   Colour/N           a swatch of the colour grid on the whole text
//   SearchFrequent/N   the search bar's Find of a word that occurs every 51
//                      characters ("matches": how many)
//   SearchNone/N       the Find of a word that occurs nowhere
// The formatting benchmarks give the original document back to the text view
// before each operation (outside the timing), so each one meets all its runs.
// The Find already collects the matches first and then marks each range on a
// copy of the text, so no separate naive form is measured for it.
// Build without the sanitizers for meaningful figures.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchEditor.h"
#include "platform/Foundation/NSFileManager.h"

namespace {

using pw::bench::LoadedEditor;

std::size_t runCount(const NSAttributedString& text) {
  std::size_t runs = 0;
  text.enumerateAttributesInRange({0, text.length()}, [&runs](const NSAttributes&, NSRange, bool*) { ++runs; });
  return runs;
}

NSString fileName(const benchmark::State& state) { return pw::fromUTF8("bench-" + std::to_string(state.range(0))); }

std::string documentPath(const NSString& name) { return pw::containerHome() + "/Documents/" + pw::toUTF8(name); }

void Save(benchmark::State& state) {
  const NSAttributedString doc = pw::bench::proseDocument(static_cast<std::size_t>(state.range(0)));
  LoadedEditor e(doc);
  const NSString name = fileName(state);
  for (auto _ : state) {
    if (!e.editor->saveAttributes(name)) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  std::error_code ec;
  state.counters["file_B"] = double(std::filesystem::file_size(documentPath(name), ec));
  state.counters["runs"] = double(runCount(doc));
}

void Load(benchmark::State& state) {
  const NSAttributedString doc = pw::bench::proseDocument(static_cast<std::size_t>(state.range(0)));
  const NSString name = fileName(state);
  {
    LoadedEditor writer(doc);
    if (!writer.editor->saveAttributes(name)) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  LoadedEditor e;
  e.editor->selectedFileName = name;
  for (auto _ : state) {
    e.editor->loadAttributes();
  }
  if (!(e.editor->TextEditorView->attributedText() == doc)) state.SkipWithError("the load gave another text");
  std::error_code ec;
  state.counters["file_B"] = double(std::filesystem::file_size(documentPath(name), ec));
}

// The Bold button over `selection` (a bare caret: the whole text).
void runBold(benchmark::State& state, bool middle) {
  const NSAttributedString doc = pw::bench::proseDocument(static_cast<std::size_t>(state.range(0)));
  LoadedEditor e(doc);
  auto& text = *e.editor->TextEditorView;
  const NSRange selection = middle ? NSRange{doc.length() / 2 - 50, 100} : NSRange{0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    text.setAttributedText(doc);
    text.setSelectedRange(selection);
    state.ResumeTiming();
    e.editor->BoldBt_(e.editor->BoldBt.get());
  }
  state.counters["runs_after"] = double(runCount(text.attributedText()));
}

void BoldWhole(benchmark::State& state) { runBold(state, false); }
void BoldSelection(benchmark::State& state) { runBold(state, true); }

void Colour(benchmark::State& state) {
  const NSAttributedString doc = pw::bench::proseDocument(static_cast<std::size_t>(state.range(0)));
  LoadedEditor e(doc);
  auto& text = *e.editor->TextEditorView;
  const auto grid = e.editor->ColorCollectionView.get();
  const NSIndexPath swatch = NSIndexPath::indexPathForItem(3, 0);
  for (auto _ : state) {
    state.PauseTiming();
    text.setAttributedText(doc);
    text.setSelectedRange({0, 0});
    state.ResumeTiming();
    e.editor->collectionView_didSelectItemAtIndexPath_(grid.get(), swatch);
  }
  state.counters["runs_after"] = double(runCount(text.attributedText()));
}

// The Find with the field holding `word`; the marks of one Find are removed
// by the next, so every iteration does the same work.
void runSearch(benchmark::State& state, const NSString& word) {
  const NSAttributedString doc = pw::bench::proseDocument(static_cast<std::size_t>(state.range(0)));
  LoadedEditor e(doc);
  e.editor->SearchTextField->setText(word);
  for (auto _ : state) {
    e.editor->SearchViewSearchBt_(nullptr);
  }
  std::size_t marked = 0;
  const NSAttributedString result = e.editor->TextEditorView->attributedText();
  result.enumerateAttribute(NSBackgroundColorAttributeName, {0, result.length()},
                            [&marked](const std::optional<NSAttributeValue>& value, NSRange, bool*) {
                              if (value) ++marked;
                            });
  state.counters["matches"] = double(marked);
}

void SearchFrequent(benchmark::State& state) { runSearch(state, u"consectetur"); }
void SearchNone(benchmark::State& state) { runSearch(state, u"zebra"); }

}  // namespace

#define DOCUMENT_SIZES Arg(10 * 1024)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond)
BENCHMARK(Save)->DOCUMENT_SIZES;
BENCHMARK(Load)->DOCUMENT_SIZES;
BENCHMARK(BoldWhole)->DOCUMENT_SIZES;
BENCHMARK(BoldSelection)->DOCUMENT_SIZES;
BENCHMARK(Colour)->DOCUMENT_SIZES;
BENCHMARK(SearchFrequent)->DOCUMENT_SIZES;
BENCHMARK(SearchNone)->DOCUMENT_SIZES;

BENCHMARK_MAIN();
