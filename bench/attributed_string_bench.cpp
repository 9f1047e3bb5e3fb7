// Typing into (and formatting) a large attributed document with a snapshot
// per step: the persistent NSAttributedString beside the naive form (a flat
// copy of the text and its runs per snapshot).
//
// Counters: "kept_MB" is the heap the kept snapshots hold at the end (beyond
// the document itself), "peak_MB" the largest heap in use during the run
// (both from mallinfo2), "per_edit_KB" kept_MB per edit.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "platform/Foundation/NSAttributedString.h"

namespace {

constexpr NSInteger kDocumentLength = 1 << 20;  // 1 MB of ASCII text (2^20 characters, 2 MB as UTF-16)
constexpr NSInteger kRunLength = 500;           // a colour change every 500 characters

double heapBytes() {
  struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd);
}

NSString documentText() {
  NSString text;
  text.reserve(kDocumentLength);
  const char16_t* words[] = {u"lorem ", u"ipsum ", u"dolor ", u"sit ", u"amet\n"};
  for (int i = 0; NSInteger(text.size()) < kDocumentLength; ++i) text += words[i % 5];
  text.resize(kDocumentLength);
  return text;
}

NSAttributes colour(int i) {
  NSAttributes a;
  a.font = UIFont::systemFontOfSize(17);
  a.foregroundColor = i % 2 ? UIColor::systemPinkColor() : UIColor::blackColor();
  return a;
}

NSMutableAttributedString persistentDocument() {
  NSMutableAttributedString doc(documentText(), colour(0));
  for (NSInteger at = 0, i = 0; at < kDocumentLength; at += kRunLength, ++i) {
    doc.setAttributes(colour(int(i)), {at, kRunLength});
  }
  return doc;
}

// The naive form: the text and its runs, copied whole for every snapshot.
struct FlatDocument {
  struct Run {
    NSInteger length;
    NSAttributes attrs;
    bool operator==(const Run&) const = default;
  };
  NSString text;
  std::vector<Run> runs;

  static FlatDocument make() {
    FlatDocument d{documentText(), {}};
    for (NSInteger at = 0, i = 0; at < kDocumentLength; at += kRunLength, ++i) {
      d.runs.push_back({std::min(kRunLength, kDocumentLength - at), colour(int(i))});
    }
    return d;
  }
  // Typed character: takes the attributes of the character before.
  void insert(NSInteger at, char16_t c) {
    text.insert(text.begin() + at, c);
    NSInteger pos = 0;
    for (Run& r : runs) {
      if (at <= pos + r.length && (at > pos || pos == 0)) {
        ++r.length;
        return;
      }
      pos += r.length;
    }
  }
  void overtype(NSInteger at, char16_t c) { text[std::size_t(at)] = c; }
  bool operator==(const FlatDocument&) const = default;
};

NSInteger editPosition(std::int64_t i) { return (i * 7919) % (kDocumentLength / 2) + kDocumentLength / 4; }

// (1) one character typed, then a snapshot and its comparison with the
// previous snapshot.
void BM_TypeSnapshotCompare_Persistent(benchmark::State& state) {
  NSMutableAttributedString doc = persistentDocument();
  NSAttributedString previous = doc.copy();
  std::int64_t i = 0;
  for (auto _ : state) {
    doc.replaceCharactersInRange({editPosition(i++), 0}, u"x");
    NSAttributedString snapshot = doc.copy();
    benchmark::DoNotOptimize(snapshot == previous);
    previous = snapshot;
  }
}
BENCHMARK(BM_TypeSnapshotCompare_Persistent);

void BM_TypeSnapshotCompare_Naive(benchmark::State& state) {
  FlatDocument doc = FlatDocument::make();
  FlatDocument previous = doc;
  std::int64_t i = 0;
  for (auto _ : state) {
    doc.insert(editPosition(i++), u'x');
    FlatDocument snapshot = doc;
    benchmark::DoNotOptimize(snapshot == previous);
    previous = std::move(snapshot);
  }
}
BENCHMARK(BM_TypeSnapshotCompare_Naive);

