// Drawing the screen: the editor on the phone profile holding a 10 KB
// document of prose in which every tenth word is red, bold or underlined by
// turns, its text view focused (so the keyboard is up and the caret shows).
//
// Benchmarks:
//   Draw/top        capturing the screen and drawing it at 2 pixels a point,
//                   the text at its start (what `shot` does before the PNG)
//   Draw/scrolled   the same with the text scrolled towards its end, so the
//                   paragraphs above the visible ones are laid out too
//   DrawCold/scrolled  Draw/scrolled with nothing kept from the drawing
//                   before (the first drawing of a document: every paragraph
//                   above the visible ones laid out for its height)
//   DrawAfterKeystroke  a letter typed at the end of the text (the editor
//                   handling the change), then the screen drawn
//   Capture         capturing the scene alone (the check whether the screen
//                   changed)
//   EncodePNG       writing the drawn picture as a PNG file
// Build without the sanitizers for meaningful figures (scripts/bench.sh).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchEditor.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/Render/ScreenRenderer.h"

namespace {

using pw::bench::LoadedEditor;

constexpr std::size_t kDocumentBytes = 10 * 1024;

struct PhoneEditor {
  PhoneEditor() : editor((pw::setDeviceProfile(pw::DeviceProfile::phone()), pw::bench::proseDocument(kDocumentBytes))) {
    editor.window->layoutIfNeeded();
  }
  LoadedEditor editor;
};

void Draw(benchmark::State& state) {
  PhoneEditor e;
  if (state.range(0) != 0) e.editor.editor->TextEditorView->setContentOffset({0, 3000});
  for (auto _ : state) {
    pw::render::Picture picture = pw::render::drawScreen(2);
    benchmark::DoNotOptimize(picture.surface());
  }
  state.SetLabel(std::to_string(pw::render::captureScreen().steps.size()) + " steps");
}

void DrawCold(benchmark::State& state) {
  PhoneEditor e;
  e.editor.editor->TextEditorView->setContentOffset({0, 3000});
  for (auto _ : state) {
    pw::render::clearCaches();
    pw::render::Picture picture = pw::render::drawScreen(2);
    benchmark::DoNotOptimize(picture.surface());
  }
}

void DrawAfterKeystroke(benchmark::State& state) {
  PhoneEditor e;
  auto& text = *e.editor.editor->TextEditorView;
  for (auto _ : state) {
    text.userType(u"a");
    pw::render::Picture picture = pw::render::drawScreen(2);
    benchmark::DoNotOptimize(picture.surface());
  }
}

void Capture(benchmark::State& state) {
  PhoneEditor e;
  for (auto _ : state) {
    pw::render::Scene scene = pw::render::captureScreen();
    benchmark::DoNotOptimize(scene.steps.data());
  }
}

void EncodePNG(benchmark::State& state) {
  PhoneEditor e;
  pw::render::Picture picture = pw::render::drawScreen(2);
  const std::string path = (std::filesystem::temp_directory_path() / "penwick-bench-shot.png").string();
  for (auto _ : state) {
    if (auto error = picture.writePNG(path)) {
      state.SkipWithError(error->c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["file_B"] = double(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}

BENCHMARK(Draw)->ArgName("scrolled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawCold)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAfterKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(Capture)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodePNG)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
