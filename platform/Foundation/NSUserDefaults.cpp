/*
 * Keeps the app's preferences as a dictionary in memory, loaded from a property list file on
 * construction and written back whole when a value is set or removed. Loading turns the file's
 * bytes into libplist nodes and those into NSPropertyListValue; saving goes the same way
 * backwards. The typed getters start from objectForKey, and those for numbers, booleans and
 * strings also convert between these kinds. A missing key or a value with no such reading gives
 * zero, false or nullopt. One shared instance serves the current container.
 */
#include "platform/Foundation/NSUserDefaults.h"

#include <plist/plist.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/Foundation/NSFileManager.h"

namespace {

// The preferences file of the app, named after its identifier as the
// platform names it.
constexpr const char kPreferencesFile[] = "org.penwick.Penwick.plist";

// Nesting deeper than this in a preferences file is treated as damage.
constexpr int kMaxDepth = 64;

using Value = NSPropertyListValue;

// The caller owns the returned node. A node put into an array or dictionary belongs to that
// container from then on, so freeing the root frees the whole tree.
plist_t toPlist(const Value& v) {
  struct Visitor {
    // A negative number travels as its 64-bit pattern, -1 as 2^64 - 1, and the cast in fromPlist
    // turns it back.
    plist_t operator()(NSInteger i) const { return plist_new_uint(static_cast<std::uint64_t>(i)); }
    plist_t operator()(double d) const { return plist_new_real(d); }
    plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
    plist_t operator()(const NSString& s) const { return plist_new_string(pw::toUTF8(s).c_str()); }
    plist_t operator()(const NSData& d) const {
      return plist_new_data(reinterpret_cast<const char*>(d.bytes().data()), d.length());
    }
    plist_t operator()(const Value::Array& a) const {
      plist_t node = plist_new_array();
      for (const Value& item : a) plist_array_append_item(node, toPlist(item));
      return node;
    }
    plist_t operator()(const Value::Dictionary& d) const {
      plist_t node = plist_new_dict();
      for (const auto& [k, item] : d) plist_dict_set_item(node, k.c_str(), toPlist(item));
      return node;
    }
  };
  return std::visit(Visitor{}, v.storage());
}

std::optional<Value> fromPlist(plist_t node, int depth) {
  // The root has depth 0, so nodes down to depth 64 are kept. The limit also bounds the recursion
  // on a damaged file. A nullopt drops just that node from its parent; its siblings still load.
  if (!node || depth > kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      std::uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return Value(static_cast<NSInteger>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      std::uint64_t len = 0;
      // The pointer is lent by the node, so the text is converted into a string of its own before
      // the tree is freed. A null pointer reads as empty text.
      const char* p = plist_get_string_ptr(node, &len);
      return Value(pw::fromUTF8(std::string_view(p ? p : "", p ? len : 0)));
    }
    case PLIST_DATA: {
      std::uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
      return Value(NSData(p, p ? len : 0));
    }
    case PLIST_ARRAY: {
      Value::Array a;
      const std::uint32_t n = plist_array_get_size(node);
      // A dropped item leaves no gap, so those after it move to lower indexes.
      for (std::uint32_t i = 0; i < n; ++i)
        if (auto item = fromPlist(plist_array_get_item(node, i), depth + 1)) a.push_back(std::move(*item));
      return Value(std::move(a));
    }
    case PLIST_DICT: {
      Value::Dictionary d;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        // A null item marks the end of the dictionary. The key is allocated for the caller on each
        // step, so it is released both here and after the value has been stored.
        if (!item) {
          std::free(key);
          break;
        }
        if (auto v = fromPlist(item, depth + 1)) d.emplace(key ? key : "", std::move(*v));
        std::free(key);
      }
      std::free(it);
      return Value(std::move(d));
    }
    default: return std::nullopt;  // dates and the like: not kept by this app
  }
}

// NSString's integerValue: leading blanks, an optional sign, then digits;
// stops at the first other character; saturates.
NSInteger integerFromText(const NSString& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  NSInteger v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    const int digit = s[i] - u'0';
    // Dividing the limit keeps the test itself from overflowing. With v at 922337203685477580 a
    // digit 7 still fits, giving LLONG_MAX, while 8 saturates; for a negative number that yields
    // LLONG_MIN, which is exactly the value written.
    if (v > (LLONG_MAX - digit) / 10) return negative ? LLONG_MIN : LLONG_MAX;
    v = v * 10 + digit;
  }
  return negative ? -v : v;
}

double doubleFromText(const NSString& s) {
  const std::string utf8 = pw::toUTF8(s);
  // strtod takes the longest number at the start and gives 0 when there is none, so "3.5kg" reads
  // as 3.5.
  return std::strtod(utf8.c_str(), nullptr);
}

// NSString's boolValue: after blanks, a sign and zeros, Y/y/T/t or 1-9.
bool boolFromText(const NSString& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r')) ++i;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  while (i < s.size() && s[i] == u'0') ++i;
  if (i >= s.size()) return false;
  // "-007" arrives here at '7' and is true; "0.5" arrives at '.' and is false.
  const char16_t c = s[i];
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

NSInteger clampToInteger(double d) {
  if (std::isnan(d)) return 0;
  // Casting a double outside the integer range is undefined, hence the tests before the cast. The
  // constant is 2^63 as a double; LLONG_MAX has no exact double, so the comparison includes
  // equality.
  if (d >= 9.2233720368547758e18) return LLONG_MAX;
  if (d <= -9.2233720368547758e18) return LLONG_MIN;
  return static_cast<NSInteger>(d);
}

std::unique_ptr<NSUserDefaults>& standardSlot() {
  static std::unique_ptr<NSUserDefaults> slot;
  return slot;
}

}  // namespace

