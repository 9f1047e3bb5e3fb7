// The window's input without a window: touches, drags and the wheel at
// points of the screen, and the keys of a desktop keyboard, through the C++
// harness on the device's small test app.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/Device/DeviceWindow.h"
#include "platform/UIKit/Render/ScreenRenderer.h"
#include "platform/UIKit/UIKeyboard.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "tests/support/DeviceHarness.h"
#include "tests/support/DeviceTestApp.h"

namespace pw {
namespace {

class DeviceInput : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useDeviceTestApp();
    h_ = std::make_unique<DeviceHarness>(DeviceConfig{.os = "12"});
    ASSERT_TRUE(h_->launch(test::kDeviceTestDelegate));
    h_->clearConsole();
  }
  void TearDown() override { h_.reset(); }
  DeviceHarness& h() { return *h_; }

  // Where a view lies on the screen.
  CGRect frameOf(const std::string& outlet) {
    auto view = h().outlet<UIView>(outlet);
    EXPECT_TRUE(view) << outlet;
    return view ? view->convertRectToView(view->bounds(), nullptr) : CGRect{};
  }
  CGPoint centreOf(const std::string& outlet) {
    const CGRect f = frameOf(outlet);
    return {f.minX() + f.width() / 2, f.minY() + f.height() / 2};
  }
  Ref<UITextView> textView() { return h().outlet<UITextView>("TextView"); }
  NSRange selection() { return textView()->selectedRange(); }

  // The text view's text as it is drawn, and where its caret would stand
  // before `index`, on the screen.
  render::step::Document drawn() {
    render::Scene scene = render::captureView(*textView());
    for (const render::Step& s : scene.steps)
      if (const auto* d = std::get_if<render::step::Document>(&s)) return *d;
    ADD_FAILURE() << "the text view draws no text";
    return {};
  }
  CGPoint onScreen(CGPoint inView) {
    const CGRect f = frameOf("TextView");
    return {f.minX() + inView.x, f.minY() + inView.y};
  }

  std::unique_ptr<DeviceHarness> h_;
};

TEST_F(DeviceInput, ATouchGoesToWhatTheHitTestFindsUnderTheRulesOfTap) {
  struct Case {
    const char* what;
    std::function<CGPoint()> point;
    std::vector<std::string> console;
    const char* reason;  // empty: the touch is taken
  };
  const Case cases[] = {
      {"a button", [&] { return centreOf("SaveBt"); }, {"saved Hello"}, ""},
      // Hidden, disabled and covered buttons take nothing: what is over or
      // under them does, and does nothing.
      {"a hidden button", [&] { return centreOf("HiddenBt"); }, {}, ""},
      {"a disabled button", [&] { return centreOf("OffBt"); }, {}, ""},
      {"a covered button", [&] { return centreOf("CoveredBt"); }, {}, ""},
      // A row's label takes no touch itself: its row does.
      {"a row's label", [&] { return centreOf("RowLbl"); }, {"row 0"}, ""},
      {"a row's button", [&] { return centreOf("MoreBt"); }, {"more 0"}, ""},
      {"off the screen",
       [&] {
         return CGPoint{-1, 10};
       },
       {},
       "touch: -1, 10 is off the screen"},
  };
  for (const Case& c : cases) {
    h().clearConsole();
    HarnessResult r = h().touchAt(c.point());
    if (*c.reason) {
      EXPECT_FALSE(r) << c.what;
      EXPECT_EQ(r.reason, c.reason) << c.what;
    } else {
      EXPECT_TRUE(r) << c.what;
    }
    EXPECT_EQ(h().console(), c.console) << c.what;
  }
}

TEST_F(DeviceInput, TheProgressOverlayAndTheKeyboardTakeTheTouchesUnderThem) {
  // The overlay: nothing under it is touched while it shows.
  ASSERT_TRUE(h().tap("\"Busy\""));
  EXPECT_TRUE(h().touchAt(centreOf("SaveBt")));
  EXPECT_TRUE(h().console().empty()) << h().consoleText();
  ASSERT_TRUE(h().wait(2));
  EXPECT_TRUE(h().touchAt(centreOf("SaveBt")));
  EXPECT_EQ(h().console(), std::vector<std::string>{"saved Hello"});

  // The keyboard's area is over everything while it is up.
  ASSERT_TRUE(h().touchAt(centreOf("NameField")));
  ASSERT_TRUE(Keyboard::isVisible());
  const CGRect keyboard = Keyboard::shownFrame();
  const CGPoint later = centreOf("LaterBt");
  ASSERT_TRUE(keyboard.contains(later));
  h().clearConsole();
  HarnessResult r = h().touchAt(later);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason.rfind("touch: the keyboard is at ", 0), 0u) << r.reason;
  ASSERT_TRUE(h().wait(10));
  EXPECT_TRUE(h().console().empty()) << h().consoleText();
}

