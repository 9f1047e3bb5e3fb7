// Keyword conversion of a Swift-like source of 10 KB, 100 KB, 1 MB and 10 MB
// (2^10 x 10 ... ASCII characters, so as many bytes in a UTF-8 file and UTF-16
// units in memory), with each of the eight tables:
//  - Convert: the whole conversion (rewrite, black in the font, colouring);
//  - ConvertReference: the same with the colouring searching every target as
//    a pattern, pair by pair (the form before the one scan), checked equal;
//  - Rewrite: the rewrite alone;
//  - FindReplace: the same replace-all as a plain loop over
//    std::u16string::find that edits the string in place;
//  - Sed: GNU sed applying the same pairs in the same order
//    ("s/SOURCE/TARGET/g" lines) to the text written as a UTF-8 file, timed
//    from spawning the process to its exit. sed works on the UTF-8 bytes (run
//    with LC_ALL=C); the text is ASCII, so bytes and units count alike.
//  - ConvertMemory: the whole conversion of the 10 MB text, once: the peak
//    heap during the call ("peak_MB"), the heap of the source as a loaded
//    document ("document_MB": the text in the editor before) and of the
//    converted one ("converted_MB"), and the peak per loaded document.
// Before timing, each form's result is checked against the rewrite's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/KeywordTables.h"
#include "bench/support/heap/HeapCount.h"
#include "platform/Foundation/NSRegularExpression.h"
#include "platform/Foundation/NSString.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr std::int64_t kSizes[] = {10 << 10, 100 << 10, 1 << 20, 10 << 20};

const NSString& source(std::size_t units) {
  static std::map<std::size_t, NSString> made;
  if (auto it = made.find(units); it != made.end()) return it->second;
  NSString& text = made[units];
  {
    NSString& out = text;
    for (int n = 0; out.size() < units; ++n) {
      const std::u16string i = pw::fromUTF8(std::to_string(n));
      out += u"import UIKit\n\n";
      out += u"class Panel" + i + u": UIViewController, UITableViewDelegate {\n";
      out += u"    @IBOutlet weak var label" + i + u": UILabel!\n";
      out += u"    private var items: [String] = []\n";
      out += u"    let limit = " + i + u"\n\n";
      out += u"    override func viewDidLoad() {\n";
      out += u"        super.viewDidLoad()\n";
      out += u"        guard let first = items.first else { return }\n";
      out += u"        for item in items where item != first {\n";
      out += u"            if item.isEmpty { continue } else { print(item) }\n";
      out += u"        }\n";
      out += u"        switch limit {\n";
      out += u"        case 0: self.label" + i + u".text = nil\n";
      out += u"        default: break\n";
      out += u"        }\n";
      out += u"        let view = UIView(frame: .zero)\n";
      out += u"        view.backgroundColor = UIColor.white\n";
      out += u"        while items.count > limit { items.removeLast() }\n";
      out += u"        repeat { items.append(\"x\") } while items.count < 2\n";
      out += u"        do { try save() } catch { print(\"failed\") }\n";
      out += u"    }\n\n";
      out += u"    init(name: String, count: Int) {\n";
      out += u"        self.count = count; super.init(nibName: nil, bundle: nil)\n";
      out += u"    }\n";
      out += u"    static func make() -> Bool { return true }\n";
      out += u"}\n\n";
    }
    out.resize(units);
  }
  return text;
}

struct Language {
  const char* name;
  SyntaxLanguage language;
};

constexpr Language kLanguages[] = {
    {"Swift", SyntaxLanguage::Swift},           {"Java", SyntaxLanguage::Java}, {"Python", SyntaxLanguage::Python},
    {"JavaScript", SyntaxLanguage::JavaScript}, {"Ruby", SyntaxLanguage::Ruby}, {"C", SyntaxLanguage::C},
    {"C++", SyntaxLanguage::CPlusPlus},         {"C#", SyntaxLanguage::CSharp},
};

