/*
 * Plays a user on a window full of simulated UIKit screens (progress overlay, alerts, document and
 * colour pickers, share sheet, colour slider) and checks what handlers and delegates are told.
 * Calls in pw::UserInput return an empty optional when the input got through and an error with a
 * kind when it was refused, so EXPECT_FALSE around one means success. Screens come and go through
 * the main queue, so a test acts, calls settle() and then checks; a check placed before settle()
 * pins what has to be true inside the call itself. Run loop, layout, overlay and device profile
 * are shared state that the fixture resets.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ColorSlider/ColorSlider.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UIColorPickerViewController.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "platform/UIKit/UIWindow.h"
#include "tests/support/TempContainer.h"

// A target that counts the taps its button sends.
class ServicesTapCounter : public NSObject {
 public:
  int taps = 0;
  void tapped_() { ++taps; }
};
// Binds the string "tapped:" to the member function. The button is given its action by that same
// string in SetUp, so the two spellings have to match for a tap to be counted.
PW_REGISTER_CLASS(ServicesTapCounter, NSObject, c) { c.action("tapped:", &ServicesTapCounter::tapped_); }

namespace {

using pw::InputError;
namespace input = pw::UserInput;

// Gives each test a key window whose root view holds one button labelled "Below". Screens are
// presented from root, and the button shows whether touches still reach what lies underneath them.
class ScreensTest : public ::testing::Test {
 protected:
  // The resets come before anything is built, because work or an overlay left by an earlier test
  // would otherwise act on the new window. The closing settle() runs what building the window
  // queued, so a test starts with an idle main queue.
  void SetUp() override {
    pw::runloop::reset();
    pw::layout::reset();
    pw::resetProgressOverlay();
    window = std::make_shared<UIWindow>();
    root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    button = UIButton::buttonWithType(UIButtonType::system);
    button->setFrame(CGRect{{20, 100}, {120, 44}});
    button->setTitle(u"Below", UIControlStateNormal);
    button->addTarget(counter, "tapped:", UIControlEventTouchUpInside);
    root->view()->addSubview(button);
    settle();
  }
  // Also puts the device profile back, which the tablet test changes and leaves to this method.
  void TearDown() override {
    pw::resetProgressOverlay();
    pw::layout::reset();
    pw::runloop::reset();
    pw::resetDeviceProfile();
  }
  static void settle() { pw::runloop::runUntilIdle(); }

  // Presents from root and lets the animated transition run out before checking that the screen is
  // up and in a window. Root must have nothing presented at the time. A failed ASSERT here returns
  // from this helper and marks the test failed, but the caller's next lines still run.
  void present(const Ref<UIViewController>& screen) {
    root->presentViewController(screen, true);
    settle();
    ASSERT_EQ(root->presentedViewController(), screen);
    ASSERT_TRUE(screen->view()->window());
  }

  pw::test::TempContainer container;
  Ref<UIWindow> window;
  Ref<UIViewController> root;
  Ref<UIButton> button;
  // GoogleTest builds a new fixture object for each test, so taps starts at zero every time.
  Ref<ServicesTapCounter> counter = std::make_shared<ServicesTapCounter>();
};

// ---- progress overlay -----------------------------------------------------------

TEST_F(ScreensTest, OverlayWithABlockingMaskRefusesTouchesBelowUntilDismissed) {
  // Raw value 3 stands for the black mask, as the check on state.mask below shows; black is one of
  // the masks that block touches.
  ProgressOverlay::setDefaultMaskTypeRaw(3);
  ProgressOverlay::showWithStatus(u"Ad Loding...");
  auto state = pw::progressOverlayState();
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(state.status, NSString(u"Ad Loding..."));
  EXPECT_EQ(state.mask, ProgressOverlayMaskType::black);
  EXPECT_TRUE(state.blocksTouches);

  // The button itself is enabled and visible, so the error has to come from the overlay: its kind
  // is covered, and the action is not sent.
  auto refused = input::tap(button);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, InputError::Kind::covered);
  EXPECT_EQ(counter->taps, 0);

  // No settle() follows. Dismissal takes effect within the call, so the view is gone and the next
  // tap reaches the button at once.
  ProgressOverlay::dismiss();
  EXPECT_FALSE(ProgressOverlay::isVisible());
  EXPECT_FALSE(pw::progressOverlayView());
  EXPECT_FALSE(input::tap(button));
  EXPECT_EQ(counter->taps, 1);
}

// The default mask is shared state that outlives a show and dismiss, so each pass starts from the
// mask the pass before it left behind.
TEST_F(ScreensTest, EachShowTakesTheDefaultMaskInForce) {
  struct Case {
    NSInteger raw;
    ProgressOverlayMaskType mask;
    bool blocks;
  };
  // The order of the rows matters. Raw 9 is unknown and leaves the mask as it was, which is none
  // because the row before set 1; placed after the row with 4 it would have to expect gradient and
  // a blocked tap.
  const Case cases[] = {
      {3, ProgressOverlayMaskType::black, true},
      {4, ProgressOverlayMaskType::gradient, true},
      {1, ProgressOverlayMaskType::none, false},
      {9, ProgressOverlayMaskType::none, false},  // unknown raw value: the mask stays
  };
  for (const auto& c : cases) {
    ProgressOverlay::setDefaultMaskTypeRaw(c.raw);
    ProgressOverlay::show();
    auto state = pw::progressOverlayState();
    EXPECT_EQ(state.mask, c.mask) << c.raw;
    // show() takes no text, so the status is unset rather than an empty string.
    EXPECT_FALSE(state.status) << c.raw;
    // A returned error means the tap was stopped, so has_value() has to equal blocks: true for
    // black and gradient, false for none.
    EXPECT_EQ(input::tap(button).has_value(), c.blocks) << c.raw;
    ProgressOverlay::dismiss();
  }
}

// The overlay is shown first and the alert second, yet the alert's button is the one that is
// covered. Being presented later does not lift a screen above the overlay.
TEST_F(ScreensTest, OverlayStaysOverScreensPresentedAfterIt) {
  ProgressOverlay::setDefaultMaskType(ProgressOverlayMaskType::black);
  ProgressOverlay::show();
  auto alert =
      UIAlertController::alertControllerWithTitle(u"Error", u"Invalid line number.", UIAlertControllerStyle::alert);
  alert->addAction(UIAlertAction::actionWithTitle(u"OK", UIAlertActionStyle::defaultStyle));
  present(alert);
  auto refused = input::tapAlertAction(alert, u"OK");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, InputError::Kind::covered);
  // Showing again while shown keeps one overlay and takes the new text.
  ProgressOverlay::showWithStatus(u"again");
  // Two shows need one dismiss. The calls are not counted, so the alert is reachable again right
  // after this.
  ProgressOverlay::dismiss();
  EXPECT_FALSE(input::tapAlertAction(alert, u"OK"));
}

// ---- alerts -----------------------------------------------------------------------

TEST_F(ScreensTest, AlertActionDismissesThenRunsItsHandler) {
  auto alert = UIAlertController::alertControllerWithTitle(u"Error", u"Please enter a valid line number.",
                                                           UIAlertControllerStyle::alert);
  std::vector<std::string> ran;
  // Has to be sampled inside the handler. A check after settle() would find the alert gone
  // whichever of the two, dismissal or handler, had come first.
  bool goneWhenHandled = false;
  alert->addAction(
      UIAlertAction::actionWithTitle(u"OK", UIAlertActionStyle::defaultStyle, [&](const Ref<UIAlertAction>& a) {
        ran.push_back(pw::toUTF8(*a->title()));
        // The handler runs when root no longer presents anything, so a handler may present another
        // screen from root directly.
        goneWhenHandled = !root->presentedViewController();
      }));
  alert->addAction(UIAlertAction::actionWithTitle(u"Later", UIAlertActionStyle::cancel,
                                                  [&](const Ref<UIAlertAction>&) { ran.push_back("Later"); }));
  present(alert);
  EXPECT_EQ(alert->title(), u"Error");

  // A title that matches no action is refused without side effects: the alert stays up, and the
  // tap on OK below still works.
  auto missing = input::tapAlertAction(alert, u"Maybe");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->kind, InputError::Kind::refused);

  EXPECT_FALSE(input::tapAlertAction(alert, u"OK"));
  settle();
  EXPECT_EQ(ran, std::vector<std::string>{"OK"});
  EXPECT_TRUE(goneWhenHandled);
  EXPECT_FALSE(alert->view()->window());
  EXPECT_TRUE(input::tapAlertAction(alert, u"Later"));  // gone from the screen
  // The late tap on "Later" returned an error and must not have run that action's handler either,
  // so "OK" remains the single entry.
  EXPECT_EQ(ran.size(), 1u);
}

// Both title and message are left out here, which an action sheet accepts; the action is found by
// its own title.
TEST_F(ScreensTest, DisabledAlertActionIgnoresTaps) {
  auto alert =
      UIAlertController::alertControllerWithTitle(std::nullopt, std::nullopt, UIAlertControllerStyle::actionSheet);
  int runs = 0;
  auto action = UIAlertAction::actionWithTitle(u"Delete", UIAlertActionStyle::destructive,
                                               [&](const Ref<UIAlertAction>&) { ++runs; });
  alert->addAction(action);
  present(alert);
  // The flag is changed while the sheet is already on screen, and the next tap obeys it. It is
  // therefore read at the time of the tap and not fixed when the sheet is presented.
  action->setEnabled(false);
  auto refused = input::tapAlertAction(alert, u"Delete");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, InputError::Kind::disabled);
  action->setEnabled(true);
  // The refused tap neither dismissed the sheet nor ran the handler, so this one succeeds and runs
  // ends at 1, not 2.
  EXPECT_FALSE(input::tapAlertAction(alert, u"Delete"));
  settle();
  EXPECT_EQ(runs, 1);
}

// ---- document picker ------------------------------------------------------------------

struct PickerRecorder : UIDocumentPickerDelegate {
  // Holds the URLs of the latest report, since each one overwrites the last; picks counts the
  // reports, so a test can tell one report from two.
  std::vector<NSURL> picked;
  int cancels = 0;
  int picks = 0;
  void documentPicker_didPickDocumentsAtURLs_(const Ref<UIDocumentPickerViewController>&,
                                              const std::vector<NSURL>& urls) override {
    ++picks;
    picked = urls;
  }
  void documentPickerWasCancelled_(const Ref<UIDocumentPickerViewController>&) override { ++cancels; }
};

// In import mode the delegate gets the URL of a copy under the temporary directory's Inbox folder,
// not of the source file. The name and contents are those of the source.
TEST_F(ScreensTest, ImportPickerHandsOverACopyInTmpAfterItIsGone) {
  container.write("note.txt", "hello from elsewhere");
  const std::string source = container.home() + "/note.txt";
  auto picker = std::make_shared<UIDocumentPickerViewController>(
      std::vector<std::string>{kUTTypeText, kUTTypePlainText}, UIDocumentPickerMode::import);
  auto delegate = std::make_shared<PickerRecorder>();
  picker->setDelegate(delegate);
  present(picker);

  // The pick is accepted inside the call, but the delegate hears of it in settle(). Code that
  // reads picked straight after the pick would find it empty.
  EXPECT_FALSE(input::pickDocuments(picker, {source}));
  EXPECT_EQ(delegate->picks, 0);  // told once the picker is gone
  settle();
  ASSERT_EQ(delegate->picks, 1);
  ASSERT_EQ(delegate->picked.size(), 1u);
  const std::string copy = delegate->picked[0].path();
  // rfind with position 0 can match at the very start alone, so a result of 0 means that copy
  // begins with the Inbox path.
  EXPECT_EQ(copy.rfind(pw::temporaryDirectory() + "Inbox/", 0), 0u) << copy;
  EXPECT_EQ(delegate->picked[0].lastPathComponent(), "note.txt");
  std::ifstream in(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello from elsewhere");
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ScreensTest, PickerRefusesWhatItCannotTake) {
  container.write("a.txt", "a");
  container.write("b.txt", "b");
  container.write("photo.png", "not text");
  auto picker = std::make_shared<UIDocumentPickerViewController>(
      std::vector<std::string>{kUTTypeText, kUTTypePlainText}, UIDocumentPickerMode::import);
  auto delegate = std::make_shared<PickerRecorder>();
  picker->setDelegate(delegate);

  // The file exists and has an accepted type, so the missing window is the one reason to refuse.
  // The check has to stand before present().
  EXPECT_EQ(input::pickDocuments(picker, {container.home() + "/a.txt"})->kind, InputError::Kind::notInWindow);
  present(picker);
  // Each list fails for its own reason: a type outside the accepted ones, a missing file, a
  // folder, two files where the picker takes one, and no file at all.
  const std::vector<std::vector<std::string>> refused = {
      {container.home() + "/photo.png"},
      {container.home() + "/missing.txt"},
      {container.home()},  // a folder
      {container.home() + "/a.txt", container.home() + "/b.txt"},
      {},
  };
  for (const auto& paths : refused) {
    auto err = input::pickDocuments(picker, paths);
    // Stops the test before err is dereferenced when a list was wrongly accepted; the message
    // gives the size of that list.
    ASSERT_TRUE(err) << paths.size();
    EXPECT_EQ(err->kind, InputError::Kind::refused) << err->message;
  }
  // Refusals leave the picker on screen, so after five of them it can still be cancelled. The
  // delegate then gets one cancel and no pick.
  EXPECT_FALSE(input::cancelDocumentPicker(picker));
  settle();
  EXPECT_EQ(delegate->cancels, 1);
  EXPECT_EQ(delegate->picks, 0);
}

// Works on path strings alone, so it needs neither the window fixture nor files on disk.
TEST(ServicesTypes, ConformanceFollowsTheTypeTree) {
  struct Case {
    const char* path;
    const char* type;
    bool text;
    bool plain;
  };
  // Plain text lies below text in the tree, so a type may be text without being plain text, as
  // HTML and JSON are, but not the reverse. Upper-case "A.TXT" gets the same type as "a.txt", and
  // a name with no extension falls back to public.data.
  const Case cases[] = {
      {"/x/a.txt", "public.plain-text", true, true},        {"/x/A.TXT", "public.plain-text", true, true},
      {"/x/main.swift", "public.swift-source", true, true}, {"/x/notes.md", "net.daringfireball.markdown", true, true},
      {"/x/page.html", "public.html", true, false},         {"/x/data.json", "public.json", true, false},
      {"/x/photo.png", "public.png", false, false},         {"/x/archive", "public.data", false, false},
  };
  for (const auto& c : cases) {
    std::string type = pw::typeIdentifierForPath(c.path);
    EXPECT_EQ(type, c.type) << c.path;
    EXPECT_EQ(pw::typeConformsTo(type, kUTTypeText), c.text) << c.path;
    EXPECT_EQ(pw::typeConformsTo(type, kUTTypePlainText), c.plain) << c.path;
    EXPECT_TRUE(pw::typeConformsTo(type, kUTTypeItem)) << c.path;
  }
}

// ---- colour picker ----------------------------------------------------------------------

struct ColourPickerRecorder : UIColorPickerViewControllerDelegate {
  std::vector<std::string> events;
  bool dismissOnFinish = false;
  void colorPickerViewControllerDidSelectColor_(const Ref<UIColorPickerViewController>& p) override {
    // Reads the colour back from the picker, so the recorded event also proves that selectedColor
    // was set before the delegate was called.
    events.push_back("select " + p->selectedColor.description());
  }
  void colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>& p) override {
    events.push_back("finish");
    // Lets the delegate close the picker itself, as an app may do, on top of the picker going away
    // on its own.
    if (dismissOnFinish) p->dismissViewController(true);
  }
};

TEST_F(ScreensTest, ColourPickerSelectsThenFinishesAndGoes) {
  // The outcome has to be the same whether or not the delegate dismisses. The second pass can
  // present from root because the first leaves nothing presented.
  for (bool delegateDismisses : {false, true}) {
    auto picker = std::make_shared<UIColorPickerViewController>();
    // Without alpha support the chosen colour is made opaque: red with alpha 0.5 below is stored
    // and reported with alpha 1.
    picker->supportsAlpha = false;
    auto delegate = std::make_shared<ColourPickerRecorder>();
    delegate->dismissOnFinish = delegateDismisses;
    picker->setDelegate(delegate);
    present(picker);
    EXPECT_FALSE(input::chooseColour(picker, UIColor::colorWithRed(1, 0, 0, 0.5)));
    EXPECT_EQ(picker->selectedColor, UIColor::colorWithRed(1, 0, 0, 1));  // no alpha: opaque
    // Both events are there before settle(), so this delegate is called within chooseColour,
    // unlike the document picker's, which waits until the picker is gone.
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"select " + UIColor::colorWithRed(1, 0, 0, 1).description(), "finish"}));
    settle();
    EXPECT_FALSE(root->presentedViewController()) << delegateDismisses;
    EXPECT_TRUE(input::chooseColour(picker, UIColor::blueColor()));  // no longer on screen
  }
}

// ---- share sheet --------------------------------------------------------------------------

TEST_F(ScreensTest, ShareSheetReportsItsItemsAndCompletes) {
  std::vector<pw::ShareReport> reports;
  // Returns the observer that was set before, which is put back at the end. The lambda refers to
  // the local vector, so it must not stay installed once the test is over.
  auto previous = pw::setShareObserver([&](const pw::ShareReport& r) { reports.push_back(r); });
  const NSURL file = NSURL::fileURLWithPath(container.documents() + "/My note.txt", false);
  auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{file, NSString(u"hello")},
                                                          std::vector<Ref<UIActivity>>{});
  sheet->excludedActivityTypes = {UIActivityTypeMail, UIActivityTypeAirDrop, UIActivityTypePrint};
  EXPECT_FALSE(sheet->popoverPresentationController());  // a phone has no popover
  std::vector<std::string> outcomes;
  sheet->completionWithItemsHandler = [&](const std::optional<UIActivityType>& type, bool completed,
                                          const std::vector<UIActivityItem>&, const NSError* error) {
    // Folds activity and outcome into one string: an activity that completed gives its type and "
    // completed", a closed sheet gives "none cancelled".
    outcomes.push_back(type.value_or("none") + (completed ? " completed" : " cancelled"));
    EXPECT_EQ(error, nullptr);
  };
  present(sheet);
  // The report is made when the sheet is presented, before the user has chosen anything.
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].items.size(), 2u);
  EXPECT_EQ(std::get<NSURL>(reports[0].items[0]), file);
  EXPECT_EQ(reports[0].excludedActivityTypes, sheet->excludedActivityTypes);
  // An excluded activity must not turn up among those on offer, so its count there has to be 0 for
  // each of the three.
  for (const auto& t : sheet->excludedActivityTypes) {
    EXPECT_EQ(std::count(reports[0].availableActivityTypes.begin(), reports[0].availableActivityTypes.end(), t), 0);
  }

  // Mail is excluded above, so choosing it is refused and the sheet stays open for the next
  // choice. The completion handler does not run for it, which is why outcomes ends with one entry.
  auto refused = input::finishShare(sheet, UIActivityTypeMail);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->kind, InputError::Kind::refused);
  EXPECT_FALSE(input::finishShare(sheet, UIActivityTypeCopyToPasteboard));
  settle();
  EXPECT_EQ(outcomes, std::vector<std::string>{UIActivityTypeCopyToPasteboard + " completed"});
  EXPECT_FALSE(root->presentedViewController());
  pw::setShareObserver(previous);
}

TEST_F(ScreensTest, ShareSheetOnATabletIsAPopoverFromItsSourceView) {
  // Set before the sheet is created, so that the sheet has a popover controller; with the phone
  // profile it has none.
  pw::setDeviceProfile(pw::DeviceProfile::pad());
  std::vector<pw::ShareReport> reports;
  auto previous = pw::setShareObserver([&](const pw::ShareReport& r) { reports.push_back(r); });
  auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{NSString(u"link")},
                                                          std::vector<Ref<UIActivity>>{});
  ASSERT_TRUE(sheet->popoverPresentationController());
  sheet->popoverPresentationController()->setSourceView(root->view());
  bool cancelled = false;
  // Cancelling means no activity type and completed false together. finishShare with std::nullopt
  // below stands for the user closing the sheet.
  sheet->completionWithItemsHandler = [&](const std::optional<UIActivityType>& type, bool completed,
                                          const std::vector<UIActivityItem>&,
                                          const NSError*) { cancelled = !type && !completed; };
  present(sheet);
  ASSERT_EQ(reports.size(), 1u);
  // The report holds the source view weakly, so it has to be locked before the comparison.
  EXPECT_EQ(reports[0].sourceView.lock(), root->view());
  EXPECT_FALSE(input::finishShare(sheet, std::nullopt));
  settle();
  EXPECT_TRUE(cancelled);
  pw::setShareObserver(previous);
}

// ---- colour slider ----------------------------------------------------------------------

struct SliderRecorder : ColorSliderDelegate {
  // Takes the colours the user picks. Value changes arrive apart from these in rgb and hsb, as
  // four numbers with alpha last, so the test can tell a pick from a refresh.
  std::vector<UIColor> gotten;
  std::vector<std::array<double, 4>> rgb, hsb;
  void colourGottenWithColour_(const UIColor& c) override { gotten.push_back(c); }
  void colourValuesChangedTo_green_blue_alpha_(double r, double g, double b, double a) override {
    rgb.push_back({r, g, b, a});
  }
  void colourValuesChangedTo_saturation_brightness_alpha_(double h, double s, double b, double a) override {
    hsb.push_back({h, s, b, a});
  }
};

TEST_F(ScreensTest, ColourSliderReportsPickedColoursAndValueChanges) {
  auto slider = std::make_shared<ColorSlider>(CGRect{{20, 300}, {300, 40}});
  root->view()->addSubview(slider);
  auto delegate = std::make_shared<SliderRecorder>();
  slider->setDelegate(delegate);
  // Half the height of 40 gives a radius of 20. The tap near the end of the test relies on this,
  // because the radius insets the track at both ends.
  slider->setThumbRadius(slider->bounds().size.height / 2);
  slider->setColour(UIColor::blueColor());
  EXPECT_TRUE(delegate->gotten.empty() && delegate->rgb.empty());  // set-up reports nothing

  slider->setColourAlpha(0.25);
  auto c = slider->colour();
  EXPECT_NEAR(c.blue(), 1, 1e-9);
  EXPECT_NEAR(c.alpha(), 0.25, 1e-9);
  slider->refreshColour();
  slider->refreshThumb();
  EXPECT_TRUE(delegate->gotten.empty());
  // From the alpha change through both refreshes there is one rgb and one hsb report in total, and
  // no picked colour, since the user did nothing.
  ASSERT_EQ(delegate->rgb.size(), 1u);
  EXPECT_NEAR(delegate->rgb[0][3], 0.25, 1e-9);
  ASSERT_EQ(delegate->hsb.size(), 1u);
  // Hue is a fraction of the full circle: blue sits at 240 of 360 degrees, which is 2/3.
  EXPECT_NEAR(delegate->hsb[0][0], 2.0 / 3.0, 1e-9);  // blue's hue

  // The user picks red: the control keeps its own alpha.
  EXPECT_FALSE(input::pickColour(slider, UIColor::colorWithRed(1, 0, 0, 1)));
  ASSERT_EQ(delegate->gotten.size(), 1u);
  EXPECT_NEAR(delegate->gotten[0].red(), 1, 1e-9);
  EXPECT_NEAR(delegate->gotten[0].blue(), 0, 1e-9);
  // The picked red had alpha 1, but the delegate gets the 0.25 set earlier.
  EXPECT_NEAR(delegate->gotten[0].alpha(), 0.25, 1e-9);
  EXPECT_EQ(delegate->rgb.size(), 2u);

  // A tap on the track picks the hue under the finger.
  EXPECT_FALSE(input::tapAt(slider, CGPoint{20 + 260 / 3.0, 20}));
  // The track runs from x = 20 to x = 280, 260 wide, since the thumb radius is taken off both ends
  // of 300. The tap at 20 + 260/3 is therefore one third along, and hue 1/3 is green.
  ASSERT_EQ(delegate->gotten.size(), 2u);
  EXPECT_NEAR(delegate->hsb.back()[0], 1.0 / 3.0, 1e-9);

  // A hidden slider refuses the pick, and the count of picked colours stays at 2.
  slider->setHidden(true);
  EXPECT_EQ(input::pickColour(slider, UIColor::greenColor())->kind, InputError::Kind::hidden);
  EXPECT_EQ(delegate->gotten.size(), 2u);
}

}  // namespace