std::string NSUserDefaults::preferencesFilePath() {
  // The path is built anew on each call, so it follows a change of the container's home.
  return pw::containerHome() + "/Library/Preferences/" + kPreferencesFile;
}

NSUserDefaults::NSUserDefaults() {
  // Only a regular file of a bounded size is read: anything else in the
  // file's place (a pipe, a link to a device, a huge file) counts as no
  // preferences, and the next write replaces it.
  auto data = pw::dataWithContentsOfURL(NSURL::fileURLWithPath(preferencesFilePath(), false), kMaxPreferencesFileBytes);
  if (!data || data->length() == 0) return;
  plist_t root = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(data->bytes().data()), static_cast<std::uint32_t>(data->length()),
                    &root);
  if (!root) return;  // an unreadable file counts as no preferences
  // Any other kind of root leaves values_ empty. The values are copied out of the tree, which can
  // then be freed.
  if (plist_get_node_type(root) == PLIST_DICT)
    if (auto v = fromPlist(root, 0))
      if (auto* d = v->get<Value::Dictionary>()) values_ = *d;
  plist_free(root);
}

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
  auto& slot = standardSlot();
  // The values belong to one container: a new container means a new load.
  static std::string loadedFrom;
  // A reset empties the slot but leaves loadedFrom as it was, so the null test is what brings
  // about the reload. Loading again destroys the previous object, and references handed out
  // earlier must not be used after that.
  if (!slot || loadedFrom != pw::containerHome()) {
    slot.reset(new NSUserDefaults());
    loadedFrom = pw::containerHome();
  }
  return *slot;
}

void NSUserDefaults::resetStandardUserDefaults() { standardSlot().reset(); }

std::optional<NSPropertyListValue> NSUserDefaults::objectForKey(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  // The caller gets a copy, so the getters below point into their own value and not into values_.
  return it->second;
}

NSInteger NSUserDefaults::integerForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  if (auto* i = v->get<NSInteger>()) return *i;
  if (auto* d = v->get<double>()) return clampToInteger(*d);
  if (auto* b = v->get<bool>()) return *b ? 1 : 0;
  if (auto* s = v->get<NSString>()) return integerFromText(*s);
  // Data, arrays and dictionaries have no numeric reading.
  return 0;
}

double NSUserDefaults::doubleForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v) return 0;
  if (auto* i = v->get<NSInteger>()) return static_cast<double>(*i);
  if (auto* d = v->get<double>()) return *d;
  if (auto* b = v->get<bool>()) return *b ? 1 : 0;
  if (auto* s = v->get<NSString>()) return doubleFromText(*s);
  return 0;
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v) return false;
  if (auto* i = v->get<NSInteger>()) return *i != 0;
  // A stored 0.5 is true here, although integerForKey cuts it to 0.
  if (auto* d = v->get<double>()) return *d != 0;
  if (auto* b = v->get<bool>()) return *b;
  if (auto* s = v->get<NSString>()) return boolFromText(*s);
  return false;
}

std::optional<NSString> NSUserDefaults::stringForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (!v) return std::nullopt;
  if (auto* s = v->get<NSString>()) return *s;
  if (auto* i = v->get<NSInteger>()) return pw::fromUTF8(std::to_string(*i));
  if (auto* b = v->get<bool>()) return NSString(*b ? u"1" : u"0");
  if (auto* d = v->get<double>()) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 2.0 gives "2". That fits easily in 64 characters. No terminator is
    // written, so the length comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return pw::fromUTF8(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
  return std::nullopt;
}

std::optional<NSData> NSUserDefaults::dataForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (v)
    if (auto* d = v->get<NSData>()) return *d;
  return std::nullopt;
}

std::optional<NSPropertyListValue::Array> NSUserDefaults::arrayForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (v)
    if (auto* a = v->get<Value::Array>()) return *a;
  return std::nullopt;
}

std::optional<NSPropertyListValue::Dictionary> NSUserDefaults::dictionaryForKey(std::string_view key) const {
  auto v = objectForKey(key);
  if (v)
    if (auto* d = v->get<Value::Dictionary>()) return *d;
  return std::nullopt;
}

void NSUserDefaults::setObject(NSPropertyListValue value, std::string_view key) {
  // Memory changes before the write. If the write fails, the new value still serves readers,
  // lastWriteOk_ records the failure, and the next save writes it again.
  values_[std::string(key)] = std::move(value);
  save();
}

void NSUserDefaults::removeObjectForKey(std::string_view key) {
  // erase returns how many entries went, so removing an absent key does not touch the file.
  if (values_.erase(std::string(key))) save();
}

// Changes are saved as they are made, so this writes the same values once more, which gives a
// failed write another try and reports how it went.
bool NSUserDefaults::synchronize() { return save(); }

bool NSUserDefaults::save() {
  plist_t root = toPlist(Value(values_));
  char* bin = nullptr;
  std::uint32_t len = 0;
  plist_to_bin(root, &bin, &len);
  plist_free(root);
  // Without serialized bytes nothing is written, and the file on disk stays as it was.
  if (!bin) return lastWriteOk_ = false;
  NSData data(bin, len);
  plist_to_bin_free(bin);
  lastWriteOk_ = data.writeToURL(NSURL::fileURLWithPath(preferencesFilePath(), false), true);
  return lastWriteOk_;
}
