// The screen's drawing of views built in code, checked by pixels and
// regions: backgrounds, rounded and masked corners, borders over subviews,
// shadows, what is left out (hidden, transparent, clipped), alpha down the
// tree, text alignment and scrolling, the caret, images by content mode, the
// fonts that stand in for the catalogue's, and that capturing a scene reads
// the views without changing anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "platform/Dispatch/DispatchQueue.h"
#include "platform/UIKit/Render/FontSubstitutes.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITextView.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/UICoreSupport.h"

namespace pw::test {
namespace {

using render::captureView;
using render::draw;

class ScreenDrawing : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window = makeWindow(200, 200);
    window->setBackgroundColor(UIColor::whiteColor());
  }
  void TearDown() override {
    window.reset();
    UITest::TearDown();
  }
  template <class V = UIView>
  Ref<V> add(CGRect frame, std::optional<UIColor> colour = std::nullopt, const Ref<UIView>& parent = nullptr) {
    auto v = std::make_shared<V>();
    v->setFrame(frame);
    v->setBackgroundColor(colour);
    (parent ? parent : Ref<UIView>(window))->addSubview(v);
    return v;
  }
  render::Picture picture() { return draw(captureView(*window), 2); }

  Ref<TestWindow> window;
};

TEST_F(ScreenDrawing, ABackgroundFillsTheViewAndARoundedCornerShowsTheSuperview) {
  auto red = add({{20, 20}, {160, 160}}, UIColor::redColor());
  auto blue = add({{30, 30}, {100, 100}}, UIColor::blueColor(), red);
  blue->setCornerRadius(20);
  // Only the top corners are rounded.
  blue->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
  const render::Picture p = picture();
  ASSERT_EQ(p.width(), 400);
  ASSERT_EQ(p.height(), 400);
  EXPECT_TRUE(near(p.at({100, 100}), UIColor::blueColor()));     // the centre
  EXPECT_TRUE(near(p.at({50.2, 50.2}), UIColor::redColor()));    // outside the top-left curve
  EXPECT_TRUE(near(p.at({149.8, 50.2}), UIColor::redColor()));   // and the top-right one
  EXPECT_TRUE(near(p.at({50.2, 149.8}), UIColor::blueColor()));  // a square bottom-left corner
  EXPECT_TRUE(near(p.at({10, 10}), UIColor::whiteColor()));      // the window around
}

TEST_F(ScreenDrawing, ABorderLiesInsideTheEdgeOverTheSubviews) {
  auto box = add({{40, 40}, {100, 100}}, UIColor::whiteColor());
  box->setBorderWidth(4);
  box->setBorderColor(UIColor::greenColor());
  add({{0, 0}, {100, 100}}, UIColor::blueColor(), box);  // fills the box, under its border
  const render::Picture p = picture();
  EXPECT_TRUE(near(p.at({41, 90}), UIColor::greenColor()));     // the left edge
  EXPECT_TRUE(near(p.at({90, 138.5}), UIColor::greenColor()));  // the bottom edge
  EXPECT_TRUE(near(p.at({46, 90}), UIColor::blueColor()));      // inside the border
  EXPECT_TRUE(near(p.at({38, 90}), UIColor::whiteColor()));     // outside it

  // Without a width there is no border, whatever its colour.
  box->setBorderWidth(0);
  EXPECT_TRUE(near(picture().at({41, 90}), UIColor::blueColor()));
}

TEST_F(ScreenDrawing, AShadowDarkensBelowTheView) {
  auto card = add({{40, 40}, {120, 60}}, UIColor::whiteColor());
  card->setShadowColor(UIColor::blackColor());
  card->setShadowOpacity(0.5);
  card->setShadowOffset({0, 6});
  card->setShadowRadius(4);
  const render::Picture p = picture();
  const Pixel below = p.at({100, 103});
  const Pixel above = p.at({100, 38});
  const Pixel far = p.at({100, 150});
  EXPECT_TRUE(near(far, UIColor::whiteColor()));
  EXPECT_LT(below.r, 235) << describe(below);
  EXPECT_LT(below.r, above.r) << describe(below) << " above " << describe(above);
  EXPECT_TRUE(near(p.at({100, 70}), UIColor::whiteColor()));  // the card itself stays white

  // Opacity 0 (the layer's default) casts nothing.
  card->setShadowOpacity(0);
  EXPECT_TRUE(near(picture().at({100, 103}), UIColor::whiteColor()));
}

