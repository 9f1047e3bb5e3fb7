/*
 * Checks that keyed archives of attributed strings survive writing and reading, and that damaged
 * ones end in an error value. Three sources feed the same decode() helper: fixture files, archives
 * made by archive(), and archives assembled object by object with keyedArchive(). The decoder's
 * result is a variant of attributed string, other root or NSError, which text() and errorText()
 * unwrap with test failures for the wrong alternative. libplist and a Python script read the
 * written bytes as well, so an error shared by our writer and reader would still show. The last
 * test covers the binary container by itself.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/Foundation/KeyedArchivePlist.h"
#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "tests/support/TempFolder.h"

namespace {

using pw::PlistValue;

// A missing file is a non-fatal failure that names the file. The function still returns, with
// empty data, so the decode that follows reports an error too. Binary mode keeps the bytes
// untranslated.
NSData fixture(const std::string& name) {
  std::ifstream in(std::string(PENWICK_TEST_DATA_DIR) + "/keyed-archives/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return NSData(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// The class list defaults to the full set for attributed strings. Tests of class checking pass a
// shorter list to make an otherwise good archive fail.
NSUnarchivedAttributedString decode(const NSData& data,
                                    const std::vector<std::string>& classes = pw::attributedStringArchiveClasses()) {
  return NSKeyedUnarchiver::unarchivedObjectOfClasses(classes, data);
}

// The decoded text, or a test failure naming what came out instead.
NSAttributedString text(const NSUnarchivedAttributedString& r) {
  // At most one of these two failures fires, since the variant holds one alternative. The caller
  // gets an empty string back after a failure, so its later comparisons still run and add their
  // own messages.
  if (const auto* e = std::get_if<NSError>(&r)) ADD_FAILURE() << e->description();
  if (const auto* o = std::get_if<NSUnarchivedOtherRoot>(&r)) ADD_FAILURE() << "root: " << o->className;
  const auto* s = std::get_if<NSAttributedString>(&r);
  return s ? *s : NSAttributedString();
}

// The debug description of the error, or a test failure.
std::string errorText(const NSUnarchivedAttributedString& r) {
  const auto* e = std::get_if<NSError>(&r);
  if (!e) {
    ADD_FAILURE() << "expected an error";
    return "";
  }
  // Domain and code are checked here, so every malformed case that goes through this helper also
  // asserts that damage is reported as NSCoderReadCorruptError, whatever its message says.
  EXPECT_EQ(e->domain(), NSCocoaErrorDomain);
  EXPECT_EQ(e->code(), NSCoderReadCorruptError);
  // The description is looked up in two steps: the key may be absent, and its value may hold
  // something other than a string. Either one fails the expectation and yields an empty string
  // instead of a bad dereference.
  const auto* v = e->valueForKey(NSDebugDescriptionErrorKey);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  EXPECT_TRUE(s);
  return s ? *s : "";
}

NSString u16(const char* utf8) { return pw::fromUTF8(utf8); }

// Appends the segments in order, each with its own attributes. A segment with empty text adds no
// characters, so it leaves no run behind.
NSAttributedString build(std::initializer_list<std::pair<const char*, NSAttributes>> segments) {
  NSMutableAttributedString s;
  for (const auto& [t, a] : segments) s.appendAttributedString(NSAttributedString(u16(t), a));
  return s.copy();
}

NSData archive(const NSAttributedString& s) { return *NSKeyedArchiver::archivedDataWithRootObject(s, false); }

// `runs` runs of `width` characters cycling through `runs / 2` colours: enough
// objects for 2-byte references and enough bytes for wide offsets.
NSAttributedString manyRuns(int runs, int width) {
  NSMutableAttributedString s;
  for (int i = 0; i < runs; ++i) {
    NSAttributes a;
    // With 600 runs, i % 300 gives red values from 0 to 0.299, and run 300 has the colour of run 0
    // again. Neighbouring runs always differ in colour, so they can't merge, while the repeats
    // give the writer equal attribute sets that lie far apart.
    a.foregroundColor = UIColor::colorWithRed((i % (runs / 2)) / 1000.0, 0.5, 0.25, 1);
    s.appendAttributedString(NSAttributedString(NSString(width, static_cast<char16_t>(u'a' + i % 26)), a));
  }
  return s.copy();
}

// ---- reading the real platform's files ------------------------------------------

TEST(KeyedArchiveFixtures, CorelibsArchivesGiveTheirText) {
  // Their attributes use keys the platform doesn't model ("Font", "Size"):
  // decoded, checked and skipped.
  for (const char* name :
       {"corelibs-macos-10.14-NSAttributedString.archive", "corelibs-macos-10.14-NSMutableAttributedString.archive"}) {
    SCOPED_TRACE(name);
    const NSAttributedString s = text(decode(fixture(name)));
    EXPECT_EQ(s.string(), u"0123456789");
    NSRange run;
    // The query goes through an out parameter: run receives the extent of the attributes at index
    // 0. An empty set over all 10 characters shows that the skipped attributes left no split in
    // the text either.
    EXPECT_TRUE(s.attributesAtIndex(0, &run).empty());
    EXPECT_EQ(run, NSMakeRange(0, 10));
  }
}

// Expects the red run to cover "first" (0 to 4) and the rest, "secondthird", to be one plain run
// of 11 characters starting at 5.
TEST(KeyedArchiveFixtures, MacColorArchiveGivesRedOnTheFirstWord) {
  const NSAttributedString s = text(decode(fixture("nskeyedunarchiver-macos-NSMutableAttributedString-NSColor.plist")));
  EXPECT_EQ(s.string(), u"firstsecondthird");
  NSRange run;
  const NSAttributes first = s.attributesAtIndex(0, &run);
  EXPECT_EQ(run, NSMakeRange(0, 5));
  ASSERT_TRUE(first.foregroundColor);
  EXPECT_EQ(*first.foregroundColor, UIColor::colorWithRed(1, 0, 0, 1));
  EXPECT_EQ(first.count(), 1);
  EXPECT_TRUE(s.attributesAtIndex(5, &run).empty());
  EXPECT_EQ(run, NSMakeRange(5, 11));
}

// A readable archive with another kind of root is not an error: it has its own alternative, which
// carries the class name.
TEST(KeyedArchiveFixtures, PlainStringRootIsNotAnAttributedString) {
  const auto r = decode(fixture("nskeyedunarchiver-macos-plainString.plist"));
  ASSERT_TRUE(std::holds_alternative<NSUnarchivedOtherRoot>(r));
  EXPECT_EQ(std::get<NSUnarchivedOtherRoot>(r).className, "NSString");
}

// The archive holds a paragraph style class that belongs to an app. The whole decode fails and
// names the class; the text is not returned without the style.
TEST(KeyedArchiveFixtures, ForeignParagraphStyleClassIsRefused) {
  const std::string why =
      errorText(decode(fixture("aztec-ios-pasteboard-NSMutableAttributedString-UIFont-UIColor.bplist")));
  EXPECT_NE(why.find("cannot decode object of class (Aztec.ParagraphStyle)"), std::string::npos) << why;
}

// The same iOS file with its paragraph style renamed to the platform's class,
// rewritten by libplist (which dedupes UIDs and narrows reals): font, colour
// and paragraph style all come through.
TEST(KeyedArchiveFixtures, IOSFontColorAndParagraphStyleDecode) {
  const NSData original = fixture("aztec-ios-pasteboard-NSMutableAttributedString-UIFont-UIColor.bplist");
  plist_t root = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(original.bytes().data()), original.length(), &root);
  ASSERT_TRUE(root);
  plist_t objects = plist_dict_get_item(root, "$objects");
  // $objects mixes strings, numbers and dictionaries. Looking up $classname gives null for entries
  // that are not class dictionaries, and these are passed over. plist_get_string_val hands out an
  // allocated copy, so it is freed on each pass; free accepts the null left by the other entries.
  for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
    plist_t name = plist_dict_get_item(plist_array_get_item(objects, i), "$classname");
    char* value = nullptr;
    if (name) plist_get_string_val(name, &value);
    if (value && std::strcmp(value, "Aztec.ParagraphStyle") == 0) plist_set_string_val(name, "NSMutableParagraphStyle");
    free(value);
  }
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bin, &length);
  plist_free(root);
  // The libplist buffer is released right after this, before the decode, so patched has to hold
  // its own bytes by then.
  const NSData patched(bin, length);
  plist_to_bin_free(bin);

  const NSAttributedString s = text(decode(patched));
  EXPECT_EQ(s.string(), u"Test");
  NSRange run;
  const NSAttributes a = s.attributesAtIndex(0, &run);
  EXPECT_EQ(run, NSMakeRange(0, 4));
  EXPECT_EQ(a.font, UIFont::systemFontOfSize(14));
  EXPECT_EQ(a.foregroundColor, UIColor::labelColor());
  ASSERT_TRUE(a.paragraphStyle);
  // Fields not set here keep their defaults, so the comparison also fails if the decoder fills in
  // something the archive does not ask for.
  NSParagraphStyle expected;
  expected.alignment = NSTextAlignment::natural;
  expected.firstLineHeadIndent = 36;
  EXPECT_EQ(*a.paragraphStyle, expected);
}

// ---- round trips ------------------------------------------------------------

NSAttributes with(std::function<void(NSAttributes&)> f) {
  // Starts from an empty set, so f names just the attributes a case is about and the result can be
  // written inline in a build() list.
  NSAttributes a;
  f(a);
  return a;
}

// One named sample. The name goes into SCOPED_TRACE, which tells which sample a failure inside a
// loop belongs to.
struct RoundTrip {
  const char* name;
  NSAttributedString value;
};

// Samples shared by the round trip test, the layout test and the Python test. The layout test
// picks "runs reuse slots" by its position, 4, so a new sample belongs after it or that index has
// to change too.
std::vector<RoundTrip> roundTrips() {
  // Every field gets a value of its own, among them a negative tail indent, so two fields swapped
  // on the way through would be noticed.
  NSParagraphStyle para;
  para.alignment = NSTextAlignment::center;
  para.baseWritingDirection = NSWritingDirection::rightToLeft;
  para.lineBreakMode = NSLineBreakMode::byTruncatingTail;
  para.lineSpacing = 2.5;
  para.paragraphSpacing = 6;
  para.paragraphSpacingBefore = 3;
  para.firstLineHeadIndent = 36;
  para.headIndent = 12;
  para.tailIndent = -4;
  para.lineHeightMultiple = 1.2;
  para.minimumLineHeight = 10;
  para.maximumLineHeight = 40;
  NSParagraphStyle ltr;
  ltr.baseWritingDirection = NSWritingDirection::leftToRight;

  // The escaped space and the query check that the link comes back as the same URL, neither
  // unescaped nor escaped a second time.
  const auto link = *NSURL::URLWithString("https://example.com/a%20b?q=1");
  return {
      {"empty", NSAttributedString()},
      {"plain", NSAttributedString(u"no attributes at all")},
      {"one run, every kind", build({{"Grüße 👋🏽 — done", with([&](NSAttributes& a) {
                                        a.font = *UIFont::fontWithName(u"Georgia-BoldItalic", 17.5);
                                        a.foregroundColor = UIColor::colorWithRed(0.12, 0.45, 0.8, 1);
                                        // 0.25 is exact in a 32-bit float, while 0.12, 0.45 and
                                        // 0.8 are not, so this colour mixes components that
                                        // survive narrowing with components that would lose
                                        // digits. The colour layout test uses the same four
                                        // numbers.
                                        a.backgroundColor = UIColor::colorWithRed(0.25, 0.12, 0.45, 0.8);
                                        a.underlineStyle = NSUnderlineStyleDouble;
                                        a.strikethroughStyle = NSUnderlineStyleThick;
                                        a.paragraphStyle = para;
                                        a.link = link;
                                      })}})},
      {"system fonts and colours in runs",
       build({{"regular ", with([](NSAttributes& a) { a.font = UIFont::systemFontOfSize(16); })},
              {"bold ", with([](NSAttributes& a) {
                 a.font = UIFont::boldSystemFontOfSize(16);
                 a.foregroundColor = UIColor::labelColor();
               })},
              {"italic ", with([](NSAttributes& a) {
                 a.font = UIFont::italicSystemFontOfSize(9);
                 a.foregroundColor = UIColor::grayColor().colorWithAlphaComponent(0.3);
               })},
              {"", {}},
              {"plain ", {}},
              {"𝄞 bold again", with([](NSAttributes& a) {
                 // Repeats the font and colour of the earlier bold run but adds a paragraph style,
                 // so the two sets are close without being equal. The clef in this segment's text
                 // lies outside the basic plane and takes two UTF-16 units, which run lengths have
                 // to count.
                 a.font = UIFont::boldSystemFontOfSize(16);
                 a.foregroundColor = UIColor::labelColor();
                 // A paragraph style with default values is still an attribute that is present,
                 // unlike the plain run before it, which has none.
                 a.paragraphStyle = NSParagraphStyle();
               })},
              {"\n", with([&](NSAttributes& a) { a.paragraphStyle = ltr; })}})},
      {"runs reuse slots",
       build({{"a", with([](NSAttributes& a) { a.underlineStyle = 1; })},
              {"b", {}},
              {"c", with([](NSAttributes& a) { a.underlineStyle = 1; })},
              {"d", {}},
              {"e", with([](NSAttributes& a) { a.foregroundColor = UIColor::systemPinkColor(); })}})},
      {"many runs and objects", manyRuns(600, 120)},
  };
}

TEST(KeyedArchiveRoundTrip, EveryAttributeKindSurvives) {
  for (const RoundTrip& c : roundTrips()) {
    SCOPED_TRACE(c.name);
    // Writes and reads back with the default class list. text() adds a failure with the error's
    // description if the archive does not decode at all.
    const NSAttributedString back = text(decode(archive(c.value)));
    EXPECT_EQ(back, c.value);
    // Runs come back as they were (the comparison above ignores splits).
    std::vector<NSRange> before, after;
    c.value.enumerateAttributesInRange({0, c.value.length()},
                                       [&](const NSAttributes&, NSRange r, bool*) { before.push_back(r); });
    back.enumerateAttributesInRange({0, back.length()},
                                    [&](const NSAttributes&, NSRange r, bool*) { after.push_back(r); });
    EXPECT_EQ(before, after);
  }
}

TEST(KeyedArchiveRoundTrip, MutableRootAndPlainStringRoot) {
  // The decoder hands back the immutable type even for a mutable root, hence the comparison with
  // m.copy().
  NSMutableAttributedString m(u"Ünïcode 🎉", with([](NSAttributes& a) { a.strikethroughStyle = 1; }));
  EXPECT_EQ(text(decode(*NSKeyedArchiver::archivedDataWithRootObject(m, false))), m.copy());

  const auto r = decode(*NSKeyedArchiver::archivedDataWithRootObject(NSString(), false));
  ASSERT_TRUE(std::holds_alternative<NSUnarchivedOtherRoot>(r));
  EXPECT_EQ(std::get<NSUnarchivedOtherRoot>(r).className, "NSString");
}

// ---- what the file looks like to another reader ---------------------------------

// libplist's view of an archive's $objects.
struct Parsed {
  // Owned by this struct and freed with it. The nodes that the methods return belong to this tree,
  // so they must not be freed or used after the Parsed is gone. Copying a Parsed would free the
  // tree twice; it is filled in place by parse() instead.
  plist_t root = nullptr;
  ~Parsed() { plist_free(root); }
  plist_t objects() const { return plist_dict_get_item(root, "$objects"); }
  // Follows one reference: a UID node holds an index into $objects. For example UID 1 gives the
  // second entry, as entry 0 is the $null placeholder. The type check catches a value that was
  // written inline where a reference belongs.
  plist_t object(plist_t uidNode) const {
    uint64_t uid = 0;
    EXPECT_EQ(plist_get_node_type(uidNode), PLIST_UID);
    plist_get_uid_val(uidNode, &uid);
    return plist_array_get_item(objects(), static_cast<uint32_t>(uid));
  }
  // Copies the text into a std::string and frees the buffer from libplist. A node without a string
  // value comes out as an empty string.
  std::string string(plist_t node) const {
    char* v = nullptr;
    plist_get_string_val(node, &v);
    std::string s = v ? v : "";
    free(v);
    return s;
  }
  // Takes two hops: the object's $class is a UID, and the dictionary it leads to holds $classname.
  std::string className(plist_t obj) const {
    return string(plist_dict_get_item(object(plist_dict_get_item(obj, "$class")), "$classname"));
  }
};

// Returns nothing and fills p by reference because ASSERT_TRUE contains a plain return, which
// compiles in void functions only.
void parse(const NSData& data, Parsed& p) {
  plist_from_bin(reinterpret_cast<const char*>(data.bytes().data()), data.length(), &p.root);
  ASSERT_TRUE(p.root);
}

TEST(KeyedArchiveLayout, TopLevelAndAttributedStringKeys) {
  const NSAttributedString one(u"Hello", with([](NSAttributes& a) { a.font = UIFont::systemFontOfSize(14); }));
  Parsed p;
  parse(archive(one), p);
  // Exactly four keys: $archiver, $version, $top and $objects. An extra key at the top level would
  // fail here.
  EXPECT_EQ(plist_dict_get_size(p.root), 4u);
  EXPECT_EQ(p.string(plist_dict_get_item(p.root, "$archiver")), "NSKeyedArchiver");
  uint64_t version = 0;
  plist_get_uint_val(plist_dict_get_item(p.root, "$version"), &version);
  EXPECT_EQ(version, 100000u);
  plist_t top = plist_dict_get_item(p.root, "$top");
  uint64_t rootUid = 0;
  plist_get_uid_val(plist_dict_get_item(top, "root"), &rootUid);
  // The root object comes right after $null in $objects, and later lookups in these tests rely on
  // that by taking element 1 directly.
  EXPECT_EQ(rootUid, 1u);
  EXPECT_EQ(p.string(plist_array_get_item(p.objects(), 0)), "$null");

  plist_t root = plist_array_get_item(p.objects(), 1);
  EXPECT_EQ(p.className(root), "NSAttributedString");
  // The characters are a reference to an NSMutableString object, whose NS.string key holds the
  // text inline; compare the font name below, which is a plain string reached by a UID.
  plist_t characters = p.object(plist_dict_get_item(root, "NSString"));
  EXPECT_EQ(p.className(characters), "NSMutableString");
  EXPECT_EQ(p.string(plist_dict_get_item(characters, "NS.string")), "Hello");
  // One run: a single dictionary and no run table.
  EXPECT_EQ(plist_dict_get_item(root, "NSAttributeInfo"), nullptr);
  plist_t attrs = p.object(plist_dict_get_item(root, "NSAttributes"));
  EXPECT_EQ(p.className(attrs), "NSDictionary");
  // The string has one attribute, so the first value in the dictionary is the font. NS.objects
  // holds UIDs, hence the extra object() step.
  plist_t font = p.object(plist_array_get_item(plist_dict_get_item(attrs, "NS.objects"), 0));
  EXPECT_EQ(p.className(font), "UIFont");
  EXPECT_EQ(p.string(p.object(plist_dict_get_item(font, "UIFontName"))), ".SFUI-Regular");
  uint8_t system = 0;
  plist_get_bool_val(plist_dict_get_item(font, "UISystemFont"), &system);
  EXPECT_TRUE(system);
  plist_t descriptor = p.object(plist_dict_get_item(font, "UIFontDescriptor"));
  EXPECT_EQ(p.className(descriptor), "UIFontDescriptor");
  uint64_t options = 0;
  plist_get_uint_val(plist_dict_get_item(descriptor, "UIFontDescriptorOptions"), &options);
  // This is more than 2147483647, so it would turn negative in a signed 32-bit integer. It is read
  // as an unsigned 64-bit value, and the container test writes the same number under "wide".
  EXPECT_EQ(options, 2147517444u);

  // Several runs: slots in an NSMutableArray, runs in NSMutableData.
  const NSAttributedString runs = roundTrips()[4].value;  // "runs reuse slots"
  Parsed q;
  parse(archive(runs), q);
  plist_t root2 = plist_array_get_item(q.objects(), 1);
  plist_t slots = q.object(plist_dict_get_item(root2, "NSAttributes"));
  EXPECT_EQ(q.className(slots), "NSMutableArray");
  EXPECT_EQ(plist_array_get_size(plist_dict_get_item(slots, "NS.objects")), 3u);
  plist_t info = q.object(plist_dict_get_item(root2, "NSAttributeInfo"));
  EXPECT_EQ(q.className(info), "NSMutableData");
  char* bytes = nullptr;
  uint64_t n = 0;
  plist_get_data_val(plist_dict_get_item(info, "NS.data"), &bytes, &n);
  // The table is pairs of run length and slot: (1,0) (1,1) (1,0) (1,1) (1,2) for "a" to "e". The
  // underlined "a" and "c" share slot 0, the plain "b" and "d" share slot 1, and "e" adds slot 2,
  // which makes the three slots counted above. Both strings get an explicit length because the
  // bytes contain zeros.
  EXPECT_EQ(std::string(bytes, n), std::string("\x01\x00\x01\x01\x01\x00\x01\x01\x01\x02", 10));
  free(bytes);
}

TEST(KeyedArchiveLayout, ColorKeysFollowThePlatform) {
  // Lists keys that must be there, keys that must not, and the text expected in the compatibility
  // entry. A null compat skips that last check.
  struct Case {
    UIColor color;
    std::vector<const char*> present, absent;
    const char* compat;
  };
  // The "-Double" keys are expected just for components that a float can't hold exactly: 0.12,
  // 0.45 and 0.8 need one, 0.25 does not. The compatibility text leaves alpha out when it is 1, as
  // in "0.25 0.5 1", and puts it last otherwise, as in "0.25 0.12 0.45 0.8".
  const Case cases[] = {
      {UIColor::colorWithRed(0.25, 0.5, 1, 1),
       {"UIRed", "UIGreen", "UIBlue", "UIAlpha", "NSRGB"},
       {"UIRed-Double", "UIWhite", "UISystemColorName"},
       "0.25 0.5 1"},
      {UIColor::colorWithRed(0.25, 0.12, 0.45, 0.8),
       {"UIGreen-Double", "UIBlue-Double", "UIAlpha-Double"},
       {"UIRed-Double"},
       "0.25 0.12 0.45 0.8"},
      {UIColor::grayColor(), {"UIWhite", "UIAlpha", "NSWhite"}, {"UIRed", "NSRGB"}, "0.5"},
      {UIColor::labelColor(), {"UISystemColorName"}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color.description());
    Parsed p;
    parse(archive(NSAttributedString(u"x", with([&](NSAttributes& a) { a.foregroundColor = c.color; }))), p);
    plist_t root = plist_array_get_item(p.objects(), 1);
    plist_t attrs = p.object(plist_dict_get_item(root, "NSAttributes"));
    plist_t color = p.object(plist_array_get_item(plist_dict_get_item(attrs, "NS.objects"), 0));
    EXPECT_EQ(p.className(color), "UIColor");
    for (const char* k : c.present) EXPECT_NE(plist_dict_get_item(color, k), nullptr) << k;
    for (const char* k : c.absent) EXPECT_EQ(plist_dict_get_item(color, k), nullptr) << k;
    if (c.compat) {
      plist_t node = plist_dict_get_item(color, "NSRGB");
      // RGB colours keep the compatibility text under NSRGB and greys under NSWhite, so whichever
      // of the two exists is read.
      if (!node) node = plist_dict_get_item(color, "NSWhite");
      char* bytes = nullptr;
      uint64_t n = 0;
      plist_get_data_val(node, &bytes, &n);
      EXPECT_EQ(std::string(bytes, n), c.compat);
      free(bytes);
    }
  }
}

// Python's plistlib, an independent decoder, reads our files as keyed archives
// of the same text and runs.
TEST(KeyedArchiveLayout, PythonPlistlibReadsOurFiles) {
  // Probes for a working interpreter with plistlib first, so a machine without it skips the test
  // instead of failing it.
  if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string script = std::string(PENWICK_TEST_DATA_DIR) + "/../support/keyed_archive_check.py";
  const pw::test::TempFolder dir("penwick-archive-");
  for (const RoundTrip& c : roundTrips()) {
    SCOPED_TRACE(c.name);
    const auto file = dir / "doc.txt";
    ASSERT_TRUE(archive(c.value).writeToURL(NSURL::fileURLWithPath(file.string()), true));
    std::string out;
    {
      // pclose is the deleter, so the pipe is closed and the script waited for at the end of this
      // block, before the output is compared. popen with "r" captures standard output alone; the
      // quotes keep paths with spaces in one argument.
      std::unique_ptr<FILE, int (*)(FILE*)> pipe(
          popen(("python3 '" + script + "' '" + file.string() + "'").c_str(), "r"), pclose);
      ASSERT_TRUE(pipe);
      char buf[4096];
      while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
    }
    std::string expected;
    // The text is compared as hex of its UTF-8 bytes, which keeps newlines and emoji out of the
    // line format. "ü" becomes "c3bc". The bytes are taken as unsigned so that values from 0x80 up
    // are not sign-extended, and hex has room for two digits and the terminator.
    for (unsigned char ch : pw::toUTF8(c.value.string())) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", ch);
      expected += hex;
    }
    expected = "text " + expected + "\n";
    // One line per run: its length, a space, then the attribute names joined by commas. A plain
    // run of 6 characters gives "run 6 " with the space kept. The comparison is exact, so the
    // order of the key list below has to match the order in which the script prints them.
    c.value.enumerateAttributesInRange({0, c.value.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
      std::string keys;
      for (auto k :
           {NSForegroundColorAttributeName, NSBackgroundColorAttributeName, NSParagraphStyleAttributeName,
            NSFontAttributeName, NSUnderlineStyleAttributeName, NSStrikethroughStyleAttributeName, NSLinkAttributeName})
        if (a.has(k)) keys += (keys.empty() ? "" : ",") + std::string(NSAttributedStringKeyName(k));
      expected += "run " + std::to_string(r.length) + " " + keys + "\n";
    });
    EXPECT_EQ(out, expected);
  }
}

// ---- secure decoding ----------------------------------------------------------

TEST(KeyedArchiveSecurity, AttributeClassMustBeAllowed) {
  const NSData data =
      archive(NSAttributedString(u"x", with([](NSAttributes& a) { a.backgroundColor = UIColor::redColor(); })));
  // The colour is a value in the attribute dictionary, so the message names the key NS.objects and
  // not the attribute. The second decode allows UIColor and passes without listing NSDictionary or
  // NSMutableString, so the classes that make up the attributed string itself need no entry.
  const std::string why = errorText(decode(data, {"NSAttributedString", "UIFont"}));
  EXPECT_NE(why.find("value for key 'NS.objects' was of unexpected class 'UIColor'"), std::string::npos) << why;
  EXPECT_TRUE(std::holds_alternative<NSAttributedString>(decode(data, {"NSAttributedString", "UIColor"})));
}

TEST(KeyedArchiveSecurity, RootClassMustBeAllowed) {
  const NSData data = archive(NSAttributedString(u"x"));
  // The root is checked against the same list as nested values, but is reported under the key
  // 'root'.
  const std::string why = errorText(decode(data, {"NSString", "UIFont"}));
  EXPECT_NE(why.find("value for key 'root' was of unexpected class 'NSAttributedString'"), std::string::npos) << why;
  // The mutable class is a kind of the immutable one.
  NSMutableAttributedString m(u"y");
  EXPECT_TRUE(std::holds_alternative<NSAttributedString>(
      decode(*NSKeyedArchiver::archivedDataWithRootObject(m, false), {"NSAttributedString"})));
}

// ---- malformed files ------------------------------------------------------------

PlistValue uid(std::uint64_t v) { return PlistValue::makeUid(v); }
PlistValue str(const char16_t* v) { return PlistValue::makeString(v); }
PlistValue dict(std::vector<std::pair<NSString, PlistValue>> v) { return PlistValue::makeDict(std::move(v)); }
// Makes an array of references from plain indices, the form used for NS.keys and NS.objects.
PlistValue refs(std::vector<std::uint64_t> v) {
  std::vector<PlistValue> out;
  for (auto x : v) out.push_back(uid(x));
  return PlistValue::makeArray(std::move(out));
}
// Lists NSObject as the sole superclass for every class, so NSMutableArray does not name NSArray
// here. The hand-built archive test shows that such a short chain is accepted.
PlistValue classDict(const char16_t* name) {
  return dict({{u"$classname", str(name)}, {u"$classes", PlistValue::makeArray({str(name), str(u"NSObject")})}});
}

// "abcdef" with two runs (3 plain, 3 underlined), written object by object
// so that a case can break one thing.
std::vector<PlistValue> validObjects() {
  // An object's position is its UID, so the numbers inside must follow the order of this list. 1
  // is the root, 2 the text, 3 the array of slots, 4 and 5 the plain and underlined dictionaries,
  // 6 the run table, 10 and 11 the attribute's key and value; 7, 8, 9 and 12 are classes. The
  // tests overwrite entries by these indices, and the first object they append becomes 13.
  return {
      str(u"$null"),
      dict({{u"NSString", uid(2)}, {u"NSAttributes", uid(3)}, {u"NSAttributeInfo", uid(6)}, {u"$class", uid(8)}}),
      str(u"abcdef"),
      dict({{u"NS.objects", refs({4, 5})}, {u"$class", uid(9)}}),
      dict({{u"NS.keys", refs({})}, {u"NS.objects", refs({})}, {u"$class", uid(7)}}),
      dict({{u"NS.keys", refs({10})}, {u"NS.objects", refs({11})}, {u"$class", uid(7)}}),
      dict({{u"NS.data", PlistValue::makeData({3, 0, 3, 1})}, {u"$class", uid(12)}}),
      classDict(u"NSDictionary"),
      classDict(u"NSAttributedString"),
      classDict(u"NSMutableArray"),
      str(u"NSUnderline"),
      PlistValue::makeInt(1),
      classDict(u"NSMutableData"),
  };
}

// Wraps the objects in the top-level dictionary. The root reference is a parameter so that a test
// can make it nil or something other than a UID.
NSData keyedArchive(std::vector<PlistValue> objects, PlistValue rootRef = uid(1)) {
  return NSData(pw::writeBinaryPlist(dict({{u"$version", PlistValue::makeInt(100000)},
                                           {u"$archiver", str(u"NSKeyedArchiver")},
                                           {u"$top", dict({{u"root", std::move(rootRef)}})},
                                           {u"$objects", PlistValue::makeArray(std::move(objects))}})));
}

// Guards the tests below: if this archive did not decode, their errors could come from the base
// instead of from the change they make. Index 2 is the last plain character and 3 the first
// underlined one.
TEST(KeyedArchiveMalformed, HandBuiltArchiveIsValid) {
  const NSAttributedString s = text(decode(keyedArchive(validObjects())));
  EXPECT_EQ(s.string(), u"abcdef");
  EXPECT_FALSE(s.attributesAtIndex(2).underlineStyle);
  EXPECT_EQ(s.attributesAtIndex(3).underlineStyle, 1);
}

// Replaces the value in place, which keeps the order of the keys, or appends the pair when the key
// is new.
void setKey(PlistValue& obj, const char16_t* key, PlistValue v) {
  for (auto& [k, value] : obj.dict)
    if (k == key) {
      value = std::move(v);
      return;
    }
  obj.dict.emplace_back(key, std::move(v));
}

// Each case changes a fresh copy of validObjects() and expects a part of the message that is
// specific to its damage, so an earlier, unrelated error would not pass. "characters missing"
// erases the first entry of object 1 and so needs NSString to stay first there.
TEST(KeyedArchiveMalformed, GraphErrorsAreErrorValues) {
  using Objects = std::vector<PlistValue>;
  struct Case {
    const char* name;
    std::function<void(Objects&)> mutate;
    const char* expected;  // part of the debug description
  };
  const Case cases[] = {
      {"runs too short",
       [](Objects& o) {
         // Run lengths 3 and 2 add up to 5, one short of the 6 characters in "abcdef".
         o[6] = dict({{u"NS.data", PlistValue::makeData({3, 0, 2, 1})}, {u"$class", uid(12)}});
       },
       "cover 5 of 6 characters"},
      {"runs too long",
       [](Objects& o) {
         // Here 3 + 4 = 7, so the second run reaches one character past the end.
         o[6] = dict({{u"NS.data", PlistValue::makeData({3, 0, 4, 1})}, {u"$class", uid(12)}});
       },
       "pass the end of the string"},
      {"slot out of range",
       [](Objects& o) {
         // The slot array has two entries, 0 and 1, so slot 2 is the first index out of range.
         o[6] = dict({{u"NS.data", PlistValue::makeData({3, 0, 3, 2})}, {u"$class", uid(12)}});
       },
       "slot 2 of 2"},
      {"varint cut short",
       [](Objects& o) {
         // The high bit of 0x83 says that another byte follows, but the data ends there.
         o[6] = dict({{u"NS.data", PlistValue::makeData({3, 0, 0x83})}, {u"$class", uid(12)}});
       },
       "NSAttributeInfo is malformed"},
      {"varint overflows",
       [](Objects& o) {
         // Eleven bytes with the high bit set carry 7 bits each, 77 in all, which is more than 64.
         // The closing 0 ends the number properly, so it is the size that is refused and not a
         // missing byte.
         std::vector<std::uint8_t> d(11, 0xFF);
         d.push_back(0);
         o[6] = dict({{u"NS.data", PlistValue::makeData(d)}, {u"$class", uid(12)}});
       },
       "NSAttributeInfo is malformed"},
      {"UID past $objects", [](Objects& o) { setKey(o[1], u"NSString", uid(99)); }, "object 99 is out of range"},
      {"characters are a number", [](Objects& o) { o[2] = PlistValue::makeInt(5); }, "expected a string"},
      {"characters missing", [](Objects& o) { o[1].dict.erase(o[1].dict.begin()); }, "has no characters"},
      {"attributes point at the root", [](Objects& o) { setKey(o[1], u"NSAttributes", uid(1)); }, "contains itself"},
      {"array holds itself",
       [](Objects& o) {
         // Nothing refers to entry 11 once object 5 points at 13. It is kept as a filler so that
         // the appended array and its class land on 13 and 14.
         o[11] = uid(0);
         o[5] = dict({{u"NS.keys", refs({10})}, {u"NS.objects", refs({13})}, {u"$class", uid(7)}});
         o.push_back(dict({{u"NS.objects", refs({13})}, {u"$class", uid(14)}}));
         o.push_back(classDict(u"NSArray"));
         // An attribute name the platform does not model, so this also shows that such values are
         // walked and not just dropped.
         o[10] = str(u"Custom");
       },
       "contains itself"},
      {"keys and values differ", [](Objects& o) { setKey(o[5], u"NS.objects", refs({})); }, "1 keys and 0 values"},
      {"NS.keys not an array", [](Objects& o) { setKey(o[5], u"NS.keys", uid(10)); }, "(NS.keys) has the wrong type"},
      {"$class not a UID", [](Objects& o) { setKey(o[1], u"$class", PlistValue::makeInt(8)); },
       "($class) has the wrong type"},
      {"$class is nil", [](Objects& o) { setKey(o[1], u"$class", uid(0)); }, "has no valid $class"},
      {"class without a name",
       [](Objects& o) {
         o[8] = dict({{u"$classes", refs({})}});
       },
       "no $classname"},
      {"$objects[0] is not $null", [](Objects& o) { o[0] = str(u"null"); }, "does not start with $null"},
      {"unknown class", [](Objects& o) { o[8] = classDict(u"NSTextAttachment"); },
       "cannot decode object of class (NSTextAttachment) for key (root)"},
      {"class only in the hints",
       [](Objects& o) {
         // $classname is unknown, but the hint leads the decoder to treat the root as a colour.
         // The error about missing components shows that the hint was followed; otherwise the
         // class itself would have been refused.
         o[8] = dict({{u"$classname", str(u"MyText")}, {u"$classhints", PlistValue::makeArray({str(u"NSColor")})}});
       },
       "the colour has no components"},
      {"object is an array", [](Objects& o) { o[4] = refs({}); }, "not an archived object"},
      {"font without size",
       [](Objects& o) {
         o[10] = str(u"NSFont");
         // The font name refers to object 2, "abcdef", so the name is present and the size is what
         // the font lacks.
         o[11] = dict({{u"UIFontName", uid(2)}, {u"$class", uid(13)}});
         o.push_back(classDict(u"UIFont"));
       },
       "no valid point size"},
      {"colour with 3 components",
       [](Objects& o) {
         o[10] = str(u"NSColor");
         // A component count of 2 with UIWhite is accepted in other tests here; 3 is not a count
         // the decoder takes.
         o[11] = dict({{u"UIColorComponentCount", PlistValue::makeInt(3)}, {u"$class", uid(13)}});
         o.push_back(classDict(u"UIColor"));
       },
       "has 3 components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objects objects = validObjects();
    c.mutate(objects);
    const std::string why = errorText(decode(keyedArchive(std::move(objects))));
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
}

// Attribute values are class-checked even when the platform cannot keep them.
TEST(KeyedArchiveAttributes, ValuesThatDoNotFitAreSkipped) {
  struct Case {
    const char16_t* key;
    PlistValue value;
    NSAttributes expected;
  };
  // A link given as a string is the one value that is kept. The others have text that is no URL, a
  // string in place of a font, a real number in place of an integer, and a key that is not
  // modelled; these decode without error and leave no attribute.
  const Case cases[] = {
      {u"NSLink", str(u"https://example.org/a"),
       with([](NSAttributes& a) { a.link = *NSURL::URLWithString("https://example.org/a"); })},
      {u"NSLink", str(u"not a link"), {}},
      {u"NSFont", str(u"Helvetica"), {}},
      {u"NSUnderline", PlistValue::makeDouble(1), {}},
      {u"Size", PlistValue::makeInt(12), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pw::toUTF8(c.key));
    std::vector<PlistValue> o = validObjects();
    // Objects 10 and 11 are the key and value of the second slot, which covers indices 3 to 5.
    // That is why the check looks at index 4.
    o[10] = str(c.key);
    o[11] = c.value;
    const NSAttributedString s = text(decode(keyedArchive(std::move(o))));
    EXPECT_EQ(s.attributesAtIndex(4), c.expected);
  }
  // A colour under a key the platform does not model still needs its class allowed.
  std::vector<PlistValue> o = validObjects();
  o[10] = str(u"Custom");
  // Object 5 now refers to the colour at 13, with its class at 14. The two decodes below use the
  // same bytes and differ in the class list alone.
  setKey(o[5], u"NS.objects", refs({13}));
  o.push_back(dict({{u"UIColorComponentCount", PlistValue::makeInt(2)},
                    {u"UIWhite", PlistValue::makeFloat(0.5f)},
                    {u"$class", uid(14)}}));
  o.push_back(classDict(u"UIColor"));
  const NSData data = keyedArchive(std::move(o));
  EXPECT_TRUE(std::holds_alternative<NSAttributedString>(decode(data)));
  EXPECT_NE(errorText(decode(data, {"NSAttributedString"})).find("unexpected class 'UIColor'"), std::string::npos);
}

// Shared objects nested deeply: depth is bounded, and so is the work when a
// small file describes an exponential number of paths.
TEST(KeyedArchiveMalformed, DeepAndExponentialGraphsEnd) {
  // 40 levels stay within the depth bound, but each array names the next one twice, which makes
  // 2^40 paths, about 10^12, so the bound on work has to stop it. 200 levels run into the depth
  // bound instead.
  const std::pair<int, const char*> cases[] = {{40, "too complex"}, {200, "nest too deeply"}};
  for (const auto& [levels, expected] : cases) {
    SCOPED_TRACE(levels);
    std::vector<PlistValue> o = validObjects();
    o[10] = str(u"Custom");
    // The arrays start at 13. With 40 levels they fill 13 to 52, the leaf is 53 and the array
    // class 54, which is 13 + 40 + 1. The pushes below must keep this order for the references to
    // hold.
    const std::uint64_t first = o.size(), arrayClass = first + levels + 1;
    o[11] = uid(0);
    o[5] = dict({{u"NS.keys", refs({10})}, {u"NS.objects", refs({first})}, {u"$class", uid(7)}});
    for (int i = 0; i < levels; ++i)
      o.push_back(dict({{u"NS.objects", refs({first + i + 1, first + i + 1})}, {u"$class", uid(arrayClass)}}));
    o.push_back(str(u"leaf"));
    o.push_back(classDict(u"NSArray"));
    // NSArray and NSString are allowed explicitly so that the class check does not end the decode
    // before a bound is reached.
    const auto r = decode(keyedArchive(std::move(o)), {"NSAttributedString", "NSString", "NSNumber", "NSArray"});
    const std::string why = errorText(r);
    EXPECT_NE(why.find(expected), std::string::npos) << why;
  }
}

TEST(KeyedArchiveMalformed, ContainerErrorsAreErrorValues) {
  const std::vector<std::uint8_t> good = keyedArchive(validObjects()).bytes();
  // The last 32 bytes describe the file: offset width at t + 6, reference width at t + 7, then
  // three big-endian 8-byte numbers, the object count at t + 8, the top object at t + 16 and the
  // start of the offset table at t + 24. The offset table ends at t.
  const std::size_t t = good.size() - 32;  // the trailer
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* expected;
  };
  // Returns a function that overwrites bytes of a copy of good, starting at the given position.
  // The inner lambda captures by value, so it stays usable after this call has returned. The
  // parameter hides the attribute helper of the same name.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
    return [=] {
      std::vector<std::uint8_t> b = good;
      std::copy(with.begin(), with.end(), b.begin() + at);
      return b;
    };
  };
  // The cases keep a pointer to this string's characters, so it has to outlive the table and stay
  // unchanged.
  const std::string notArchive = std::string(
      "*** -[NSKeyedUnarchiver _initForReadingFromData:error:throwLegacyExceptions:]: incomprehensible archive");
  // Position 8 is the first object, right after the 8-byte header. In "huge array count", 0xDF
  // opens a dictionary whose count follows and 0x13 an 8-byte integer, here 2^44 entries. "object
  // offset past the objects" goes back from the trailer by one offset width, which is the last
  // table entry, and fills it with 0xFF.
  const Case cases[] = {
      {"empty", [] { return std::vector<std::uint8_t>{}; }, "incomprehensible archive ()"},
      {"UTF-8 text",
       [] {
         // The message quotes the first 8 bytes, "Plain te", in hex. Empty input leaves the
         // parentheses empty.
         std::string s = "Plain text, not an archive.";
         return std::vector<std::uint8_t>(s.begin(), s.end());
       },
       "incomprehensible archive (0x50, 0x6c, 0x61, 0x69, 0x6e, 0x20, 0x74, 0x65)"},
      {"truncated", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2); },
       notArchive.c_str()},
      {"trailing byte",
       [&] {
         // The trailer is found from the end of the file, so one more byte shifts all its fields:
         // the old reference width is now read as the offset width.
         auto b = good;
         b.push_back(0);
         return b;
       },
       notArchive.c_str()},
      {"huge object count", patched(t + 8, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), notArchive.c_str()},
      {"top object out of range", patched(t + 16, {0x7F, 0, 0, 0, 0, 0, 0, 0}), notArchive.c_str()},
      {"offset table outside", patched(t + 24, {0xFF, 0, 0, 0, 0, 0, 0, 0}), notArchive.c_str()},
      {"offset width 3", patched(t + 6, {3}), notArchive.c_str()},
      {"object offset past the objects", patched(t - good[t + 6], std::vector<std::uint8_t>(good[t + 6], 0xFF)),
       notArchive.c_str()},
      {"bad marker", patched(8, {0x7A}), "unknown marker"},
      {"huge array count", patched(8, {0xDF, 0x13, 0, 0, 0x10, 0, 0, 0, 0, 0}), "count does not fit the file"},
      {"not a keyed archive",
       [] {
         // From here on the container is well formed, and it is the keyed archive's own header or
         // root that is refused.
         return pw::writeBinaryPlist(dict({{u"$archiver", str(u"Other")}}));
       },
       "non-keyed archive cannot be decoded"},
      {"wrong version",
       [] {
         return pw::writeBinaryPlist(dict({{u"$version", PlistValue::makeInt(5)},
                                           {u"$archiver", str(u"NSKeyedArchiver")},
                                           {u"$top", dict({})},
                                           {u"$objects", refs({})}}));
       },
       "non-keyed archive cannot be decoded"},
      {"root is not a UID", [] { return keyedArchive(validObjects(), PlistValue::makeInt(1)).bytes(); },
       "value for key (root) is not an object reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = errorText(decode(NSData(c.bytes())));
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
}

TEST(KeyedArchiveOutcome, RootsThatAreNotAttributedStrings) {
  // UID 0 is $null. A nil root counts as another kind of root, not as an error.
  const auto nil = decode(keyedArchive(validObjects(), uid(0)));
  ASSERT_TRUE(std::holds_alternative<NSUnarchivedOtherRoot>(nil));
  EXPECT_EQ(std::get<NSUnarchivedOtherRoot>(nil).className, "");

  std::vector<PlistValue> o = validObjects();
  // The root becomes a grey colour of an allowed class. The text and run objects stay in the file
  // with nothing referring to them, and that does not disturb the decode.
  o[1] = dict({{u"UIColorComponentCount", PlistValue::makeInt(2)},
               {u"UIWhite", PlistValue::makeFloat(0.5f)},
               {u"$class", uid(13)}});
  o.push_back(classDict(u"UIColor"));
  const auto color = decode(keyedArchive(std::move(o)));
  ASSERT_TRUE(std::holds_alternative<NSUnarchivedOtherRoot>(color));
  EXPECT_EQ(std::get<NSUnarchivedOtherRoot>(color).className, "UIColor");
}

// ---- the container alone ----------------------------------------------------------

// Values of every kind and width come back through libplist as written.
TEST(BinaryPlist, WriterOutputParsesElsewhere) {
  std::vector<PlistValue> many;
  // The values go from 0 to 299000, so they need one, two or four bytes. All are distinct, which
  // leaves more than 255 objects in the file even if equal ones were shared.
  for (int i = 0; i < 300; ++i) many.push_back(PlistValue::makeInt(i * 1000));
  // The long key and string, the 20 data bytes and the big array are all too long for the 4-bit
  // count in a marker byte, so their counts follow as integers. The accented text can't be written
  // as ASCII, and 300 does not fit a one-byte UID.
  const PlistValue root = dict({
      {u"small", PlistValue::makeInt(7)},
      {u"wide", PlistValue::makeInt(2147517444)},
      {u"negative", PlistValue::makeInt(-2)},
      {u"float", PlistValue::makeFloat(0.25f)},
      {u"double", PlistValue::makeDouble(0.1)},
      {u"yes", PlistValue::makeBool(true)},
      {u"a fifteen+ key", str(u"ascii text longer than fifteen")},
      {u"utf16", PlistValue::makeString(u16("héllo 👋"))},
      {u"data", PlistValue::makeData(std::vector<std::uint8_t>(20, 0xAB))},
      {u"uid", uid(300)},
      {u"many", PlistValue::makeArray(many)},
  });
  const std::vector<std::uint8_t> bytes = pw::writeBinaryPlist(root);
  plist_t p = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &p);
  ASSERT_TRUE(p);
  uint64_t i = 0;
  double d = 0;
  plist_get_uint_val(plist_dict_get_item(p, "wide"), &i);
  EXPECT_EQ(i, 2147517444u);
  plist_get_uint_val(plist_dict_get_item(p, "negative"), &i);
  // The number is fetched through the unsigned getter, so the bits are cast back to compare with
  // -2.
  EXPECT_EQ(static_cast<int64_t>(i), -2);
  plist_get_real_val(plist_dict_get_item(p, "float"), &d);
  EXPECT_EQ(d, 0.25);
  plist_get_real_val(plist_dict_get_item(p, "double"), &d);
  // Exact equality is intended: 0.1 stored as a float would come back as a slightly different
  // double, while 0.25 above is exact in both.
  EXPECT_EQ(d, 0.1);
  char* s = nullptr;
  plist_get_string_val(plist_dict_get_item(p, "utf16"), &s);
  EXPECT_STREQ(s, "héllo 👋");
  free(s);
  plist_get_uid_val(plist_dict_get_item(p, "uid"), &i);
  EXPECT_EQ(i, 300u);
  plist_t arr = plist_dict_get_item(p, "many");
  ASSERT_EQ(plist_array_get_size(arr), 300u);
  plist_get_uint_val(plist_array_get_item(arr, 299), &i);
  EXPECT_EQ(i, 299000u);
  plist_free(p);

  // Our reader: widths of the markers as written.
  auto reader = pw::PlistReader::open(bytes, nullptr);
  ASSERT_TRUE(reader);
  // Counted from the end, 25 is 32 - 7: byte 7 of the trailer, the width of object references.
  EXPECT_EQ(bytes[bytes.size() - 25], 2);  // object references take 2 bytes past 255 objects
  auto top = reader->object(reader->topObject(), nullptr);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->count(), 11u);
}

}  // namespace