TEST_F(DeviceInput, ATouchInTheTextViewPutsTheCaretAtTheCharacterUnderIt) {
  textView()->setText(u"Hello world\nsecond line");
  ASSERT_TRUE(h().touchAt(centreOf("TextView")));
  ASSERT_TRUE(textView()->isFirstResponder());
  const render::step::Document d = drawn();
  const std::vector<render::TextLine> lines = render::documentLines(d);
  ASSERT_EQ(lines.size(), 2u);
  const CGFloat firstLine = lines[0].rect.minY() + lines[0].rect.height() / 2;
  const CGFloat secondLine = lines[1].rect.minY() + lines[1].rect.height() / 2;
  // Between the edges of "w" (index 6 to 7): the nearer edge.
  const CGFloat w0 = render::documentCaretRect(d, 6).minX(), w1 = render::documentCaretRect(d, 7).minX();
  ASSERT_LT(w0, w1);
  struct Case {
    CGPoint inView;
    NSInteger caret;
  };
  const Case cases[] = {
      {{1, firstLine}, 0},
      {{w0 + (w1 - w0) * 0.3, firstLine}, 6},
      {{w0 + (w1 - w0) * 0.7, firstLine}, 7},
      {{lines[0].rect.maxX() + 20, firstLine}, 11},  // past the end of the line
      {{1, secondLine}, 12},
      {{1, lines[1].rect.maxY() + 40}, 12},  // below the text: its last line
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(h().touchAt(onScreen(c.inView)));
    EXPECT_EQ(selection(), (NSRange{c.caret, 0})) << c.inView.x << ", " << c.inView.y;
  }
}

TEST_F(DeviceInput, TheWheelScrollsTheTextViewAndTheCaretFollowsTheScrolledText) {
  NSString text;
  for (int i = 0; i < 40; ++i) text += fromUTF8("line " + std::to_string(i) + (i < 39 ? "\n" : ""));
  textView()->setText(text);
  const CGRect frame = frameOf("TextView");
  ASSERT_TRUE(h().scrollAt(centreOf("TextView"), {0, 100}));
  EXPECT_EQ(textView()->contentOffset(), (CGPoint{0, 100}));
  // Not past the end of the text.
  ASSERT_TRUE(h().scrollAt(centreOf("TextView"), {0, 100000}));
  const CGPoint end = textView()->contentOffset();
  const std::vector<render::TextLine> lines = render::documentLines(drawn());
  const CGFloat textHeight = lines.back().rect.maxY() - lines.front().rect.minY();
  EXPECT_NEAR(end.y + frame.height(),
              textHeight + textView()->textContainerInset().top + textView()->textContainerInset().bottom, 1.0);
  ASSERT_TRUE(h().scrollAt(centreOf("TextView"), {0, -100000}));
  EXPECT_EQ(textView()->contentOffset(), (CGPoint{0, 0}));

  // Scrolled by ten lines, the line at the top of the view is the tenth.
  const CGFloat lineHeight = lines[1].rect.minY() - lines[0].rect.minY();
  ASSERT_TRUE(h().scrollAt(centreOf("TextView"), {0, lineHeight * 10}));
  ASSERT_TRUE(h().touchAt({frame.minX() + 8, frame.minY() + textView()->textContainerInset().top + lineHeight / 2}));
  const NSString before = text.substr(0, static_cast<std::size_t>(selection().location));
  EXPECT_EQ(std::count(before.begin(), before.end(), u'\n'), 10) << toUTF8(before);

  // Over something that does not scroll, nothing does.
  EXPECT_EQ(h().scrollAt(centreOf("SaveBt"), {0, 10}).reason.rfind("scroll: nothing scrolls at ", 0), 0u);
}

