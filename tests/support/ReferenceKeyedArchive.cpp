// The document archive writer and reader as they were before the text was
// streamed into and out of the tree (whole-text copies, one append per run):
// the reference the tests compare the current ones with, byte for byte and
// value for value, and the form the benchmarks time them beside. Frozen: do
// not change it with the platform's.
#include "tests/support/ReferenceKeyedArchive.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/Foundation/KeyedArchivePlist.h"

namespace pw::reference {

namespace {
using pw::PlistObject;
using pw::PlistReader;
using pw::PlistValue;
}  // namespace

// ---- the property list writer ---------------------------------------------------

namespace {

// Only widths of 1, 2, 4 and 8 come out, so a value that would fit in three bytes takes four: 255
// gives 1, 256 gives 2, 65536 gives 4. appendInt depends on this, because it stores the base-2
// logarithm of the width. The same function sizes UIDs, object references and file offsets.
unsigned byteCount(std::uint64_t v) {
  if (v <= 0xFF) return 1;
  if (v <= 0xFFFF) return 2;
  if (v <= 0xFFFFFFFFull) return 4;
  return 8;
}

// Writes the low `width` bytes of `v`, highest byte first, and silently drops anything above them,
// so the caller must pick a width that fits. With v = 300 and width 2 the bytes are 01 2C. The
// loop tests `i` before decrementing it, which lets an unsigned counter run down to 0 and stop.
void appendBE(std::string& out, std::uint64_t v, unsigned width) {
  for (unsigned i = width; i-- > 0;) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A non-negative value takes the smallest width, and the marker's low bits hold the logarithm of
// that width: 300 needs two bytes and becomes 11 01 2C. The writer also uses this form for
// lengths, not just for integer objects.
void appendInt(std::string& out, std::int64_t v) {
  // Negative numbers take the full eight bytes in two's complement. The narrower widths are read
  // as unsigned, so -1 written as the single byte FF would come back as 255.
  if (v < 0) {
    out.push_back(static_cast<char>(0x13));
    appendBE(out, static_cast<std::uint64_t>(v), 8);
    return;
  }
  const unsigned w = byteCount(static_cast<std::uint64_t>(v));
  out.push_back(static_cast<char>(0x10 | std::countr_zero(w)));
  appendBE(out, static_cast<std::uint64_t>(v), w);
}

// The low four bits of the marker hold a count up to 14; the value 15 there means that an integer
// object with the real count follows. An ASCII string of 14 characters starts with 5E, one of 20
// characters with 5F 10 14. `high` must therefore have its low four bits clear.
void appendMarkerAndLength(std::string& out, std::uint8_t high, std::uint64_t count) {
  if (count < 15) {
    out.push_back(static_cast<char>(high | count));
  } else {
    out.push_back(static_cast<char>(high | 0x0F));
    appendInt(out, static_cast<std::int64_t>(count));
  }
}

// Bytes of a scalar object; they don't depend on the reference width.
std::string encodeScalar(const PlistValue& v) {
  // The result begins with a type marker, so values of different kinds never encode alike: the
  // integer 1 and the real 1.0 give different bytes. Flattener::scalar relies on that when it
  // merges equal encodings into one object.
  std::string out;
  switch (v.kind) {
    case PlistValue::Kind::Bool: out.push_back(static_cast<char>(v.boolean ? 0x09 : 0x08)); break;
    case PlistValue::Kind::Int: appendInt(out, v.integer); break;
    case PlistValue::Kind::Real:
      if (v.real32) {
        out.push_back(static_cast<char>(0x22));
        appendBE(out, std::bit_cast<std::uint32_t>(static_cast<float>(v.real)), 4);
      } else {
        out.push_back(static_cast<char>(0x23));
        appendBE(out, std::bit_cast<std::uint64_t>(v.real), 8);
      }
      break;
    case PlistValue::Kind::Uid: {
      const unsigned w = byteCount(v.uid);
      out.push_back(static_cast<char>(0x80 | (w - 1)));
      appendBE(out, v.uid, w);
      break;
    }
    case PlistValue::Kind::Data:
      appendMarkerAndLength(out, 0x40, v.data.size());
      out.append(reinterpret_cast<const char*>(v.data.data()), v.data.size());
      break;
    case PlistValue::Kind::String: {
      // One unit of 0x80 or above switches the whole string to two bytes per unit. The count
      // written is in UTF-16 units in both forms, not in bytes, so a surrogate pair counts as two.
      bool ascii = true;
      for (char16_t c : v.string) ascii = ascii && c < 0x80;
      if (ascii) {
        appendMarkerAndLength(out, 0x50, v.string.size());
        for (char16_t c : v.string) out.push_back(static_cast<char>(c));
      } else {
        appendMarkerAndLength(out, 0x60, v.string.size());
        out.reserve(out.size() + 2 * v.string.size());
        for (char16_t c : v.string) appendBE(out, c, 2);
      }
      break;
    }
    // Containers have no bytes of their own here. Flattener::add handles them before calling this
    // function, and referenceWriteBinaryPlist writes them once the reference width is known.
    case PlistValue::Kind::Array:
    case PlistValue::Kind::Dict: break;
  }
  return out;
}

// Turns the value tree into the numbered object list of a binary property list. A node's index in
// `nodes` is its object number. References are kept as plain numbers because their width depends
// on the final object count, which is known only after the whole tree has been walked.
struct Flattener {
  struct Node {
    // Null for a scalar, whose bytes are then in `scalar`; the writer tells the two sorts of node
    // apart by this. For a container it points into the caller's tree, which must stay alive and
    // unchanged until the output has been written.
    const PlistValue* value;
    std::string scalar;               // encoded bytes for scalars
    std::vector<std::uint64_t> refs;  // containers: children (dict: keys, then values)
  };
  std::vector<Node> nodes;
  // Maps the encoded bytes of each short scalar to its object number, so equal scalars share one
  // object.
  std::unordered_map<std::string, std::uint64_t> unique;

  std::uint64_t scalar(std::string bytes) {
    // Long texts and data are not worth a lookup (a document's text is one).
    if (bytes.size() > 256) {
      // Two equal scalars of more than 256 encoded bytes, marker and length included, become two
      // objects. Changing the limit would change object numbers and so the bytes of the output.
      nodes.push_back(Node{nullptr, std::move(bytes), {}});
      return nodes.size() - 1;
    }
    // `nodes.size()` is the number the new object will get, so it must be read before the push
    // below. When the bytes are already present nothing is added and the earlier number is
    // returned.
    auto [it, inserted] = unique.try_emplace(std::move(bytes), nodes.size());
    if (inserted) nodes.push_back(Node{nullptr, it->first, {}});
    return it->second;
  }

  std::uint64_t add(const PlistValue& v) {
    if (v.kind != PlistValue::Kind::Array && v.kind != PlistValue::Kind::Dict) return scalar(encodeScalar(v));
    // The container takes its number before its children, which makes the root object 0, as the
    // trailer states. For {a: 1, b: 1} the dictionary is 0, the keys are 1 and 2, the shared
    // integer is 3, and the references are 1, 2, 3, 3.
    const std::uint64_t index = nodes.size();
    nodes.push_back(Node{&v, {}, {}});
    // Collected in a local vector because the recursive calls push to `nodes` and may move its
    // elements; a reference to this node held across them would dangle. The list is stored by
    // index at the end.
    std::vector<std::uint64_t> refs;
    if (v.kind == PlistValue::Kind::Array) {
      refs.reserve(v.array.size());
      for (const PlistValue& e : v.array) refs.push_back(add(e));
    } else {
      refs.reserve(2 * v.dict.size());
      // All keys are numbered before any value, in a loop of their own. Merging the two loops
      // would still give a readable list, but with other object numbers and the references in the
      // wrong order for the format.
      for (const auto& [key, value] : v.dict) refs.push_back(scalar(encodeScalar(PlistValue::makeString(key))));
      for (const auto& [key, value] : v.dict) refs.push_back(add(value));
    }
    nodes[index].refs = std::move(refs);
    return index;
  }
};

}  // namespace

// Writes the header, the objects in numeric order, the table of their offsets and a 32-byte
// trailer. The two passes are needed: flattening fixes the object count, which sets the reference
// width used by every container, and writing the objects fixes the offsets.
std::vector<std::uint8_t> referenceWriteBinaryPlist(const PlistValue& root) {
  Flattener flat;
  flat.add(root);
  const std::uint64_t numObjects = flat.nodes.size();
  // Sized by the object count rather than the highest index, so 255 objects use one-byte
  // references and 256 objects use two-byte ones.
  const unsigned refSize = byteCount(numObjects);

  std::string out = "bplist00";
  std::vector<std::uint64_t> offsets;
  offsets.reserve(numObjects);
  for (const Flattener::Node& node : flat.nodes) {
    offsets.push_back(out.size());
    if (!node.value) {
      out += node.scalar;
      continue;
    }
    const bool isDict = node.value->kind == PlistValue::Kind::Dict;
    // `refs` holds keys and values together for a dictionary, so its entry count is half the size:
    // four references mean two entries. An array's count is the size itself.
    appendMarkerAndLength(out, isDict ? 0xD0 : 0xA0, isDict ? node.refs.size() / 2 : node.refs.size());
    for (std::uint64_t r : node.refs) appendBE(out, r, refSize);
  }
  const std::uint64_t offsetTableOffset = out.size();
  // The table's own position is larger than every offset in it, so a width that fits this number
  // fits them all. A table starting at byte 300 gives two-byte entries.
  const unsigned offsetIntSize = byteCount(offsetTableOffset);
  for (std::uint64_t o : offsets) appendBE(out, o, offsetIntSize);
  // The trailer has a fixed length of 6 + 1 + 1 + 3 * 8 = 32 bytes, and a reader finds it by
  // counting back from the end of the file. Nothing may be appended after it.
  out.append(6, '\0');  // 5 unused bytes and the sort version
  out.push_back(static_cast<char>(offsetIntSize));
  out.push_back(static_cast<char>(refSize));
  appendBE(out, numObjects, 8);
  appendBE(out, 0, 8);  // the root is object 0
  appendBE(out, offsetTableOffset, 8);
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

// ---- the archive writer ------------------------------------------------------------

namespace {

using Entries = std::vector<std::pair<NSString, PlistValue>>;

// UIFontDescriptorOptions the platform records for system and named fonts.
constexpr std::int64_t kSystemFontDescriptorOptions = 2147517444;  // 0x80008004
constexpr std::int64_t kNamedFontDescriptorOptions = 2147516416;   // 0x80008000

// Describes a class as it is recorded in the archive. Archiver::classRef writes each one at most
// once, keyed by `name`, so two descriptions with the same name would share the first one's chain
// and hint.
struct ClassDesc {
  const char* name;
  std::vector<const char*> chain;  // the class and its superclasses, ending with NSObject
  const char* hint = nullptr;      // the macOS class that stands for it
};

const ClassDesc kAttributedString{"NSAttributedString", {"NSAttributedString", "NSObject"}};
const ClassDesc kMutableAttributedString{"NSMutableAttributedString",
                                         {"NSMutableAttributedString", "NSAttributedString", "NSObject"}};
const ClassDesc kMutableString{"NSMutableString", {"NSMutableString", "NSString", "NSObject"}};
const ClassDesc kDictionary{"NSDictionary", {"NSDictionary", "NSObject"}};
const ClassDesc kMutableArray{"NSMutableArray", {"NSMutableArray", "NSArray", "NSObject"}};
const ClassDesc kMutableData{"NSMutableData", {"NSMutableData", "NSData", "NSObject"}};
const ClassDesc kFont{"UIFont", {"UIFont", "NSObject"}, "NSFont"};
const ClassDesc kFontDescriptor{"UIFontDescriptor", {"UIFontDescriptor", "NSObject"}};
const ClassDesc kColor{"UIColor", {"UIColor", "NSObject"}, "NSColor"};
const ClassDesc kParagraphStyle{"NSMutableParagraphStyle", {"NSMutableParagraphStyle", "NSParagraphStyle", "NSObject"}};
const ClassDesc kURL{"NSURL", {"NSURL", "NSObject"}};

// Widens each char to one UTF-16 unit, which is right for ASCII only; a multi-byte UTF-8 sequence
// would come out as several unrelated units.
NSString u(const char* ascii) { return NSString(ascii, ascii + std::char_traits<char>::length(ascii)); }

// "%.3g" of each component, separated by blanks, as the colour's
// compatibility field records them.
std::vector<std::uint8_t> componentText(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) {
    char buf[32];
    // std::to_chars ignores the locale, so the decimal separator is a point everywhere. Three
    // significant digits are kept: 0.123456 is written as 0.123 and 1 as 1.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    if (!text.empty()) text.push_back(' ');
    text.append(buf, res.ptr);
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Only a prefilter for finding equal attribute sets. It looks at a part of each attribute, for
// instance just the alignment of a paragraph style, so different sets may share a hash and the
// caller must still compare with ==. Equal sets must give equal hashes, or duplicates would get
// slots of their own.
std::size_t hashAttributes(const NSAttributes& a) {
  std::size_t h = 0;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  std::hash<double> hd;
  if (a.font) mix(std::hash<NSString>{}(a.font->fontName())), mix(hd(a.font->pointSize()));
  if (a.foregroundColor) mix(hd(a.foregroundColor->red() + 2 * a.foregroundColor->blue()));
  if (a.backgroundColor) mix(hd(a.backgroundColor->green() + 3 * a.backgroundColor->alpha()));
  if (a.underlineStyle) mix(static_cast<std::size_t>(*a.underlineStyle));
  if (a.strikethroughStyle) mix(static_cast<std::size_t>(*a.strikethroughStyle) << 8);
  if (a.paragraphStyle) mix(static_cast<std::size_t>(a.paragraphStyle->alignment) << 16);
  if (a.link) mix(std::hash<std::string>{}(a.link->absoluteString()));
  mix(static_cast<std::size_t>(a.count()));
  return h;
}

// Builds the flat $objects list of a keyed archive. Each encoder returns the UID of its object,
// which is its index in `objects_`. The order of the calls to reserve(), string() and classRef()
// decides the numbering, so reordering statements in an encoder changes the archive's bytes even
// if its content stays the same.
class Archiver {
 public:
  // UID 0 is the archive's nil, so the placeholder must be in the list before any other object.
  // The first object encoded then gets UID 1, the number finish() records as the root.
  Archiver() { objects_.push_back(PlistValue::makeString(u"$null")); }

  // Takes a number for an object before its parts are encoded, so that parents precede children.
  // The slot holds an empty value until set() fills it; each reserved UID needs a matching set().
  std::uint64_t reserve() {
    objects_.emplace_back();
    return objects_.size() - 1;
  }
  void set(std::uint64_t uid, Entries entries) { objects_[uid] = PlistValue::makeDict(std::move(entries)); }

  // Equal strings share one object, so a font name used as NSName, UIFontName and a descriptor
  // value is stored once. The text of an attributed string doesn't pass through here and keeps an
  // object of its own.
  std::uint64_t string(const NSString& s) {
    auto [it, inserted] = strings_.try_emplace(s, objects_.size());
    if (inserted) objects_.push_back(PlistValue::makeString(s));
    return it->second;
  }

  PlistValue classRef(const ClassDesc& c) {
    auto [it, inserted] = classes_.try_emplace(c.name, 0);
    // The 0 inserted above is only a placeholder. The real UID is assigned just before the
    // description is pushed, and later calls for the same class return it without writing
    // anything.
    if (inserted) {
      std::vector<PlistValue> chain;
      for (const char* n : c.chain) chain.push_back(PlistValue::makeString(u(n)));
      Entries e{{u"$classname", PlistValue::makeString(u(c.name))},
                {u"$classes", PlistValue::makeArray(std::move(chain))}};
      if (c.hint) e.emplace_back(u"$classhints", PlistValue::makeArray({PlistValue::makeString(u(c.hint))}));
      it->second = objects_.size();
      objects_.push_back(PlistValue::makeDict(std::move(e)));
    }
    return PlistValue::makeUid(it->second);
  }

  // Writes the text, then the attributes in one of three shapes: none for an empty text, a single
  // dictionary when one run covers everything, or an array of distinct dictionaries plus run data
  // that names them by slot. Decoder::attributedString tells the shapes apart by which references
  // are present.
  std::uint64_t attributedString(const NSAttributedString& s, const ClassDesc& cls) {
    const std::uint64_t self = reserve();
    const NSString text = s.string();
    Entries e;
    e.reserve(4);

    const std::uint64_t str = reserve();
    set(str, {{u"$class", classRef(kMutableString)}, {u"NS.string", PlistValue::makeString(text)}});
    e.emplace_back(u"NSString", PlistValue::makeUid(str));

    if (!text.empty()) {
      struct Run {
        NSInteger length;
        std::size_t slot;
      };
      // Runs are kept in text order, while `slots` holds each distinct attribute set once, in
      // order of first use. Text that goes plain, bold, plain gives three runs but two slots, with
      // slot numbers 0, 1, 0.
      std::vector<Run> runs;
      std::vector<NSAttributes> slots;
      std::unordered_multimap<std::size_t, std::size_t> slotIndex;
      s.enumerateAttributesInRange({0, s.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
        const std::size_t h = hashAttributes(a);
        // One past the last slot stands for "not found". The loop below replaces it only when a
        // candidate with the same hash also compares equal, so a hash collision can't join two
        // different sets.
        std::size_t slot = slots.size();
        for (auto [it, end] = slotIndex.equal_range(h); it != end; ++it)
          if (slots[it->second] == a) slot = it->second;
        if (slot == slots.size()) {
          slots.push_back(a);
          slotIndex.emplace(h, slot);
        }
        runs.push_back({r.length, slot});
      });

      if (runs.size() == 1) {
        const std::uint64_t dict = attributes(slots[0]);
        e.emplace_back(u"$class", PlistValue());  // placed here to keep the platform's key order
        e.emplace_back(u"NSAttributes", PlistValue::makeUid(dict));
      } else {
        // The array's number is reserved before its dictionaries are encoded, and the run data's
        // number comes after all of them. The class entry of the array is written last, once its
        // elements exist.
        const std::uint64_t array = reserve();
        std::vector<PlistValue> refs;
        for (const NSAttributes& a : slots) refs.push_back(PlistValue::makeUid(attributes(a)));
        set(array, {{u"NS.objects", PlistValue::makeArray(std::move(refs))}, {u"$class", classRef(kMutableArray)}});

        std::vector<std::uint8_t> info;
        // Writes seven bits per byte, lowest group first, with the top bit set on every byte but
        // the last. 300 becomes AC 02: the low bits 2C with the flag, then 2. The do loop makes
        // zero take one byte instead of none.
        auto varint = [&info](std::uint64_t v) {
          do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v) b |= 0x80;
            info.push_back(b);
          } while (v);
        };
        // Each run is a pair of length and slot, with lengths in UTF-16 units. Runs of 5, 3 and 2
        // units in slots 0, 1 and 0 give 05 00 03 01 02 00. The lengths must add up to the text's
        // size, which the reader checks.
        for (const Run& r : runs) varint(static_cast<std::uint64_t>(r.length)), varint(r.slot);
        const std::uint64_t data = reserve();
        set(data, {{u"NS.data", PlistValue::makeData(std::move(info))}, {u"$class", classRef(kMutableData)}});

        e.emplace_back(u"NSAttributeInfo", PlistValue::makeUid(data));
        e.emplace_back(u"NSAttributes", PlistValue::makeUid(array));
      }
    }
    // The single-run shape already holds an empty $class entry ahead of NSAttributes, and the loop
    // fills that one in. The other shapes have none, so theirs goes at the end. In both cases
    // classRef runs after the parts were encoded, which fixes the number of the class description.
    bool placed = false;
    for (auto& [k, v] : e)
      if (k == u"$class") v = classRef(cls), placed = true;
    if (!placed) e.emplace_back(u"$class", classRef(cls));
    set(self, std::move(e));
    return self;
  }

  std::uint64_t attributes(const NSAttributes& a) {
    const std::uint64_t self = reserve();
    std::vector<PlistValue> keys, values;
    // Values are encoded later through these closures because every key string must be numbered
    // before the first value object. The closures refer to `a` and to this archiver, so they have
    // to run before the function returns.
    std::vector<std::function<std::uint64_t()>> encoders;
    auto add = [&](NSAttributedStringKey key, std::function<std::uint64_t()> enc) {
      const std::string_view name = NSAttributedStringKeyName(key);
      keys.push_back(PlistValue::makeUid(string(NSString(name.begin(), name.end()))));
      encoders.push_back(std::move(enc));
    };
    // Keys first, then values, in the order the platform writes them.
    if (a.foregroundColor) add(NSForegroundColorAttributeName, [&] { return color(*a.foregroundColor); });
    if (a.backgroundColor) add(NSBackgroundColorAttributeName, [&] { return color(*a.backgroundColor); });
    if (a.paragraphStyle) add(NSParagraphStyleAttributeName, [&] { return paragraphStyle(*a.paragraphStyle); });
    if (a.font) add(NSFontAttributeName, [&] { return font(*a.font); });
    if (a.underlineStyle) add(NSUnderlineStyleAttributeName, [&] { return number(*a.underlineStyle); });
    if (a.strikethroughStyle) add(NSStrikethroughStyleAttributeName, [&] { return number(*a.strikethroughStyle); });
    if (a.link) add(NSLinkAttributeName, [&] { return url(*a.link); });
    // The closures run in the order the keys were added, which keeps `values` parallel to `keys`;
    // the reader pairs the two lists by index.
    for (auto& enc : encoders) values.push_back(PlistValue::makeUid(enc()));
    set(self, {{u"NS.keys", PlistValue::makeArray(std::move(keys))},
               {u"NS.objects", PlistValue::makeArray(std::move(values))},
               {u"$class", classRef(kDictionary)}});
    return self;
  }

  // Equal integers share one object. The point size in font() is pushed directly instead, so each
  // font writes its own size object.
  std::uint64_t number(NSInteger v) {
    auto [it, inserted] = numbers_.try_emplace(v, objects_.size());
    if (inserted) objects_.push_back(PlistValue::makeInt(v));
    return it->second;
  }

  // The font is recorded twice over: its name, size and traits directly, and a descriptor that
  // holds them as an attribute dictionary. The numbers for the font, its name, the descriptor and
  // the attributes are taken in that order before anything else.
  std::uint64_t font(const UIFont& f) {
    const std::uint64_t self = reserve();
    const std::uint64_t name = string(f.fontName());
    const bool system = f.isSystemFont();
    const UIFontDescriptorSymbolicTraits traits = f.symbolicTraits();

    const std::uint64_t descriptor = reserve();
    const std::uint64_t attrs = reserve();
    std::vector<PlistValue> keys, values;
    keys.push_back(PlistValue::makeUid(string(u"NSFontSizeAttribute")));
    if (system) {
      keys.push_back(PlistValue::makeUid(string(u"NSCTFontUIUsageAttribute")));
    } else {
      keys.push_back(PlistValue::makeUid(string(u"NSFontNameAttribute")));
    }
    const std::uint64_t size = objects_.size();
    objects_.push_back(PlistValue::makeDouble(f.pointSize()));
    values.push_back(PlistValue::makeUid(size));
    // This branch must match the one above that chose the key: the value list runs parallel to the
    // key list, so a system font needs a usage string here and any other font its name.
    if (system) {
      const bool bold = traits & UIFontDescriptorTraitBold, italic = traits & UIFontDescriptorTraitItalic;
      const char16_t* usage = bold ? (italic ? u"CTFontEmphasizedObliqueUsage" : u"CTFontEmphasizedUsage")
                                   : (italic ? u"CTFontObliqueUsage" : u"CTFontRegularUsage");
      values.push_back(PlistValue::makeUid(string(usage)));
    } else {
      values.push_back(PlistValue::makeUid(name));
    }
    set(attrs, {{u"NS.keys", PlistValue::makeArray(std::move(keys))},
                {u"NS.objects", PlistValue::makeArray(std::move(values))},
                {u"$class", classRef(kDictionary)}});
    set(descriptor, {{u"UIFontDescriptorOptions",
                      PlistValue::makeInt(system ? kSystemFontDescriptorOptions : kNamedFontDescriptorOptions)},
                     {u"$class", classRef(kFontDescriptor)},
                     {u"UIFontDescriptorAttributes", PlistValue::makeUid(attrs)}});

    set(self,
        {{u"UIFontMaximumPointSizeAfterScaling", PlistValue::makeDouble(0)},
         {u"UIFontPointSizeForScaling", PlistValue::makeDouble(0)},
         {u"UIFontDescriptor", PlistValue::makeUid(descriptor)},
         {u"NSName", PlistValue::makeUid(name)},
         {u"NSSize", PlistValue::makeDouble(f.pointSize())},
         {u"$class", classRef(kFont)},
         {u"UIFontTraits", PlistValue::makeInt(traits & (UIFontDescriptorTraitBold | UIFontDescriptorTraitItalic))},
         {u"UIFontPointSize", PlistValue::makeDouble(f.pointSize())},
         {u"UIFontTextStyleForScaling", PlistValue::makeUid(0)},
         {u"UIFontName", PlistValue::makeUid(name)},
         {u"UISystemFont", PlistValue::makeBool(system)}});
    return self;
  }

  // Records the exact components for this platform and, beside them, rounded text in NSRGB or
  // NSWhite for readers that know only those fields. Decoder::color uses the text only when
  // UIColorComponentCount is absent.
  std::uint64_t color(const UIColor& c) {
    const std::uint64_t self = reserve();
    Entries e;
    // A component is recorded as a float; when that loses precision the
    // exact double follows under "<key>-Double".
    auto component = [&e](const char16_t* key, double v) {
      e.emplace_back(key, PlistValue::makeFloat(static_cast<float>(v)));
      // 0.5 survives the trip through float and gets one entry. 0.1 doesn't, so a second entry
      // with the exact double follows, and the reader prefers it.
      if (static_cast<double>(static_cast<float>(v)) != v)
        e.emplace_back(NSString(key) + u"-Double", PlistValue::makeDouble(v));
    };
    const bool gray = c.colorSpace() == UIColor::ColorSpace::gray;
    e.emplace_back(u"UIColorComponentCount", PlistValue::makeInt(gray ? 2 : 4));
    if (gray) {
      // The gray value is read through red(). A gray colour counts two components, white and
      // alpha, against four for the others.
      component(u"UIWhite", c.red());
    } else {
      component(u"UIRed", c.red());
      component(u"UIGreen", c.green());
      component(u"UIBlue", c.blue());
    }
    component(u"UIAlpha", c.alpha());
    e.emplace_back(u"$class", classRef(kColor));
    if (!c.systemColorName().empty()) {
      const std::string& n = c.systemColorName();
      e.emplace_back(u"UISystemColorName", PlistValue::makeUid(string(NSString(n.begin(), n.end()))));
    }
    // An opaque colour leaves alpha out of the text, and the reader takes a missing last component
    // as 1. A half-transparent mid-gray is written as "0.5 0.5", the opaque one as "0.5".
    const bool opaque = c.alpha() == 1;
    if (gray) {
      e.emplace_back(u"NSWhite",
                     PlistValue::makeData(opaque ? componentText({c.red()}) : componentText({c.red(), c.alpha()})));
      e.emplace_back(u"NSColorSpace", PlistValue::makeInt(4));
    } else {
      e.emplace_back(u"NSRGB", PlistValue::makeData(opaque ? componentText({c.red(), c.green(), c.blue()})
                                                           : componentText({c.red(), c.green(), c.blue(), c.alpha()})));
      e.emplace_back(u"NSColorSpace", PlistValue::makeInt(2));
    }
    set(self, std::move(e));
    return self;
  }

  std::uint64_t paragraphStyle(const NSParagraphStyle& p) {
    const std::uint64_t self = reserve();
    const NSParagraphStyle d = NSParagraphStyle::defaultParagraphStyle();
    Entries e;
    e.emplace_back(u"NSTabStops", PlistValue::makeUid(0));
    // Measures equal to the default style's are left out, so the reader must start from a default
    // style and overwrite only what it finds. Alignment is the exception and is written every
    // time.
    auto real = [&e](const char16_t* key, CGFloat v, CGFloat def) {
      if (v != def) e.emplace_back(key, PlistValue::makeDouble(v));
    };
    real(u"NSLineSpacing", p.lineSpacing, d.lineSpacing);
    real(u"NSParagraphSpacing", p.paragraphSpacing, d.paragraphSpacing);
    real(u"NSParagraphSpacingBefore", p.paragraphSpacingBefore, d.paragraphSpacingBefore);
    real(u"NSFirstLineHeadIndent", p.firstLineHeadIndent, d.firstLineHeadIndent);
    real(u"NSHeadIndent", p.headIndent, d.headIndent);
    real(u"NSTailIndent", p.tailIndent, d.tailIndent);
    real(u"NSLineHeightMultiple", p.lineHeightMultiple, d.lineHeightMultiple);
    real(u"NSMinLineHeight", p.minimumLineHeight, d.minimumLineHeight);
    real(u"NSMaxLineHeight", p.maximumLineHeight, d.maximumLineHeight);
    // Only a mode that differs from the default is recorded. The writing direction below follows
    // the same rule but is stored one higher than its enum value, and Decoder::paragraphStyle
    // subtracts the one again.
    if (p.lineBreakMode != d.lineBreakMode)
      e.emplace_back(u"NSLineBreakMode", PlistValue::makeInt(static_cast<NSInteger>(p.lineBreakMode)));
    // The archive counts writing directions from natural = 0.
    if (p.baseWritingDirection != d.baseWritingDirection)
      e.emplace_back(u"NSWritingDirection", PlistValue::makeInt(static_cast<NSInteger>(p.baseWritingDirection) + 1));
    e.emplace_back(u"$class", classRef(kParagraphStyle));
    e.emplace_back(u"NSAlignment", PlistValue::makeInt(static_cast<NSInteger>(p.alignment)));
    set(self, std::move(e));
    return self;
  }

  // The whole address goes into NS.relative and NS.base is nil. The text is interned like any
  // other string, so two URL objects with the same address share it.
  std::uint64_t url(const NSURL& link) {
    const std::uint64_t self = reserve();
    const std::string& s = link.absoluteString();
    const std::uint64_t relative = string(pw::fromUTF8(s));
    set(self, {{u"NS.base", PlistValue::makeUid(0)},
               {u"NS.relative", PlistValue::makeUid(relative)},
               {u"$class", classRef(kURL)}});
    return self;
  }

  // Moves the object list out, so an archiver can be finished only once. The root is recorded as
  // UID 1, which holds because each caller encodes exactly one root object, and first, on a fresh
  // archiver.
  NSData finish() {
    PlistValue top = PlistValue::makeDict({
        {u"$version", PlistValue::makeInt(100000)},
        {u"$archiver", PlistValue::makeString(u"NSKeyedArchiver")},
        {u"$top", PlistValue::makeDict({{u"root", PlistValue::makeUid(1)}})},
        {u"$objects", PlistValue::makeArray(std::move(objects_))},
    });
    return NSData(referenceWriteBinaryPlist(top));
  }

 private:
  std::vector<PlistValue> objects_;
  std::map<std::string, std::uint64_t> classes_;
  std::unordered_map<NSString, std::uint64_t> strings_;
  std::map<NSInteger, std::uint64_t> numbers_;
};

}  // namespace

// The declared type of the argument picks the class recorded for the root: this overload writes
// NSAttributedString, the next one NSMutableAttributedString. The rest of the archive is built the
// same way.
std::optional<NSData> archivedDataWithRootObject(const NSAttributedString& root) {
  Archiver a;
  a.attributedString(root, kAttributedString);
  return a.finish();
}

std::optional<NSData> archivedDataWithRootObject(const NSMutableAttributedString& root) {
  Archiver a;
  a.attributedString(root, kMutableAttributedString);
  return a.finish();
}

// A plain string archives as a bare string object, without the class entry that an attributed
// string's text carries. Decoder::string accepts both forms.
std::optional<NSData> archivedDataWithRootObject(const NSString& root) {
  Archiver a;
  a.string(root);
  return a.finish();
}

// ---- the archive reader -------------------------------------------------------------

namespace {

// ---- the classes this reader knows -------------------------------------------

enum Cls : int {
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
// One bit per class in a 32-bit mask; the 18 classes fit, and a class numbered 32 or above would
// need a wider Mask.
constexpr Mask bit(Cls c) { return Mask{1} << c; }

struct ClassInfo {
  const char* name;
  int super;  // -1: NSObject
};
// Indexed by Cls, so the rows must stay in the order of the enum. The second column is the
// superclass's Cls value, and isKindOf follows it until it reaches -1.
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

std::optional<Cls> classNamed(std::string_view name) {
  for (int i = 0; i < kClassCount; ++i)
    if (name == kClasses[i].name) return static_cast<Cls>(i);
  // The macOS classes that the platform reads as its own.
  if (name == "NSColor") return kUIColor;
  if (name == "NSFont") return kUIFont;
  return std::nullopt;
}

// Climbs from `c` through its superclasses until one is allowed. With only NSString allowed,
// NSMutableString passes; with only NSMutableString allowed, NSString does not.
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

constexpr int kMaxDepth = 48;
constexpr const char* kInitSelector = "*** -[NSKeyedUnarchiver _initForReadingFromData:error:throwLegacyExceptions:]: ";
constexpr const char* kDecodeSelector = "*** -[NSKeyedUnarchiver decodeObjectForKey:]: ";

NSError coderError(std::string debug) {
  return NSError(NSCocoaErrorDomain, NSCoderReadCorruptError, {{NSDebugDescriptionErrorKey, std::move(debug)}});
}

// Quotes up to the first eight bytes of the data in hex. Empty data gives an empty pair of
// parentheses.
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
  enum class Kind { Nil, String, Number, Data, Keyed } kind = Kind::Nil;
  Cls cls = kNSString;
  std::uint64_t uid = 0;
  PlistObject value;                                 // String/Number/Data: the inline value
  std::unordered_map<NSString, std::uint64_t> keys;  // Keyed: coder key -> bplist reference
};

// Reads the archive on demand and checks it as it goes. The usual path is open(), then load() for
// an object's class, then the decoder for that class, which loads its parts the same way. A
// failure sets `error` and returns false or nothing up the chain; the caller must stop there.
class Decoder {
 public:
  // The budget caps the number of load() calls at the archive's size plus 1024. Objects may be
  // shared, so a small archive can reach the same object along very many paths, and each visit
  // counts again.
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
      // A dictionary's references hold all the keys first, then all the values, so the value for
      // key i is at count() + i. With three entries, key 1 has its value at index 4.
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
    const auto a = plist(*archiver), ver = plist(*version), t = plist(*topDict), o = plist(*objects);
    if (!a || !ver || !t || !o) return false;
    if (a->kind != PlistObject::Kind::String || a->string != u"NSKeyedArchiver") return notKeyed();
    if (ver->kind != PlistObject::Kind::Int || ver->integer != 100000) return notKeyed();
    if (t->kind != PlistObject::Kind::Dict || o->kind != PlistObject::Kind::Array) return notKeyed();
    // Two numberings meet here. A UID is an index into this list, and the entry found there is a
    // reference to an object of the property list. load() takes UIDs, plist() takes references,
    // and mixing them up reads the wrong object without any error.
    objects_ = o->refs;
    if (objects_.empty()) return corrupt("$objects is empty");
    const auto null = plist(objects_[0]);
    if (!null) return false;
    if (null->kind != PlistObject::Kind::String || null->string != u"$null")
      return corrupt("$objects does not start with $null");
    // One flag per UID. load() refuses UIDs outside the list, so within() can index this with the
    // uid of any loaded object.
    inProgress_.assign(objects_.size(), false);

