// Grapheme count of 1 MB texts, beside two naive forms. Two texts:
//  - mixed (argument 0): ASCII words, accented letters in both composed and
//    combining forms, emoji with modifiers and ZWJ sequences, CR LF and LF,
//    something other than ASCII every few units;
//  - source (argument 1): program text, ASCII but for an accented word and an
//    emoji in a comment every few hundred units.
// The naive forms:
//  - CodePoints: counting code points, the cheapest count a program could
//    make instead; it is wrong for combining marks, CR LF and emoji sequences
//    and shows what the Unicode rules cost on top of a plain walk;
//  - FreshIterator: the same ICU rules with a break iterator opened for every
//    call, as a caller without the shared iterator would do for each count.
// Text sizes are UTF-16 units; 1 MB = 2^20 bytes = 2^19 units.

#include <benchmark/benchmark.h>
#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <initializer_list>

#include "platform/Foundation/NSStringExtras.h"

namespace {

NSString fill(std::initializer_list<const char16_t*> pieces) {
  NSString out;
  const size_t units = (1u << 20) / sizeof(char16_t);
  while (out.size() < units)
    for (const char16_t* piece : pieces) out += piece;
  out.resize(units);
  return out;
}

const NSString& megabyteText(int64_t which = 0) {
  static const NSString mixed =
      fill({u"The quick brown fox ", u"caf\u00E9 ", u"cafe\u0301 ", u"na\u00EFve ", u"\U0001F600 ",
            u"\U0001F44D\U0001F3FD ", u"\r\n", u"\U0001F468\u200D\U0001F469\u200D\U0001F467 ", u"jumps over 42 dogs. ",
            u"\U0001F1EB\U0001F1F7 ", u"\u00C5ngstr\u00F6m ", u"\n"});
  static const NSString source =
      fill({u"func render(_ items: [Item], into view: UIView) -> Bool {\n",
            u"    for item in items where item.isVisible {\n",
            u"        view.addSubview(item.makeLabel(font: .systemFont(ofSize: 14)))\n", u"    }\n",
            u"    // r\u00E9sum\u00E9 of the layout \U0001F44D\n", u"    return !items.isEmpty\n", u"}\n\n"});
  return which == 0 ? mixed : source;
}

void BM_GraphemeCount(benchmark::State& state) {
  const NSString& text = megabyteText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(pw::graphemeCount(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
  state.counters["graphemes"] = static_cast<double>(pw::graphemeCount(text));
}

void BM_NaiveCodePoints(benchmark::State& state) {
  const NSString& text = megabyteText(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        u_countChar32(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
  state.counters["codepoints"] = static_cast<double>(
      u_countChar32(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size())));
}

void BM_NaiveFreshIterator(benchmark::State& state) {
  const NSString& text = megabyteText(state.range(0));
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                                   static_cast<int32_t>(text.size()), &status);
    int64_t count = 0;
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) ++count;
    ubrk_close(it);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}

// Many small counts (a 40-unit line each), where opening an iterator per call
// dominates: the shared iterator against a fresh one.
void BM_GraphemeCountShortLines(benchmark::State& state) {
  const NSString line = NSString(megabyteText().substr(0, 40));
  for (auto _ : state) benchmark::DoNotOptimize(pw::graphemeCount(line));
}

void BM_NaiveFreshIteratorShortLines(benchmark::State& state) {
  const NSString line = NSString(megabyteText().substr(0, 40));
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(line.data()),
                                   static_cast<int32_t>(line.size()), &status);
    int64_t count = 0;
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) ++count;
    ubrk_close(it);
    benchmark::DoNotOptimize(count);
  }
}

}  // namespace

BENCHMARK(BM_GraphemeCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveCodePoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveFreshIterator)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphemeCountShortLines);
BENCHMARK(BM_NaiveFreshIteratorShortLines);

BENCHMARK_MAIN();
