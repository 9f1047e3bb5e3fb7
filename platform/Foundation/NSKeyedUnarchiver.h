#pragma once
// Reading keyed archives ("bplist00", NSKeyedArchiver layout) of attributed
// text, with secure decoding: every archived object's class must be a kind of
// one of the allowed classes, or decoding fails with an error.
//
// The allowed classes are given by name. The attributed string permits, for
// its own parts, strings, dictionaries, arrays, data, numbers and URLs; a
// font permits its descriptor, a paragraph style its tab stops. Everything
// else (fonts, colours, paragraph styles as attribute values) must be allowed
// by the caller. Class names from the file are matched exactly, with
// "$classhints" as a fallback; the macOS names NSColor and NSFont are read as
// UIColor and UIFont.
//
// Attributes whose key this platform does not model, or whose value does not
// fit the key, are checked like any other object and then skipped.
//
// Failures are values: an NSError in NSCocoaErrorDomain with code
// NSCoderReadCorruptError and the reason under NSDebugDescription.

#include <string>
#include <variant>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"

inline constexpr const char NSDebugDescriptionErrorKey[] = "NSDebugDescription";

// The root was decoded but is not an attributed string. `className` names
// what it is ("NSString" for a plain string root); it is empty when the
// archive has no root object.
struct NSUnarchivedOtherRoot {
  std::string className;
  friend bool operator==(const NSUnarchivedOtherRoot&, const NSUnarchivedOtherRoot&) = default;
};

using NSUnarchivedAttributedString = std::variant<NSAttributedString, NSUnarchivedOtherRoot, NSError>;

class NSKeyedUnarchiver {
 public:
  // Decodes the archive's root object with secure decoding.
  static NSUnarchivedAttributedString unarchivedObjectOfClasses(const std::vector<std::string>& classes,
                                                                const NSData& data);
};

namespace pw {

// The classes a document reader allows: the attributed string and the
// classes of every attribute value it can carry.
const std::vector<std::string>& attributedStringArchiveClasses();

}  // namespace pw
