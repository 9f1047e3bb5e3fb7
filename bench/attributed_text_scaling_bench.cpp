// What a change of a few characters, a marking of many ranges, a reopen and
// a save cost as the document grows (10 KB, 100 KB, 1 MB, 10 MB), each beside
// its former form, run in the same program:
//
//   Statistics/N, StatisticsRecount/N
//       one keystroke (a letter typed in the middle, deleted at the next
//       iteration) and the three statistics the editor shows: read from the
//       tree, or (the former form) counted over the flattened text
//   EditOnly/N                  the keystroke alone
//   MarkRanges/N, MarkRangesOneByOne/N
//       one background colour over 20,000 ranges spread over the text: in
//       one pass, or one addAttribute per range
//   Reopen/N, ReopenReference/N the document archive read back: building the
//       tree from the file in one pass, or the former reader (whole-text
//       copies, one append per run; tests/support/ReferenceKeyedArchive)
//   Save/N, SaveReference/N     the archive written: from the tree's chunks,
//       or by the former writer (a copy of the whole text first)
//   ReopenMemory, ReopenReferenceMemory, SaveMemory, SaveReferenceMemory
//       the 10 MB document: peak heap during the call ("peak_MB", counting
//       the file's bytes the reader holds), the loaded document's heap
//       ("document_MB") and their ratio
//
// The document: prose of seven words a line, one of them not ASCII (so the
// archive holds UTF-16), every tenth word red, bold or underlined by turns
// (about 29,000 attribute runs per MB; "runs" counts them). Heap figures come
// from this program's own operator new (every C++ allocation, by its usable
// size). Build without the sanitizers for meaningful figures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <variant>

#include "bench/support/heap/HeapCount.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSStringExtras.h"
#include "tests/support/FlatTextCounts.h"
#include "tests/support/ReferenceKeyedArchive.h"

namespace {

using pw::bench::heapInUse;
using pw::bench::heapPeak;
using pw::bench::resetHeapPeak;
using pw::test::contentByScan;
using pw::test::wordsByScan;

constexpr double kMB = 1024.0 * 1024.0;

// ---- the document -------------------------------------------------------------------

NSAttributedString makeDocument(std::size_t units) {
  static const NSString words[] = {u"lorem", u"ipsum", u"dolor", u"naïve", u"amet,", u"consectetur", u"adipiscing"};
  NSAttributes base;
  base.font = UIFont::systemFontOfSize(14);
  base.foregroundColor = UIColor::blackColor();
  NSAttributes red = base, bold = base, underline = base;
  red.foregroundColor = UIColor::redColor();
  bold.font = UIFont::boldSystemFontOfSize(14);
  underline.underlineStyle = NSUnderlineStyleSingle;
  pw::AttributedTextBuilder b;
  const std::size_t plain = b.addAttributes(base);
  const std::size_t marked[] = {b.addAttributes(red), b.addAttributes(bold), b.addAttributes(underline)};
  for (std::size_t i = 0, turn = 0; std::size_t(b.length()) < units; ++i) {
    const NSString& word = words[i % 7];
    const std::size_t room = units - std::size_t(b.length());
    const bool mark = i % 10 == 9;
    b.appendRun(std::u16string_view(word).substr(0, room), mark ? marked[turn++ % 3] : plain);
    if (room > word.size()) b.appendRun(i % 7 == 6 ? u"\n" : u" ", plain);
  }
  return b.build();
}

const NSAttributedString& document(std::int64_t units) {
  static std::map<std::int64_t, NSAttributedString> made;
  auto it = made.find(units);
  if (it == made.end()) it = made.emplace(units, makeDocument(std::size_t(units))).first;
  return it->second;
}

const NSData& archiveOf(std::int64_t units) {
  static std::map<std::int64_t, NSData> made;
  auto it = made.find(units);
  if (it == made.end())
    it = made.emplace(units, *NSKeyedArchiver::archivedDataWithRootObject(document(units), false)).first;
  return it->second;
}

std::size_t runCount(const NSAttributedString& text) {
  std::size_t runs = 0;
  text.enumerateAttributesInRange({0, text.length()}, [&runs](const NSAttributes&, NSRange, bool*) { ++runs; });
  return runs;
}

// ---- the former statistics: over the flattened text (tests/support/FlatTextCounts.h) ----

// A letter typed in the middle, deleted again at the next call.
void keystroke(NSMutableAttributedString& doc, std::int64_t i) {
  const NSInteger middle = doc.length() / 2;
  if (i % 2 == 0) {
    doc.replaceCharactersInRange({middle, 0}, u"a");
  } else {
    doc.deleteCharactersInRange({middle - 1, 1});
  }
}

void Statistics(benchmark::State& state) {
  NSMutableAttributedString doc(document(state.range(0)));
  std::int64_t i = 0;
  for (auto _ : state) {
    keystroke(doc, i++);
    benchmark::DoNotOptimize(doc.spaceSeparatedWordCount());
    benchmark::DoNotOptimize(doc.graphemeCount());
    benchmark::DoNotOptimize(doc.hasNonWhitespace());
  }
  state.counters["graphemes"] = double(doc.graphemeCount());
}

void StatisticsRecount(benchmark::State& state) {
  NSMutableAttributedString doc(document(state.range(0)));
  std::int64_t i = 0;
  for (auto _ : state) {
    keystroke(doc, i++);
    const NSString text = doc.string();
    benchmark::DoNotOptimize(wordsByScan(text));
    benchmark::DoNotOptimize(pw::graphemeCount(text));
    benchmark::DoNotOptimize(contentByScan(text));
  }
  state.counters["graphemes"] = double(pw::graphemeCount(doc.string()));
}

void EditOnly(benchmark::State& state) {
  NSMutableAttributedString doc(document(state.range(0)));
  std::int64_t i = 0;
  for (auto _ : state) keystroke(doc, i++);
}

// 20,000 ranges of five units, evenly spread (they overlap in small texts).
std::vector<NSRange> markRanges(NSInteger length) {
  constexpr int kRanges = 20000;
  std::vector<NSRange> ranges;
  ranges.reserve(kRanges);
  for (int i = 0; i < kRanges; ++i) ranges.push_back({NSInteger(double(i) * double(length) / kRanges), 5});
  return ranges;
}

void MarkRanges(benchmark::State& state) {
  const NSAttributedString& doc = document(state.range(0));
  const std::vector<NSRange> ranges = markRanges(doc.length());
  for (auto _ : state) {
    NSMutableAttributedString marked(doc);
    marked.addAttributeInRanges(NSBackgroundColorAttributeName, UIColor::yellowColor(), ranges);
    benchmark::DoNotOptimize(marked);
  }
  state.counters["ranges"] = double(ranges.size());
}

void MarkRangesOneByOne(benchmark::State& state) {
  const NSAttributedString& doc = document(state.range(0));
  const std::vector<NSRange> ranges = markRanges(doc.length());
  for (auto _ : state) {
    NSMutableAttributedString marked(doc);
    for (const NSRange& r : ranges) marked.addAttribute(NSBackgroundColorAttributeName, UIColor::yellowColor(), r);
    benchmark::DoNotOptimize(marked);
  }
  state.counters["ranges"] = double(ranges.size());
}

template <class Read>
void reopen(benchmark::State& state, Read read) {
  const NSData& data = archiveOf(state.range(0));
  const auto& classes = pw::attributedStringArchiveClasses();
  for (auto _ : state) {
    auto r = read(classes, data);
    if (!std::holds_alternative<NSAttributedString>(r)) state.SkipWithError("the archive did not read back");
    benchmark::DoNotOptimize(r);
  }
  state.counters["runs"] = double(runCount(document(state.range(0))));
  state.counters["file_MB"] = double(data.length()) / kMB;
}

void Reopen(benchmark::State& state) { reopen(state, NSKeyedUnarchiver::unarchivedObjectOfClasses); }
void ReopenReference(benchmark::State& state) { reopen(state, pw::reference::unarchivedObjectOfClasses); }

void Save(benchmark::State& state) {
  const NSAttributedString& doc = document(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NSKeyedArchiver::archivedDataWithRootObject(doc, false));
  state.counters["runs"] = double(runCount(doc));
}

void SaveReference(benchmark::State& state) {
  const NSAttributedString& doc = document(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(pw::reference::archivedDataWithRootObject(doc));
  state.counters["runs"] = double(runCount(doc));
}

// ---- memory of the 10 MB document -------------------------------------------------

constexpr std::int64_t k10MB = 10 * 1024 * 1024;

// The heap of the document as loaded by the reader, measured once.
double documentBytes() {
  static const double bytes = [] {
    const NSData& data = archiveOf(k10MB);
    const std::size_t before = heapInUse();
    auto r = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), data);
    return double(heapInUse() - before);
  }();
  return bytes;
}

