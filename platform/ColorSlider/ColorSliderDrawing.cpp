// How the screen draws the colour slider: a bar of every hue under the
// thumb (the thumb is a subview of its own and is drawn as one).

#include "platform/ColorSlider/ColorSlider.h"
#include "platform/UIKit/Render/ScreenRenderer.h"

namespace {

[[maybe_unused]] const bool kColorSliderDrawn = [] {
  pw::render::addViewPainter([](const UIView& view, pw::render::Canvas& canvas) {
    const auto* slider = dynamic_cast<const ColorSlider*>(&view);
    if (!slider) return false;
    const CGRect b = canvas.bounds();
    const CGFloat r = std::min(slider->thumbRadius(), b.size.height / 2);
    const CGFloat height = std::max<CGFloat>(4, r);
    std::vector<UIColor> hues;
    for (int i = 0; i <= 6; ++i) hues.push_back(UIColor::colorWithHue(i / 6.0, 1, 1, 1));
    canvas.gradient({{r, (b.size.height - height) / 2}, {std::max<CGFloat>(0, b.size.width - 2 * r), height}}, hues,
                    height / 2);
    return true;
  });
  return true;
}();

}  // namespace
