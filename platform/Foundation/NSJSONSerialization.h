#pragma once
// JSON text to a value tree and back. Object members keep the order of the
// text (a repeated key keeps its last value in the place of its first).
// Reading (nlohmann's parser) accepts one top-level value (RFC 8259), refuses
// nesting deeper than 512 levels, and reports failures as NSCocoaErrorDomain
// 3840 with the reason in NSDebugDescription.

#include <optional>
#include <utility>
#include <vector>

#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSString.h"

inline constexpr const char NSDebugDescriptionErrorKey[] = "NSDebugDescription";

namespace pw {

struct JSONValue {
  enum class Kind { null, boolean, number, string, array, object };

  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0;
  NSString string;
  std::vector<JSONValue> array;
  std::vector<std::pair<NSString, JSONValue>> object;

  static JSONValue makeString(NSString s);
  static JSONValue makeObject(std::vector<std::pair<NSString, JSONValue>> members);

  // The member's value, or null when absent (also for a value that is no object).
  const JSONValue* member(std::u16string_view key) const;
  // "null", "a boolean", "a number", "a string", "an array", "an object".
  const char* kindName() const;

  friend bool operator==(const JSONValue&, const JSONValue&) = default;
};

}  // namespace pw

class NSJSONSerialization {
 public:
  static std::optional<pw::JSONValue> JSONObjectWithData(const NSData& data, NSError* error = nullptr);
  // Compact UTF-8 text; a non-finite number cannot be written (error 3840).
  static std::optional<NSData> dataWithJSONObject(const pw::JSONValue& value, NSError* error = nullptr);
};