template <class Read>
void reopenMemory(benchmark::State& state, Read read) {
  const NSData& data = archiveOf(k10MB);
  const double document = documentBytes();
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    resetHeapPeak();
    {
      auto r = read(pw::attributedStringArchiveClasses(), data);
      benchmark::DoNotOptimize(r);
    }
    const double peak = double(heapPeak() - before) + double(data.length());
    state.counters["peak_MB"] = peak / kMB;
    state.counters["document_MB"] = document / kMB;
    state.counters["file_MB"] = double(data.length()) / kMB;
    state.counters["peak_per_document"] = peak / document;
  }
}

void ReopenMemory(benchmark::State& state) { reopenMemory(state, NSKeyedUnarchiver::unarchivedObjectOfClasses); }
void ReopenReferenceMemory(benchmark::State& state) { reopenMemory(state, pw::reference::unarchivedObjectOfClasses); }

template <class Write>
void saveMemory(benchmark::State& state, Write write) {
  const NSAttributedString& doc = document(k10MB);
  const double document = documentBytes();
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    resetHeapPeak();
    std::size_t file = 0;
    {
      auto data = write(doc);
      file = data->length();
    }
    const double peak = double(heapPeak() - before);
    state.counters["peak_MB"] = peak / kMB;
    state.counters["file_MB"] = double(file) / kMB;
    state.counters["peak_per_document"] = peak / document;
  }
}

void SaveMemory(benchmark::State& state) {
  saveMemory(state, [](const NSAttributedString& d) { return NSKeyedArchiver::archivedDataWithRootObject(d, false); });
}
void SaveReferenceMemory(benchmark::State& state) {
  saveMemory(state, [](const NSAttributedString& d) { return pw::reference::archivedDataWithRootObject(d); });
}

}  // namespace

#define SIZES Arg(10 * 1024)->Arg(100 * 1024)->Arg(1024 * 1024)->Arg(10 * 1024 * 1024)
BENCHMARK(Statistics)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(StatisticsRecount)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(EditOnly)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(MarkRanges)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(MarkRangesOneByOne)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Reopen)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(ReopenReference)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(SaveReference)->SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(ReopenMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReopenReferenceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveReferenceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
