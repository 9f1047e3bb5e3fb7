#pragma once
// Writing keyed archives of attributed text in the layout of Foundation's
// NSKeyedArchiver: a binary property list with "$archiver", "$version",
// "$top" {"root": UID 1} and "$objects", where every object that is not a
// plain string or number is a dictionary of its coder keys plus "$class".
//
// The root is archived the way a text view's attributed text is: class
// NSAttributedString (NSMutableAttributedString for a mutable string), its
// characters as an NSMutableString, and its attributes as one dictionary when
// a single run covers the text, otherwise an array of distinct dictionaries
// with the runs in NSAttributeInfo. Fonts, colours, paragraph styles and
// links use the platform's own classes and keys, so the real platform can
// read the file.

#include <optional>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"

class NSKeyedArchiver {
 public:
  // Archiving attributed text cannot fail; `error` is left untouched and the
  // result is always present. Secure coding changes nothing in the output.
  static std::optional<NSData> archivedDataWithRootObject(const NSAttributedString& root, bool requiringSecureCoding,
                                                          NSError* error = nullptr);
  static std::optional<NSData> archivedDataWithRootObject(const NSMutableAttributedString& root,
                                                          bool requiringSecureCoding, NSError* error = nullptr);
  // A plain string root (what a text view without attributed text gives).
  static std::optional<NSData> archivedDataWithRootObject(const NSString& root, bool requiringSecureCoding,
                                                          NSError* error = nullptr);
};
