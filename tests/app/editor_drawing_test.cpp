// The editor as the device draws it, after the user's steps: a visual
// style's colour filling the page, keywords in their colour, a bold run
// wider than the same text in the regular face, the More menu's dimming
// only while it shows, the header's shadow, the save sheet's rounded top
// corners, the picture's size per device class, and a drawing that changes
// nothing of the app.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ColorText.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "tests/app/EditorTestSupport.h"
#include "tests/support/PictureChecks.h"

namespace pw::test {
namespace {

// Drives the editor through device steps, renders the screen to a picture and judges its pixels.
// Views are measured in points, which is also how pictures are sampled, while the regions found in
// a picture come back in pixels, so some tests convert between the two. Text is judged by bands of
// marked rows, one band per line, compared by position and width. Each test starts from a fresh
// launch and takes a new picture after a step, since a picture shows only the moment it was taken.
class EditorDrawing : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    launch();
  }
  // A view's rectangle on the screen.
  static CGRect onScreen(const UIView& v) { return v.convertRectToView(v.bounds(), nullptr); }
  static CGPoint centre(const CGRect& r) { return {r.minX() + r.width() / 2, r.minY() + r.height() / 2}; }
  CGRect page() { return onScreen(*editor()->TextEditorView); }
  // Text of any colour on the white page.
  static bool isMark(const Pixel& p) { return p.r < 200 || p.g < 200 || p.b < 200; }
  // The lines of text in an area, as bands of rows with marks.
  std::vector<Region> lines(const render::Picture& p, const CGRect& area) {
    // Walks the area one pixel row at a time: a row with marks opens or extends the current band,
    // and a blank row closes it. Two lines of text count as two bands only if at least one blank
    // row lies between them.
    std::vector<Region> bands;
    const double s = p.scale();
    Region current;
    // The area is in points and y in pixels: at scale 2 an area from 100 to 130 is scanned as rows
    // 200 to 259.
    for (int y = static_cast<int>(area.minY() * s); y < static_cast<int>(area.maxY() * s); ++y) {
      const Region row = pixelsWhere(p, {{area.minX(), y / s}, {area.width(), 1 / s}}, isMark);
      if (!row.empty()) {
        if (current.empty()) current = row;
        current.count += row.count;
        current.minX = std::min(current.minX, row.minX);
        current.maxX = std::max(current.maxX, row.maxX);
        // Rows come top down, so the latest row is the lowest, and minY stays that of the row that
        // opened the band.
        current.maxY = row.maxY;
      } else if (!current.empty()) {
        bands.push_back(current);
        current = {};
      }
    }
    // Text reaching the bottom of the area has no blank row after it to close its band.
    if (!current.empty()) bands.push_back(current);
    return bands;
  }
};

TEST_F(EditorDrawing, AVisualStylesColourFillsThePage) {
  const NSString style = u"Hemisu";
  const auto& styles = editor()->VisualStyleArray;
  // The style is found by name, so its place in the list may change; the distance from the start
  // then serves as the table row to tap.
  auto chosen = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.StyleName == style; });
  ASSERT_NE(chosen, styles.end());
  const UIColor colour = fromHexText(chosen->StyleColor);
  // A white style would let the pixel checks below pass on a page that was never filled.
  ASSERT_NE(colour, fromHexText(u"#FFFFFF"));

  EXPECT_TRUE(near(h().picture().at(centre(page())), UIColor::whiteColor()));
  ASSERT_TRUE(h().tap("\"More\""));
  ASSERT_TRUE(h().run("row MoreTableView 2"));  // "Visual style"
  ASSERT_TRUE(h().row("SyntaxViewTableView", chosen - styles.begin()));
  // The style panel has to be gone before the picture, or the samples could hit the panel instead
  // of the page.
  ASSERT_TRUE(editor()->SyntaxViewBack->isHidden());

  const render::Picture p = h().picture();
  const CGRect r = page();
  // The middle, the bottom left corner and the right edge a third of the way down: a fill that
  // covers only part of the page misses at least one of these spots.
  for (CGPoint at :
       {centre(r), CGPoint{r.minX() + 2, r.maxY() - 2}, CGPoint{r.maxX() - 2, r.minY() + r.height() / 3}}) {
    EXPECT_TRUE(near(p.at(at), colour)) << at.x << ", " << at.y;
  }
}

