/*
 * Builds a one-screen app in code whose handlers mostly answer with a console line, so a test can
 * drive the device and then check what was printed. useDeviceTestApp() sets the manifest; at
 * launch either the app delegate or the scene delegate, depending on the OS version, calls
 * makeWindow, which shows a DeviceTestViewController. Its loadView creates the controls and makes
 * the controller their target, delegate and data source. Controls name their actions as strings,
 * and the class registrations tie those strings to methods, so both sides must be changed
 * together.
 */
#include "tests/support/DeviceTestApp.h"

#include "platform/ColorSlider/ColorSlider.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/ProgressHUD/ProgressOverlay.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIAlertController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIColorPickerViewController.h"
#include "platform/UIKit/UIDocumentPickerViewController.h"
#include "platform/UIKit/UIGestureRecognizer.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIPrintInteractionController.h"
#include "platform/UIKit/UIScene.h"
#include "platform/UIKit/UISlider.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UITextView.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UIWindow.h"

namespace {
// Views made with the default constructor, then framed.
template <class V>
Ref<V> framed(CGRect frame) {
  auto v = std::make_shared<V>();
  v->setFrame(frame);
  return v;
}
}  // namespace

// ---- the screen -------------------------------------------------------------------

class DeviceTestCell : public UITableViewCell {
 public:
  IBOutlet<UILabel> RowLbl;
  IBOutlet<UIButton> MoreBt;
  // Set by the table's data source each time it hands out the cell; this is how a row button
  // learns its row number.
  std::function<void()> onMore;
  void MoreBt_() {
    // Empty until the data source has filled the cell in, and calling an empty std::function
    // throws.
    if (onMore) onMore();
  }
};

// The colon belongs to the action's name: "MoreBt:" here must equal the string the cell factory
// passes to addTarget.
PW_REGISTER_CLASS(DeviceTestCell, UITableViewCell, c) {
  c.outlet("RowLbl", &DeviceTestCell::RowLbl);
  c.outlet("MoreBt", &DeviceTestCell::MoreBt);
  c.action("MoreBt:", &DeviceTestCell::MoreBt_);
}

