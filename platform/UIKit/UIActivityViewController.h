#pragma once
// The share sheet: shares activity items (texts and file URLs) through the
// activity the user picks, except the excluded activity types. On a tablet
// it shows as a popover, which needs a source view (or a bar button item)
// before it is presented; on a phone there is no popover.
//
// When it appears, the share is reported to the share observer (the device
// prints what is shared); the user then picks an activity or cancels
// (pw::UserInput::finishShare), the sheet goes, and the completion handler
// runs with the outcome.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/UIBarButtonItem.h"
#include "platform/UIKit/UIViewController.h"
#include "platform/UIKit/UserInput.h"

using UIActivityType = std::string;
inline const UIActivityType UIActivityTypePostToFacebook = "com.apple.UIKit.activity.PostToFacebook";
inline const UIActivityType UIActivityTypePostToTwitter = "com.apple.UIKit.activity.PostToTwitter";
inline const UIActivityType UIActivityTypeMessage = "com.apple.UIKit.activity.Message";
inline const UIActivityType UIActivityTypeMail = "com.apple.UIKit.activity.Mail";
inline const UIActivityType UIActivityTypePrint = "com.apple.UIKit.activity.Print";
inline const UIActivityType UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline const UIActivityType UIActivityTypeAddToReadingList = "com.apple.UIKit.activity.AddToReadingList";
inline const UIActivityType UIActivityTypeAirDrop = "com.apple.UIKit.activity.AirDrop";
inline const UIActivityType UIActivityTypeOpenInIBooks = "com.apple.UIKit.activity.OpenInIBooks";
inline const UIActivityType UIActivityTypeSaveToFiles = "com.apple.DocumentManagerUICore.SaveToFiles";

// An item to share: a text or a URL (a file URL shares the file).
using UIActivityItem = std::variant<NSString, NSURL>;

// An activity the app adds to the sheet (none in this app).
class UIActivity : public NSObject {
 public:
  virtual UIActivityType activityType() const = 0;
};

class UIPopoverPresentationController : public NSObject {
 public:
  Ref<UIView> sourceView() const { return sourceView_.lock(); }
  void setSourceView(const Ref<UIView>& view) { sourceView_ = view; }
  std::optional<CGRect> sourceRect;
  Ref<UIBarButtonItem> barButtonItem() const { return barButtonItem_.lock(); }
  void setBarButtonItem(const Ref<UIBarButtonItem>& item) { barButtonItem_ = item; }

 private:
  Weak<UIView> sourceView_;
  Weak<UIBarButtonItem> barButtonItem_;
};

class UIActivityViewController : public UIViewController {
 public:
  UIActivityViewController(std::vector<UIActivityItem> items, std::vector<Ref<UIActivity>> applicationActivities);

  const std::vector<UIActivityItem>& activityItems() const { return items_; }
  const std::vector<Ref<UIActivity>>& applicationActivities() const { return activities_; }
  std::vector<UIActivityType> excludedActivityTypes;

  // Null on a phone; the popover's anchor on a tablet.
  Ref<UIPopoverPresentationController> popoverPresentationController() const { return popover_; }

  // activityType (none when cancelled), completed, returned items, error.
  using CompletionWithItemsHandler =
      std::function<void(const std::optional<UIActivityType>& activityType, bool completed,
                         const std::vector<UIActivityItem>& returnedItems, const NSError* error)>;
  CompletionWithItemsHandler completionWithItemsHandler;

  // The activities the sheet offers: the system's and the app's, less the
  // excluded ones.
  std::vector<UIActivityType> availableActivityTypes() const;

  void loadView() override;
  void viewDidAppear_(bool animated) override;

  // The user's choice (nullopt: cancel); dismisses the sheet and then runs
  // the completion handler.
  void finish(const std::optional<UIActivityType>& activityType);

 private:
  std::vector<UIActivityItem> items_;
  std::vector<Ref<UIActivity>> activities_;
  Ref<UIPopoverPresentationController> popover_;
  bool reported_ = false;
  bool finished_ = false;
};

namespace pw {

// What a share sheet shares, reported when it appears.
struct ShareReport {
  std::vector<UIActivityItem> items;
  std::vector<UIActivityType> excludedActivityTypes;
  std::vector<UIActivityType> availableActivityTypes;
  Weak<UIView> sourceView;  // the popover's anchor (tablets)
};
using ShareObserver = std::function<void(const ShareReport&)>;
ShareObserver setShareObserver(ShareObserver observer);

namespace UserInput {
// The user picks an activity on the sheet (it must be offered) or, with
// nullopt, cancels. The sheet must be on screen.
InputResult finishShare(const Ref<UIActivityViewController>& sheet, const std::optional<UIActivityType>& activityType);
}  // namespace UserInput

}  // namespace pw