TEST_F(ScreenDrawing, HiddenTransparentAndClippedViewsLeaveTheBackgroundUntouched) {
  add({{10, 10}, {40, 40}}, UIColor::redColor())->setHidden(true);
  add({{60, 10}, {40, 40}}, UIColor::redColor())->setAlpha(0);
  // A hidden superview hides its subviews.
  auto hiddenParent = add({{110, 10}, {40, 40}});
  hiddenParent->setHidden(true);
  add({{0, 0}, {40, 40}}, UIColor::redColor(), hiddenParent);
  // A clipping superview cuts off what lies outside it; one that does not
  // clip lets it show.
  auto clipping = add({{10, 100}, {40, 40}});
  clipping->setClipsToBounds(true);
  add({{50, 0}, {30, 30}}, UIColor::redColor(), clipping);
  auto open = add({{110, 100}, {40, 40}});
  add({{50, 0}, {30, 30}}, UIColor::blueColor(), open);

  const render::Picture p = picture();
  for (CGPoint at : {CGPoint{30, 30}, CGPoint{80, 30}, CGPoint{130, 30}, CGPoint{75, 115}}) {
    EXPECT_TRUE(near(p.at(at), UIColor::whiteColor())) << at.x << ", " << at.y;
  }
  EXPECT_TRUE(near(p.at({175, 115}), UIColor::blueColor()));
}

TEST_F(ScreenDrawing, AlphaMultipliesDownTheTree) {
  auto parent = add({{20, 20}, {100, 100}});
  parent->setAlpha(0.5);
  auto child = add({{0, 0}, {100, 100}}, UIColor::blackColor(), parent);
  child->setAlpha(0.5);
  // Black at a quarter over white.
  EXPECT_TRUE(near(picture().at({70, 70}), pixelOf(UIColor::colorWithWhite(0.75, 1)), 3));
}

TEST_F(ScreenDrawing, ALabelsTextFollowsItsAlignment) {
  struct Case {
    NSTextAlignment alignment;
    double left, right;  // where the ink's middle must lie, in points
  } cases[] = {
      {NSTextAlignment::left, 10, 60},
      {NSTextAlignment::center, 75, 125},
      {NSTextAlignment::right, 140, 190},
  };
  auto label = add<UILabel>({{10, 80}, {180, 40}});
  label->setText(u"Penwick");
  label->setTextColor(UIColor::blackColor());
  for (const Case& c : cases) {
    label->setTextAlignment(c.alignment);
    const Region ink = pixelsWhere(picture(), label->frame(), isInk);
    ASSERT_FALSE(ink.empty());
    const double middle = (ink.minX + ink.maxX) / 2.0 / 2;
    EXPECT_GT(middle, c.left) << static_cast<int>(c.alignment);
    EXPECT_LT(middle, c.right) << static_cast<int>(c.alignment);
    // Centred vertically in the label.
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0 / 2, 100, 4);
  }
}

TEST_F(ScreenDrawing, ATextViewDrawsItsTextScrolledToItsOffsetWithTheCaretWhenFocused) {
  auto text = add<UITextView>({{10, 10}, {180, 100}}, UIColor::whiteColor());
  NSString lines;
  for (int i = 0; i < 30; ++i) lines += u"line\n";
  text->setText(lines);
  text->setTextColor(UIColor::blackColor());
  const Region top = pixelsWhere(picture(), text->frame(), isInk);
  ASSERT_FALSE(top.empty());
  EXPECT_LT(top.minY / 2.0, 10 + 8 + 6);  // the first line under the top inset
  EXPECT_GT(top.maxY / 2.0, 100);         // lines down to the bottom, cut at the view's edge
  EXPECT_LE(top.maxY / 2.0, 110);

  // Scrolled past the text, nothing of it is on screen.
  text->setContentOffset({0, 2000});
  EXPECT_TRUE(pixelsWhere(picture(), text->frame(), isInk).empty());

  // Focused, it shows the caret at the selection in the tint colour.
  text->setContentOffset({0, 0});
  text->setText(u"abc");
  ASSERT_TRUE(text->becomeFirstResponder());
  text->setSelectedRange({0, 0});
  const Region caret = pixelsWhere(picture(), text->frame(), colourNear(UIColor::systemBlueColor(), 40));
  ASSERT_FALSE(caret.empty());
  EXPECT_LE(caret.width(), 6);
  EXPECT_NEAR(caret.minX / 2.0, 10 + 5, 2);  // at the start of the line
  text->resignFirstResponder();
  EXPECT_TRUE(pixelsWhere(picture(), text->frame(), colourNear(UIColor::systemBlueColor(), 40)).empty());
}