// One object plays every delegate and data source role of the screen, so all callbacks end up here
// and no helper objects need to be kept alive.
class DeviceTestViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UIDocumentPickerDelegate,
                                 public UIColorPickerViewControllerDelegate,
                                 public ColorSliderDelegate,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegate {
 public:
  IBOutlet<UILabel> TitleLbl;
  IBOutlet<UIButton> SaveBt;
  IBOutlet<UIButton> HiddenBt;
  IBOutlet<UIButton> OffBt;
  IBOutlet<UIButton> CoveredBt;
  IBOutlet<UIView> CoverView;
  IBOutlet<UITextField> NameField;
  IBOutlet<UITextView> TextView;
  IBOutlet<UISlider> SizeSlider;
  IBOutlet<UITableView> RowsTable;
  IBOutlet<UIView> SwipeView;
  IBOutlet<UIButton> LaterBt;
  IBOutlet<UIButton> AlertBt;
  IBOutlet<ColorSlider> ColourSlider;
  IBOutlet<UICollectionView> ColourCollection;

  void loadView() override {
    // Only the root takes its size from the device. The controls sit at fixed coordinates,
    // whatever the screen size.
    auto root = framed<UIView>({{0, 0}, pw::currentDeviceProfile().screenSize});
    auto label = framed<UILabel>({{10, 40}, {200, 30}});
    label->setText(u"Notes");
    root->addSubview(label);
    // With no storyboard to connect them, outlets are assigned by hand; the view tree and the
    // outlet then share the same object.
    TitleLbl = label;
    SaveBt = button(root, u"Save", {10, 80}, "SaveBt:");
    // The hidden, disabled and covered buttons share Save's action, so a touch that got through to
    // one of them would show up as a "saved" line.
    HiddenBt = button(root, u"Hidden", {120, 80}, "SaveBt:");
    HiddenBt->setHidden(true);
    OffBt = button(root, u"Off", {230, 80}, "SaveBt:");
    OffBt->setEnabled(false);
    CoveredBt = button(root, u"Covered", {10, 130}, "SaveBt:");
    // Added after CoveredBt and therefore above it. It spans x 0 to 200 and y 120 to 180, which
    // takes in the whole button at x 10 to 110 and y 130 to 170. Moving either frame, or adding
    // them in another order, would uncover the button.
    auto cover = framed<UIView>({{0, 120}, {200, 60}});
    root->addSubview(cover);
    CoverView = cover;
    auto field = framed<UITextField>({{10, 190}, {300, 30}});
    field->setPlaceholder(u"Name");
    root->addSubview(field);
    NameField = field;
    auto text = framed<UITextView>({{10, 230}, {370, 120}});
    text->setText(u"Hello");
    root->addSubview(text);
    TextView = text;
    auto slider = framed<UISlider>({{10, 360}, {300, 30}});
    slider->setMaximumValue(100);
    slider->addTarget(ref(), "SizeSlider:", UIControlEventValueChanged);
    root->addSubview(slider);
    SizeSlider = slider;
    auto table = framed<UITableView>({{0, 400}, {390, 200}});
    // Makes a cell for the identifier that the data source dequeues; the two strings must match.
    // Text and row number are left out here because a cell can serve different rows.
    table->registerCellFactory(u"DeviceTestCell", [] {
      auto cell = std::make_shared<DeviceTestCell>();
      cell->setFrame({{0, 0}, {390, 44}});
      auto l = framed<UILabel>({{10, 5}, {200, 34}});
      cell->addSubview(l);
      cell->RowLbl = l;
      auto b = framed<UIButton>({{300, 5}, {80, 34}});
      b->setTitle(u"More", UIControlStateNormal);
      // The target is the cell and not the controller, so the press reaches MoreBt_ of the very
      // row that was touched.
      b->addTarget(cell, "MoreBt:", UIControlEventTouchUpInside);
      cell->addSubview(b);
      cell->MoreBt = b;
      return cell;
    });
    // ref() is cast across to the interface type, and the result shares ownership with the
    // controller. If a base class were dropped from the controller, the cast would yield null.
    table->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(ref()));
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(ref()));
    root->addSubview(table);
    RowsTable = table;
    auto swipeArea = framed<UIView>({{0, 610}, {390, 60}});
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    // Only a swipe to the left is recognised, which is why swiped_ can print a fixed direction.
    swipe->setDirection(UISwipeGestureRecognizerDirectionLeft);
    swipe->addTarget(ref(), "swiped:");
    swipeArea->addGestureRecognizer(swipe);
    root->addSubview(swipeArea);
    SwipeView = swipeArea;
    LaterBt = button(root, u"Later", {10, 680}, "LaterBt:");
    AlertBt = button(root, u"Ask", {120, 680}, "AlertBt:");
    // The buttons from here to "Rate" get no outlet, so the returned reference is dropped and the
    // root view alone keeps them.
    button(root, u"Import", {230, 680}, "ImportBt:");
    button(root, u"Colours", {10, 730}, "ColourBt:");
    button(root, u"Share", {120, 730}, "ShareBt:");
    button(root, u"Review", {230, 730}, "ReviewBt:");
    button(root, u"Busy", {10, 780}, "BusyBt:");
    button(root, u"Print", {120, 780}, "PrintBt:");
    button(root, u"Rate", {230, 30}, "RateBt:");
    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    // Four items of 30 with three gaps of 5 take 135 points, so they fit on one line of the
    // 170-point-wide collection. Larger items or more of them could wrap out of its 40-point
    // height.
    flow->setItemSize({30, 30});
    flow->setMinimumInteritemSpacing(5);
    auto collection = std::make_shared<UICollectionView>(CGRect{{220, 130}, {170, 40}}, flow);
    collection->registerCellFactory(u"Swatch", [] { return std::make_shared<UICollectionViewCell>(); });
    collection->setDataSource(std::dynamic_pointer_cast<UICollectionViewDataSource>(ref()));
    collection->setDelegate(std::dynamic_pointer_cast<UICollectionViewDelegate>(ref()));
    root->addSubview(collection);
    ColourCollection = collection;
    auto colours = framed<ColorSlider>({{230, 780}, {150, 30}});
    colours->setDelegate(std::dynamic_pointer_cast<ColorSliderDelegate>(ref()));
    root->addSubview(colours);
    ColourSlider = colours;
    // Handed over once the tree is complete. loadView has to set the view itself, as no storyboard
    // supplies one.
    setView(root);
  }

  void SaveBt_() { pw::print("saved", TextView->text()); }
  void SizeSlider_() { pw::print("size", static_cast<double>(SizeSlider->value())); }
  void swiped_() { pw::print("swiped left"); }
  void LaterBt_() {
    // Runs from the main queue five seconds later by the platform's clock. The block captures
    // nothing, so it does not depend on the controller still being there.
    DispatchQueue::main().asyncAfter(5, [] { pw::print("later"); });
  }
  void AlertBt_() {
    auto alert = UIAlertController::alertControllerWithTitle(u"Sure?", u"Really?", UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle(u"OK", UIAlertActionStyle::defaultStyle,
                                                    [](const Ref<UIAlertAction>&) { pw::print("ok"); }));
    // Cancel has no handler: choosing it prints nothing, which tells it apart from "ok".
    alert->addAction(UIAlertAction::actionWithTitle(u"Cancel", UIAlertActionStyle::cancel));
    presentViewController(alert, true);
  }

  void ImportBt_() {
    auto picker = std::make_shared<UIDocumentPickerViewController>(
        std::vector<std::string>{kUTTypeText, kUTTypePlainText}, UIDocumentPickerMode::import);
    picker->setDelegate(std::dynamic_pointer_cast<UIDocumentPickerDelegate>(ref()));
    presentViewController(picker, true);
  }
  void documentPicker_didPickDocumentsAtURLs_(const Ref<UIDocumentPickerViewController>&,
                                              const std::vector<NSURL>& urls) override {
    // Prints one line per file, with only its last path component, so the expected text does not
    // depend on the folder the file came from.
    for (const NSURL& url : urls) pw::print("picked", url.lastPathComponent());
  }
  void documentPickerWasCancelled_(const Ref<UIDocumentPickerViewController>&) override { pw::print("pick cancelled"); }
  void ColourBt_() {
    auto picker = std::make_shared<UIColorPickerViewController>();
    picker->setDelegate(std::dynamic_pointer_cast<UIColorPickerViewControllerDelegate>(ref()));
    presentViewController(picker, true);
  }
  void colorPickerViewControllerDidSelectColor_(const Ref<UIColorPickerViewController>& picker) override {
    // Only red, green and blue are printed; a change of alpha alone repeats the same line.
    pw::print("colour", picker->selectedColor.red(), picker->selectedColor.green(), picker->selectedColor.blue());
  }
  void colorPickerViewControllerDidFinish_(const Ref<UIColorPickerViewController>&) override {
    pw::print("colours done");
  }
  void ShareBt_() {
    // Shares two kinds of item, a text and a file URL. The path contains a space, which has to be
    // escaped in the URL's string form.
    auto sheet = std::make_shared<UIActivityViewController>(
        std::vector<UIActivityItem>{NSString(u"Hi"), NSURL::fileURLWithPath("/tmp/a b.txt", false)},
        std::vector<Ref<UIActivity>>{});
    sheet->excludedActivityTypes = {UIActivityTypeAirDrop};
    sheet->completionWithItemsHandler = [](const std::optional<UIActivityType>& type, bool completed,
                                           const std::vector<UIActivityItem>&, const NSError*) {
      // The type is absent when no activity was chosen, and "none" then stands in for it.
      pw::print("share done", type.value_or("none"), completed);
    };
    presentViewController(sheet, true);
  }
  void ReviewBt_() { SKStoreReviewController::requestReview(); }
  void RateBt_() {
    // Parsing yields an optional, so the link is opened only when the string made a URL.
    if (auto url = NSURL::URLWithString("itms-apps://itunes.apple.com/app/id1"))
      UIApplication::sharedApplication()->openURL(*url);
  }
  void BusyBt_() {
    // The mask is set before the overlay is shown so that it is in place for this showing.
    ProgressOverlay::setDefaultMaskTypeRaw(3);
    ProgressOverlay::showWithStatus(u"Working...");
    // The handler returns at once with the overlay up; it goes away only when the main queue
    // reaches this block two seconds later.
    DispatchQueue::main().asyncAfter(2, [] { ProgressOverlay::dismiss(); });
  }
  void PrintBt_() {
    auto controller = UIPrintInteractionController::sharedPrintController();
    // The print controller is a shared object, so each press gives it new print info and a new
    // formatter. The info must be assigned before its jobName is set through it.
    controller->printInfo = UIPrintInfo::printInfo();
    controller->printInfo->jobName = "Notes";
    // Takes the text as it stands at the press, including what was typed before.
    controller->printFormatter = std::make_shared<UISimpleTextPrintFormatter>(TextView->attributedText());
    controller->presentAnimated(true);
  }

  void colourGottenWithColour_(const UIColor& c) override { pw::print("slider colour", c.red(), c.green(), c.blue()); }
  // The two component callbacks stay silent, so a slider change is reported only through
  // colourGottenWithColour_.
  void colourValuesChangedTo_green_blue_alpha_(double, double, double, double) override {}
  void colourValuesChangedTo_saturation_brightness_alpha_(double, double, double, double) override {}

  NSInteger collectionView_numberOfItemsInSection_(UICollectionView*, NSInteger) override { return 4; }
  Ref<UICollectionViewCell> collectionView_cellForItemAtIndexPath_(UICollectionView* cv,
                                                                   const NSIndexPath& ip) override {
    return cv->dequeueReusableCellWithReuseIdentifier(u"Swatch", ip);
  }
  void collectionView_didSelectItemAtIndexPath_(UICollectionView*, const NSIndexPath& ip) override {
    // Item numbers count from 0, so the four items print as 0 to 3.
    pw::print("item", ip.item());
  }

  // The same count is given for any section. Rows are numbered 0 to 2.
  NSInteger tableView_numberOfRowsInSection_(UITableView*, NSInteger) override { return 3; }
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* table, const NSIndexPath& ip) override {
    auto cell =
        std::dynamic_pointer_cast<DeviceTestCell>(table->dequeueReusableCellWithIdentifier(u"DeviceTestCell", ip));
    cell->RowLbl->setText(u"Row " + pw::fromUTF8(std::to_string(ip.row)));
    // Copied out because `ip` is a reference that need not outlive this call, while the closure
    // stays with the cell.
    const NSInteger row = ip.row;
    // Replaced on every dequeue: a cell that served row 0 and is reused for row 2 must print "more
    // 2", not "more 0".
    cell->onMore = [row] { pw::print("more", row); };
    return cell;
  }
  void tableView_didSelectRowAtIndexPath_(UITableView*, const NSIndexPath& ip) override { pw::print("row", ip.row); }

 private:
  // `at` is the top left corner and the size is always 100 by 40. Columns at x 10, 120 and 230
  // therefore leave gaps of 10 points, as do the rows at y 680, 730 and 780.
  Ref<UIButton> button(const Ref<UIView>& root, const NSString& title, CGPoint at, const char* action) {
    auto b = framed<UIButton>({at, {100, 40}});
    b->setTitle(title, UIControlStateNormal);
    b->addTarget(ref(), action, UIControlEventTouchUpInside);
    root->addSubview(b);
    return b;
  }
};

