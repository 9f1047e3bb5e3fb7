/*
 * Fills the side menu's table from a fixed list of entries and turns a tap on a row into an action
 * chosen by the row's number. The first two rows go through replaceRootStack, which swaps the
 * screens behind the menu; the others go through openStoreLink or the share sheet. The links are
 * static strings built from macros, so a build can override them without touching the code. Screen
 * changes and closing the menu both depend on finding the side-menu container that encloses this
 * controller.
 */
#include "app/SideMenuViewController.h"

#include "app/AppConstants.h"
#include "app/MyCreationViewController.h"
#include "app/RootNavigationViewController.h"
#include "app/TextEditViewController.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSNotificationCenter.h"
#include "platform/Foundation/NSURL.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/UIActivityViewController.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIDevice.h"
#include "platform/UIKit/UIImage.h"

// The build may pass its own store links (e.g. -DPENWICK_APP_STORE_PAGE_LINK=\"...\").
#ifndef PENWICK_APP_STORE_PAGE_LINK
#define PENWICK_APP_STORE_PAGE_LINK "https://apps.apple.com/app/id0000000000"
#endif
#ifndef PENWICK_APP_REVIEW_PAGE_LINK
#define PENWICK_APP_REVIEW_PAGE_LINK "https://apps.apple.com/app/id0000000000?action=write-review"
#endif
#ifndef PENWICK_DEVELOPER_PAGE_LINK
#define PENWICK_DEVELOPER_PAGE_LINK "https://apps.apple.com/developer/id0000000000"
#endif

// The empty u"" literal joins with the macro's plain literal at compile time and makes the whole a
// UTF-16 string. A macro passed by the build must therefore expand to a quoted string literal, not
// to a variable or a bare address.
NSString SideMenuViewController::appStorePageLink = u"" PENWICK_APP_STORE_PAGE_LINK;
NSString SideMenuViewController::appReviewPageLink = u"" PENWICK_APP_REVIEW_PAGE_LINK;
NSString SideMenuViewController::developerPageLink = u"" PENWICK_DEVELOPER_PAGE_LINK;

PW_REGISTER_CLASS(SideMenuTableViewCell, UITableViewCell, c) {
  c.outlet("FeatureImage", &SideMenuTableViewCell::FeatureImage);
  c.outlet("FeatureName", &SideMenuTableViewCell::FeatureName);
}

namespace {
constexpr const char16_t* kCellIdentifier = u"SideMenuTableViewCell";
}

// The order here is tied to the row numbers in tableView_didSelectRowAtIndexPath_: "Rate Us" is
// index 3 and case 3 there rates the app. Moving or inserting an entry means changing both places.
std::vector<Feature> SideMenuViewController::features() {
  return {
      {u"NoteEdit", u"Note Edit"}, {u"My Creation", u"My Creation"}, {u"MoreApp", u"More App"},
      {u"Rateus", u"Rate Us"},     {u"Share App", u"Share App"},
  };
}

UIStatusBarStyle SideMenuViewController::preferredStatusBarStyle() const {
  return pw::systemVersionAtLeast(13) ? UIStatusBarStyle::darkContent : UIStatusBarStyle::defaultStyle;
}

void SideMenuViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Makes UIKit ask preferredStatusBarStyle again.
  setNeedsStatusBarAppearanceUpdate();
  auto self = ref<SideMenuViewController>();
  FeatureTableview->setDelegate(self);
  FeatureTableview->setDataSource(self);
  // Nothing observes it; it is posted for whoever may listen.
  NSNotificationCenter::defaultCenter().postNotificationName("TableViewCellSelected", nullptr);
}

NSInteger SideMenuViewController::tableView_numberOfRowsInSection_(UITableView* /*tableView*/, NSInteger /*section*/) {
  return static_cast<NSInteger>(FeatureArr.size());
}

Ref<UITableViewCell> SideMenuViewController::tableView_cellForRowAtIndexPath_(UITableView* tableView,
                                                                              const NSIndexPath& indexPath) {
  Ref<UITableViewCell> dequeued = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
  auto cell = std::dynamic_pointer_cast<SideMenuTableViewCell>(dequeued);
  // A row outside FeatureArr, or a cell of another class, is returned unfilled; with no dequeued
  // cell at all a plain one is made, so the table never receives null.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(FeatureArr.size())) {
    return dequeued ? dequeued : std::make_shared<UITableViewCell>();
  }
  const Feature& feature = FeatureArr[static_cast<std::size_t>(indexPath.row)];
  cell->FeatureImage->setImage(UIImage::imageNamed(feature.Img));
  cell->FeatureName->setText(feature.Name);
  // A tapped row shows no highlight.
  auto background = std::make_shared<UIView>();
  background->setBackgroundColor(UIColor::clearColor());
  cell->setSelectedBackgroundView(background);
  return cell;
}

void SideMenuViewController::tableView_didSelectRowAtIndexPath_(UITableView* /*tableView*/,
                                                                const NSIndexPath& indexPath) {
  switch (indexPath.row) {
    case 0: replaceRootStack<TextEditViewController>(pw::kEditorScreenIdentifier); break;
    case 1: replaceRootStack<MyCreationViewController>(pw::kLibraryScreenIdentifier); break;
    case 2: openStoreLink(developerPageLink); break;
    case 3:
      // The menu closes even when the review link could not be opened, because openStoreLink
      // reports nothing back.
      rateApp();
      hideMenu();
      break;
    case 4: shareApp(); break;
    default: break;
  }
}

// The template's body can stay in this source file because its only uses are the two rows above.
template <class Screen>
void SideMenuViewController::replaceRootStack(const NSString& identifier) {
  auto container = SideMenuController::enclosing(*this);
  const double duration = container ? container->leftViewAnimationDuration() : 0;
  // Without a container the duration falls back to 0, but the replacement then returns null and
  // the menu is left alone.
  if (RootNavigationViewController::replaceRootStack<Screen>(*this, identifier, duration)) hideMenu();
}

void SideMenuViewController::hideMenu() {
  if (auto container = SideMenuController::enclosing(*this)) container->hideLeftView(true);
}

void SideMenuViewController::openStoreLink(const NSString& link) {
  auto url = NSURL::URLWithString(link);
  auto application = UIApplication::sharedApplication();
  // The order matters: the URL and the application are checked for null before canOpenURL
  // dereferences them.
  if (!url || !application || !application->canOpenURL(*url)) {
    pw::print("Can not open");
    return;
  }
  application->openURL(*url);
}

void SideMenuViewController::rateApp() { openStoreLink(appReviewPageLink); }

void SideMenuViewController::shareApp() {
  auto url = NSURL::URLWithString(appStorePageLink);
  if (!url) return;
  auto sheet =
      std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{*url}, std::vector<Ref<UIActivity>>{});
  // On an iPad UIKit shows the sheet as a popover and raises an exception if it has no anchor, so
  // the source view is set before presenting.
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::pad) {
    if (auto popover = sheet->popoverPresentationController()) popover->setSourceView(view());
  }
  presentViewController(sheet, true);
}

PW_REGISTER_CLASS(SideMenuViewController, UIViewController, c) {
  c.outlet("FeatureTableview", &SideMenuViewController::FeatureTableview);
  c.method("tableView:numberOfRowsInSection:", &SideMenuViewController::tableView_numberOfRowsInSection_);
  c.method("tableView:cellForRowAtIndexPath:", &SideMenuViewController::tableView_cellForRowAtIndexPath_);
  c.method("tableView:didSelectRowAtIndexPath:", &SideMenuViewController::tableView_didSelectRowAtIndexPath_);
}