TEST_F(DeviceInput, ADragMovesASliderSwipesOrIsATouch) {
  auto slider = h().outlet<UISlider>("SizeSlider");
  const CGRect f = frameOf("SizeSlider");
  const CGRect thumb = slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 0);
  const CGPoint grab{f.minX() + thumb.minX() + thumb.width() / 2, f.minY() + f.height() / 2};
  // The thumb's centre follows the finger, to the end of the track and no further.
  ASSERT_TRUE(h().drag(grab, {f.maxX() + 50, grab.y}));
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(h().console(), std::vector<std::string>{"size 100.0"});
  ASSERT_TRUE(h().drag({f.maxX() - 1, grab.y}, {f.minX() + f.width() / 2, grab.y}));
  EXPECT_NEAR(slider->value(), 50, 1);
  // Moves on the way give the value as they go.
  h().clearConsole();
  ASSERT_TRUE(h().device().pointerDown({f.minX() + f.width() / 2, grab.y}));
  ASSERT_TRUE(h().device().pointerMoved({f.minX() + f.width() * 0.75, grab.y}));
  const float midway = slider->value();
  EXPECT_GT(midway, 60);
  ASSERT_TRUE(h().device().pointerUp({f.minX() + f.width() * 0.75, grab.y}));
  EXPECT_EQ(h().console().size(), 1u) << h().consoleText();

  // Elsewhere a drag is a swipe in its main direction.
  h().clearConsole();
  const CGPoint area = centreOf("SwipeView");
  ASSERT_TRUE(h().drag(area, {area.x - 80, area.y + 20}));
  ASSERT_TRUE(h().drag(area, {area.x + 80, area.y}));
  ASSERT_TRUE(h().drag(area, {area.x - 20, area.y + 60}));
  EXPECT_EQ(h().console(), std::vector<std::string>{"swiped left"});
  // A short one is a touch where it started.
  ASSERT_TRUE(h().drag(centreOf("SaveBt"), {centreOf("SaveBt").x + 4, centreOf("SaveBt").y + 3}));
  EXPECT_EQ(h().console(), (std::vector<std::string>{"swiped left", "saved Hello"}));
}

TEST_F(DeviceInput, KeysEditTheFocusedTextAsTypeAndDeleteDo) {
  EXPECT_EQ(h().press({Key::backspace}).reason, "key: nothing is being edited");
  ASSERT_TRUE(h().touchAt(centreOf("NameField")));
  ASSERT_TRUE(h().type("Ann"));
  ASSERT_TRUE(h().press({Key::backspace}));
  ASSERT_TRUE(h().press({Key::tab}));
  ASSERT_TRUE(h().press({Key::left}));  // a field's caret stays at its end
  ASSERT_TRUE(h().type("e"));
  EXPECT_EQ(h().outlet<UITextField>("NameField")->text(), u"An\te");

  ASSERT_TRUE(h().focus("TextView"));
  ASSERT_TRUE(h().select(5, 0));
  ASSERT_TRUE(h().press({Key::enter}));
  ASSERT_TRUE(h().press({Key::tab}));
  ASSERT_TRUE(h().type("😀"));
  EXPECT_EQ(textView()->text(), u"Hello\n\t😀");
  ASSERT_TRUE(h().press({Key::backspace}));  // the whole emoji
  ASSERT_TRUE(h().press({Key::backspace}));
  ASSERT_TRUE(h().press({Key::backspace}));
  EXPECT_EQ(textView()->text(), u"Hello");
}

