/*
 * Reads a keyed archive and returns its attributed text, or the class name of another root, or an
 * error. The Decoder first checks the archive's top level with open(), then load() turns a UID
 * into an Obj with a known and permitted class, and a decoder method for that class reads its keys
 * through the typed getters. References are followed by further load() calls, while within() stops
 * cycles and deep nesting and a budget limits the number of loads. Parts whose values are not used
 * still pass through check(), so a malformed part fails the whole archive. Failures leave their
 * message in the Decoder's error field, which the entry point returns.
 */
#include "platform/Foundation/NSKeyedUnarchiver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/Foundation/KeyedArchivePlist.h"

namespace {

using pw::PlistObject;
using pw::PlistReader;

// ---- the classes this reader knows -------------------------------------------

enum Cls : int {
  // These values index kClasses and number the bits of a Mask. The order must match that table,
  // and a 32-bit Mask leaves room for at most 32 classes.
  kNSString,
  kNSMutableString,
  kNSNumber,
  kNSData,
  kNSMutableData,
  kNSArray,
  kNSMutableArray,
  kNSDictionary,
  kNSMutableDictionary,
  kNSAttributedString,
  kNSMutableAttributedString,
  kUIFont,
  kUIFontDescriptor,
  kUIColor,
  kNSParagraphStyle,
  kNSMutableParagraphStyle,
  kNSTextTab,
  kNSURL,
  kClassCount
};
using Mask = std::uint32_t;
constexpr Mask bit(Cls c) { return Mask{1} << c; }

// `super` is the index of the superclass in kClasses, which lets isKindOf() climb from a mutable
// class to its immutable one.
struct ClassInfo {
  const char* name;
  int super;  // -1: NSObject
};
constexpr ClassInfo kClasses[kClassCount] = {
    {"NSString", -1},
    {"NSMutableString", kNSString},
    {"NSNumber", -1},
    {"NSData", -1},
    {"NSMutableData", kNSData},
    {"NSArray", -1},
    {"NSMutableArray", kNSArray},
    {"NSDictionary", -1},
    {"NSMutableDictionary", kNSDictionary},
    {"NSAttributedString", -1},
    {"NSMutableAttributedString", kNSAttributedString},
    {"UIFont", -1},
    {"UIFontDescriptor", -1},
    {"UIColor", -1},
    {"NSParagraphStyle", -1},
    {"NSMutableParagraphStyle", kNSParagraphStyle},
    {"NSTextTab", -1},
    {"NSURL", -1},
};

// Gives nothing for an unknown name; the callers decide whether that is an error.
std::optional<Cls> classNamed(std::string_view name) {
  for (int i = 0; i < kClassCount; ++i)
    if (name == kClasses[i].name) return static_cast<Cls>(i);
  // The macOS classes that the platform reads as its own.
  if (name == "NSColor") return kUIColor;
  if (name == "NSFont") return kUIFont;
  return std::nullopt;
}

// Climbs the superclasses until one is in the mask. NSMutableString therefore passes where
// NSString is allowed, but NSString does not pass where just NSMutableString is.
bool isKindOf(Cls c, Mask allowed) {
  for (int k = c; k >= 0; k = kClasses[k].super)
    if (allowed & bit(static_cast<Cls>(k))) return true;
  return false;
}

// What each class allows for its own parts, beyond what its decoder was given.
constexpr Mask kAttributedStringParts =
    bit(kNSString) | bit(kNSDictionary) | bit(kNSArray) | bit(kNSData) | bit(kNSNumber) | bit(kNSURL);
constexpr Mask kFontParts = bit(kUIFontDescriptor) | bit(kNSString) | bit(kNSNumber) | bit(kNSDictionary);
constexpr Mask kParagraphParts = bit(kNSArray) | bit(kNSTextTab) | bit(kNSNumber) | bit(kNSDictionary);
constexpr Mask kColorParts = bit(kNSString) | bit(kNSNumber);

std::string ascii(const NSString& s) { return pw::toUTF8(s); }

// Limits how many keyed objects within() may have open at a time, and with that the recursion of
// the decoders.
constexpr int kMaxDepth = 48;
constexpr const char* kInitSelector = "*** -[NSKeyedUnarchiver _initForReadingFromData:error:throwLegacyExceptions:]: ";
constexpr const char* kDecodeSelector = "*** -[NSKeyedUnarchiver decodeObjectForKey:]: ";

NSError coderError(std::string debug) {
  return NSError(NSCocoaErrorDomain, NSCoderReadCorruptError, {{NSDebugDescriptionErrorKey, std::move(debug)}});
}

// Quotes up to the first eight bytes, so data starting with 00 01 02 reads "(0x00, 0x01, 0x02" and
// so on. Shorter data quotes what there is, and empty data gives empty brackets.
NSError incomprehensible(const NSData& data) {
  std::string text = std::string(kInitSelector) + "incomprehensible archive (";
  for (std::size_t i = 0; i < data.length() && i < 8; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s0x%02x", i ? ", " : "", data.bytes()[i]);
    text += buf;
  }
  return coderError(text + ")");
}

// ---- decoding -----------------------------------------------------------------

// One entry of $objects as the decoder sees it.
struct Obj {
  // Nil stands for UID 0. The three inline kinds carry their value; Keyed carries references that
  // are read when a getter asks for them.
  enum class Kind { Nil, String, Number, Data, Keyed } kind = Kind::Nil;
  // Has no meaning for Nil, where it keeps this default. check() therefore treats a Nil object as
  // a string and refuses it, which is why callers with an optional part test for Nil first.
  Cls cls = kNSString;
  std::uint64_t uid = 0;
  PlistObject value;                                 // String/Number/Data: the inline value
  std::unordered_map<NSString, std::uint64_t> keys;  // Keyed: coder key -> bplist reference
};

// Call open() once before anything else, since it fills objects_ and sizes inProgress_. A false or
// empty result means that `error` is set, except from url(), and decoding must then stop.
class Decoder {
 public:
  // The budget allows one load per byte of the archive plus 1024. Objects are decoded again for
  // each reference to them, so without it a small file with shared, nested containers could demand
  // a huge amount of work.
  Decoder(PlistReader& reader, std::size_t size) : r_(reader), budget_(size + 1024) {}

  std::optional<NSError> error;

