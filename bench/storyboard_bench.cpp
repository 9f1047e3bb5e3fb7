// Building a screen's view: from the template of a storyboard parsed once
// (what a screen does each time it loads) against parsing the file again for
// every build (the naive form).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIStoryboard.h"

namespace {

class BenchScreen : public UIResponder, public pw::StoryboardScene {
 public:
  std::shared_ptr<const pw::ViewTemplate> viewTemplate;
  void storyboardDidInstantiate(const Ref<UIStoryboard>&, const NSString&,
                                std::shared_ptr<const pw::ViewTemplate> tmpl) override {
    viewTemplate = std::move(tmpl);
  }
  void addStoryboardChild(const std::string&, const Ref<NSObject>&) override {}
};

// A screen with `panels` panels of four labels each, like the editor's sheets.
std::string screenXML(int panels) {
  std::string xml = R"(<storyboard><scene id="s" class="BenchScreen" storyboardIdentifier="S">)"
                    R"(<view id="root" frame="0 0 390 844" autoresizing="flexibleWidth flexibleHeight">)";
  for (int p = 0; p < panels; ++p) {
    std::string id = "p" + std::to_string(p);
    xml += R"(<view id=")" + id + R"(" frame="0 0 390 120" hidden="YES"><color key="backgroundColor" white="1"/>)";
    xml += R"(<attribute keyPath="layer.cornerRadius" type="number" value="20"/>)";
    for (int l = 0; l < 4; ++l)
      xml += R"(<view class="UILabel" frame="10 10 200 30" text="Label" numberOfLines="0">)"
             R"(<font key="font" system="bold" size="15"/><color key="textColor" name="gray"/></view>)";
    xml += R"(<constraint firstAttribute="height" constant="120"/></view>)";
  }
  return xml + "</view></scene></storyboard>";
}

Ref<UIView> build(const Ref<UIStoryboard>& sb) {
  auto screen = sb->instantiateViewControllerWithIdentifier<BenchScreen>(u"S");
  return screen->viewTemplate->instantiate(screen);
}

void BM_BuildFromParsedTemplate(benchmark::State& state) {
  auto sb = UIStoryboard::storyboardWithXML(screenXML(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(build(sb));
}

void BM_ParseAndBuildEachTime(benchmark::State& state) {
  const std::string xml = screenXML(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(build(UIStoryboard::storyboardWithXML(xml)));
}

}  // namespace

PW_REGISTER_CLASS(BenchScreen, UIResponder, c) {}

BENCHMARK(BM_BuildFromParsedTemplate)->Arg(6)->Arg(30);
BENCHMARK(BM_ParseAndBuildEachTime)->Arg(6)->Arg(30);
BENCHMARK_MAIN();