TEST_F(DeviceInput, ArrowsMoveTheCaretShiftArrowsSelectAndTheClipboardCopiesAndPastes) {
  textView()->setText(u"Hello world\nab");
  ASSERT_TRUE(h().focus("TextView"));
  ASSERT_TRUE(h().select(5, 0));
  ASSERT_TRUE(h().press({Key::left}));
  EXPECT_EQ(selection(), (NSRange{4, 0}));
  ASSERT_TRUE(h().press({Key::right}));
  ASSERT_TRUE(h().press({Key::right, true}));
  ASSERT_TRUE(h().press({Key::right, true}));
  EXPECT_EQ(selection(), (NSRange{5, 2}));
  ASSERT_TRUE(h().press({Key::left, true}));
  EXPECT_EQ(selection(), (NSRange{5, 1}));
  // Going back past where it started selects the other way.
  ASSERT_TRUE(h().press({Key::left, true}));
  ASSERT_TRUE(h().press({Key::left, true}));
  EXPECT_EQ(selection(), (NSRange{4, 1}));
  ASSERT_TRUE(h().press({Key::right}));  // ends the selection at its right side
  EXPECT_EQ(selection(), (NSRange{5, 0}));

  // Down: to the next line at about the same place across; past the last
  // line, the end; up from the first line, the start.
  ASSERT_TRUE(h().select(1, 0));
  ASSERT_TRUE(h().press({Key::down}));
  EXPECT_EQ(selection(), (NSRange{13, 0}));
  ASSERT_TRUE(h().press({Key::down}));
  EXPECT_EQ(selection(), (NSRange{14, 0}));
  ASSERT_TRUE(h().press({Key::up, true}));
  const NSRange up = selection();
  EXPECT_EQ(NSMaxRange(up), 14);
  EXPECT_GE(up.location, 1);
  EXPECT_LE(up.location, 3);
  ASSERT_TRUE(h().press({Key::up}));
  EXPECT_EQ(selection(), (NSRange{0, 0}));

  // Copy and cut take the selection; paste types it at the caret.
  ASSERT_TRUE(h().select(0, 5));
  ASSERT_TRUE(h().press({Key::copy}));
  ASSERT_TRUE(h().select(14, 0));
  ASSERT_TRUE(h().press({Key::paste}));
  EXPECT_EQ(textView()->text(), u"Hello world\nabHello");
  ASSERT_TRUE(h().select(5, 6));
  ASSERT_TRUE(h().press({Key::cut}));
  EXPECT_EQ(textView()->text(), u"Hello\nabHello");
  std::string desktop;
  h().device().setClipboard(
      {[] { return std::optional<std::string>("é\n"); }, [&desktop](const std::string& text) { desktop = text; }});
  ASSERT_TRUE(h().select(0, 2));
  ASSERT_TRUE(h().press({Key::copy}));
  EXPECT_EQ(desktop, "He");
  ASSERT_TRUE(h().press({Key::paste}));
  EXPECT_EQ(textView()->text(), u"é\nllo\nabHello");
  h().device().setClipboard({});
}

TEST(DeviceWindowKeys, DesktopKeysMapToTheKeysOfTheFocusedText) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<KeyPress> press;
  };
  const Case cases[] = {
      {SDLK_BACKSPACE, KMOD_NONE, KeyPress{Key::backspace}},
      {SDLK_RETURN, KMOD_NONE, KeyPress{Key::enter}},
      {SDLK_KP_ENTER, KMOD_NONE, KeyPress{Key::enter}},
      {SDLK_TAB, KMOD_NONE, KeyPress{Key::tab}},
      {SDLK_LEFT, KMOD_NONE, KeyPress{Key::left}},
      {SDLK_RIGHT, KMOD_LSHIFT, KeyPress{Key::right, true}},
      {SDLK_UP, KMOD_RSHIFT, KeyPress{Key::up, true}},
      {SDLK_DOWN, KMOD_NUM, KeyPress{Key::down}},
      {SDLK_c, KMOD_LCTRL, KeyPress{Key::copy}},
      {SDLK_x, KMOD_RCTRL, KeyPress{Key::cut}},
      {SDLK_v, KMOD_LGUI, KeyPress{Key::paste}},
      // Characters come as typed text, not as keys.
      {SDLK_c, KMOD_NONE, std::nullopt},
      {SDLK_v, KMOD_LSHIFT, std::nullopt},
      {SDLK_a, KMOD_NONE, std::nullopt},
      {SDLK_SPACE, KMOD_NONE, std::nullopt},
      {SDLK_ESCAPE, KMOD_NONE, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(keyPressFor(c.key, c.modifiers), c.press) << c.key << " " << c.modifiers;
}

TEST(DeviceWindowKeys, TheWindowIsAtThePictureScaleOrFitsTheDesktop) {
  EXPECT_EQ(windowZoom({390, 844}, {3840, 2160}), 2);
  EXPECT_EQ(windowZoom({320, 568}, {1920, 1200}), 2);
  EXPECT_DOUBLE_EQ(windowZoom({390, 844}, {1920, 1080}), 1080 * 0.9 / 844);
  EXPECT_DOUBLE_EQ(windowZoom({820, 1180}, {1280, 1024}), 1024 * 0.9 / 1180);
  EXPECT_EQ(windowZoom({390, 844}, {10, 10}), 0.25);
}

}  // namespace
}  // namespace pw