  // Reads the top level; false with `error` set when this is not a keyed archive.
  bool open(std::uint64_t& rootUid) {
    const auto top = plist(r_.topObject());
    if (!top) return false;
    if (top->kind != PlistObject::Kind::Dict) return notKeyed();
    std::optional<std::uint64_t> archiver, version, topDict, objects;
    for (std::size_t i = 0; i < top->count(); ++i) {
      const auto key = plist(top->refs[i]);
      if (!key) return false;
      if (key->kind != PlistObject::Kind::String) return notKeyed();
      // A dictionary's refs hold the keys first and then the values, so with three entries the
      // value of key 1 is at index 4.
      const std::uint64_t v = top->refs[top->count() + i];
      if (key->string == u"$archiver")
        archiver = v;
      else if (key->string == u"$version")
        version = v;
      else if (key->string == u"$top")
        topDict = v;
      else if (key->string == u"$objects")
        objects = v;
    }
    if (!archiver || !version || !topDict || !objects) return notKeyed();
    // Read after the loop, so the four entries may come in whatever order the file has them.
    const auto a = plist(*archiver), ver = plist(*version), t = plist(*topDict), o = plist(*objects);
    if (!a || !ver || !t || !o) return false;
    if (a->kind != PlistObject::Kind::String || a->string != u"NSKeyedArchiver") return notKeyed();
    if (ver->kind != PlistObject::Kind::Int || ver->integer != 100000) return notKeyed();
    if (t->kind != PlistObject::Kind::Dict || o->kind != PlistObject::Kind::Array) return notKeyed();
    // These are property list references. A UID is an index into this list, not a reference
    // itself, and must be translated through it.
    objects_ = o->refs;
    if (objects_.empty()) return corrupt("$objects is empty");
    const auto null = plist(objects_[0]);
    if (!null) return false;
    if (null->kind != PlistObject::Kind::String || null->string != u"$null")
      return corrupt("$objects does not start with $null");
    // One flag per UID; within() relies on this size together with the range check in load().
    inProgress_.assign(objects_.size(), false);

    // Stays 0 when $top has no root entry. load() then yields a Nil object, and the caller reports
    // a root without a class.
    rootUid = 0;
    for (std::size_t i = 0; i < t->count(); ++i) {
      const auto key = plist(t->refs[i]);
      if (!key) return false;
      if (key->kind == PlistObject::Kind::String && key->string == u"root") {
        const auto v = plist(t->refs[t->count() + i]);
        if (!v) return false;
        if (v->kind != PlistObject::Kind::Uid) return corrupt("value for key (root) is not an object reference");
        rootUid = v->uid;
      }
    }
    return true;
  }

  // Loads $objects[uid] and checks its class against `allowed`. With
  // `keepText`, a plain string object's units stay in the file (see
  // keptText).
  std::optional<Obj> load(std::uint64_t uid, const char* key, Mask allowed, bool keepText = false) {
    Obj o;
    o.uid = uid;
    // The null reference passes without a class check and without using up the budget, so callers
    // that need an object must test for Nil.
    if (uid == 0) return o;
    if (uid >= objects_.size())
      return corrupt("reference to object " + std::to_string(uid) + " is out of range"), std::nullopt;
    if (budget_ == 0) return corrupt("the archive is too complex"), std::nullopt;
    --budget_;
    auto v = keepText ? plistKeepingText(objects_[uid]) : plist(objects_[uid]);
    if (!v) return std::nullopt;
    std::string className;
    switch (v->kind) {
      case PlistObject::Kind::String: o.kind = Obj::Kind::String, o.cls = kNSString; break;
      case PlistObject::Kind::Int:
      case PlistObject::Kind::Real:
      case PlistObject::Kind::Bool: o.kind = Obj::Kind::Number, o.cls = kNSNumber; break;
      case PlistObject::Kind::Data: o.kind = Obj::Kind::Data, o.cls = kNSData; break;
      case PlistObject::Kind::Dict: {
        o.kind = Obj::Kind::Keyed;
        // Only the keys are read here. The values stay references, so a value that no decoder asks
        // for is not read.
        for (std::size_t i = 0; i < v->count(); ++i) {
          const auto k = plist(v->refs[i]);
          if (!k) return std::nullopt;
          if (k->kind != PlistObject::Kind::String)
            return corrupt("object " + std::to_string(uid) + " has a key that is not a string"), std::nullopt;
          if (!o.keys.emplace(k->string, v->refs[v->count() + i]).second)
            return corrupt("object " + std::to_string(uid) + " repeats a key"), std::nullopt;
        }
        const auto cls = resolveClass(o, key, className);
        if (!cls) return std::nullopt;
        o.cls = *cls;
        break;
      }
      // Containers such as a bare array, and bare references, are not valid entries of $objects.
      default: return corrupt("object " + std::to_string(uid) + " is not an archived object"), std::nullopt;
    }
    if (!isKindOf(o.cls, allowed)) {
      // Inline values have no recorded class name, so the table's name is shown. A keyed object is
      // reported under the name its archive gives, such as NSFont.
      if (className.empty()) className = kClasses[o.cls].name;
      std::string list;
      for (int i = 0; i < kClassCount; ++i)
        if (allowed & bit(static_cast<Cls>(i)))
          list += std::string(list.empty() ? "" : ",") + "\n    " + kClasses[i].name;
      error = coderError("value for key '" + std::string(key) + "' was of unexpected class '" + className +
                         "'. Allowed classes are '{(" + list + "\n)}'.");
      return std::nullopt;
    }
    // A keyed object's content is already in its key map, so the dictionary itself is dropped.
    if (o.kind != Obj::Kind::Keyed) o.value = std::move(*v);
    return o;
  }

  // ---- typed values of a keyed object ----------------------------------------