// A control added to loadView needs its action listed here, and an outlet line too if tests are to
// look it up by name.
PW_REGISTER_CLASS(DeviceTestViewController, UIViewController, c) {
  c.outlet("TitleLbl", &DeviceTestViewController::TitleLbl);
  c.outlet("SaveBt", &DeviceTestViewController::SaveBt);
  c.outlet("HiddenBt", &DeviceTestViewController::HiddenBt);
  c.outlet("OffBt", &DeviceTestViewController::OffBt);
  c.outlet("CoveredBt", &DeviceTestViewController::CoveredBt);
  c.outlet("CoverView", &DeviceTestViewController::CoverView);
  c.outlet("NameField", &DeviceTestViewController::NameField);
  c.outlet("TextView", &DeviceTestViewController::TextView);
  c.outlet("SizeSlider", &DeviceTestViewController::SizeSlider);
  c.outlet("RowsTable", &DeviceTestViewController::RowsTable);
  c.outlet("SwipeView", &DeviceTestViewController::SwipeView);
  c.outlet("LaterBt", &DeviceTestViewController::LaterBt);
  c.outlet("AlertBt", &DeviceTestViewController::AlertBt);
  c.outlet("ColourSlider", &DeviceTestViewController::ColourSlider);
  c.outlet("ColourCollection", &DeviceTestViewController::ColourCollection);
  c.action("SaveBt:", &DeviceTestViewController::SaveBt_);
  c.action("SizeSlider:", &DeviceTestViewController::SizeSlider_);
  c.action("swiped:", &DeviceTestViewController::swiped_);
  c.action("LaterBt:", &DeviceTestViewController::LaterBt_);
  c.action("AlertBt:", &DeviceTestViewController::AlertBt_);
  c.action("ImportBt:", &DeviceTestViewController::ImportBt_);
  c.action("ColourBt:", &DeviceTestViewController::ColourBt_);
  c.action("ShareBt:", &DeviceTestViewController::ShareBt_);
  c.action("ReviewBt:", &DeviceTestViewController::ReviewBt_);
  c.action("BusyBt:", &DeviceTestViewController::BusyBt_);
  c.action("PrintBt:", &DeviceTestViewController::PrintBt_);
  c.action("RateBt:", &DeviceTestViewController::RateBt_);
}

