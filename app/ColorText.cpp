#include "app/ColorText.h"

#include <cstdint>

#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSScanner.h"
#include "platform/Foundation/NSStringExtras.h"

UIColor fromHexText(const NSString& text) {
  NSString digits = pw::uppercased(pw::trimming(text, NSCharacterSet::whitespaceAndNewlineCharacterSet()));
  if (!digits.empty() && digits.front() == u'#') digits.erase(0, 1);

  // The scanner saturates instead of overflowing and reads nothing from a
  // text that does not start with a digit; the value then stays 0.
  std::uint64_t value = 0;
  NSScanner scanner(digits);
  scanner.scanHexLongLong(&value);

  const auto component = [value](int shift) { return static_cast<double>((value >> shift) & 0xFF) / 255.0; };
  return UIColor::colorWithRed(component(16), component(8), component(0), 1.0);
}