  // Each getter: true with `out` empty when the key is absent, true with a
  // value, or false (error set) when the value has the wrong type.
  bool getPlist(const Obj& o, const char16_t* key, std::optional<PlistObject>& out) {
    out.reset();
    auto it = o.keys.find(key);
    if (it == o.keys.end()) return true;
    out = plist(it->second);
    return out.has_value();
  }
  // Accepts integers as well, because a whole-numbered measure may have been stored as one.
  bool getDouble(const Obj& o, const char16_t* key, std::optional<double>& out) {
    std::optional<PlistObject> v;
    if (!getPlist(o, key, v)) return false;
    out.reset();
    if (!v) return true;
    if (v->kind == PlistObject::Kind::Real)
      out = v->real;
    else if (v->kind == PlistObject::Kind::Int)
      out = static_cast<double>(v->integer);
    else
      return wrongType(key);
    return true;
  }
  // Accepts booleans as 0 and 1 but refuses reals, so no fraction is cut off silently.
  bool getInt(const Obj& o, const char16_t* key, std::optional<std::int64_t>& out) {
    std::optional<PlistObject> v;
    if (!getPlist(o, key, v)) return false;
    out.reset();
    if (!v) return true;
    if (v->kind == PlistObject::Kind::Int)
      out = v->integer;
    else if (v->kind == PlistObject::Kind::Bool)
      out = v->boolean;
    else
      return wrongType(key);
    return true;
  }
  bool getBool(const Obj& o, const char16_t* key, std::optional<bool>& out) {
    std::optional<std::int64_t> i;
    if (!getInt(o, key, i)) return false;
    out.reset();
    if (i) out = *i != 0;
    return true;
  }
  // Hands out a view of the bytes rather than a copy, so it must not outlive the memory it points
  // into.
  bool getBytes(const Obj& o, const char16_t* key, std::optional<std::span<const std::uint8_t>>& out) {
    std::optional<PlistObject> v;
    if (!getPlist(o, key, v)) return false;
    out.reset();
    if (!v) return true;
    if (v->kind != PlistObject::Kind::Data) return wrongType(key);
    out = v->data;
    return true;
  }
  // The UID under `key` (0 when absent).
  bool getRef(const Obj& o, const char16_t* key, std::uint64_t& uid) {
    std::optional<PlistObject> v;
    if (!getPlist(o, key, v)) return false;
    // An absent key and an explicit reference to the null object look the same to the caller.
    uid = 0;
    if (!v) return true;
    if (v->kind != PlistObject::Kind::Uid) return wrongType(key);
    uid = v->uid;
    return true;
  }
  // An array of UIDs under `key` (an inline container, not an object).
  bool getRefArray(const Obj& o, const char16_t* key, std::vector<std::uint64_t>& uids) {
    std::optional<PlistObject> v;
    if (!getPlist(o, key, v)) return false;
    // An absent key gives an empty list and no error, so an array object without NS.objects counts
    // as empty.
    uids.clear();
    if (!v) return true;
    if (v->kind != PlistObject::Kind::Array) return wrongType(key);
    uids.reserve(v->refs.size());
    for (std::uint64_t ref : v->refs) {
      const auto e = plist(ref);
      if (!e) return false;
      if (e->kind != PlistObject::Kind::Uid) return wrongType(key);
      uids.push_back(e->uid);
    }
    return true;
  }

  // ---- objects -----------------------------------------------------------------

  // Runs `body` on the decoded object with cycle and depth checks.
  template <class F>
  bool within(const Obj& o, F&& body) {
    // Inline values and Nil refer to nothing, so they cannot form a cycle and need no bookkeeping.
    if (o.kind != Obj::Kind::Keyed) return body();
    // The flag covers just the time an object is being decoded. Two neighbours may share one
    // object, but an object reached again from inside itself is refused.
    if (inProgress_[o.uid]) return corrupt("object " + std::to_string(o.uid) + " contains itself");
    if (depth_ >= kMaxDepth) return corrupt("objects nest too deeply");
    inProgress_[o.uid] = true;
    ++depth_;
    // The body reports failure by its return value, so the depth and the flag are restored on both
    // outcomes.
    const bool ok = body();
    --depth_;
    inProgress_[o.uid] = false;
    return ok;
  }

