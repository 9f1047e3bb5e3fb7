/*
 * Runs a screen with two lists of apps, recommended and top rated, and opens an app's store page
 * when its cell is tapped. One controller is both data source and delegate of the two collection
 * views, so its callbacks tell them apart by the view's tag and read the matching array. The
 * records in those arrays can be decoded from JSON and encoded back through one shared field
 * table. A record's picture is fetched while its cell is being built, and the store address is put
 * together only after the app's identifier has passed a character check.
 */
#include "app/MoreAppViewController.h"

#include <cmath>

#include "app/AppConstants.h"
#include "platform/Foundation/Console.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/SideMenu/SideMenuController.h"
#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIColor.h"

// ---- records ---------------------------------------------------------------

namespace {

// Ties a JSON key to the member it fills. Decoding and encoding both walk the same list, so a new
// optional string field needs one new row to be read and written alike.
struct Field {
  const char16_t* key;
  std::optional<NSString> MoreAppData::*member;
};

// The order of the rows is the order in which members are written, and it decides which bad field
// is reported when several are wrong.
constexpr Field kFields[] = {
    {u"app_id", &MoreAppData::app_id},
    {u"app_name", &MoreAppData::app_name},
    {u"page_app_img", &MoreAppData::page_app_img},
    {u"appstore_id", &MoreAppData::appstore_id},
};

// The path names the offending key and is empty when the record itself has the wrong kind.
NSError decodingError(const std::string& path, const std::string& description) {
  return NSError(NSCocoaErrorDomain, NSCoderReadCorruptError,
                 {{NSCodingPathErrorKey, path}, {NSDebugDescriptionErrorKey, description}});
}

}  // namespace

// All or nothing: one field of the wrong kind rejects the whole record.
// {"app_id":"7","app_name":null} gives a record with only app_id set, while {"app_id":7} fails
// with the path "app_id". Members that are not in the field table are ignored. `error` may be null
// if the caller does not need the reason.
std::optional<MoreAppData> MoreAppData::decode(const pw::JSONValue& record, NSError* error) {
  if (record.kind != pw::JSONValue::Kind::object) {
    if (error) {
      *error = decodingError(
          "", std::string("Expected to decode a keyed record but found ") + record.kindName() + " instead.");
    }
    return std::nullopt;
  }
  MoreAppData data;
  for (const Field& f : kFields) {
    const pw::JSONValue* value = record.member(f.key);
    // A missing key and an explicit null are treated alike: the field stays unset.
    if (!value || value->kind == pw::JSONValue::Kind::null) continue;
    if (value->kind != pw::JSONValue::Kind::string) {
      if (error) {
        *error = decodingError(pw::toUTF8(f.key),
                               std::string("Expected to decode String but found ") + value->kindName() + " instead.");
      }
      return std::nullopt;
    }
    data.*f.member = value->string;
  }
  return data;
}

std::optional<MoreAppData> MoreAppData::decode(const NSData& json, NSError* error) {
  auto record = NSJSONSerialization::JSONObjectWithData(json, error);
  // The parser has been handed `error` for this case; a record that parses but does not fit is
  // reported by the other overload.
  if (!record) return std::nullopt;
  return decode(*record, error);
}

pw::JSONValue MoreAppData::encode() const {
  std::vector<std::pair<NSString, pw::JSONValue>> members;
  for (const Field& f : kFields) {
    // Unset fields are left out instead of written as null. Decoding treats both alike, so a
    // record survives the round trip; a field set to an empty string is still written.
    if (const auto& value = this->*f.member) members.emplace_back(f.key, pw::JSONValue::makeString(*value));
  }
  return pw::JSONValue::makeObject(std::move(members));
}

NSData MoreAppData::encodeJSON() const {
  // Strings, and only strings, always write.
  return NSJSONSerialization::dataWithJSONObject(encode()).value_or(NSData());
}

// ---- images ------------------------------------------------------------------

Ref<UIImage> imageFromURL(const std::optional<NSURL>& url) {
  if (!url) return nullptr;
  NSError error;
  std::optional<NSData> data = pw::dataWithContentsOfURL(*url, kMaxPromotedImageBytes, &error);
  // A failed load is logged and otherwise looks to the caller like a missing address: both give a
  // null image.
  if (!data) {
    pw::consoleWrite("Cannot load image from url: " + url->absoluteString() + " with error: " + error.description());
    return nullptr;
  }
  return UIImage::imageWithData(*data);
}

