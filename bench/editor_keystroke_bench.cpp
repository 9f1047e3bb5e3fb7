// One keystroke in the editor: the text view's edit and the editor's
// handling of the change (statistics over the whole text, a snapshot and a
// comparison for each of the two undo histories), in documents of 10 KB,
// 100 KB, 1 MB and 10 MB; and the heap that 10,000 keystrokes into a 100 KB
// and a 1 MB document leave behind.
//
// Benchmarks:
//   Keystroke/N        typing one letter at the end of an N-byte document,
//                      the editor handling the change (what the user pays)
//   EditOnly/N         the same edit with no delegate (the text view alone)
//   Statistics/N       updateStatistics alone (the counts kept in the text)
//   StatisticsRecount/N  the former form: the plain text built and counted
//                      afresh (words and graphemes), for comparison
//   UndoRedo/N         one Undo and one Redo
//   Histories/N        the two snapshots and pushes alone
//   WordCount/N        the single-pass word count
//   WordCountNaive/N   the naive form: split into pieces, drop the empty ones
// Counters of KeystrokeMemory: "heap_MB" is the heap held after 10,000
// keystrokes beyond the loaded editor (mallinfo2), "per_key_B" that per
// keystroke. Build without the sanitizers for meaningful figures.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchEditor.h"
#include "platform/Foundation/NSStringExtras.h"

namespace {

using pw::bench::documentText;
using pw::bench::heapBytes;
using pw::bench::LoadedEditor;

void Keystroke(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  auto& text = *e.editor->TextEditorView;
  for (auto _ : state) {
    text.userType(u"a");
  }
  state.SetLabel(std::to_string(e.editor->textHistory.size()) + " entries");
}

void EditOnly(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  auto& text = *e.editor->TextEditorView;
  text.setDelegate(nullptr);
  for (auto _ : state) {
    text.userType(u"a");
  }
}

void Statistics(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    e.editor->updateStatistics();
  }
}

void StatisticsRecount(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const NSString text = e.editor->TextEditorView->text();
    benchmark::DoNotOptimize(pw::spaceSeparatedWordCount(text));
    benchmark::DoNotOptimize(pw::graphemeCount(text));
  }
}

void UndoRedo(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  auto& text = *e.editor->TextEditorView;
  for (int i = 0; i < 3; ++i) text.userType(u"a");
  for (auto _ : state) {
    e.editor->UndoBt_(e.editor->UndoBt);
    e.editor->RedoBt_(e.editor->RedoBt);
  }
}

// What the change handler does besides the statistics: capture the text,
// push it onto both histories (each push compares with the current entry).
void Histories(benchmark::State& state) {
  LoadedEditor e(static_cast<std::size_t>(state.range(0)));
  auto& text = *e.editor->TextEditorView;
  text.setDelegate(nullptr);
  AppData& shared = AppData::shared();
  for (auto _ : state) {
    state.PauseTiming();
    text.userType(u"a");
    state.ResumeTiming();
    shared.textViewText = text.attributedText();
    e.editor->saveTextHistory();
    shared.saveTextHistory();
  }
}

void WordCount(benchmark::State& state) {
  const NSString text = documentText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(pw::spaceSeparatedWordCount(text));
  }
}

void WordCountNaive(benchmark::State& state) {
  const NSString text = documentText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    NSInteger words = 0;
    for (const auto& piece : pw::componentsSeparatedBy(text, u" "))
      if (!piece.empty()) ++words;
    benchmark::DoNotOptimize(words);
  }
}

void KeystrokeMemory(benchmark::State& state) {
  constexpr int kKeystrokes = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    LoadedEditor e(static_cast<std::size_t>(state.range(0)));
    auto& text = *e.editor->TextEditorView;
    const double before = heapBytes();
    state.ResumeTiming();
    for (int i = 0; i < kKeystrokes; ++i) text.userType(u"a");
    state.PauseTiming();
    const double held = heapBytes() - before;
    state.counters["heap_MB"] = held / (1024 * 1024);
    state.counters["per_key_B"] = held / kKeystrokes;
    state.counters["entries"] = double(e.editor->textHistory.size() + AppData::shared().textHistory.size());
    state.ResumeTiming();
  }
}

}  // namespace

#define PW_SIZES Arg(10 * 1024)->Arg(100 * 1024)->Arg(1024 * 1024)->Arg(10 * 1024 * 1024)
BENCHMARK(Keystroke)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(EditOnly)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(Statistics)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(StatisticsRecount)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRedo)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(Histories)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(WordCount)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(WordCountNaive)->PW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeMemory)->Arg(100 * 1024)->Arg(1024 * 1024)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
