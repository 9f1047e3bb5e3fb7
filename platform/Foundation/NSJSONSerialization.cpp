/*
 * Reads JSON text into a tree of JSONValue and writes such a tree back as compact JSON. Reading is
 * a recursive descent in which the Reader's methods share one position: each starts on the first
 * character of its item and, on success, leaves the position just after it. A failure stores its
 * reason once and travels up as nullopt until JSONObjectWithData makes an NSError of it. Writing
 * walks the tree in order, appending to a single string that becomes NSData only if the whole tree
 * could be written.
 */
#include "platform/Foundation/NSJSONSerialization.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace pw {

JSONValue JSONValue::makeString(NSString s) {
  JSONValue v;
  v.kind = Kind::string;
  v.string = std::move(s);
  return v;
}

JSONValue JSONValue::makeObject(std::vector<std::pair<NSString, JSONValue>> members) {
  JSONValue v;
  v.kind = Kind::object;
  v.object = std::move(members);
  return v;
}

// Searches in order and returns the first match, or null for a missing key or a value that isn't
// an object. The pointer leads into this value's own storage, so it is good only until the object
// is changed or destroyed.
const JSONValue* JSONValue::member(std::u16string_view key) const {
  if (kind != Kind::object) return nullptr;
  for (const auto& [k, value] : object) {
    if (k == key) return &value;
  }
  return nullptr;
}

const char* JSONValue::kindName() const {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "a boolean";
    case Kind::number: return "a number";
    case Kind::string: return "a string";
    case Kind::array: return "an array";
    case Kind::object: return "an object";
  }
  return "a value";
}

}  // namespace pw

