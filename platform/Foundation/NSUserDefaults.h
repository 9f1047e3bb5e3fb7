#pragma once
// The user's preferences: typed values kept in a property list file in the
// container's Library/Preferences/, written on every change and read back at
// the next launch.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSString.h"

// A property-list value: integer, double, boolean, text, bytes, or arrays and
// dictionaries of them. The kinds stay apart: an integer 5 and a text "5" are
// different values.
class NSPropertyListValue {
 public:
  using Array = std::vector<NSPropertyListValue>;
  using Dictionary = std::map<std::string, NSPropertyListValue>;
  using Storage = std::variant<NSInteger, double, bool, NSString, NSData, Array, Dictionary>;

  NSPropertyListValue() : value_(NSInteger{0}) {}
  NSPropertyListValue(NSInteger v) : value_(v) {}
  NSPropertyListValue(int v) : value_(NSInteger{v}) {}
  NSPropertyListValue(double v) : value_(v) {}
  NSPropertyListValue(bool v) : value_(v) {}
  NSPropertyListValue(NSString v) : value_(std::move(v)) {}
  NSPropertyListValue(const char16_t* v) : value_(NSString(v)) {}
  // UTF-8 text (without this a literal would turn into a boolean).
  NSPropertyListValue(std::string_view utf8) : value_(pw::fromUTF8(utf8)) {}
  NSPropertyListValue(const char* utf8) : value_(pw::fromUTF8(utf8)) {}
  NSPropertyListValue(NSData v) : value_(std::move(v)) {}
  NSPropertyListValue(Array v) : value_(std::move(v)) {}
  NSPropertyListValue(Dictionary v) : value_(std::move(v)) {}

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(value_);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }
  const Storage& storage() const { return value_; }

  bool operator==(const NSPropertyListValue& other) const = default;

 private:
  Storage value_;
};

class NSUserDefaults {
 public:
  // The process's preferences, loaded from the container on first use (and
  // again when the container has been changed since).
  static NSUserDefaults& standardUserDefaults();

  std::optional<NSPropertyListValue> objectForKey(std::string_view key) const;
  // Conversions as the platform does them: numbers convert between kinds,
  // text is parsed ("5" -> 5, "abc" -> 0), anything missing or else -> 0.
  NSInteger integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  // Text, or a number's text; nullopt otherwise.
  std::optional<NSString> stringForKey(std::string_view key) const;
  std::optional<NSData> dataForKey(std::string_view key) const;
  std::optional<NSPropertyListValue::Array> arrayForKey(std::string_view key) const;
  std::optional<NSPropertyListValue::Dictionary> dictionaryForKey(std::string_view key) const;

  void setObject(NSPropertyListValue value, std::string_view key);
  void setInteger(NSInteger value, std::string_view key) { setObject(value, key); }
  void setDouble(double value, std::string_view key) { setObject(value, key); }
  void setBool(bool value, std::string_view key) { setObject(value, key); }
  void removeObjectForKey(std::string_view key);

  // Writes the file now (changes are written as they are made; this reports
  // whether the last write worked).
  bool synchronize();

  // Forgets the loaded values; the next standardUserDefaults() reads the
  // file again, as a new launch would.
  static void resetStandardUserDefaults();
  // The property-list file.
  static std::string preferencesFilePath();
  // The largest file that is read; a larger one counts as no preferences.
  static constexpr std::size_t kMaxPreferencesFileBytes = 16u * 1024 * 1024;

  NSUserDefaults(const NSUserDefaults&) = delete;
  NSUserDefaults& operator=(const NSUserDefaults&) = delete;

 private:
  NSUserDefaults();
  bool save();
  NSPropertyListValue::Dictionary values_;
  bool lastWriteOk_ = true;
};
