/*
 * Converts between JSON text and the JSONValue tree, in both directions. For reading,
 * JSONObjectWithData feeds the bytes to nlohmann's event parser, and the TreeBuilder callbacks
 * keep a stack of unfinished containers and attach a finished value to the container around it.
 * The first failure stops the parse, and its reason becomes the NSError. For writing,
 * dataWithJSONObject runs the recursive write(), which appends to a single string and leaves text
 * escaping to writeString.
 */
#include "platform/Foundation/NSJSONSerialization.h"

#include <nlohmann/json.hpp>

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

// Scans the members in order. The result points into this value's own vector, so it dangles once
// the object is changed or destroyed.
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

// Compared with the number of containers already open: with 512, the 513th nested container still
// opens and the 514th is refused.
constexpr int kMaxDepth = 512;

NSError jsonError(const std::string& reason) {
  return NSError(NSCocoaErrorDomain, NSPropertyListReadCorruptError, {{NSDebugDescriptionErrorKey, reason}});
}

// Builds the value tree from nlohmann's event parser, which is iterative, so
// deep nesting costs no stack; members keep the order of the text.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return put(JSONValue{}); }
  bool boolean(bool b) override {
    JSONValue v;
    v.kind = JSONValue::Kind::boolean;
    v.boolean = b;
    return put(std::move(v));
  }
  // Integers are stored as doubles, so magnitudes beyond 2^53 can be rounded: 9007199254740993
  // reads as 9007199254740992.
  bool number_integer(number_integer_t n) override { return number(static_cast<double>(n)); }
  bool number_unsigned(number_unsigned_t n) override { return number(static_cast<double>(n)); }
  bool number_float(number_float_t d, const string_t&) override {
    if (!std::isfinite(d)) return fail("Number out of range");
    return number(d);
  }
  bool string(string_t& s) override { return put(JSONValue::makeString(pw::fromUTF8(s))); }
  bool binary(binary_t&) override { return fail("Invalid value"); }
  bool start_object(std::size_t) override { return open(JSONValue::Kind::object); }
  // A key waits on its own stack until put() receives its finished value. For {"a":{"b":1}} the
  // stack goes a, then a b, then a, then empty.
  bool key(string_t& k) override {
    keys_.push_back(pw::fromUTF8(k));
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(JSONValue::Kind::array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the reason.
    if (std::size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    position_ = position;
    return fail(what);
  }

  // Moves the tree out, so it can be called once, on a builder that is no longer needed.
  std::optional<JSONValue> result() && {
    if (!reason_.empty() || !root_) return std::nullopt;
    return std::move(root_);
  }
  std::string reason() const {
    return (reason_.empty() ? std::string("Unexpected end of data") : reason_) + " around character " +
           std::to_string(position_) + ".";
  }

 private:
  // Keeps the first reason. The false result, passed on by the callbacks, is what tells the parser
  // to stop.
  bool fail(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
    return false;
  }
  bool number(double d) {
    JSONValue v;
    v.kind = JSONValue::Kind::number;
    v.number = d;
    return put(std::move(v));
  }
  bool open(JSONValue::Kind kind) {
    // The outermost value and kMaxDepth levels inside it.
    if (open_.size() > static_cast<std::size_t>(kMaxDepth)) return fail("Too many nested arrays or dictionaries");
    JSONValue v;
    v.kind = kind;
    open_.push_back(std::move(v));
    return true;
  }
  // The container must leave the stack before put() runs, so that put() sees the parent on top, or
  // an empty stack for the outermost value.
  bool close() {
    JSONValue v = std::move(open_.back());
    open_.pop_back();
    return put(std::move(v));
  }
  // A finished value goes into the open container, or becomes the result.
  bool put(JSONValue v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return true;
    }
    JSONValue& parent = open_.back();
    if (parent.kind == JSONValue::Kind::array) {
      parent.array.push_back(std::move(v));
      return true;
    }
    // Nested objects have used up their own keys by now, so the last key is the one that belongs
    // to this value.
    NSString k = std::move(keys_.back());
    keys_.pop_back();
    // A repeated key keeps its last value in the place of its first.
    for (auto& member : parent.object)
      if (member.first == k) {
        member.second = std::move(v);
        return true;
      }
    parent.object.emplace_back(std::move(k), std::move(v));
    return true;
  }

  std::vector<JSONValue> open_;
  // Keys whose values are not finished yet, innermost last.
  std::vector<NSString> keys_;
  std::optional<JSONValue> root_;
  std::string reason_;
  std::size_t position_ = 0;
};

// Copies stretches of ordinary text in one go; `run` marks where the unwritten text begins. For
// a"b the quote at index 1 flushes a, adds the escape and sets run to 2, and the final flush
// writes b.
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
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    }
    run = i + 1;
  }
  flush(s.size());
  out += '"';
}

// On false, `reason` is set and `out` holds a partial text that the caller must drop.
bool write(std::string& out, const JSONValue& v, std::string& reason) {
  switch (v.kind) {
    case JSONValue::Kind::null: out += "null"; return true;
    case JSONValue::Kind::boolean: out += v.boolean ? "true" : "false"; return true;
    case JSONValue::Kind::number: {
      if (!std::isfinite(v.number)) {
        reason = "Invalid number value (infinite or NaN) in JSON write";
        return false;
      }
      char buf[32];
      // Without a precision, to_chars gives the shortest text that reads back as the same double,
      // whatever the locale: 1.0 becomes 1 and 0.1 stays 0.1.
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
  TreeBuilder builder;
  const std::string_view text = data.view();
  const bool parsed =
      nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                /*strict=*/true, /*ignore_comments=*/false);
  // Read before result() moves from the builder. It is computed on success too, but used just when
  // no value came out.
  std::string reason = builder.reason();
  std::optional<JSONValue> v = parsed ? std::move(builder).result() : std::nullopt;
  if (!v && error) *error = jsonError(reason);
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