std::size_t units(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The colouring before the one scan: every target searched as a pattern.
void referenceColourKeywords(NSMutableAttributedString& text, KeywordTable table, const UIColor& colour) {
  const NSString plain = text.string();
  const NSRange whole{0, static_cast<NSInteger>(plain.size())};
  for (const KeywordPair& pair : table) {
    if (pair.target.find_first_of(u"\\^$.|?*+()[]{}") == std::u16string_view::npos &&
        plain.find(pair.target) == NSString::npos)
      continue;
    const auto regex = NSRegularExpression::regularExpressionWithPattern(u"\\b" + NSString(pair.target) + u"\\b");
    if (!regex) continue;
    regex->enumerateMatchesInString(
        plain, whole, [&](const NSTextCheckingResult& match, bool*) { addKeywordColour(&match, text, colour); });
  }
}

NSAttributedString referenceConvert(const NSString& text, SyntaxLanguage language, const UIFont& font) {
  NSAttributes base;
  base.foregroundColor = UIColor::blackColor();
  base.font = font;
  NSMutableAttributedString result(rewriteKeywords(text, keywordTable(language)), base);
  referenceColourKeywords(result, keywordTable(language), UIColor::systemPinkColor());
  if (language == SyntaxLanguage::Swift) referenceColourKeywords(result, swiftTypeNameTable(), UIColor::purpleColor());
  return result.copy();
}

void BM_Convert(benchmark::State& state, SyntaxLanguage language) {
  const NSString& text = source(units(state));
  const UIFont font = UIFont::systemFontOfSize(14);
  for (auto _ : state) benchmark::DoNotOptimize(convertKeywords(text, language, font));
  setBytes(state);
}

void BM_ConvertReference(benchmark::State& state, SyntaxLanguage language) {
  const NSString& text = source(units(state));
  const UIFont font = UIFont::systemFontOfSize(14);
  if (!(referenceConvert(text, language, font) == convertKeywords(text, language, font))) {
    state.SkipWithError("the conversion differs from the reference");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(referenceConvert(text, language, font));
  setBytes(state);
}

void BM_ConvertMemory(benchmark::State& state, SyntaxLanguage language) {
  constexpr double kMB = 1024.0 * 1024.0;
  const NSString& text = source(units(state));
  const UIFont font = UIFont::systemFontOfSize(14);
  NSAttributes black;
  black.foregroundColor = UIColor::blackColor();
  black.font = font;
  std::size_t before = pw::bench::heapInUse();
  const NSAttributedString loaded(text, black);
  const double document = double(pw::bench::heapInUse() - before);
  for (auto _ : state) {
    before = pw::bench::heapInUse();
    pw::bench::resetHeapPeak();
    const NSAttributedString converted = convertKeywords(text, language, font);
    const double peak = double(pw::bench::heapPeak() - before);
    state.counters["converted_MB"] = double(pw::bench::heapInUse() - before) / kMB;
    state.counters["peak_MB"] = peak / kMB;
    state.counters["document_MB"] = document / kMB;
    state.counters["peak_per_document"] = peak / document;
    std::size_t runs = 0;
    pw::forEachStoredRun(converted, [&runs](const NSAttributes&, NSInteger) { ++runs; });
    state.counters["runs"] = double(runs);
  }
}

void BM_Rewrite(benchmark::State& state, SyntaxLanguage language) {
  const NSString& text = source(units(state));
  for (auto _ : state) benchmark::DoNotOptimize(rewriteKeywords(text, keywordTable(language)));
  setBytes(state);
}

// The naive form: find, replace in place, go on after the inserted text.
NSString findReplaceInPlace(NSString text, KeywordTable table) {
  for (const KeywordPair& pair : table) {
    for (std::size_t at = text.find(pair.source); at != NSString::npos;
         at = text.find(pair.source, at + pair.target.size()))
      text.replace(at, pair.source.size(), pair.target);
  }
  return text;
}

void BM_FindReplace(benchmark::State& state, SyntaxLanguage language) {
  const NSString& text = source(units(state));
  if (findReplaceInPlace(text, keywordTable(language)) != rewriteKeywords(text, keywordTable(language))) {
    state.SkipWithError("in-place result differs from the rewrite");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(findReplaceInPlace(text, keywordTable(language)));
  setBytes(state);
}

// ---- sed ---------------------------------------------------------------------

// A source as a basic regular expression: its metacharacters and the
// delimiter escaped, a line feed as \n.
std::string sedPattern(std::u16string_view text) {
  std::string out;
  for (char c : pw::toUTF8(text)) {
    if (c == '\n')
      out += "\\n";
    else if (std::string_view("\\/.*[]^$").find(c) != std::string_view::npos)
      out += {'\\', c};
    else
      out += c;
  }
  return out;
}

// A target as sed's replacement text: \, & and the delimiter escaped, a line
// feed as a backslash before a real line break.
std::string sedReplacement(std::u16string_view text) {
  std::string out;
  for (char c : pw::toUTF8(text)) {
    if (c == '\\' || c == '&' || c == '/' || c == '\n') out += '\\';
    out += c;
  }
  return out;
}

std::string sedScript(KeywordTable table) {
  std::string script;
  for (const KeywordPair& pair : table)
    script += "s/" + sedPattern(pair.source) + "/" + sedReplacement(pair.target) + "/g\n";
  return script;
}

bool writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  return static_cast<bool>(out);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `sed -f script input > output`; true when sed exits with 0.
bool runSed(const std::filesystem::path& script, const std::filesystem::path& input,
            const std::filesystem::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string scriptArg = script.string();
  std::string inputArg = input.string();
  char sed[] = "sed";
  char dashF[] = "-f";
  char* argv[] = {sed, dashF, scriptArg.data(), inputArg.data(), nullptr};
  char locale[] = "LC_ALL=C";
  char* env[] = {locale, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "sed", &actions, nullptr, argv, env);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Sed(benchmark::State& state, SyntaxLanguage language) {
  const pw::test::TempFolder dir("keyword-bench-");
  const auto script = dir.path() / "pairs.sed";
  const auto input = dir.path() / "source.swift";
  const auto output = dir.path() / "converted.txt";
  if (dir.path().empty() || !writeFile(script, sedScript(keywordTable(language))) ||
      !writeFile(input, pw::toUTF8(source(units(state))))) {
    state.SkipWithError("cannot write the temporary files");
    return;
  }
  if (!runSed(script, input, output)) {
    state.SkipWithError("sed failed");
    return;
  }
  if (readFile(output) != pw::toUTF8(rewriteKeywords(source(units(state)), keywordTable(language)))) {
    state.SkipWithError("sed's result differs from the rewrite");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(runSed(script, input, output));
  setBytes(state);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Language& l : kLanguages) {
    const std::string name = l.name;
    auto sized = [](benchmark::internal::Benchmark* b) {
      for (std::int64_t size : kSizes) b->Arg(size);
      return b->Unit(benchmark::kMillisecond);
    };
    sized(benchmark::RegisterBenchmark(("Convert/" + name).c_str(), BM_Convert, l.language));
    sized(benchmark::RegisterBenchmark(("ConvertReference/" + name).c_str(), BM_ConvertReference, l.language));
    benchmark::RegisterBenchmark(("ConvertMemory/" + name).c_str(), BM_ConvertMemory, l.language)
        ->Arg(10 << 20)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    sized(benchmark::RegisterBenchmark(("Rewrite/" + name).c_str(), BM_Rewrite, l.language));
    sized(benchmark::RegisterBenchmark(("FindReplace/" + name).c_str(), BM_FindReplace, l.language));
    sized(benchmark::RegisterBenchmark(("Sed/" + name).c_str(), BM_Sed, l.language))->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