// ---- cells -------------------------------------------------------------------

PW_REGISTER_CLASS(RecommendedAppCollectionViewCell, UICollectionViewCell, c) {
  c.outlet("RecommendedAppImage", &RecommendedAppCollectionViewCell::RecommendedAppImage);
  c.outlet("RecommendedAppName", &RecommendedAppCollectionViewCell::RecommendedAppName);
}

PW_REGISTER_CLASS(TopRatedAppCollectionViewCell, UICollectionViewCell, c) {
  c.outlet("TopRatedAppImage", &TopRatedAppCollectionViewCell::TopRatedAppImage);
  c.outlet("TopRatedAppName", &TopRatedAppCollectionViewCell::TopRatedAppName);
}

// ---- the screen ------------------------------------------------------------------

namespace {

// The identifier chosen for a list also decides which cell class the code expects back, so these
// names and the casts in the cell callback belong together.
constexpr const char16_t* kRecommendedCellIdentifier = u"RecommendedAppCollectionViewCell";
constexpr const char16_t* kTopRatedCellIdentifier = u"TopRatedAppCollectionViewCell";

// One path segment of unreserved characters: appended to the store's address
// it can only complete the last segment, never add a segment, a query or a
// fragment.
bool isPlainStoreIdentifier(const NSString& appId) {
  // Both consist of permitted characters, but as path segments they mean the current and the
  // parent level, so the loop below would let them through.
  if (appId == u"." || appId == u"..") return false;
  for (char16_t c : appId) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                       c == u'.' || c == u'_' || c == u'~';
    // One character outside the set refuses the whole identifier: "id123" passes, "1/2" and "1?x"
    // do not. A percent sign is refused too, so no encoded character can slip in.
    if (!plain) return false;
  }
  return true;
}

}  // namespace

MoreAppViewController::MoreAppViewController(std::optional<NSString> /*nibName*/, const NSBundle* /*bundle*/) {}

// The outlets are dereferenced without a check, so they must be connected before this runs.
void MoreAppViewController::viewDidLoad() {
  UIViewController::viewDidLoad();

  CollectionViewActivityIndicator->setHidden(true);

  pw::applyHeaderShadow(*HeaderView);

  for (const auto& block : {RecommendedAppHeaderView.get(), TopRatedAppHeaderView.get()}) {
    // Clipping makes the content follow the rounded corners set next; the mask limits the rounding
    // to the two top corners.
    block->setClipsToBounds(true);
    block->layer()->setCornerRadius(10);
    block->layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
  }

  auto self = ref<MoreAppViewController>();
  RecommendedAppCollectionView->setDelegate(self);
  RecommendedAppCollectionView->setDataSource(self);
  TopRatedAppCollectionView->setDelegate(self);
  TopRatedAppCollectionView->setDataSource(self);
}

void MoreAppViewController::MenuButton_(const Ref<UIButton>& /*sender*/) {
  // Outside a side-menu container it does nothing.
  if (auto container = SideMenuController::enclosing(*this)) container->showLeftView(true);
}

// Tag 0 means the recommended list and any other tag the top rated one, so the tags set on the two
// views have to agree with this. The result refers to the member array itself, without a copy.
const std::vector<MoreAppData>& MoreAppViewController::itemsOf(const UICollectionView* collectionView) const {
  return collectionView->tag() == 0 ? RecommendedAppArray : TopRateAppArray;
}

NSInteger MoreAppViewController::collectionView_numberOfItemsInSection_(UICollectionView* collectionView,
                                                                        NSInteger /*section*/) {
  return static_cast<NSInteger>(itemsOf(collectionView).size());
}