    // Stays 0 when $top has no "root" key; load() then returns nil and the caller reports a root
    // without a class rather than an error.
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

  // Loads $objects[uid] and checks its class against `allowed`.
  std::optional<Obj> load(std::uint64_t uid, const char* key, Mask allowed) {
    Obj o;
    o.uid = uid;
    // Nil passes whatever `allowed` says and costs no budget. Callers that need an object have to
    // reject Kind::Nil themselves.
    if (uid == 0) return o;
    if (uid >= objects_.size())
      return corrupt("reference to object " + std::to_string(uid) + " is out of range"), std::nullopt;
    if (budget_ == 0) return corrupt("the archive is too complex"), std::nullopt;
    --budget_;
    auto v = plist(objects_[uid]);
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
        for (std::size_t i = 0; i < v->count(); ++i) {
          const auto k = plist(v->refs[i]);
          if (!k) return std::nullopt;
          if (k->kind != PlistObject::Kind::String)
            return corrupt("object " + std::to_string(uid) + " has a key that is not a string"), std::nullopt;
          // A repeated key fails the load instead of letting one of the two values win.
          if (!o.keys.emplace(k->string, v->refs[v->count() + i]).second)
            return corrupt("object " + std::to_string(uid) + " repeats a key"), std::nullopt;
        }
        const auto cls = resolveClass(o, key, className);
        if (!cls) return std::nullopt;
        o.cls = *cls;
        break;
      }
      default: return corrupt("object " + std::to_string(uid) + " is not an archived object"), std::nullopt;
    }
    // The check comes before any part is read, so an object of a class that isn't allowed is never
    // decoded. The message uses the name found in the archive, such as NSColor, and falls back to
    // the table's name for inline values.
    if (!isKindOf(o.cls, allowed)) {
      if (className.empty()) className = kClasses[o.cls].name;
      std::string list;
      for (int i = 0; i < kClassCount; ++i)
        if (allowed & bit(static_cast<Cls>(i)))
          list += std::string(list.empty() ? "" : ",") + "\n    " + kClasses[i].name;
      error = coderError("value for key '" + std::string(key) + "' was of unexpected class '" + className +
                         "'. Allowed classes are '{(" + list + "\n)}'.");
      return std::nullopt;
    }
    // Keyed objects are reached through `keys` from here on, so only inline values keep the
    // property list object. `v` must not be used after the move.
    if (o.kind != Obj::Kind::Keyed) o.value = std::move(*v);
    return o;
  }

