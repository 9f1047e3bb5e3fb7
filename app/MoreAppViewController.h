#pragma once
// The more-apps screen: two lists of promoted apps, the recommended list
// (tag 0) and the top-rated list (any other tag), whose items show an image
// and a name and open the app's page in the store when tapped. The screen
// stands in the storyboard "Main" with its two cells; nothing in the app
// opens it or fills its lists yet, so as it stands it shows two empty lists.
//
// Also here: the record of one promoted app (MoreAppData), the two cells and
// the two empty helper types kept with the screen.

#include <optional>
#include <vector>

#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSJSONSerialization.h"
#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIActivityIndicatorView.h"
#include "platform/UIKit/UIButton.h"
#include "platform/UIKit/UICollectionView.h"
#include "platform/UIKit/UIImage.h"
#include "platform/UIKit/UIImageView.h"
#include "platform/UIKit/UILabel.h"
#include "platform/UIKit/UIViewController.h"

// ---- records ---------------------------------------------------------------

// One promoted app. Coded as a keyed record whose keys are the field names
// ("app_id", "app_name", "page_app_img", "appstore_id"), as a JSON object.
struct MoreAppData {
  std::optional<NSString> app_id;        // nothing reads it
  std::optional<NSString> app_name;      // shown under the image
  std::optional<NSString> page_app_img;  // the image's address
  std::optional<NSString> appstore_id;   // appended to the store's app-page address

  // Reads each key when present: an absent key or null gives none, any other
  // value that is no string is an error (NSCocoaErrorDomain 4864, the key in
  // NSCodingPath), as is a record that is no object. Other keys are ignored.
  static std::optional<MoreAppData> decode(const pw::JSONValue& record, NSError* error = nullptr);
  // The same from JSON text; malformed text is the reader's error (3840).
  static std::optional<MoreAppData> decode(const NSData& json, NSError* error = nullptr);
  // An object with only the fields that have a value, in the order above.
  pw::JSONValue encode() const;
  NSData encodeJSON() const;

  friend bool operator==(const MoreAppData&, const MoreAppData&) = default;
};

inline constexpr const char NSCodingPathErrorKey[] = "NSCodingPath";

// Kept with the screen; no state and no operations.
class URLSessionHelper {};
class HttpClientHelper {};

// The image at an address (UIImage.fromURL), read synchronously on the
// calling thread. None without a message when url is none; when the read
// fails, the console line "Cannot load image from url: <address> with error:
// <error>" and none; none when the bytes are no image. Only a regular file of
// at most kMaxPromotedImageBytes is read: the address comes from outside.
Ref<UIImage> imageFromURL(const std::optional<NSURL>& url);
inline constexpr std::size_t kMaxPromotedImageBytes = 16u * 1024 * 1024;

// ---- cells -------------------------------------------------------------------

// An item of the recommended list (reuse identifier "RecommendedAppCollectionViewCell").
class RecommendedAppCollectionViewCell : public UICollectionViewCell {
 public:
  IBOutlet<UIImageView> RecommendedAppImage;
  IBOutlet<UILabel> RecommendedAppName;
};

// An item of the top-rated list (reuse identifier "TopRatedAppCollectionViewCell").
class TopRatedAppCollectionViewCell : public UICollectionViewCell {
 public:
  IBOutlet<UIImageView> TopRatedAppImage;
  IBOutlet<UILabel> TopRatedAppName;
};

// ---- the screen ------------------------------------------------------------------

class MoreAppViewController : public UIViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout {
 public:
  // The storyboard's initialiser and the nib-name one give the same defaults.
  MoreAppViewController() = default;
  MoreAppViewController(std::optional<NSString> nibName, const NSBundle* bundle);

  // ---- state ----
  NSString MoreAppIdlistArray;
  std::vector<MoreAppData> MoreAppArray;
  std::vector<MoreAppData> RecommendedAppArray;  // the recommended list's items
  std::vector<MoreAppData> TopRateAppArray;      // the top-rated list's items

  // ---- outlets ----
  IBOutlet<UIView> HeaderView;
  IBOutlet<UIButton> HeaderViewMenuBt;
  IBOutlet<UIView> RecommendedAppHeaderView;
  IBOutlet<UICollectionView> RecommendedAppCollectionView;  // tag 0
  IBOutlet<UIView> TopRatedAppHeaderView;
  IBOutlet<UICollectionView> TopRatedAppCollectionView;  // any other tag
  IBOutlet<UIActivityIndicatorView> CollectionViewActivityIndicator;

  void viewDidLoad() override;
  // Opens the side menu of the side-menu container that holds the screen.
  void MenuButton_(const Ref<UIButton>& sender);

  // ---- both lists ----
  NSInteger collectionView_numberOfItemsInSection_(UICollectionView* collectionView, NSInteger section) override;
  Ref<UICollectionViewCell> collectionView_cellForItemAtIndexPath_(UICollectionView* collectionView,
                                                                   const NSIndexPath& indexPath) override;
  void collectionView_didSelectItemAtIndexPath_(UICollectionView* collectionView,
                                                const NSIndexPath& indexPath) override;
  // Square items for both lists: a quarter of the top-rated list's frame
  // width, in whole points.
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath_(UICollectionView* collectionView,
                                                                      UICollectionViewLayout* layout,
                                                                      const NSIndexPath& indexPath) override;

  // Opens the store's app-page address followed by appId when the
  // application can open it; otherwise nothing. appId must be one plain path
  // segment (letters, digits, "-", ".", "_", "~"; not "." or ".."), so that
  // an identifier from outside cannot lead to another page.
  void openStorePage(const NSString& appId);

 private:
  // The list's items: RecommendedAppArray for tag 0, else TopRateAppArray.
  const std::vector<MoreAppData>& itemsOf(const UICollectionView* collectionView) const;
};
