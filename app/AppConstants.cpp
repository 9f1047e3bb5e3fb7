/*
 * Gives a header view's layer a faint black shadow, shifted 4 points down so it shows below the
 * bar.
 */
#include "app/AppConstants.h"

#include "platform/UIKit/CALayer.h"
#include "platform/UIKit/UIColor.h"

namespace pw {

void applyHeaderShadow(UIView& header) {
  header.layer()->setShadowColor(UIColor::blackColor());
  header.layer()->setShadowOpacity(0.06f);
  header.layer()->setShadowOffset({0, 4});
  header.layer()->setShadowRadius(5);
}

}  // namespace pw
