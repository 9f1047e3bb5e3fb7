/*
 * Builds the share sheet's rows, reports the share once and carries the user's choice to the
 * completion handler. loadView turns the items into text lines and the available activities into
 * buttons, with a cancel button last. A button tap and UserInput::finishShare both end in finish,
 * which accepts one choice, dismisses a presented sheet and then calls the handler. The observer
 * is shared by all sheets.
 */
#include "platform/UIKit/UIActivityViewController.h"

#include <algorithm>
#include <utility>

#include "platform/UIKit/DeviceProfile.h"
#include "platform/UIKit/SystemScreenView.h"

PW_REGISTER_CLASS(UIPopoverPresentationController, NSObject, c) {}
PW_REGISTER_CLASS(UIActivityViewController, UIViewController, c) {}

namespace {

// Created empty on first use; returned by reference so that setShareObserver can swap it in place.
pw::ShareObserver& shareObserver() {
  static pw::ShareObserver o;
  return o;
}

// The system's activities, in the order the sheet shows them.
const std::vector<UIActivityType>& systemActivities() {
  static const std::vector<UIActivityType> list = {
      UIActivityTypeAirDrop,          UIActivityTypeMessage,        UIActivityTypeMail,
      UIActivityTypeCopyToPasteboard, UIActivityTypeSaveToFiles,    UIActivityTypePrint,
      UIActivityTypeAddToReadingList, UIActivityTypePostToFacebook, UIActivityTypePostToTwitter,
      UIActivityTypeOpenInIBooks,
  };
  return list;
}

// "com.apple.UIKit.activity.Mail" -> "Mail"
NSString buttonTitle(const UIActivityType& type) {
  // A type without a dot is shown whole.
  auto dot = type.rfind('.');
  return pw::fromUTF8(dot == std::string::npos ? type : type.substr(dot + 1));
}

NSString itemText(const UIActivityItem& item) {
  if (auto* s = std::get_if<NSString>(&item)) return *s;
  return pw::fromUTF8(std::get<NSURL>(item).absoluteString());
}

}  // namespace

UIActivityViewController::UIActivityViewController(std::vector<UIActivityItem> items,
                                                   std::vector<Ref<UIActivity>> applicationActivities)
    : items_(std::move(items)), activities_(std::move(applicationActivities)) {
  // popover_ stays null for other idioms, and viewDidAppear_ tests it before asking for a source
  // view.
  if (pw::currentDeviceProfile().idiom == UIUserInterfaceIdiom::pad) {
    popover_ = std::make_shared<UIPopoverPresentationController>();
    setModalPresentationStyle(UIModalPresentationStyle::popover);
  } else {
    setModalPresentationStyle(UIModalPresentationStyle::overFullScreen);
  }
}

// The app's own activities come first, null entries skipped. The list is worked out anew at each
// call, so it follows later changes to excludedActivityTypes, while the buttons keep the list that
// loadView saw.
std::vector<UIActivityType> UIActivityViewController::availableActivityTypes() const {
  std::vector<UIActivityType> out;
  auto excluded = [&](const UIActivityType& t) {
    return std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), t) != excludedActivityTypes.end();
  };
  for (const auto& a : activities_) {
    if (a && !excluded(a->activityType())) out.push_back(a->activityType());
  }
  for (const auto& t : systemActivities()) {
    if (!excluded(t)) out.push_back(t);
  }
  return out;
}

void UIActivityViewController::loadView() {
  auto v = std::make_shared<pw::SystemScreenView>();
  v->setPanelAtBottom(true);
  for (const auto& item : items_) v->addLine(itemText(item));
  // The button functions are stored inside this controller's own view, so a strong reference here
  // would make a cycle.
  Weak<UIActivityViewController> weak = weakRef<UIActivityViewController>();
  for (const auto& type : availableActivityTypes()) {
    v->addButton(buttonTitle(type), [weak, type] {
      if (auto self = weak.lock()) self->finish(type);
    });
  }
  v->addButton(u"Cancel", [weak] {
    if (auto self = weak.lock()) self->finish(std::nullopt);
  });
  setView(v);
}

void UIActivityViewController::viewDidAppear_(bool animated) {
  UIViewController::viewDidAppear_(animated);
  // A view can appear more than once; the share is reported the first time only.
  if (reported_) return;
  reported_ = true;
  if (auto& o = shareObserver()) {
    pw::ShareReport r{items_, excludedActivityTypes, availableActivityTypes(), {}};
    if (popover_) r.sourceView = popover_->sourceView();
    // Called through a copy, so an observer that calls setShareObserver does not replace the
    // function that is running.
    auto observer = o;
    observer(r);
  }
}

void UIActivityViewController::finish(const std::optional<UIActivityType>& activityType) {
  // The first choice wins; a later one returns without calling the handler again.
  if (finished_) return;
  finished_ = true;
  auto handler = completionWithItemsHandler;
  auto run = [handler, activityType] {
    // A cancel passes nullopt and false, a picked activity its type and true; the returned items
    // are empty and the error null in both cases.
    if (handler) handler(activityType, activityType.has_value(), {}, nullptr);
  };
  if (presentingViewController()) {
    // Holds the controller until the dismissal's completion has run the handler.
    auto keep = ref<UIActivityViewController>();
    dismissViewController(true, [keep, run] { run(); });
  } else {
    run();
  }
}

namespace pw {

// Hands back the previous observer, so a caller can put it back later.
ShareObserver setShareObserver(ShareObserver observer) { return std::exchange(shareObserver(), std::move(observer)); }

namespace UserInput {

InputResult finishShare(const Ref<UIActivityViewController>& sheet, const std::optional<UIActivityType>& activityType) {
  // isViewLoaded is tested before view() because asking for the view would load it.
  if (!sheet || !sheet->isViewLoaded() || !sheet->view()->window() || !sheet->presentingViewController()) {
    return InputError{InputError::Kind::notInWindow, "the share sheet is not on screen"};
  }
  if (auto err = reach(sheet->view(), centerOf(*sheet->view()))) return err;
  // A cancel skips this check, since it names no activity to look for.
  if (activityType) {
    auto offered = sheet->availableActivityTypes();
    if (std::find(offered.begin(), offered.end(), *activityType) == offered.end()) {
      return InputError{InputError::Kind::refused, "the share sheet does not offer " + *activityType};
    }
  }
  sheet->finish(activityType);
  return std::nullopt;
}

}  // namespace UserInput
}  // namespace pw