  // Text comes in two forms: a bare string in $objects, or an NSString or NSMutableString object
  // holding it under NS.string.
  std::optional<NSString> string(const Obj& o) {
    if (o.kind == Obj::Kind::String) return o.value.string;
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSString)))
      return corrupt("expected a string, found " + describe(o)), std::nullopt;
    std::optional<PlistObject> s;
    if (!getPlist(o, u"NS.string", s)) return std::nullopt;
    if (!s || s->kind != PlistObject::Kind::String) return wrongType(u"NS.string"), std::nullopt;
    return s->string;
  }

  // The same checks as string() on an object loaded with `keepText`, with
  // the units left in the file (PlistObject::textKept).
  std::optional<PlistObject> keptText(const Obj& o) {
    // Relies on the object having been loaded with `keepText`, since the inline value is handed on
    // as it is.
    if (o.kind == Obj::Kind::String) return o.value;
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSString)))
      return corrupt("expected a string, found " + describe(o)), std::nullopt;
    std::optional<PlistObject> s;
    if (auto it = o.keys.find(u"NS.string"); it != o.keys.end()) {
      s = plistKeepingText(it->second);
      if (!s) return std::nullopt;
    }
    if (!s || s->kind != PlistObject::Kind::String) return wrongType(u"NS.string"), std::nullopt;
    return s;
  }

  // Like string(), takes either the inline form or an object with the bytes under NS.data. Here an
  // absent key is an error.
  std::optional<std::span<const std::uint8_t>> data(const Obj& o) {
    if (o.kind == Obj::Kind::Data) return o.value.data;
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSData)))
      return corrupt("expected data, found " + describe(o)), std::nullopt;
    std::optional<std::span<const std::uint8_t>> d;
    if (!getBytes(o, u"NS.data", d)) return std::nullopt;
    if (!d) return wrongType(u"NS.data"), std::nullopt;
    return d;
  }

  // NS.objects of an array object, each element loaded with `allowed`.
  bool arrayElements(const Obj& o, Mask allowed, std::vector<Obj>& out) {
    // Loads the elements without decoding what they contain. It does not mark the array as in
    // progress; the caller must be inside within() for that.
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSArray)))
      return corrupt("expected an array, found " + describe(o));
    std::vector<std::uint64_t> uids;
    if (!getRefArray(o, u"NS.objects", uids)) return false;
    out.clear();
    for (std::uint64_t uid : uids) {
      auto e = load(uid, "NS.objects", allowed);
      if (!e) return false;
      out.push_back(std::move(*e));
    }
    return true;
  }

  // The key/value pairs of a dictionary object.
  bool dictionaryEntries(const Obj& o, Mask allowed, std::vector<std::pair<Obj, Obj>>& out) {
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSDictionary)))
      return corrupt("expected a dictionary, found " + describe(o));
    std::vector<std::uint64_t> keys, values;
    if (!getRefArray(o, u"NS.keys", keys) || !getRefArray(o, u"NS.objects", values)) return false;
    // Keys and values are paired by position, so lists of different lengths cannot be matched up.
    if (keys.size() != values.size())
      return corrupt("a dictionary has " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                     " values");
    out.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto k = load(keys[i], "NS.keys", allowed);
      if (!k) return false;
      auto v = load(values[i], "NS.objects", allowed);
      if (!v) return false;
      out.emplace_back(std::move(*k), std::move(*v));
    }
    return true;
  }

  // Decodes an object whose value is not kept, so that its classes and
  // structure are checked all the same.
  bool check(const Obj& o, Mask allowed) {
    // These decoders either enter within() themselves or hold no nested objects. They must not be
    // called from the block further down: a second within() on the same object would report that
    // it contains itself.
    switch (o.cls) {
      case kNSString:
      case kNSMutableString: return string(o).has_value();
      case kNSData:
      case kNSMutableData: return data(o).has_value();
      case kNSNumber: return true;
      case kNSAttributedString:
      case kNSMutableAttributedString: return attributedString(o, allowed).has_value();
      case kUIFont: return font(o, allowed).has_value();
      case kNSParagraphStyle:
      case kNSMutableParagraphStyle: return paragraphStyle(o, allowed).has_value();
      // An empty result may just mean that the text is not a URL, which is allowed here, so the
      // error field decides.
      case kNSURL: url(o, allowed); return !error;
      default: break;
    }
    // The decoders for these classes do no cycle check of their own, so the object is marked here
    // before its parts are followed.
    return within(o, [&] {
      switch (o.cls) {
        case kNSArray:
        case kNSMutableArray: {
          std::vector<Obj> elements;
          if (!arrayElements(o, allowed, elements)) return false;
          for (const Obj& e : elements)
            if (!check(e, allowed)) return false;
          return true;
        }
        case kNSDictionary:
        case kNSMutableDictionary: {
          std::vector<std::pair<Obj, Obj>> entries;
          if (!dictionaryEntries(o, allowed, entries)) return false;
          for (const auto& [k, v] : entries)
            if (!check(k, allowed) || !check(v, allowed)) return false;
          return true;
        }
        case kUIFontDescriptor: return fontDescriptor(o, allowed);
        case kUIColor: return color(o).has_value();
        case kNSTextTab: return textTab(o);
        default: return true;
      }
    });
  }

  // ---- the classes ------------------------------------------------------------

  std::optional<NSAttributedString> attributedString(const Obj& o, Mask allowed) {
    // Stays empty when the body fails, which is why the result of within() can be ignored.
    std::optional<NSAttributedString> result;
    within(o, [&] {
      // The caller's classes are carried down and widened by what an attributed string is made of,
      // so a caller need not list dictionaries or arrays.
      const Mask parts = allowed | kAttributedStringParts;
      std::uint64_t stringUid = 0, attrsUid = 0, infoUid = 0;
      if (!getRef(o, u"NSString", stringUid) || !getRef(o, u"NSAttributes", attrsUid) ||
          !getRef(o, u"NSAttributeInfo", infoUid))
        return false;
      // The characters stay in the file until they go, run by run,
      // straight into the text's chunks.
      auto so = load(stringUid, "NSString", parts, true);
      if (!so) return false;
      if (so->kind == Obj::Kind::Nil) return corrupt("the attributed string has no characters");
      auto text = keptText(*so);
      if (!text) return false;
      const auto length = static_cast<std::uint64_t>(text->keptTextLength());
      pw::AttributedTextBuilder builder;
      // `from` is this call's own copy. The builder's callback moves it on by the units just
      // copied, so a run spread over several pieces continues where the last one ended.
      auto appendRun = [&](std::uint64_t from, std::uint64_t count, std::size_t slot) {
        builder.appendRun(static_cast<NSInteger>(count), slot, [&](char16_t* out, std::size_t n) {
          PlistReader::copyKeptText(*text, from, n, out);
          from += n;
        });
      };

      // Text without attributes is one run with an empty set. A run table makes no sense then, as
      // it would have no sets to name.
      if (attrsUid == 0) {
        if (infoUid != 0) return corrupt("NSAttributeInfo without NSAttributes");
        appendRun(0, length, builder.addAttributes(NSAttributes{}));
        result = builder.build();
        return true;
      }
      auto ao = load(attrsUid, "NSAttributes", parts);
      if (!ao) return false;
      if (infoUid == 0) {
        // One run over the whole text.
        std::optional<NSAttributes> attrs;
        // attributes() does not mark the dictionary itself, so the cycle check is made around the
        // call.
        if (!within(*ao, [&] { return (attrs = attributes(*ao, parts)).has_value(); })) return false;
        appendRun(0, length, builder.addAttributes(*attrs));
        result = builder.build();
        return true;
      }
      std::vector<NSAttributes> slots;
      // The array stays marked while its dictionaries are decoded, so one that leads back to the
      // array is caught.
      const bool slotsOk = within(*ao, [&] {
        std::vector<Obj> elements;
        if (!arrayElements(*ao, parts, elements)) return false;
        for (const Obj& e : elements) {
          std::optional<NSAttributes> attrs;
          if (!within(e, [&] { return (attrs = attributes(e, parts)).has_value(); })) return false;
          slots.push_back(std::move(*attrs));
        }
        return true;
      });
      if (!slotsOk) return false;
      auto io = load(infoUid, "NSAttributeInfo", parts);
      if (!io) return false;
      std::optional<std::span<const std::uint8_t>> info;
      if (!within(*io, [&] { return (info = data(*io)).has_value(); })) return false;

      // Added in the archive's order and before the runs, so that the slot numbers in
      // NSAttributeInfo can be handed to appendRun() unchanged.
      for (const NSAttributes& a : slots) builder.addAttributes(a);
      std::uint64_t loc = 0;
      std::size_t pos = 0;
      // Reads one number of seven bits per byte, lowest first: AC 02 gives 2C + 2 * 128 = 300. It
      // fails when the data ends before a byte without the top bit.
      auto varint = [&](std::uint64_t& v) {
        v = 0;
        for (unsigned shift = 0; pos < info->size() && shift <= 63; shift += 7) {
          const std::uint8_t b = (*info)[pos++];
          const std::uint64_t part = b & 0x7Fu;
          // Shift 63 is the tenth byte, where one bit of the 64 is left, so a larger part would
          // overflow.
          if (shift == 63 && part > 1) return false;
          v |= part << shift;
          if (!(b & 0x80)) return true;
        }
        return false;
      };
      while (pos < info->size()) {
        std::uint64_t runLength = 0, slot = 0;
        // A slot must follow its length, so a table that ends after a length is malformed.
        if (!varint(runLength) || !varint(slot)) return corrupt("NSAttributeInfo is malformed");
        if (slot >= slots.size())
          return corrupt("NSAttributeInfo names attribute slot " + std::to_string(slot) + " of " +
                         std::to_string(slots.size()));
        // `loc` does not exceed `length` at this point, so the subtraction cannot wrap, whereas
        // loc + runLength could with a huge run length.
        if (runLength > length - loc) return corrupt("the runs of NSAttributeInfo pass the end of the string");
        appendRun(loc, runLength, static_cast<std::size_t>(slot));
        loc += runLength;
      }
      // The runs must cover the text exactly; a table that ends early would leave characters
      // without attributes.
      if (loc != length)
        return corrupt("the runs of NSAttributeInfo cover " + std::to_string(loc) + " of " + std::to_string(length) +
                       " characters");
      result = builder.build();
      return true;
    });
    return result;
  }

  // Builds one attribute set from an NSDictionary whose keys are attribute names. The caller must
  // have put the dictionary inside within().
  std::optional<NSAttributes> attributes(const Obj& o, Mask allowed) {
    std::vector<std::pair<Obj, Obj>> entries;
    if (!dictionaryEntries(o, allowed, entries)) return std::nullopt;
    NSAttributes a;
    for (const auto& entry : entries) {
      const Obj& k = entry.first;
      const Obj& v = entry.second;
      const auto name = string(k);
      if (!name) return std::nullopt;
      const auto key = NSAttributedStringKeyFromName(ascii(*name));
      // Values of keys or types this platform does not model are checked, then skipped.
      if (!key) {
        if (!check(v, allowed)) return std::nullopt;
        continue;
      }
      // In each case `continue` means the value was taken. `break` means its type does not fit the
      // attribute, and it then goes to the check() after the switch, which verifies it without
      // storing it.
      switch (*key) {
        case NSAttributedStringKey::font:
          if (v.cls == kUIFont) {
            auto f = font(v, allowed);
            if (!f) return std::nullopt;
            a.font = *f;
            continue;
          }
          break;
        case NSAttributedStringKey::foregroundColor:
        case NSAttributedStringKey::backgroundColor:
          if (v.cls == kUIColor) {
            std::optional<UIColor> c;
            // color() leaves the cycle check to its caller, unlike font() and paragraphStyle(),
            // which make their own.
            if (!within(v, [&] { return (c = color(v)).has_value(); })) return std::nullopt;
            (*key == NSAttributedStringKey::foregroundColor ? a.foregroundColor : a.backgroundColor) = *c;
            continue;
          }
          break;
        case NSAttributedStringKey::underlineStyle:
        case NSAttributedStringKey::strikethroughStyle:
          // A real or boolean number is not taken as a style; it just passes the check and is left
          // out.
          if (v.kind == Obj::Kind::Number && v.value.kind == PlistObject::Kind::Int) {
            (*key == NSAttributedStringKey::underlineStyle ? a.underlineStyle : a.strikethroughStyle) = v.value.integer;
            continue;
          }
          break;
        case NSAttributedStringKey::paragraphStyle:
          if (isKindOf(v.cls, bit(kNSParagraphStyle)) && v.kind == Obj::Kind::Keyed) {
            auto p = paragraphStyle(v, allowed);
            if (!p) return std::nullopt;
            a.paragraphStyle = *p;
            continue;
          }
          break;
        case NSAttributedStringKey::link:
          // A link may be archived as a URL object or as plain text, and both end up as an NSURL.
          if (v.cls == kNSURL || isKindOf(v.cls, bit(kNSString))) {
            std::optional<NSURL> link;
            if (v.cls == kNSURL) {
              link = url(v, allowed);
            } else {
              const auto s = string(v);
              if (!s) return std::nullopt;
              link = NSURL::URLWithString(*s);
            }
            // Separates a damaged archive from text that is merely not a URL. The first ends
            // decoding, the second leaves the link unset.
            if (error) return std::nullopt;
            if (link) a.link = *link;
            continue;
          }
          break;
      }
      if (!check(v, allowed)) return std::nullopt;
    }
    return a;
  }

  // Reads the name and size under the UIFont keys and falls back to NSName and NSSize, so a font
  // that has just the latter pair can be read too.
  std::optional<UIFont> font(const Obj& o, Mask allowed) {
    std::optional<UIFont> result;
    within(o, [&] {
      const Mask parts = allowed | kFontParts;
      std::uint64_t nameUid = 0, altNameUid = 0, descUid = 0;
      std::optional<double> size, altSize;
      std::optional<std::int64_t> traits;
      std::optional<bool> system;
      if (!getRef(o, u"UIFontName", nameUid) || !getRef(o, u"NSName", altNameUid) ||
          !getRef(o, u"UIFontDescriptor", descUid) || !getDouble(o, u"UIFontPointSize", size) ||
          !getDouble(o, u"NSSize", altSize) || !getInt(o, u"UIFontTraits", traits) ||
          !getBool(o, u"UISystemFont", system))
        return false;
      // The descriptor is verified but adds nothing to the result; the font is made from name,
      // size, traits and the system flag.
      if (descUid != 0) {
        auto d = load(descUid, "UIFontDescriptor", parts);
        if (!d) return false;
        if (d->kind != Obj::Kind::Nil && !check(*d, parts)) return false;
      }
      std::optional<NSString> name;
      // UIFontName wins when it refers to an object, and NSName is then not looked at.
      if (const std::uint64_t uid = nameUid ? nameUid : altNameUid) {
        auto n = load(uid, nameUid ? "UIFontName" : "NSName", parts);
        if (!n) return false;
        if (n->kind != Obj::Kind::Nil && !(name = string(*n))) return false;
      }
      if (!size) size = altSize;
      // Zero is accepted as a size; a missing, negative, infinite or NaN size is refused.
      if (!size || !std::isfinite(*size) || *size < 0) return corrupt("the font has no valid point size");
      if (!name && !system.value_or(false)) return corrupt("the font has no name");

      // Keeps the bold and italic bits and drops the rest. Missing traits count as none.
      const UIFontDescriptorSymbolicTraits t = static_cast<UIFontDescriptorSymbolicTraits>(traits.value_or(0)) &
                                               (UIFontDescriptorTraitBold | UIFontDescriptorTraitItalic);
      std::optional<UIFont> f;
      if (!system.value_or(false) && name) f = UIFont::fontWithName(*name, *size);
      if (!f) {
        // The system font, or an unknown named font: the system font
        // with the same size and traits stands in.
        const UIFont base = UIFont::systemFontOfSize(*size);
        // The traits may yield no descriptor, in which case the plain system font is used.
        const auto face = base.fontDescriptor().fontDescriptorWithSymbolicTraits(t);
        f = face ? UIFont::fontWithDescriptor(*face, *size) : base;
      }
      result = *f;
      return true;
    });
    return result;
  }

  // Verifies the descriptor's attributes and option type without keeping them. A missing attribute
  // dictionary is fine: UID 0 loads as Nil and passes.
  bool fontDescriptor(const Obj& o, Mask allowed) {
    std::uint64_t attrsUid = 0;
    std::optional<std::int64_t> options;
    if (!getRef(o, u"UIFontDescriptorAttributes", attrsUid) || !getInt(o, u"UIFontDescriptorOptions", options))
      return false;
    auto a = load(attrsUid, "UIFontDescriptorAttributes", allowed | bit(kNSDictionary) | bit(kNSArray));
    if (!a) return false;
    return a->kind == Obj::Kind::Nil || check(*a, allowed | bit(kNSDictionary) | bit(kNSArray));
  }

  // Tries three forms in turn: a known system colour name, the UIColor component keys, and the
  // macOS text form. It does not mark the object, so callers wrap it in within().
  std::optional<UIColor> color(const Obj& o) {
    std::optional<std::int64_t> count, space;
    if (!getInt(o, u"UIColorComponentCount", count) || !getInt(o, u"NSColorSpace", space)) return std::nullopt;
    std::uint64_t nameUid = 0;
    if (!getRef(o, u"UISystemColorName", nameUid)) return std::nullopt;
    if (nameUid != 0) {
      auto n = load(nameUid, "UISystemColorName", kColorParts);
      if (!n) return std::nullopt;
      if (n->kind != Obj::Kind::Nil) {
        const auto name = string(*n);
        if (!name) return std::nullopt;
        // A name the platform does not know is no error; the components recorded beside it are
        // used instead.
        if (auto c = UIColor::colorWithSystemName(ascii(*name))) return c;
      }
    }
    // A component: the exact double when recorded, else the float.
    auto component = [&](const char16_t* key, std::optional<double>& out) {
      std::optional<double> exact;
      if (!getDouble(o, key, out) || !getDouble(o, (NSString(key) + u"-Double").c_str(), exact)) return false;
      if (exact) out = exact;
      if (out && !std::isfinite(*out)) return corrupt("a colour component is not a finite number");
      return true;
    };
    // The count selects the keys: 4 for red, green, blue and alpha, 2 for white and alpha. Alpha
    // defaults to 1, but a missing colour component is an error.
    if (count) {
      std::optional<double> c1, c2, c3, alpha;
      if (*count == 4) {
        if (!component(u"UIRed", c1) || !component(u"UIGreen", c2) || !component(u"UIBlue", c3) ||
            !component(u"UIAlpha", alpha))
          return std::nullopt;
        if (!c1 || !c2 || !c3) return corrupt("the colour lacks components"), std::nullopt;
        return UIColor::colorWithRed(*c1, *c2, *c3, alpha.value_or(1));
      }
      if (*count == 2) {
        if (!component(u"UIWhite", c1) || !component(u"UIAlpha", alpha)) return std::nullopt;
        if (!c1) return corrupt("the colour lacks components"), std::nullopt;
        return UIColor::colorWithWhite(*c1, alpha.value_or(1));
      }
      return corrupt("the colour has " + std::to_string(*count) + " components"), std::nullopt;
    }
    // The macOS form: components as text, in the colour's own space
    // ("NSComponents", with alpha) or the compatibility fields.
    if (!space) return corrupt("the colour has no components"), std::nullopt;
    // Spaces 1 and 2 are read as RGB with NSRGB as the compatibility field, 3 and 4 as gray with
    // NSWhite. The Archiver writes 2 and 4.
    const bool rgb = *space == 1 || *space == 2;
    const bool gray = *space == 3 || *space == 4;
    if (!rgb && !gray) return corrupt("colour space " + std::to_string(*space) + " is not supported"), std::nullopt;
    std::optional<std::span<const std::uint8_t>> components, compat;
    if (!getBytes(o, u"NSComponents", components) || !getBytes(o, rgb ? u"NSRGB" : u"NSWhite", compat))
      return std::nullopt;
    std::vector<double> values;
    // Splits the bytes at blanks and zero bytes into numbers. It clears `values` first, so a
    // failed attempt on NSComponents leaves nothing behind for the second one.
    auto parse = [&values](std::span<const std::uint8_t> bytes) {
      values.clear();
      const char* p = reinterpret_cast<const char*>(bytes.data());
      const char* end = p + bytes.size();
      // The longest valid form has four numbers. Stopping at eight limits the work on long input,
      // and the count test afterwards still refuses it.
      while (p < end && values.size() < 8) {
        while (p < end && (*p == ' ' || *p == '\0')) ++p;
        if (p == end) break;
        double v = 0;
        auto res = std::from_chars(p, end, v);
        if (res.ec != std::errc() || !std::isfinite(v)) return false;
        values.push_back(v);
        p = res.ptr;
      }
      return true;
    };
    const std::size_t n = rgb ? 3 : 1;
    bool ok = false;
    // The colour components come first and alpha may follow, so RGB takes 3 or 4 numbers and gray
    // 1 or 2. The compatibility field is read just when NSComponents is absent or unusable.
    if (components && parse(*components) && (values.size() == n || values.size() == n + 1)) ok = true;
    if (!ok && compat && parse(*compat) && (values.size() == n || values.size() == n + 1)) ok = true;
    if (!ok) return corrupt("the colour's components are malformed"), std::nullopt;
    // "0.2 0.4 0.6 0.5" gives four values with n = 3, so alpha is values[3] = 0.5. With three
    // values alpha is 1.
    const double alpha = values.size() == n + 1 ? values[n] : 1;
    return rgb ? UIColor::colorWithRed(values[0], values[1], values[2], alpha)
               : UIColor::colorWithWhite(values[0], alpha);
  }

  std::optional<NSParagraphStyle> paragraphStyle(const Obj& o, Mask allowed) {
    std::optional<NSParagraphStyle> result;
    within(o, [&] {
      // Starts from the defaults, so a key that is absent keeps its default value. This matches
      // paragraphStyle() in the Archiver, which leaves out measures equal to the default.
      NSParagraphStyle p;
      std::uint64_t tabsUid = 0;
      if (!getRef(o, u"NSTabStops", tabsUid)) return false;
      if (tabsUid != 0) {
        auto tabs = load(tabsUid, "NSTabStops", allowed | kParagraphParts);
        if (!tabs) return false;
        // Tab stops are verified but not stored in the style.
        if (!check(*tabs, allowed | kParagraphParts)) return false;
      }
      std::optional<std::int64_t> alignment, direction, lineBreak;
      if (!getInt(o, u"NSAlignment", alignment) || !getInt(o, u"NSWritingDirection", direction) ||
          !getInt(o, u"NSLineBreakMode", lineBreak))
        return false;
      if (alignment) {
        // The range is tested before the cast, so that no value outside the enumeration gets into
        // the style.
        if (*alignment < 0 || *alignment > 4) return corrupt("paragraph alignment out of range");
        p.alignment = static_cast<NSTextAlignment>(*alignment);
      }
      if (direction) {
        if (*direction < 0 || *direction > 2) return corrupt("writing direction out of range");
        // Undoes the shift made when writing: archived 0, 1 and 2 become -1, 0 and 1.
        p.baseWritingDirection = static_cast<NSWritingDirection>(*direction - 1);
      }
      if (lineBreak) {
        if (*lineBreak < 0 || *lineBreak > 5) return corrupt("line break mode out of range");
        p.lineBreakMode = static_cast<NSLineBreakMode>(*lineBreak);
      }
      // Pairs an archive key with the field it fills, so one loop can apply the same type and
      // finiteness checks to the nine measures.
      const std::pair<const char16_t*, CGFloat NSParagraphStyle::*> reals[] = {
          {u"NSLineSpacing", &NSParagraphStyle::lineSpacing},
          {u"NSParagraphSpacing", &NSParagraphStyle::paragraphSpacing},
          {u"NSParagraphSpacingBefore", &NSParagraphStyle::paragraphSpacingBefore},
          {u"NSFirstLineHeadIndent", &NSParagraphStyle::firstLineHeadIndent},
          {u"NSHeadIndent", &NSParagraphStyle::headIndent},
          {u"NSTailIndent", &NSParagraphStyle::tailIndent},
          {u"NSLineHeightMultiple", &NSParagraphStyle::lineHeightMultiple},
          {u"NSMinLineHeight", &NSParagraphStyle::minimumLineHeight},
          {u"NSMaxLineHeight", &NSParagraphStyle::maximumLineHeight},
      };
      for (const auto& [key, field] : reals) {
        std::optional<double> v;
        if (!getDouble(o, key, v)) return false;
        if (v && !std::isfinite(*v)) return corrupt("a paragraph measure is not a finite number");
        if (v) p.*field = *v;
      }
      result = p;
      return true;
    });
    return result;
  }

  // Verifies the types of a tab stop's entries; nothing is returned because tab stops are not
  // kept.
  bool textTab(const Obj& o) {
    std::optional<double> location;
    std::optional<std::int64_t> alignment;
    std::uint64_t options = 0;
    if (!getDouble(o, u"NSLocation", location) || !getInt(o, u"NSTextAlignment", alignment) ||
        !getRef(o, u"NSTabOptions", options))
      return false;
    if (options == 0) return true;
    // Uses its own short list instead of the caller's classes, so tab options may hold just
    // dictionaries, numbers and strings.
    auto d = load(options, "NSTabOptions", bit(kNSDictionary) | bit(kNSNumber) | bit(kNSString));
    return d && check(*d, bit(kNSDictionary) | bit(kNSNumber) | bit(kNSString));
  }

  // The link, or nothing (error unset) when its text is not a URL.
  std::optional<NSURL> url(const Obj& o, Mask allowed) {
    // Has three outcomes: a link, nothing with `error` set for a damaged object, and nothing
    // without an error for text that is not a URL. Callers must look at `error` to tell the last
    // two apart.
    std::optional<NSURL> result;
    within(o, [&] {
      std::uint64_t baseUid = 0, relativeUid = 0;
      if (!getRef(o, u"NS.base", baseUid) || !getRef(o, u"NS.relative", relativeUid)) return false;
      if (baseUid != 0) {
        auto b = load(baseUid, "NS.base", allowed | bit(kNSURL));
        if (!b || !check(*b, allowed | bit(kNSURL))) return false;
      }
      auto rel = load(relativeUid, "NS.relative", allowed | bit(kNSString));
      if (!rel) return false;
      // UID 0 also stands for an absent NS.relative, so both cases end here.
      if (rel->kind == Obj::Kind::Nil) return corrupt("the URL has no text");
      const auto text = string(*rel);
      if (!text) return false;
      result = NSURL::URLWithString(*text);
      return true;
    });
    return result;
  }

  static std::string describe(const Obj& o) {
    return o.kind == Obj::Kind::Nil ? "nil" : std::string("an object of class ") + kClasses[o.cls].name;
  }

 private:
  // Reads through the reader and turns its failure text into `error`, so callers just need to pass
  // the empty result on.
  std::optional<PlistObject> plist(std::uint64_t ref) {
    std::string why;
    auto o = r_.object(ref, &why);
    if (!o) corrupt(why);
    return o;
  }
  std::optional<PlistObject> plistKeepingText(std::uint64_t ref) {
    std::string why;
    auto o = r_.objectKeepingText(ref, &why);
    if (!o) corrupt(why);
    return o;
  }

  // Finds the class of a keyed object through its $class reference. `className` receives the
  // archived name, which may differ from the table's, for use in messages.
  std::optional<Cls> resolveClass(const Obj& o, const char* key, std::string& className) {
    std::uint64_t classUid = 0;
    if (!getRef(o, u"$class", classUid)) return std::nullopt;
    if (classUid == 0 || classUid >= objects_.size())
      return corrupt("object " + std::to_string(o.uid) + " has no valid $class"), std::nullopt;
    // Objects of the same class usually share one description, so it is parsed and verified once.
    // Failures are not cached because they end the decoding.
    if (auto it = classCache_.find(classUid); it != classCache_.end()) {
      className = it->second.second;
      return it->second.first;
    }
    const auto cd = plist(objects_[classUid]);
    if (!cd) return std::nullopt;
    if (cd->kind != PlistObject::Kind::Dict) return corrupt("a $class is not a class description"), std::nullopt;
    std::optional<NSString> name;
    std::vector<NSString> hints;
    for (std::size_t i = 0; i < cd->count(); ++i) {
      const auto k = plist(cd->refs[i]);
      const auto v = plist(cd->refs[cd->count() + i]);
      if (!k || !v) return std::nullopt;
      if (k->kind != PlistObject::Kind::String)
        return corrupt("a class description has a key that is not a string"), std::nullopt;
      const bool isName = k->string == u"$classname";
      const bool isList = k->string == u"$classes" || k->string == u"$classhints";
      if (isName) {
        if (v->kind != PlistObject::Kind::String) return corrupt("$classname is not a string"), std::nullopt;
        name = v->string;
      } else if (isList) {
        if (v->kind != PlistObject::Kind::Array) return corrupt("a class list is not an array"), std::nullopt;
        for (std::uint64_t ref : v->refs) {
          const auto e = plist(ref);
          if (!e) return std::nullopt;
          if (e->kind != PlistObject::Kind::String) return corrupt("a class list holds a non-string"), std::nullopt;
          // Both lists must consist of strings, but just the hints are kept; the names in $classes
          // do not influence the choice.
          if (k->string == u"$classhints") hints.push_back(e->string);
        }
      }
    }
    if (!name) return corrupt("a class description has no $classname"), std::nullopt;
    className = ascii(*name);
    std::optional<Cls> c = classNamed(className);
    // The recorded name has priority, then the hints in order. An unknown class with the hint
    // NSFont is therefore read as a UIFont.
    for (std::size_t i = 0; !c && i < hints.size(); ++i) c = classNamed(ascii(hints[i]));
    if (c) {
      classCache_.emplace(classUid, std::make_pair(*c, className));
      return c;
    }
    error = coderError(std::string(kDecodeSelector) + "cannot decode object of class (" + className + ") for key (" +
                       key + "); the class may be defined in source code or a library that is not linked");
    return std::nullopt;
  }

  // Keeps the first message, since a later one may just be a result of it. The false result allows
  // "return corrupt(...)" in boolean methods; those returning an optional add std::nullopt after a
  // comma.
  bool corrupt(const std::string& what) {
    if (!error) error = coderError(std::string(kDecodeSelector) + what);
    return false;
  }
  bool wrongType(const char16_t* key) { return corrupt("value for key (" + ascii(key) + ") has the wrong type"); }
  // Used for failures of the top level, which are reported under the initialiser's name instead of
  // the decode method's.
  bool notKeyed() {
    if (!error)
      error = coderError(std::string(kInitSelector) + "non-keyed archive cannot be decoded by NSKeyedUnarchiver");
    return false;
  }

  // Borrowed, so the reader must outlive the Decoder.
  PlistReader& r_;
  std::vector<std::uint64_t> objects_;  // $objects: bplist references
  // Indexed by UID; true while within() is running on that object.
  std::vector<bool> inProgress_;
  std::unordered_map<std::uint64_t, std::pair<Cls, std::string>> classCache_;  // class UID -> class
  int depth_ = 0;
  // Loads that are still allowed. It is not restored when an object is finished.
  std::size_t budget_;
};

}  // namespace