// ---- the delegates ------------------------------------------------------------------

namespace {
Ref<UIWindow> makeWindow(const Ref<UIWindowScene>& scene) {
  // Without a scene the window is made by the plain constructor, which serves both the launch
  // before OS 13 and a scene that is not a window scene.
  auto window = scene ? std::make_shared<UIWindow>(scene) : std::make_shared<UIWindow>();
  window->setRootViewController(std::make_shared<DeviceTestViewController>());
  window->makeKeyAndVisible();
  return window;
}
}  // namespace

class DeviceTestAppDelegate : public UIResponder, public UIApplicationDelegate {
 public:
  bool application_didFinishLaunchingWithOptions_(UIApplication*, const UIApplicationLaunchOptions&) override {
    pw::print("launched");
    // Exactly one delegate makes the window. On OS 12 it happens here; on 13 or later this is
    // skipped and the scene delegate does it when the scene connects. The window is stored in the
    // delegate, which keeps it and its root controller alive.
    if (pw::currentDeviceProfile().systemMajorVersion() < 13) window = makeWindow(nullptr);
    return true;
  }
  void applicationDidBecomeActive_(UIApplication*) override { pw::print("active"); }
  void applicationDidEnterBackground_(UIApplication*) override { pw::print("background"); }
  void applicationWillEnterForeground_(UIApplication*) override { pw::print("foreground"); }
};

