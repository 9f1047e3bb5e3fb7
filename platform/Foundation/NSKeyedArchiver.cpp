/*
 * Encodes attributed text, or a plain string, as a keyed archive in binary property list form. An
 * Archiver builds the flat $objects list, in which an object's index is its UID, and its encoder
 * methods call one another from text down to attributes, fonts, colours, paragraph styles and
 * links, each returning the UID of what it added. Containers reserve their slot before encoding
 * their parts, so the order of calls decides the numbering. The root must be the first object
 * encoded, because finish() names UID 1 as the root. finish() then empties the Archiver into the
 * property list writer.
 */
#include "platform/Foundation/NSKeyedArchiver.h"

#include <charconv>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/Foundation/KeyedArchivePlist.h"

namespace {

using pw::PlistValue;
using Entries = std::vector<std::pair<NSString, PlistValue>>;

// UIFontDescriptorOptions the platform records for system and named fonts.
constexpr std::int64_t kSystemFontDescriptorOptions = 2147517444;  // 0x80008004
constexpr std::int64_t kNamedFontDescriptorOptions = 2147516416;   // 0x80008000

// What classRef() needs to write a class description: the name goes to $classname, the chain to
// $classes and, where present, the hint to $classhints.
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

// Widens byte by byte, so the input must be plain ASCII.
NSString u(const char* ascii) { return NSString(ascii, ascii + std::char_traits<char>::length(ascii)); }

// "%.3g" of each component, separated by blanks, as the colour's
// compatibility field records them.
std::vector<std::uint8_t> componentText(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) {
    char buf[32];
    // The general format with precision 3 drops trailing zeros: 1 and 0.5 give "1 0.5", and a
    // third gives 0.333.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    if (!text.empty()) text.push_back(' ');
    text.append(buf, res.ptr);
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A hash for finding candidate slots, not an identity: it leaves out some fields, and
// attributedString() settles collisions with ==. A field added here must also take part in ==, or
// equal sets would land in different slots.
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

// Holds the objects of one archive. Slot 0 is the $null string, so UID 0 serves as the null
// reference and the first object added gets UID 1.
class Archiver {
 public:
  Archiver() { objects_.push_back(PlistValue::makeString(u"$null")); }

  // Claims a UID with an empty placeholder, so that a parent can precede its children in the list.
  // It must be filled with set() before finish().
  std::uint64_t reserve() {
    objects_.emplace_back();
    return objects_.size() - 1;
  }
  void set(std::uint64_t uid, Entries entries) { objects_[uid] = PlistValue::makeDict(std::move(entries)); }

  std::uint64_t string(const NSString& s) {
    // The size before the push is the index the new string will get, so it can be stored at once.
    // Equal strings share one object.
    auto [it, inserted] = strings_.try_emplace(s, objects_.size());
    if (inserted) objects_.push_back(PlistValue::makeString(s));
    return it->second;
  }

  // Writes a class description at its first use and returns a reference to it from then on. The
  // cache goes by name, so two descriptions with the same name would share the first one's chain
  // and hint.
  PlistValue classRef(const ClassDesc& c) {
    auto [it, inserted] = classes_.try_emplace(c.name, 0);
    if (inserted) {
      std::vector<PlistValue> chain;
      for (const char* n : c.chain) chain.push_back(PlistValue::makeString(u(n)));
      // The class names are stored inline in the description, not as references to other objects.
      Entries e{{u"$classname", PlistValue::makeString(u(c.name))},
                {u"$classes", PlistValue::makeArray(std::move(chain))}};
      if (c.hint) e.emplace_back(u"$classhints", PlistValue::makeArray({PlistValue::makeString(u(c.hint))}));
      it->second = objects_.size();
      objects_.push_back(PlistValue::makeDict(std::move(e)));
    }
    return PlistValue::makeUid(it->second);
  }

  // The text is written from the tree's chunks and the runs are read from
  // its own: no copy of the whole text is made.
  std::uint64_t attributedString(const NSAttributedString& s, const ClassDesc& cls) {
    // Reserved before anything else, which gives the root its UID 1.
    const std::uint64_t self = reserve();
    Entries e;
    e.reserve(4);

    // The text gets an object of its own rather than going through string(), so it is not shared
    // with equal strings. Its callback refers to `s`, which the callers keep alive until finish()
    // has returned.
    const std::uint64_t str = reserve();
    set(str, {{u"$class", classRef(kMutableString)},
              {u"NS.string", PlistValue::makeText(static_cast<std::size_t>(s.length()), pw::isASCII(s),
                                                  [&s](const std::function<void(std::u16string_view)>& piece) {
                                                    pw::forEachTextChunk(s, piece);
                                                  })}});
    e.emplace_back(u"NSString", PlistValue::makeUid(str));

    // Empty text has no runs, so just the characters and the class are written; the reader takes a
    // missing NSAttributes as text without attributes.
    if (s.length() > 0) {
      struct Run {
        NSInteger length;
        std::size_t slot;
      };
      std::vector<Run> runs;
      // Distinct attribute sets in order of first use. A run refers to its set by the index in
      // this list, and the list is later written out in the same order.
      std::vector<NSAttributes> slots;
      std::unordered_multimap<std::size_t, std::size_t> slotIndex;
      // Runs share attribute sets: each set is looked up by value once.
      std::unordered_map<const NSAttributes*, std::size_t> slotOfSet;
      pw::forEachStoredRun(s, [&](const NSAttributes& a, NSInteger length) {
        // One past the last slot stands for "not found" until one of the lookups replaces it.
        std::size_t slot = slots.size();
        // The address is tried first, so a set that was met before costs neither a hash nor a
        // comparison. Equal sets at different addresses are brought together by the value lookup
        // in the other branch.
        if (auto known = slotOfSet.find(&a); known != slotOfSet.end()) {
          slot = known->second;
        } else {
          const std::size_t h = hashAttributes(a);
          for (auto [it, end] = slotIndex.equal_range(h); it != end; ++it)
            if (slots[it->second] == a) slot = it->second;
          if (slot == slots.size()) {
            slots.push_back(a);
            slotIndex.emplace(h, slot);
          }
          slotOfSet.emplace(&a, slot);
        }
        // Equal neighbours (stored apart) make one run.
        if (!runs.empty() && runs.back().slot == slot) {
          // Runs of 3 and 2 units in slot 0 followed by 4 units in slot 1 end up as (5, slot 0)
          // and (4, slot 1).
          runs.back().length += length;
        } else {
          runs.push_back({length, slot});
        }
      });

      // After merging, a single run means that one set covers the whole text, so the dictionary is
      // referenced directly and no run table is needed.
      if (runs.size() == 1) {
        const std::uint64_t dict = attributes(slots[0]);
        e.emplace_back(u"$class", PlistValue());  // placed here to keep the platform's key order
        e.emplace_back(u"NSAttributes", PlistValue::makeUid(dict));
      } else {
        const std::uint64_t array = reserve();
        std::vector<PlistValue> refs;
        for (const NSAttributes& a : slots) refs.push_back(PlistValue::makeUid(attributes(a)));
        set(array, {{u"NS.objects", PlistValue::makeArray(std::move(refs))}, {u"$class", classRef(kMutableArray)}});

        std::vector<std::uint8_t> info;
        // Seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes
        // AC 02: 300 & 7F is 2C, plus 80, and 300 >> 7 is 2. The do-while makes zero take one
        // byte, as slot 0 needs.
        auto varint = [&info](std::uint64_t v) {
          do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v) b |= 0x80;
            info.push_back(b);
          } while (v);
        };
        // The table is a plain sequence of length and slot pairs, so 300 units in slot 1 are AC 02
        // 01.
        for (const Run& r : runs) varint(static_cast<std::uint64_t>(r.length)), varint(r.slot);
        const std::uint64_t data = reserve();
        set(data, {{u"NS.data", PlistValue::makeData(std::move(info))}, {u"$class", classRef(kMutableData)}});

        e.emplace_back(u"NSAttributeInfo", PlistValue::makeUid(data));
        e.emplace_back(u"NSAttributes", PlistValue::makeUid(array));
      }
    }
    // The single-run branch has left an empty $class entry to be filled in here; in the other
    // cases the entry goes last. The class is looked up at this point, after the text and
    // attributes have taken their UIDs.
    bool placed = false;
    for (auto& [k, v] : e)
      if (k == u"$class") v = classRef(cls), placed = true;
    if (!placed) e.emplace_back(u"$class", classRef(cls));
    set(self, std::move(e));
    return self;
  }