NSUnarchivedAttributedString NSKeyedUnarchiver::unarchivedObjectOfClasses(const std::vector<std::string>& classes,
                                                                          const NSData& data) {
  std::string why;
  auto reader = PlistReader::open(data.bytes(), &why);
  if (!reader) return incomprehensible(data);

  // Names this reader does not know are ignored. If none is known the mask stays 0 and a root
  // other than null is refused.
  Mask allowed = 0;
  for (const std::string& name : classes)
    if (auto c = classNamed(name)) allowed |= bit(*c);

  Decoder d(*reader, data.length());
  std::uint64_t rootUid = 0;
  if (!d.open(rootUid)) return *d.error;
  // The error can be dereferenced here because load() sets it whenever it returns nothing.
  auto root = d.load(rootUid, "root", allowed);
  if (!root) return *d.error;
  // A null root is not an error; it gives a result without a class name.
  if (root->kind == Obj::Kind::Nil) return NSUnarchivedOtherRoot{};
  if (root->cls == kNSAttributedString || root->cls == kNSMutableAttributedString) {
    auto s = d.attributedString(*root, allowed);
    if (!s) return *d.error;
    return *s;
  }
  // Another kind of root is still verified in full before its class is reported, so a damaged
  // archive gives an error and not a class name.
  if (!d.check(*root, allowed)) return *d.error;
  // Reports the table's name, so a root archived as NSColor is named UIColor.
  return NSUnarchivedOtherRoot{kClasses[root->cls].name};
}

const std::vector<std::string>& pw::attributedStringArchiveClasses() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The mutable classes need no entry, as isKindOf() accepts them through their
  // superclasses.
  static const std::vector<std::string> classes = {"NSAttributedString", "NSString", "NSNumber", "UIFont", "UIColor",
                                                   "NSParagraphStyle",   "NSURL"};
  return classes;
}