TEST_F(ScreenDrawing, ImagesComeFromTheCatalogueScaledByTheContentMode) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penwick-drawing-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Red.imageset");
  std::filesystem::create_directories(dir / "Empty.imageset");
  {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, (dir / "Red.imageset" / "red.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
  }
  std::ofstream(dir / "Red.imageset" / "image.txt") << "width 4\nheight 4\nfile red.png\n";
  std::ofstream(dir / "Empty.imageset" / "image.txt") << "width 24\nheight 24\n";
  pw::setAssetCatalogueDirectory(dir.string());
  render::clearCaches();

  auto view = add<UIImageView>({{0, 20}, {200, 50}});
  view->setImage(UIImage::imageNamed(u"Red"));
  struct Case {
    UIViewContentMode mode;
    bool edgeRed;  // the view's left part, beside a centred square
  } cases[] = {{UIViewContentMode::scaleAspectFit, false},
               {UIViewContentMode::scaleToFill, true},
               {UIViewContentMode::center, false}};
  for (const Case& c : cases) {
    view->setContentMode(c.mode);
    const render::Picture p = picture();
    EXPECT_TRUE(near(p.at({100, 45}), UIColor::redColor())) << static_cast<int>(c.mode);
    EXPECT_TRUE(near(p.at({10, 45}), c.edgeRed ? UIColor::redColor() : UIColor::whiteColor()))
        << static_cast<int>(c.mode);
  }
  // An asset without pixels is an outlined square in grey, not nothing.
  auto empty = add<UIImageView>({{80, 120}, {40, 40}});
  empty->setImage(UIImage::imageNamed(u"Empty"));
  const Region outline = pixelsWhere(picture(), empty->frame(), [](const Pixel& px) { return px.r < 200; });
  EXPECT_GT(outline.width(), 60);

  pw::setAssetCatalogueDirectory("");
  render::clearCaches();
  std::filesystem::remove_all(dir);
}

// A data source that counts what it is asked.
class CountingSource : public NSObject, public UITableViewDataSource {
 public:
  int asked = 0;
  NSInteger tableView_numberOfRowsInSection_(UITableView*, NSInteger) override {
    ++asked;
    return 3;
  }
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView*, const NSIndexPath&) override {
    ++asked;
    return std::make_shared<UITableViewCell>();
  }
};

TEST_F(ScreenDrawing, CapturingReadsTheViewsAndChangesNothing) {
  auto label = add<UILabel>({{10, 10}, {100, 30}});
  label->setText(u"One");
  auto table = add<UITableView>({{0, 50}, {200, 100}});
  auto source = std::make_shared<CountingSource>();
  table->setDataSource(source);
  label->setNeedsLayout();
  const std::size_t pending = pw::runloop::pendingCount();

  const render::Scene first = captureView(*window);
  render::Picture p = draw(first, 2);
  EXPECT_FALSE(p.empty());
  EXPECT_EQ(source->asked, 0);  // no cell was loaded for the drawing
  EXPECT_TRUE(label->needsLayout());
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_EQ(pw::runloop::pendingCount(), pending);

  // The same views give the same scene; a change gives another.
  EXPECT_EQ(captureView(*window), first);
  label->setText(u"Two");
  EXPECT_NE(captureView(*window), first);
}

TEST_F(ScreenDrawing, EveryCatalogueFamilyDrawsInAnInstalledFont) {
  const auto families = UIFont::familyNames();
  ASSERT_FALSE(families.empty());
  for (const NSString& family : families) {
    SCOPED_TRACE(pw::toUTF8(family));
    const render::FontSubstitute& s = render::substituteForFamily(pw::toUTF8(family));
    EXPECT_EQ(s.family, pw::toUTF8(family)) << "no substitute in the table";
    auto font = UIFont::fontWithName(family, 17);
    ASSERT_TRUE(font);
    const render::InstalledFont installed = render::installedFont(*font);
    EXPECT_FALSE(installed.file.empty());
    EXPECT_EQ(installed.family, s.installed) << installed.file;
  }
  const render::InstalledFont system = render::installedFont(UIFont::systemFontOfSize(17));
  EXPECT_EQ(system.family, "Inter") << system.file;
}

TEST_F(ScreenDrawing, ABoldFaceIsDrawnBolderThanTheRegularOne) {
  auto regular = add<UILabel>({{10, 40}, {180, 40}});
  regular->setText(u"Sample text");
  regular->setFont(*UIFont::fontWithName(u"Helvetica", 20));
  auto bold = add<UILabel>({{10, 120}, {180, 40}});
  bold->setText(u"Sample text");
  bold->setFont(*UIFont::fontWithName(u"Helvetica-Bold", 20));
  for (auto& l : {regular, bold}) l->setTextColor(UIColor::blackColor());
  const render::Picture p = picture();
  const Region r = pixelsWhere(p, regular->frame(), isInk);
  const Region b = pixelsWhere(p, bold->frame(), isInk);
  EXPECT_GT(b.width(), r.width());
  EXPECT_GT(b.count, r.count * 5 / 4);
}

}  // namespace
}  // namespace pw::test