TEST_F(EditorDrawing, AKeywordIsDrawnInItsColour) {
  typeInDocument("void main() {\n  return x\n}");
  ASSERT_TRUE(h().keyboardHide());
  ASSERT_TRUE(h().tap("\"More\""));
  ASSERT_TRUE(h().run("row MoreTableView 1"));  // "syntax"
  ASSERT_TRUE(h().row("SyntaxViewTableView", 2));
  ASSERT_TRUE(editor()->SyntaxViewBack->isHidden());

  // The keyword's colour, as the document holds it.
  const NSAttributedString text = editor()->TextEditorView->attributedText();
  // The colour is read from the document, not written down here, so the test checks the drawing
  // against the attributes and doesn't depend on the chosen row's palette. Index 0 is the "v" of
  // "void", index 5 the "m" of "main".
  const std::optional<UIColor> keyword = text.attributesAtIndex(0).foregroundColor;
  ASSERT_TRUE(keyword);
  ASSERT_NE(text.attributesAtIndex(5).foregroundColor, keyword) << "\"main\" is no keyword";

  const render::Picture p = h().picture();
  const std::vector<Region> bands = lines(p, page());
  ASSERT_GE(bands.size(), 2u);
  // Bands are in pixels and the rectangle in points, hence the division by the picture's scale of
  // 2. The last row belongs to the band, hence the + 1: rows 200 to 231 make 32 rows, or 16
  // points.
  const CGRect firstLine{{page().minX(), bands[0].minY / 2.0},
                         {page().width(), (bands[0].maxY - bands[0].minY + 1) / 2.0}};
  const Region coloured = pixelsWhere(p, firstLine, colourNear(*keyword, 16));
  EXPECT_GT(coloured.count, 30);
  // "void" starts the line: its pixels are in the line's first part.
  EXPECT_NEAR(coloured.minX, bands[0].minX, 2);
  // "void" is 4 of the 13 characters in "void main() {", so its colour has to end before the
  // middle of the line.
  EXPECT_LT(coloured.maxX, (bands[0].minX + bands[0].maxX) / 2);
  // The rest of the line is in the text's own colour.
  EXPECT_FALSE(pixelsWhere(p, firstLine, colourNear(UIColor::blackColor(), 16)).empty());
}

TEST_F(EditorDrawing, ABoldRunIsWiderThanTheSameTextInTheRegularFace) {
  typeInDocument("Sample text\nSample text");
  // "Sample text" has 11 units, so this selects exactly the first line. The newline is unit 11 and
  // the second line starts at 12, the index checked below for the regular face.
  ASSERT_TRUE(h().script("tap EditBt\ntap FontStyleBT\nselect 0 11\ntap BoldBt\ntap \"Done\""));
  ASSERT_TRUE(editor()->TextEditorView->attributedText().attributesAtIndex(0).font->symbolicTraits() &
              UIFontDescriptorTraitBold);
  ASSERT_FALSE(editor()->TextEditorView->attributedText().attributesAtIndex(12).font->symbolicTraits() &
               UIFontDescriptorTraitBold);
  h().keyboardHide();

  const std::vector<Region> bands = lines(h().picture(), page());
  // Must stop the test on failure, as both bands are indexed next.
  ASSERT_EQ(bands.size(), 2u);
  const Region& bold = bands[0];
  const Region& regular = bands[1];
  EXPECT_NEAR(bold.minX, regular.minX, 2);  // both lines start at the margin
  EXPECT_GT(bold.width(), regular.width());
  EXPECT_GT(bold.count, regular.count);
}

TEST_F(EditorDrawing, TheMoreMenuDimsThePageOnlyWhileItShows) {
  // All three pictures are sampled at this one spot, so a difference between them comes from the
  // menu.
  const CGPoint spot{40, page().minY() + 300};
  const Pixel white = pixelOf(UIColor::whiteColor());
  ASSERT_TRUE(editor()->MoreViewBack->isHidden());
  // Zero tolerance, here and after the menu closes: even a faint remainder of the dimming fails.
  EXPECT_TRUE(near(h().picture().at(spot), white, 0));
  ASSERT_TRUE(h().tap("\"More\""));
  const Pixel dimmed = h().picture().at(spot);
  // Black of opacity a over white leaves 255 * (1 - a), so a value under 200 asks for an opacity
  // above about 0.22.
  EXPECT_LT(dimmed.r, 200) << describe(dimmed);
  ASSERT_TRUE(h().tap("MoreViewDismissView"));
  ASSERT_TRUE(editor()->MoreViewBack->isHidden());
  EXPECT_TRUE(near(h().picture().at(spot), white, 0));
}

