#pragma once
// The console: one sink of lines, and `print` with the platform language's
// printed forms. Tests capture the lines with ConsoleCapture; the app sends
// them to stdout (the default sink) or wherever the device wants them.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Foundation/NSString.h"

namespace pw {

// Receives each printed line, without its newline.
using ConsoleSink = std::function<void(std::string_view line)>;

// Replaces the sink; returns the previous one. An empty sink means stdout.
ConsoleSink setConsoleSink(ConsoleSink sink);
// Sends text to the sink, one call per line (text is split at '\n').
void consoleWrite(std::string_view text);

// Collects every line printed while it lives (restores the previous sink).
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::vector<std::string>& lines() const { return *lines_; }
  // The lines joined with '\n'.
  std::string text() const;
  void clear() { lines_->clear(); }

 private:
  std::shared_ptr<std::vector<std::string>> lines_;
  ConsoleSink previous_;
};

// ---- printed forms ----------------------------------------------------------
// describe(x): what print(x) shows. debugDescribe(x): the form inside arrays
// and optionals (strings quoted and escaped).

// Shortest round-trip digits; "464.0", "0.0001", "1.25e-05", "1e+16", "inf".
std::string describeDouble(double value);
// The same for a 32-bit float: its own shortest digits ("0.1", not the
// double's), exponential above 2^24.
std::string describeFloat(float value);
std::string quoteString(std::string_view utf8);

inline std::string describe(double v) { return describeDouble(v); }
inline std::string describe(float v) { return describeFloat(v); }
inline std::string describe(bool v) { return v ? "true" : "false"; }
inline std::string describe(char v) { return std::string(1, v); }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string describe(T v) { return std::to_string(v); }
inline std::string describe(std::string_view v) { return std::string(v); }
inline std::string describe(const std::string& v) { return v; }
inline std::string describe(const char* v) { return v ? std::string(v) : std::string("nil"); }
inline std::string describe(const NSString& v) { return toUTF8(v); }
inline std::string describe(std::u16string_view v) { return toUTF8(v); }
inline std::string describe(const char16_t* v) { return v ? toUTF8(v) : std::string("nil"); }
inline std::string describe(std::nullopt_t) { return "nil"; }

// Any type with a description() returning text (URLs, errors, dates...).
template <class T>
requires requires(const T& t) {
  { t.description() } -> std::convertible_to<std::string>;
}
std::string describe(const T& v) { return std::string(v.description()); }
template <class T>
requires requires(const T& t) {
  { t.description() } -> std::convertible_to<NSString>;
} &&(!requires(const T& t) {
  { t.description() } -> std::convertible_to<std::string>;
})std::string describe(const T& v) {
  return toUTF8(NSString(v.description()));
}

template <class T>
std::string debugDescribe(const T& v);

template <class T>
std::string describe(const std::optional<T>& v) {
  return v ? "Optional(" + debugDescribe(*v) + ")" : std::string("nil");
}
template <class T>
std::string describe(const std::vector<T>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    out += debugDescribe(v[i]);
  }
  return out + "]";
}

template <class T>
std::string debugDescribe(const T& v) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return quoteString(std::string_view(v));
  } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
    return quoteString(toUTF8(std::u16string_view(v)));
  } else {
    return describe(v);
  }
}

// Like the platform language's print: items joined by " ", one line.
template <class... Args>
void print(const Args&... items) {
  std::string line;
  bool first = true;
  ((line += (first ? "" : " "), line += describe(items), first = false), ...);
  consoleWrite(line);
}

}  // namespace pw
