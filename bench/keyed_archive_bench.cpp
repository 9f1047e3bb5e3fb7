// Document archive write and read: a 1 MB document (1,000,000 UTF-16 units,
// some of them non-ASCII) with 4,000 attribute runs over 8 distinct attribute
// sets (fonts, colours, underline, link).
//
// Beside it, two reference forms of the same work:
//  - Utf8*: the plain text only, converted to and from UTF-8 (what a plain
//    text file costs; no attributes);
//  - Libplist*: libplist's generic codec on the same archive bytes (parse to
//    its node tree / serialise that tree), without any keyed-archive work.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <variant>

#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"

namespace {

// kLength counts UTF-16 units and divides evenly by kRuns: 1,000,000 / 4,000 gives runs of 250
// units.
constexpr int kLength = 1'000'000;
constexpr int kRuns = 4'000;

const NSAttributedString& document() {
  static const NSAttributedString doc = [] {
    std::vector<NSAttributes> sets(8);
    const UIFont fonts[] = {UIFont::systemFontOfSize(17), UIFont::boldSystemFontOfSize(17),
                            *UIFont::fontWithName(u"Georgia", 14), *UIFont::fontWithName(u"Georgia-Italic", 14)};
    for (int i = 0; i < 8; ++i) {
      sets[i].font = fonts[i % 4];
      sets[i].foregroundColor = UIColor::colorWithRed(i / 8.0, 0.3, 0.6, 1);
      if (i % 3 == 0) sets[i].underlineStyle = NSUnderlineStyleSingle;
      if (i == 5) sets[i].backgroundColor = UIColor::systemPinkColor().colorWithAlphaComponent(0.4);
      if (i == 7) sets[i].link = *NSURL::URLWithString("https://example.com/page");
    }
    const NSString line = pw::fromUTF8("The quick brown fox — jumps over the lazy dog. Grüße 👋\n");
    NSString text;
    while (text.size() < kLength) text += line;
    text.resize(kLength);
    if ((text[kLength - 1] & 0xFC00) == 0xD800) text[kLength - 1] = u'.';  // no cut surrogate pair
    NSMutableAttributedString s;
    const int run = kLength / kRuns;
    for (int i = 0; i < kRuns; ++i) {
      const int len = i + 1 == kRuns ? kLength - run * i : run;
      s.appendAttributedString(NSAttributedString(text.substr(static_cast<std::size_t>(run) * i, len), sets[i % 8]));
    }
    return s.copy();
  }();
  return doc;
}

const NSData& archiveBytes() {
  static const NSData data = *NSKeyedArchiver::archivedDataWithRootObject(document(), false);
  return data;
}

void BM_ArchiveWrite(benchmark::State& state) {
  const NSAttributedString& doc = document();
  for (auto _ : state) benchmark::DoNotOptimize(NSKeyedArchiver::archivedDataWithRootObject(doc, false));
  state.counters["file_bytes"] = static_cast<double>(archiveBytes().length());
}

void BM_ArchiveRead(benchmark::State& state) {
  const NSData& data = archiveBytes();
  const auto& classes = pw::attributedStringArchiveClasses();
  for (auto _ : state) {
    auto r = NSKeyedUnarchiver::unarchivedObjectOfClasses(classes, data);
    if (!std::holds_alternative<NSAttributedString>(r)) state.SkipWithError("archive did not read back");
    benchmark::DoNotOptimize(r);
  }
}

void BM_Utf8Write(benchmark::State& state) {
  const NSString text = document().string();
  for (auto _ : state) benchmark::DoNotOptimize(pw::toUTF8(text));
}

void BM_Utf8Read(benchmark::State& state) {
  const std::string bytes = pw::toUTF8(document().string());
  for (auto _ : state) benchmark::DoNotOptimize(pw::fromUTF8(bytes));
}

void BM_LibplistRead(benchmark::State& state) {
  const NSData& data = archiveBytes();
  for (auto _ : state) {
    plist_t p = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(data.bytes().data()), static_cast<uint32_t>(data.length()), &p);
    benchmark::DoNotOptimize(p);
    plist_free(p);
  }
}

void BM_LibplistWrite(benchmark::State& state) {
  const NSData& data = archiveBytes();
  plist_t p = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(data.bytes().data()), static_cast<uint32_t>(data.length()), &p);
  for (auto _ : state) {
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(p, &bin, &length);
    benchmark::DoNotOptimize(bin);
    plist_to_bin_free(bin);
  }
  plist_free(p);
}

}  // namespace

// Every benchmark fetches its own input through the shared functions, so a filtered subset runs
// without the others.
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