  // ---- typed values of a keyed object ----------------------------------------

  // Each getter: true with `out` empty when the key is absent, true with a
  // value, or false (error set) when the value has the wrong type.
  bool getPlist(const Obj& o, const char16_t* key, std::optional<PlistObject>& out) {
    out.reset();
    auto it = o.keys.find(key);
    // An absent key is a success with an empty `out`; the caller decides whether that is an error.
    // False is kept for a reference that can't be read.
    if (it == o.keys.end()) return true;
    out = plist(it->second);
    return out.has_value();
  }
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
  // Booleans count as integers, true as 1, which lets getBool be built on this and accept either
  // form. A real is refused even when it is whole.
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
    // Strings, numbers and data stored inline have no parts, so they can't form a cycle and don't
    // count towards the depth. Nil takes this way too, and `body` has to cope with it.
    if (o.kind != Obj::Kind::Keyed) return body();
    if (inProgress_[o.uid]) return corrupt("object " + std::to_string(o.uid) + " contains itself");
    if (depth_ >= kMaxDepth) return corrupt("objects nest too deeply");
    inProgress_[o.uid] = true;
    ++depth_;
    const bool ok = body();
    --depth_;
    inProgress_[o.uid] = false;
    return ok;
  }

  // Accepts an inline string or a keyed object of a string class with its characters under
  // NS.string. Nil is an error here.
  std::optional<NSString> string(const Obj& o) {
    if (o.kind == Obj::Kind::String) return o.value.string;
    if (o.kind != Obj::Kind::Keyed || !isKindOf(o.cls, bit(kNSString)))
      return corrupt("expected a string, found " + describe(o)), std::nullopt;
    std::optional<PlistObject> s;
    if (!getPlist(o, u"NS.string", s)) return std::nullopt;
    if (!s || s->kind != PlistObject::Kind::String) return wrongType(u"NS.string"), std::nullopt;
    return s->string;
  }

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
    // Keys and values are two separate arrays joined by position, which is why their sizes must
    // match before the loop indexes both.
    if (!getRefArray(o, u"NS.keys", keys) || !getRefArray(o, u"NS.objects", values)) return false;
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
      // url() also returns nothing for text that isn't a URL, which is acceptable, so the outcome
      // is judged by `error` instead of by the result.
      case kNSURL: url(o, allowed); return !error;
      default: break;
    }
    // These decoders don't guard themselves, so the cycle and depth checks are added here.
    // Elements are checked recursively with the same `allowed` mask.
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
    std::optional<NSAttributedString> result;
    within(o, [&] {
      // Fonts, colours and paragraph styles aren't among the added parts. The caller must allow
      // them, or an attribute that holds one fails as an unexpected class.
      const Mask parts = allowed | kAttributedStringParts;
      std::uint64_t stringUid = 0, attrsUid = 0, infoUid = 0;
      if (!getRef(o, u"NSString", stringUid) || !getRef(o, u"NSAttributes", attrsUid) ||
          !getRef(o, u"NSAttributeInfo", infoUid))
        return false;
      auto so = load(stringUid, "NSString", parts);
      if (!so) return false;
      if (so->kind == Obj::Kind::Nil) return corrupt("the attributed string has no characters");
      auto text = string(*so);
      if (!text) return false;
      // Counted in UTF-16 units, the same unit the writer used for the run lengths.
      const auto length = static_cast<std::uint64_t>(text->size());

      if (attrsUid == 0) {
        if (infoUid != 0) return corrupt("NSAttributeInfo without NSAttributes");
        result = NSAttributedString(*text);
        return true;
      }
      auto ao = load(attrsUid, "NSAttributes", parts);
      if (!ao) return false;
      // Without run data NSAttributes must be a single dictionary. With run data it must be an
      // array of them, and arrayElements refuses anything else.
      if (infoUid == 0) {
        // One run over the whole text.
        std::optional<NSAttributes> attrs;
        if (!within(*ao, [&] { return (attrs = attributes(*ao, parts)).has_value(); })) return false;
        result = NSAttributedString(*text, *attrs);
        return true;
      }
      // All attribute sets are decoded before the runs are read, so a slot used by many runs is
      // decoded once, and each slot number can be checked against the final count.
      std::vector<NSAttributes> slots;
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

      NSMutableAttributedString out;
      std::uint64_t loc = 0;
      std::size_t pos = 0;
      // The reverse of the writer's encoding: AC 02 gives 2C + (2 << 7) = 44 + 256 = 300. It fails
      // when the data ends in the middle of a number.
      auto varint = [&](std::uint64_t& v) {
        v = 0;
        for (unsigned shift = 0; pos < info->size() && shift <= 63; shift += 7) {
          const std::uint8_t b = (*info)[pos++];
          const std::uint64_t part = b & 0x7Fu;
          // The tenth byte starts at bit 63, where only one bit is left. A larger part would be
          // cut off by the shift and yield a wrong but plausible number.
          if (shift == 63 && part > 1) return false;
          v |= part << shift;
          if (!(b & 0x80)) return true;
        }
        return false;
      };
      while (pos < info->size()) {
        std::uint64_t runLength = 0, slot = 0;
        if (!varint(runLength) || !varint(slot)) return corrupt("NSAttributeInfo is malformed");
        if (slot >= slots.size())
          return corrupt("NSAttributeInfo names attribute slot " + std::to_string(slot) + " of " +
                         std::to_string(slots.size()));
        // Compared by subtraction because `loc + runLength` could wrap for a huge length. `loc`
        // never exceeds `length`, so the difference can't go below zero.
        if (runLength > length - loc) return corrupt("the runs of NSAttributeInfo pass the end of the string");
        out.appendAttributedString(NSAttributedString(text->substr(loc, runLength), slots[slot]));
        loc += runLength;
      }
      // Runs that end early are an error too. For a text of 8 units, 05 00 03 01 is complete,
      // while 05 00 alone covers 5 of 8 and is refused.
      if (loc != length)
        return corrupt("the runs of NSAttributeInfo cover " + std::to_string(loc) + " of " + std::to_string(length) +
                       " characters");
      result = out.copy();
      return true;
    });
    return result;
  }

  // Has no guard of its own against cycles, so the callers run it inside within() on the
  // dictionary. Should a name appear twice, the later value replaces the earlier one.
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
      // A case that stores its value ends with `continue`. A `break` means that the value has a
      // type not modelled for this key, and it falls through to the check after the switch, which
      // drops it or fails the decoding.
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
            if (!within(v, [&] { return (c = color(v)).has_value(); })) return std::nullopt;
            (*key == NSAttributedStringKey::foregroundColor ? a.foregroundColor : a.backgroundColor) = *c;
            continue;
          }
          break;
        case NSAttributedStringKey::underlineStyle:
        case NSAttributedStringKey::strikethroughStyle:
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
          if (v.cls == kNSURL || isKindOf(v.cls, bit(kNSString))) {
            std::optional<NSURL> link;
            if (v.cls == kNSURL) {
              link = url(v, allowed);
            } else {
              const auto s = string(v);
              if (!s) return std::nullopt;
              link = NSURL::URLWithString(*s);
            }
            // An empty `link` has two meanings, text that isn't a URL or a failed decoding. Only
            // the second sets `error`, so this test must come before the link is silently left
            // out.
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
      // The descriptor is only checked for structure. The font itself is built from the name, size
      // and traits stored directly in the object.
      if (descUid != 0) {
        auto d = load(descUid, "UIFontDescriptor", parts);
        if (!d) return false;
        if (d->kind != Obj::Kind::Nil && !check(*d, parts)) return false;
      }
      std::optional<NSString> name;
      // UIFontName wins over NSName when both are present, and UIFontPointSize over NSSize below.
      // The second names serve archives that lack the first.
      if (const std::uint64_t uid = nameUid ? nameUid : altNameUid) {
        auto n = load(uid, nameUid ? "UIFontName" : "NSName", parts);
        if (!n) return false;
        if (n->kind != Obj::Kind::Nil && !(name = string(*n))) return false;
      }
      if (!size) size = altSize;
      // A size of zero passes; a negative one, an infinity or a NaN does not.
      if (!size || !std::isfinite(*size) || *size < 0) return corrupt("the font has no valid point size");
      if (!name && !system.value_or(false)) return corrupt("the font has no name");

      const UIFontDescriptorSymbolicTraits t = static_cast<UIFontDescriptorSymbolicTraits>(traits.value_or(0)) &
                                               (UIFontDescriptorTraitBold | UIFontDescriptorTraitItalic);
      std::optional<UIFont> f;
      // For a named font the recorded traits play no part, since the name already picks the face.
      // They matter only in the fallback below, where they keep bold and italic on the substitute.
      if (!system.value_or(false) && name) f = UIFont::fontWithName(*name, *size);
      if (!f) {
        // The system font, or an unknown named font: the system font
        // with the same size and traits stands in.
        const UIFont base = UIFont::systemFontOfSize(*size);
        const auto face = base.fontDescriptor().fontDescriptorWithSymbolicTraits(t);
        f = face ? UIFont::fontWithDescriptor(*face, *size) : base;
      }
      result = *f;
      return true;
    });
    return result;
  }

  // Its one caller, check(), has already put the object under within(). The options are read just
  // to check that they are an integer.
  bool fontDescriptor(const Obj& o, Mask allowed) {
    std::uint64_t attrsUid = 0;
    std::optional<std::int64_t> options;
    if (!getRef(o, u"UIFontDescriptorAttributes", attrsUid) || !getInt(o, u"UIFontDescriptorOptions", options))
      return false;
    auto a = load(attrsUid, "UIFontDescriptorAttributes", allowed | bit(kNSDictionary) | bit(kNSArray));
    if (!a) return false;
    return a->kind == Obj::Kind::Nil || check(*a, allowed | bit(kNSDictionary) | bit(kNSArray));
  }

  // Tries three sources in turn: a system colour name this platform knows, the numbered
  // components, and the component text. It doesn't call within() itself, so callers wrap it.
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
        // An unknown name isn't an error; decoding goes on with the recorded components.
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
    // A present count commits to the numbered form. Missing components or a count other than 4 or
    // 2 fail at once, without a try at the text fields. Only a missing alpha is forgiven and
    // counts as 1.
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
    const bool rgb = *space == 1 || *space == 2;
    const bool gray = *space == 3 || *space == 4;
    if (!rgb && !gray) return corrupt("colour space " + std::to_string(*space) + " is not supported"), std::nullopt;
    std::optional<std::span<const std::uint8_t>> components, compat;
    if (!getBytes(o, u"NSComponents", components) || !getBytes(o, rgb ? u"NSRGB" : u"NSWhite", compat))
      return std::nullopt;
    std::vector<double> values;
    // Numbers are separated by blanks, and a trailing zero byte is skipped as well. "0.2,0.4"
    // fails, because the comma can't start the second number. `values` is cleared first, so a
    // failed try leaves nothing behind for the next field.
    auto parse = [&values](std::span<const std::uint8_t> bytes) {
      values.clear();
      const char* p = reinterpret_cast<const char*>(bytes.data());
      const char* end = p + bytes.size();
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
    // Components without alpha; a field is valid with exactly n or n + 1 numbers. In RGB "0.2 0.4
    // 0.6" is opaque and "0.2 0.4 0.6 0.5" has alpha 0.5, while two numbers are refused.
    const std::size_t n = rgb ? 3 : 1;
    bool ok = false;
    // NSComponents is tried first. The compatibility field gets its turn when the first is absent,
    // unreadable or has the wrong number of values.
    if (components && parse(*components) && (values.size() == n || values.size() == n + 1)) ok = true;
    if (!ok && compat && parse(*compat) && (values.size() == n || values.size() == n + 1)) ok = true;
    if (!ok) return corrupt("the colour's components are malformed"), std::nullopt;
    const double alpha = values.size() == n + 1 ? values[n] : 1;
    return rgb ? UIColor::colorWithRed(values[0], values[1], values[2], alpha)
               : UIColor::colorWithWhite(values[0], alpha);
  }

  std::optional<NSParagraphStyle> paragraphStyle(const Obj& o, Mask allowed) {
    std::optional<NSParagraphStyle> result;
    within(o, [&] {
      // Starts as a default style, the counterpart of the writer leaving default values out. Tab
      // stops are checked but not kept.
      NSParagraphStyle p;
      std::uint64_t tabsUid = 0;
      if (!getRef(o, u"NSTabStops", tabsUid)) return false;
      if (tabsUid != 0) {
        auto tabs = load(tabsUid, "NSTabStops", allowed | kParagraphParts);
        if (!tabs) return false;
        if (!check(*tabs, allowed | kParagraphParts)) return false;
      }
      std::optional<std::int64_t> alignment, direction, lineBreak;
      if (!getInt(o, u"NSAlignment", alignment) || !getInt(o, u"NSWritingDirection", direction) ||
          !getInt(o, u"NSLineBreakMode", lineBreak))
        return false;
      if (alignment) {
        // The ranges are checked before the casts so that no enum gets a value outside those the
        // code expects. Stored directions 0 to 2 become -1 to 1 by the subtraction further down.
        if (*alignment < 0 || *alignment > 4) return corrupt("paragraph alignment out of range");
        p.alignment = static_cast<NSTextAlignment>(*alignment);
      }
      if (direction) {
        if (*direction < 0 || *direction > 2) return corrupt("writing direction out of range");
        p.baseWritingDirection = static_cast<NSWritingDirection>(*direction - 1);
      }
      if (lineBreak) {
        if (*lineBreak < 0 || *lineBreak > 5) return corrupt("line break mode out of range");
        p.lineBreakMode = static_cast<NSLineBreakMode>(*lineBreak);
      }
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

  // Reads the fields only to check their types; the tab itself isn't kept. The options may hold
  // just dictionaries, numbers and strings, whatever the caller allowed.
  bool textTab(const Obj& o) {
    std::optional<double> location;
    std::optional<std::int64_t> alignment;
    std::uint64_t options = 0;
    if (!getDouble(o, u"NSLocation", location) || !getInt(o, u"NSTextAlignment", alignment) ||
        !getRef(o, u"NSTabOptions", options))
      return false;
    if (options == 0) return true;
    auto d = load(options, "NSTabOptions", bit(kNSDictionary) | bit(kNSNumber) | bit(kNSString));
    return d && check(*d, bit(kNSDictionary) | bit(kNSNumber) | bit(kNSString));
  }

  // The link, or nothing (error unset) when its text is not a URL.
  std::optional<NSURL> url(const Obj& o, Mask allowed) {
    std::optional<NSURL> result;
    within(o, [&] {
      std::uint64_t baseUid = 0, relativeUid = 0;
      if (!getRef(o, u"NS.base", baseUid) || !getRef(o, u"NS.relative", relativeUid)) return false;
      // A base URL is checked like any other object, which also finds a chain of bases that leads
      // back to itself. The link is made from the relative text alone.
      if (baseUid != 0) {
        auto b = load(baseUid, "NS.base", allowed | bit(kNSURL));
        if (!b || !check(*b, allowed | bit(kNSURL))) return false;
      }
      auto rel = load(relativeUid, "NS.relative", allowed | bit(kNSString));
      if (!rel) return false;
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
  // The one way from a reference to an object, so every read failure ends up in `error` and
  // callers can simply return.
  std::optional<PlistObject> plist(std::uint64_t ref) {
    std::string why;
    auto o = r_.object(ref, &why);
    if (!o) corrupt(why);
    return o;
  }

  // Finds the class through the $class entry. `className` gets the name written in the archive,
  // which may differ from the resolved class, for use in messages.
  std::optional<Cls> resolveClass(const Obj& o, const char* key, std::string& className) {
    std::uint64_t classUid = 0;
    if (!getRef(o, u"$class", classUid)) return std::nullopt;
    if (classUid == 0 || classUid >= objects_.size())
      return corrupt("object " + std::to_string(o.uid) + " has no valid $class"), std::nullopt;
    // Many objects share one class description, so it is parsed once per UID. The archive's name
    // is cached along with the class, so that messages are the same on a hit.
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
          if (k->string == u"$classhints") hints.push_back(e->string);
        }
      }
    }
    if (!name) return corrupt("a class description has no $classname"), std::nullopt;
    className = ascii(*name);
    std::optional<Cls> c = classNamed(className);
    // Hints are tried in order, and only when the class's own name is unknown: an unfamiliar class
    // with the hint NSColor is read as UIColor. The superclass list in $classes is checked for
    // form but not used to find a class.
    for (std::size_t i = 0; !c && i < hints.size(); ++i) c = classNamed(ascii(hints[i]));
    if (c) {
      classCache_.emplace(classUid, std::make_pair(*c, className));
      return c;
    }
    error = coderError(std::string(kDecodeSelector) + "cannot decode object of class (" + className + ") for key (" +
                       key + "); the class may be defined in source code or a library that is not linked");
    return std::nullopt;
  }

  bool corrupt(const std::string& what) {
    // The first error stays, since it is the closest to the cause. The constant false lets callers
    // write `return corrupt(...)` directly, or add `, std::nullopt` where an optional is due.
    if (!error) error = coderError(std::string(kDecodeSelector) + what);
    return false;
  }
  bool wrongType(const char16_t* key) { return corrupt("value for key (" + ascii(key) + ") has the wrong type"); }
  bool notKeyed() {
    if (!error)
      error = coderError(std::string(kInitSelector) + "non-keyed archive cannot be decoded by NSKeyedUnarchiver");
    return false;
  }

  PlistReader& r_;
  std::vector<std::uint64_t> objects_;  // $objects: bplist references
  std::vector<bool> inProgress_;
  // Holds successful lookups only; an unknown class ends the decoding, so there is no need to
  // remember it.
  std::unordered_map<std::uint64_t, std::pair<Cls, std::string>> classCache_;  // class UID -> class
  int depth_ = 0;
  std::size_t budget_;
};

}  // namespace

NSUnarchivedAttributedString unarchivedObjectOfClasses(const std::vector<std::string>& classes, const NSData& data) {
  std::string why;
  auto reader = PlistReader::open(data.bytes(), &why);
  // Data that isn't a readable property list gets a message with its first bytes. Failures after
  // this point come from the decoder and carry its own message.
  if (!reader) return incomprehensible(data);

  // Names this reader doesn't know are skipped. With none left the mask is 0, and every root
  // except nil is refused as unexpected.
  Mask allowed = 0;
  for (const std::string& name : classes)
    if (auto c = classNamed(name)) allowed |= bit(*c);

  Decoder d(*reader, data.length());
  std::uint64_t rootUid = 0;
  if (!d.open(rootUid)) return *d.error;
  auto root = d.load(rootUid, "root", allowed);
  if (!root) return *d.error;
  if (root->kind == Obj::Kind::Nil) return NSUnarchivedOtherRoot{};
  if (root->cls == kNSAttributedString || root->cls == kNSMutableAttributedString) {
    auto s = d.attributedString(*root, allowed);
    if (!s) return *d.error;
    return *s;
  }
  // Any other allowed root is still walked in full, so a damaged string or array gives an error
  // and not just its class name.
  if (!d.check(*root, allowed)) return *d.error;
  return NSUnarchivedOtherRoot{kClasses[root->cls].name};
}

}  // namespace pw::reference