namespace {

using pw::JSONValue;

// Bounds the recursion, so deeply nested input fails with a reason instead of exhausting the
// stack. The root is at depth 0; an item at depth 512 is still read and one at 513 is refused.
constexpr int kMaxDepth = 512;

NSError jsonError(const std::string& reason) {
  return NSError(NSCocoaErrorDomain, NSPropertyListReadCorruptError, {{NSDebugDescriptionErrorKey, reason}});
}

// Keeps only a view of the text, so the bytes must outlive the reader. It is meant for one
// document() call, since the position and the reason are never reset.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::optional<JSONValue> document() {
    skipSpace();
    // The root may be any value, so a bare number or string is a complete document. Empty input
    // fails here with "Unexpected end of data around character 0."
    auto v = value(0);
    if (!v) return std::nullopt;
    skipSpace();
    if (pos_ != s_.size()) return failAt("Garbage at end");
    return v;
  }

  const std::string& reason() const { return reason_; }

 private:
  std::nullopt_t failAt(const std::string& what) {
    // The first reason wins, as it lies closest to the cause. The position counts bytes from 0, so
    // a two-byte character before the fault moves it by two. Returning nullopt lets callers report
    // and leave in one statement.
    if (reason_.empty()) reason_ = what + " around character " + std::to_string(pos_) + ".";
    return std::nullopt;
  }

  void skipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  bool literal(std::string_view word) {
    // Compares only the word's own length, so "truex" matches "true" and leaves the "x" for the
    // caller to refuse, for instance as "Garbage at end".
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<JSONValue> value(int depth) {
    if (depth > kMaxDepth) return failAt("Too many nested arrays or dictionaries");
    if (pos_ >= s_.size()) return failAt("Unexpected end of data");
    JSONValue v;
    const char c = s_[pos_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      auto str = string();
      if (!str) return std::nullopt;
      return JSONValue::makeString(std::move(*str));
    }
    if (literal("true")) {
      v.kind = JSONValue::Kind::boolean;
      v.boolean = true;
      return v;
    }
    if (literal("false")) {
      v.kind = JSONValue::Kind::boolean;
      // Relies on a new JSONValue holding false; the null case below likewise relies on null being
      // the default kind.
      return v;
    }
    if (literal("null")) return v;
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    return failAt("Invalid value");
  }

  // Checks JSON's grammar by hand before converting, because from_chars is more lenient and would
  // take "01" or "1.". For "-0.5e+3" the sign, the 0, the fraction and the exponent are passed in
  // turn, and the whole span then converts to -500.
  std::optional<JSONValue> number() {
    const std::size_t start = pos_;
    auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    if (s_[pos_] == '-') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '0') {
      // A leading zero stands alone. In "01" the number ends after the 0, and the 1 left over
      // makes the caller fail.
      ++pos_;
    } else if (digits() == 0) {
      return failAt("Invalid number");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return failAt("Invalid number");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (digits() == 0) return failAt("Invalid number");
    }
    JSONValue v;
    v.kind = JSONValue::Kind::number;
    auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, v.number);
    if (ec != std::errc() || !std::isfinite(v.number)) {
      // Goes back to the number's first character so that the message points there and not behind
      // it.
      pos_ = start;
      return failAt("Number out of range");
    }
    (void)end;
    return v;
  }

  std::optional<unsigned> hex4() {
    if (pos_ + 4 > s_.size()) return std::nullopt;
    unsigned u = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[pos_++];
      // Each digit moves the earlier ones up by four bits: "00e9" gives 0, 0, 0xE and then 0xE9.
      u <<= 4;
      if (h >= '0' && h <= '9') u |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') u |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') u |= static_cast<unsigned>(h - 'A' + 10);
      else return std::nullopt;
    }
    return u;
  }

  // Copies plain text in runs: run marks where the current one began, and it is flushed at each
  // backslash and at the closing quote. Scanning single bytes works because no byte of a
  // multi-byte UTF-8 character equals a quote or a backslash.
  std::optional<NSString> string() {
    ++pos_;  // opening quote
    NSString out;
    std::size_t run = pos_;
    auto flush = [&]() -> bool {
      const std::string_view bytes = s_.substr(run, pos_ - run);
      NSString part = pw::fromUTF8(bytes);
      // fromUTF8 repairs broken sequences; JSON text must be valid UTF-8.
      if (pw::toUTF8(part) != bytes) return false;
      out += part;
      return true;
    };
    while (pos_ < s_.size()) {
      // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the control
      // character test below, hence the unsigned copy.
      const unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        if (!flush()) return failAt("Invalid UTF-8 in string");
        ++pos_;
        return out;
      }
      if (c < 0x20) return failAt("Unescaped control character");
      if (c != '\\') {
        ++pos_;
        continue;
      }
      if (!flush()) return failAt("Invalid UTF-8 in string");
      ++pos_;
      // Text ending right after a backslash leaves the loop and is reported as unterminated.
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += u'"'; break;
        case '\\': out += u'\\'; break;
        case '/': out += u'/'; break;
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'u': {
          auto u = hex4();
          if (!u) return failAt("Invalid unicode escape sequence");
          out += static_cast<char16_t>(*u);
          break;
        }
        default:
          // Steps back so that the reported position is the unknown escape letter itself.
          --pos_;
          return failAt("Invalid escape sequence");
      }
      run = pos_;
    }
    return failAt("Unterminated string");
  }

  std::optional<JSONValue> array(int depth) {
    ++pos_;
    JSONValue v;
    v.kind = JSONValue::Kind::array;
    skipSpace();
    // Only here may "]" come without an item before it. After a comma the loop demands a value, so
    // "[1,]" fails with "Invalid value".
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return v;
    }
    for (;;) {
      skipSpace();
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      v.array.push_back(std::move(*item));
      skipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return v;
      }
      return failAt("Badly formed array");
    }
  }

  std::optional<JSONValue> object(int depth) {
    ++pos_;
    JSONValue v;
    v.kind = JSONValue::Kind::object;
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return v;
    }
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return failAt("No string key for value in object");
      auto key = string();
      if (!key) return std::nullopt;
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return failAt("No value for key in object");
      ++pos_;
      skipSpace();
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      bool replaced = false;
      // A repeated key replaces the earlier value but keeps its place: {"a":1,"b":2,"a":3} gives a
      // = 3, then b = 2. Keys read from text are therefore unique, at the cost of comparing each
      // new key with those before it.
      for (auto& [k, old] : v.object) {
        if (k == *key) {
          old = std::move(*item);
          replaced = true;
          break;
        }
      }
      if (!replaced) v.object.emplace_back(std::move(*key), std::move(*item));
      skipSpace();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return v;
      }
      return failAt("Badly formed object");
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string reason_;
};

