#pragma once
// The side menu: the left view of the side-menu container, a table of five
// entries. "Note Edit" and "My Creation" put a fresh editor or library in
// place of every screen of the root navigation controller and close the menu;
// "More App" opens the maker's developer page on the store and "Rate Us" the
// app's review page (which closes the menu); "Share App" shares the app's
// store page from a share sheet while the menu stays open.
//
// The menu's cell is declared here as well.

#include <vector>

#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UITableView.h"
#include "platform/UIKit/UITableViewCell.h"
#include "platform/UIKit/UIViewController.h"

// One menu entry: the name of its image asset and its title.
struct Feature {
  NSString Img;
  NSString Name;
};

// A menu row (reuse identifier "SideMenuTableViewCell"); the menu fills it.
class SideMenuTableViewCell : public UITableViewCell {
 public:
  SideMenuTableViewCell() = default;

  IBStrongOutlet<UIImageView> FeatureImage;
  IBStrongOutlet<UILabel> FeatureName;
};

class SideMenuViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  SideMenuViewController() = default;

  // The store links, settings of the build: the app's page on the store
  // (shared by "Share App"), the page on which a user reviews the app
  // ("Rate Us") and the maker's developer page ("More App").
  static NSString appStorePageLink;
  static NSString appReviewPageLink;
  static NSString developerPageLink;

  // The five entries, in menu order.
  const std::vector<Feature> FeatureArr = features();
  IBStrongOutlet<UITableView> FeatureTableview;

  void viewDidLoad() override;
  // Dark content from OS 13, the default style before.
  UIStatusBarStyle preferredStatusBarStyle() const override;

  NSInteger tableView_numberOfRowsInSection_(UITableView* tableView, NSInteger section) override;
  Ref<UITableViewCell> tableView_cellForRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath_(UITableView* tableView, const NSIndexPath& indexPath) override;

  // Opens appReviewPageLink.
  void rateApp();
  // Presents a share sheet of appStorePageLink (a popover anchored to the
  // menu's view on a tablet); an invalid link shares nothing.
  void shareApp();

  static std::vector<Feature> features();

 private:
  // Opens a store link, or writes "Can not open" when it is no valid URL or
  // the system cannot open it.
  static void openStoreLink(const NSString& link);
  // Root-stack replacement with a fresh screen; closes the menu when done.
  template <class Screen>
  void replaceRootStack(const NSString& identifier);
  void hideMenu();
};