TEST_F(EditorDrawing, TheHeadersShadowDarkensBelowItAndTheSaveSheetHasRoundTopCorners) {
  const CGRect header = onScreen(*editor()->HeaderView);
  render::Picture p = h().picture();
  // One sample just under the header's edge, within the shadow, and one far enough down to be
  // plain page.
  const Pixel below = p.at({header.minX() + header.width() / 2, header.maxY() + 1.5});
  const Pixel further = p.at({header.minX() + header.width() / 2, header.maxY() + 20});
  EXPECT_TRUE(near(further, UIColor::whiteColor()));
  // Compared with the page further down instead of a fixed value, so a faint shadow passes too.
  EXPECT_LT(below.r, further.r) << describe(below);

  typeInDocument("Notes");
  ASSERT_TRUE(h().tap("SaveBt"));
  ASSERT_FALSE(editor()->SaveViewBack->isHidden());
  const CGRect sheet = onScreen(*editor()->SaveView);
  p = h().picture();
  // Taken as the reference for both corners: whatever shade the dimming has, a cut corner must
  // show the same.
  const Pixel dim = p.at({sheet.minX() + 30, sheet.minY() - 3});  // the dimming above the sheet
  EXPECT_LT(dim.r, 220);
  // Half a point inside the sheet's square frame. With a radius of 10 this spot is 9.5 * 1.41 =
  // 13.4 from the curve's centre, so it lies outside the curve and shows the dimming; a square
  // corner would show white.
  EXPECT_TRUE(near(p.at({sheet.minX() + 0.5, sheet.minY() + 0.5}), dim));  // outside the round corner
  EXPECT_TRUE(near(p.at({sheet.maxX() - 0.5, sheet.minY() + 0.5}), dim));
  EXPECT_TRUE(near(p.at({sheet.minX() + 0.5, sheet.minY() + 30}), UIColor::whiteColor()));  // below the curve
}

TEST_F(EditorDrawing, EachDeviceClassGivesAPictureOfItsSize) {
  struct Case {
    const char* device;
    int width, height;
  } cases[] = {{"small", 640, 1136}, {"phone", 780, 1688}, {"pad", 1640, 2360}};
  // The process id in the name keeps test runs at the same time out of each other's pictures.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penwick-device-shots-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The running app is dropped before the shared state is reset, so the next device starts with
    // nothing left from the last.
    h_.reset();
    resetSharedEditorState();
    launch({.device = c.device});
    const std::string path = (dir / (std::string(c.device) + ".png")).string();
    ASSERT_TRUE(h().shot(path));
    std::ifstream in(path, std::ios::binary);
    // Enough of a PNG to reach its size: the width is at byte 16 and the height at byte 20. The
    // zero fill makes a missing or empty file fail the name check below instead of comparing stray
    // memory.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    // PNG numbers have their high byte first: 1136 is stored as 00 00 04 70, which gives 4 * 256 +
    // 112.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), c.width);
    EXPECT_EQ(be32(20), c.height);
    // The editor's white page, not an empty screen.
    EXPECT_TRUE(near(h().picture().at(centre(page())), UIColor::whiteColor()));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(EditorDrawing, DrawingTheScreenChangesNothingOfTheApp) {
  typeInDocument("Some text");
  // With the menu open there is an overlay on the screen as well as the text, so more state could
  // be disturbed.
  ASSERT_TRUE(h().tap("\"More\""));
  const std::vector<std::string> screen = h().screen().lines;
  const std::vector<std::string> text = h().text().lines;
  const std::size_t console = h().console().size();
  // Work queued by a drawing would run later and change the app after the checks, so the count of
  // pending work must stay equal too.
  const std::size_t pending = pw::runloop::pendingCount();
  const NSRange selection = editor()->TextEditorView->selectedRange();
  const bool focused = editor()->TextEditorView->isFirstResponder();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("penwick-nochange-" + std::to_string(::getpid()) + ".png")).string();

  // Both ways to a picture are used between the two sets of readings: the device command that
  // writes a file, and the direct call.
  ASSERT_TRUE(h().run("shot " + path));
  render::Picture p = h().picture(1);
  EXPECT_FALSE(p.empty());

  EXPECT_EQ(h().screen().lines, screen);
  EXPECT_EQ(h().text().lines, text);
  EXPECT_EQ(h().console().size(), console);
  EXPECT_EQ(pw::runloop::pendingCount(), pending);
  EXPECT_EQ(editor()->TextEditorView->selectedRange(), selection);
  EXPECT_EQ(editor()->TextEditorView->isFirstResponder(), focused);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pw::test
