#pragma once
// What the app hands the advertising SDK with each request, the banner sizes
// and the SDK's errors.
//
// The simulated SDK serves what the services' settings say (`ads.banner`,
// `ads.interstitial`, `ads.load_seconds`), and only while the network is
// reachable (`network.reachable`). Completions and delegate reports come on
// the main queue, after `ads.load_seconds` on the clock.

#include <functional>
#include <optional>

#include "platform/CoreGraphics/CGGeometry.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSObject.h"
#include "platform/Foundation/NSString.h"

// A request with the default targeting. The app makes a new one for each
// load.
class AdRequest : public NSObject {
 public:
  static Ref<AdRequest> request();
};

// A banner size in points. The zero size is invalid.
struct AdSize {
  CGSize size{0, 0};
  bool isValid() const { return size.width > 0 && size.height > 0; }
  friend bool operator==(const AdSize& a, const AdSize& b) {
    return a.size.width == b.size.width && a.size.height == b.size.height;
  }
};

// The anchored adaptive banner size for a width in the current orientation:
// that width, and a height of width * 50 / 320 rounded, kept within 50...90
// points and under 15 % of the screen's height in that orientation (50 at
// least). A width below 1 point gives the invalid size.
AdSize currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(CGFloat width);

inline constexpr const char AdErrorDomain[] = "AdErrorDomain";
enum : NSInteger {
  AdErrorInvalidRequest = 0,
  AdErrorNoFill = 1,
  AdErrorNetworkError = 2,
  AdErrorAdAlreadyUsed = 19,
  AdErrorCannotPresent = 20,
};

namespace pw {

struct ServiceSettings;

// An error of the advertising SDK with its localized description.
NSError adError(NSInteger code);

// What a request gets when it completes: the invalid-request error without
// an ad unit identifier or a request, the network error while the network is
// unreachable, the no-fill error when the settings say so, else nothing (an
// advertisement).
std::optional<NSError> adRequestOutcome(bool hasUnitAndRequest, bool noFill);

// The simulated load of a full-screen advertisement: once the request has
// taken its time (`ads.load_seconds`), `done` runs on the main queue with the
// request's error or none. `noFill` reads the settings at that moment.
void simulateAdLoad(bool hasUnitAndRequest, std::function<bool(const ServiceSettings&)> noFill,
                    std::function<void(const std::optional<NSError>&)> done);

}  // namespace pw