// The same with a character typed over another: the length stays, so the
// comparison has to look at the content.
void BM_OvertypeSnapshotCompare_Persistent(benchmark::State& state) {
  NSMutableAttributedString doc = persistentDocument();
  NSAttributedString previous = doc.copy();
  std::int64_t i = 0;
  for (auto _ : state) {
    doc.replaceCharactersInRange({editPosition(i), 1}, i % 2 ? u"y" : u"z");
    ++i;
    NSAttributedString snapshot = doc.copy();
    benchmark::DoNotOptimize(snapshot == previous);
    previous = snapshot;
  }
}
BENCHMARK(BM_OvertypeSnapshotCompare_Persistent);

void BM_OvertypeSnapshotCompare_Naive(benchmark::State& state) {
  FlatDocument doc = FlatDocument::make();
  FlatDocument previous = doc;
  std::int64_t i = 0;
  for (auto _ : state) {
    doc.overtype(editPosition(i), i % 2 ? u'y' : u'z');
    ++i;
    FlatDocument snapshot = doc;
    benchmark::DoNotOptimize(snapshot == previous);
    previous = std::move(snapshot);
  }
}
BENCHMARK(BM_OvertypeSnapshotCompare_Naive);

// (2) N typed characters keeping every snapshot, as the undo history does.
template <class Doc, class Edit>
void keepEverySnapshot(benchmark::State& state, Doc (*make)(), Edit edit) {
  const std::int64_t edits = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    Doc doc = make();
    std::vector<Doc> history;
    history.reserve(std::size_t(edits) + 1);
    double base = heapBytes(), peak = base;
    state.ResumeTiming();
    for (std::int64_t i = 0; i < edits; ++i) {
      edit(doc, i);
      history.push_back(doc);
      if (i % 64 == 0) peak = std::max(peak, heapBytes());
    }
    state.PauseTiming();
    double kept = heapBytes() - base;
    peak = std::max(peak, heapBytes());
    state.counters["kept_MB"] = kept / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["per_edit_KB"] = kept / 1e3 / double(edits);
    history.clear();
    state.ResumeTiming();
  }
}

void BM_KeepEverySnapshot_Persistent(benchmark::State& state) {
  keepEverySnapshot<NSMutableAttributedString>(state, persistentDocument,
                                               [](NSMutableAttributedString& d, std::int64_t i) {
                                                 d.replaceCharactersInRange({editPosition(i), 0}, u"x");
                                               });
}
BENCHMARK(BM_KeepEverySnapshot_Persistent)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The naive history of 10,000 copies would need about 20 GB; it runs with
// fewer edits, and per_edit_KB gives what 10,000 would take.
void BM_KeepEverySnapshot_Naive(benchmark::State& state) {
  keepEverySnapshot<FlatDocument>(state, FlatDocument::make,
                                  [](FlatDocument& d, std::int64_t i) { d.insert(editPosition(i), u'x'); });
}
BENCHMARK(BM_KeepEverySnapshot_Naive)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

// Formatting the whole text at each step (as a style applied with a bare
// caret does): the persistent form copies the runs but shares the text.
void BM_RecolourEverySnapshot_Persistent(benchmark::State& state) {
  keepEverySnapshot<
      NSMutableAttributedString>(state, persistentDocument, [](NSMutableAttributedString& d, std::int64_t i) {
    d.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithWhite(double(i % 100) / 100, 1), {0, d.length()});
  });
}
BENCHMARK(BM_RecolourEverySnapshot_Persistent)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecolourEverySnapshot_Naive(benchmark::State& state) {
  keepEverySnapshot<FlatDocument>(state, FlatDocument::make, [](FlatDocument& d, std::int64_t i) {
    for (FlatDocument::Run& r : d.runs) r.attrs.foregroundColor = UIColor::colorWithWhite(double(i % 100) / 100, 1);
  });
}
BENCHMARK(BM_RecolourEverySnapshot_Naive)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