  // Encodes one attribute set as an NSDictionary with two parallel arrays, where keys[i] belongs
  // to values[i].
  std::uint64_t attributes(const NSAttributes& a) {
    const std::uint64_t self = reserve();
    std::vector<PlistValue> keys, values;
    std::vector<std::function<std::uint64_t()>> encoders;
    // Stores the key's UID now and puts off the value, so that the keys are numbered before the
    // values are encoded. The encoders refer to `a` and run before this method returns.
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
    for (auto& enc : encoders) values.push_back(PlistValue::makeUid(enc()));
    set(self, {{u"NS.keys", PlistValue::makeArray(std::move(keys))},
               {u"NS.objects", PlistValue::makeArray(std::move(values))},
               {u"$class", classRef(kDictionary)}});
    return self;
  }

  // Equal integers share one plain number object, as equal strings do in string().
  std::uint64_t number(NSInteger v) {
    auto [it, inserted] = numbers_.try_emplace(v, objects_.size());
    if (inserted) objects_.push_back(PlistValue::makeInt(v));
    return it->second;
  }

  // Writes the font twice over: as name, size and traits on the font itself, and as a descriptor
  // with its attribute dictionary. The text style reference is UID 0, the null object.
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
    // The size is added directly because number() shares integers only; a fresh object is made for
    // it even when the same size was written before.
    const std::uint64_t size = objects_.size();
    objects_.push_back(PlistValue::makeDouble(f.pointSize()));
    values.push_back(PlistValue::makeUid(size));
    if (system) {
      const bool bold = traits & UIFontDescriptorTraitBold, italic = traits & UIFontDescriptorTraitItalic;
      // A system font is identified by a usage string chosen from its traits, so bold without
      // italic gives CTFontEmphasizedUsage. A named font refers to its name instead.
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

  std::uint64_t color(const UIColor& c) {
    const std::uint64_t self = reserve();
    Entries e;
    // A component is recorded as a float; when that loses precision the
    // exact double follows under "<key>-Double".
    auto component = [&e](const char16_t* key, double v) {
      // 0.5 is exact as a float and gives one entry. 0.1 is not, so a red of 0.1 writes UIRed and
      // then UIRed-Double.
      e.emplace_back(key, PlistValue::makeFloat(static_cast<float>(v)));
      if (static_cast<double>(static_cast<float>(v)) != v)
        e.emplace_back(NSString(key) + u"-Double", PlistValue::makeDouble(v));
    };
    const bool gray = c.colorSpace() == UIColor::ColorSpace::gray;
    e.emplace_back(u"UIColorComponentCount", PlistValue::makeInt(gray ? 2 : 4));
    if (gray) {
      // In the gray colour space the red component is read as the white level.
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
    // Alpha is left out of the text form when it is 1, so NSRGB holds three or four numbers and
    // NSWhite one or two. The reader tells the cases apart by counting.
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

  // Measures, line break mode and writing direction are written just when they differ from the
  // default style. Alignment is written in every case, and the tab stops are a null reference.
  std::uint64_t paragraphStyle(const NSParagraphStyle& p) {
    const std::uint64_t self = reserve();
    const NSParagraphStyle d = NSParagraphStyle::defaultParagraphStyle();
    Entries e;
    e.emplace_back(u"NSTabStops", PlistValue::makeUid(0));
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

  // The whole absolute string goes under NS.relative with a null base, so the link can be read
  // back without joining two parts.
  std::uint64_t url(const NSURL& link) {
    const std::uint64_t self = reserve();
    const std::string& s = link.absoluteString();
    const std::uint64_t relative = string(pw::fromUTF8(s));
    set(self, {{u"NS.base", PlistValue::makeUid(0)},
               {u"NS.relative", PlistValue::makeUid(relative)},
               {u"$class", classRef(kURL)}});
    return self;
  }

  // Moves the object list out, so the Archiver cannot be used afterwards. The version number and
  // archiver name written here are the ones Decoder::open() insists on.
  NSData finish() {
    PlistValue top = PlistValue::makeDict({
        {u"$version", PlistValue::makeInt(100000)},
        {u"$archiver", PlistValue::makeString(u"NSKeyedArchiver")},
        {u"$top", PlistValue::makeDict({{u"root", PlistValue::makeUid(1)}})},
        {u"$objects", PlistValue::makeArray(std::move(objects_))},
    });
    return NSData(pw::writeBinaryPlist(top));
  }

 private:
  // Becomes $objects; the index is the UID, so entries may be replaced but not removed or
  // reordered.
  std::vector<PlistValue> objects_;
  std::map<std::string, std::uint64_t> classes_;
  std::unordered_map<NSString, std::uint64_t> strings_;
  std::map<NSInteger, std::uint64_t> numbers_;
};

}  // namespace

// A new Archiver per call starts the numbering afresh. The two unnamed parameters have no effect
// on the output.
std::optional<NSData> NSKeyedArchiver::archivedDataWithRootObject(const NSAttributedString& root, bool, NSError*) {
  Archiver a;
  a.attributedString(root, kAttributedString);
  return a.finish();
}

// Differs from the immutable form just in the class recorded for the root.
std::optional<NSData> NSKeyedArchiver::archivedDataWithRootObject(const NSMutableAttributedString& root, bool,
                                                                  NSError*) {
  Archiver a;
  a.attributedString(root, kMutableAttributedString);
  return a.finish();
}

// The string itself becomes object 1, with no dictionary or class description around it.
std::optional<NSData> NSKeyedArchiver::archivedDataWithRootObject(const NSString& root, bool, NSError*) {
  Archiver a;
  a.string(root);
  return a.finish();
}