// No outlets or actions to list, but the registration lets the launch find the class by its name.
PW_REGISTER_CLASS(DeviceTestAppDelegate, UIResponder, c) {}

class DeviceTestSceneDelegate : public UIResponder, public UIWindowSceneDelegate {
 public:
  void scene_willConnectToSession_options_(UIScene* scene, UISceneSession*, UISceneConnectionOptions*) override {
    // Turns the raw pointer into a shared reference before the cast. The cast gives null for
    // another kind of scene, which makeWindow accepts.
    auto ws = std::dynamic_pointer_cast<UIWindowScene>(scene->ref<UIScene>());
    window = makeWindow(ws);
  }
  // The "scene" prefix keeps these lines apart from the app delegate's, so a test can see which
  // delegate was called and in what order.
  void sceneDidBecomeActive_(UIScene*) override { pw::print("scene active"); }
  void sceneDidEnterBackground_(UIScene*) override { pw::print("scene background"); }
  void sceneWillEnterForeground_(UIScene*) override { pw::print("scene foreground"); }
};

// The manifest in useDeviceTestApp() names this class as a string, so renaming it means changing
// both.
PW_REGISTER_CLASS(DeviceTestSceneDelegate, UIResponder, c) {}

namespace pw::test {

void useDeviceTestApp() {
  AppManifest manifest;
  // No storyboard is named, since makeWindow creates the root controller itself.
  manifest.mainStoryboardName.clear();
  manifest.sceneConfigurations = {{"Default Configuration", "DeviceTestSceneDelegate", ""}};
  // Replaces the whole manifest. The harness keeps the manifest through its resets, so this holds
  // for later launches in the process until another one is set.
  Application::setManifest(manifest);
}

}  // namespace pw::test