Ref<UICollectionViewCell> MoreAppViewController::collectionView_cellForItemAtIndexPath_(
    UICollectionView* collectionView, const NSIndexPath& indexPath) {
  const bool recommended = collectionView->tag() == 0;
  const std::vector<MoreAppData>& items = itemsOf(collectionView);
  // The cell is dequeued from the controller's own outlet for this list, not from the view that
  // was passed in.
  const Ref<UICollectionView> list = recommended ? RecommendedAppCollectionView.get() : TopRatedAppCollectionView.get();
  Ref<UICollectionViewCell> dequeued =
      list ? list->dequeueReusableCellWithReuseIdentifier(
                 recommended ? kRecommendedCellIdentifier : kTopRatedCellIdentifier, indexPath)
           : nullptr;
  const auto r = static_cast<std::size_t>(indexPath.item());
  Ref<UIImageView> image;
  Ref<UILabel> name;
  if (recommended) {
    // A cell of another class leaves both references null and is returned without content.
    if (auto cell = std::dynamic_pointer_cast<RecommendedAppCollectionViewCell>(dequeued)) {
      image = cell->RecommendedAppImage.get();
      name = cell->RecommendedAppName.get();
    }
  } else if (auto cell = std::dynamic_pointer_cast<TopRatedAppCollectionViewCell>(dequeued)) {
    image = cell->TopRatedAppImage.get();
    name = cell->TopRatedAppName.get();
  }
  // An index path that no longer fits the array gets the bare cell, and a blank one stands in if
  // dequeuing failed, so the result is not null. The check has to come before `items[r]`; a
  // negative item would have become a huge index in the cast.
  if (!dequeued || indexPath.item() < 0 || r >= items.size()) {
    return dequeued ? dequeued : std::make_shared<UICollectionViewCell>();
  }
  const MoreAppData& item = items[r];
  // The load finishes before the cell is returned, and it is repeated whenever the list asks for
  // this cell again, as no picture is kept here.
  const Ref<UIImage> picture = imageFromURL(NSURL::URLWithString(item.page_app_img.value_or(NSString())));
  // Set even when the picture is null, because a reused cell would otherwise go on showing the
  // previous app's image.
  if (image) image->setImage(picture);
  if (name) name->setText(item.app_name);
  return dequeued;
}

void MoreAppViewController::collectionView_didSelectItemAtIndexPath_(UICollectionView* collectionView,
                                                                     const NSIndexPath& indexPath) {
  const std::vector<MoreAppData>& items = itemsOf(collectionView);
  const auto r = static_cast<std::size_t>(indexPath.item());
  // A tap on an item that is no longer in the array is ignored.
  if (indexPath.item() < 0 || r >= items.size()) return;
  openStorePage(items[r].appstore_id.value_or(NSString()));
}

std::optional<CGSize> MoreAppViewController::collectionView_layout_sizeForItemAtIndexPath_(
    UICollectionView* /*collectionView*/, UICollectionViewLayout* /*layout*/, const NSIndexPath& /*indexPath*/) {
  // Both lists take their size from the top rated list's width, whichever one is asking. A width
  // of 390 gives 97.5, cut to 97, so cells have whole-number sides and four of them fit across
  // with 2 to spare. Without the outlet the size is 0 by 0.
  const CGFloat width = TopRatedAppCollectionView ? TopRatedAppCollectionView->frame().size.width : 0;
  const CGFloat side = std::trunc(width / 4);
  return CGSize{side, side};
}

// Each check ends the call silently. The identifier is tested before it is joined to the address,
// since afterwards its characters could no longer be told from those of the address.
void MoreAppViewController::openStorePage(const NSString& appId) {
  if (!isPlainStoreIdentifier(appId)) return;
  const std::string address = pw::serviceSettings().appStoreAppPageAddress + pw::toUTF8(appId);
  const std::optional<NSURL> url = NSURL::URLWithString(address);
  if (!url) return;
  const Ref<UIApplication> application = UIApplication::sharedApplication();
  if (!application || !application->canOpenURL(*url)) return;
  application->openURL(*url);
}

PW_REGISTER_CLASS(MoreAppViewController, UIViewController, c) {
  c.outlet("HeaderView", &MoreAppViewController::HeaderView);
  c.outlet("HeaderViewMenuBt", &MoreAppViewController::HeaderViewMenuBt);
  c.outlet("RecommendedAppHeaderView", &MoreAppViewController::RecommendedAppHeaderView);
  c.outlet("RecommendedAppCollectionView", &MoreAppViewController::RecommendedAppCollectionView);
  c.outlet("TopRatedAppHeaderView", &MoreAppViewController::TopRatedAppHeaderView);
  c.outlet("TopRatedAppCollectionView", &MoreAppViewController::TopRatedAppCollectionView);
  c.outlet("CollectionViewActivityIndicator", &MoreAppViewController::CollectionViewActivityIndicator);
  // The action is registered under its selector name, in which the colon stands for the sender
  // argument; the method has an underscore there, as a C++ name cannot contain a colon.
  c.action("MenuButton:", &MoreAppViewController::MenuButton_);
}