void writeString(std::string& out, const NSString& s) {
  out += '"';
  std::size_t run = 0;
  auto flush = [&](std::size_t end) { out += pw::toUTF8(std::u16string_view(s).substr(run, end - run)); };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    const char* esc = nullptr;
    switch (c) {
      case u'"': esc = "\\\""; break;
      case u'\\': esc = "\\\\"; break;
      case u'\n': esc = "\\n"; break;
      case u'\r': esc = "\\r"; break;
      case u'\t': esc = "\\t"; break;
      default: break;
    }
    const bool lone = (c >= 0xD800 && c <= 0xDBFF && (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)) ||
                      (c >= 0xDC00 && c <= 0xDFFF && (i == 0 || s[i - 1] < 0xD800 || s[i - 1] > 0xDBFF));
    if (!esc && c >= 0x20 && !lone) continue;
    flush(i);
    if (esc) {
      out += esc;
    } else {
      // Six characters and the terminator fit, as a 16-bit unit never needs more than four hex
      // digits.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    }
    run = i + 1;
  }
  flush(s.size());
  out += '"';
}

// On false, out holds the text written so far and must be thrown away. Members come out in stored
// order, without spaces.
bool write(std::string& out, const JSONValue& v, std::string& reason) {
  switch (v.kind) {
    case JSONValue::Kind::null: out += "null"; return true;
    case JSONValue::Kind::boolean: out += v.boolean ? "true" : "false"; return true;
    case JSONValue::Kind::number: {
      // JSON has no notation for infinity or NaN, so one such number anywhere in the tree fails
      // the whole write.
      if (!std::isfinite(v.number)) {
        reason = "Invalid number value (infinite or NaN) in JSON write";
        return false;
      }
      char buf[32];
      // Without a precision, to_chars gives the shortest text that reads back as the same number,
      // whatever the locale: 0.1 stays "0.1" and 5.0 becomes "5".
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.number);
      out.append(buf, ec == std::errc() ? end : buf);
      return true;
    }
    case JSONValue::Kind::string: writeString(out, v.string); return true;
    case JSONValue::Kind::array: {
      out += '[';
      for (std::size_t i = 0; i < v.array.size(); ++i) {
        if (i) out += ',';
        if (!write(out, v.array[i], reason)) return false;
      }
      out += ']';
      return true;
    }
    case JSONValue::Kind::object: {
      out += '{';
      for (std::size_t i = 0; i < v.object.size(); ++i) {
        if (i) out += ',';
        writeString(out, v.object[i].first);
        out += ':';
        if (!write(out, v.object[i].second, reason)) return false;
      }
      out += '}';
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<JSONValue> NSJSONSerialization::JSONObjectWithData(const NSData& data, NSError* error) {
  Reader reader(data.view());
  auto v = reader.document();
  // error is written only on failure, so callers test the result and not the error.
  if (!v && error) *error = jsonError(reader.reason());
  return v;
}

std::optional<NSData> NSJSONSerialization::dataWithJSONObject(const JSONValue& value, NSError* error) {
  std::string out;
  std::string reason;
  if (!write(out, value, reason)) {
    if (error) *error = jsonError(reason);
    return std::nullopt;
  }
  return NSData::fromString(out);
}
