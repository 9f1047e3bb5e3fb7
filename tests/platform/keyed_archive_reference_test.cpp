// The document writer streams the text from the tree and the reader builds
// the tree from the file in one pass; both must give exactly what the former
// whole-copy forms (tests/support/ReferenceKeyedArchive) give: the same file
// bytes, the same texts, the same errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <variant>

#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "tests/support/ReferenceKeyedArchive.h"

namespace {

// Runs NSKeyedArchiver and NSKeyedUnarchiver beside their pw::reference counterparts on the same
// inputs and demands equal results. The writer test archives fixtures, random documents and an
// empty one, and compares bytes. The reader test takes fixtures, a corpus, fresh archives and
// damaged copies, and hands both results to expectSameOutcome. The random generators start from
// fixed seeds, and failures report the index of the input.
std::vector<NSData> filesIn(const std::string& dir) {
  std::vector<NSData> files;
  // Entries come in no promised order, so the index in a failure message may mean another file on
  // another machine.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PENWICK_TEST_DATA_DIR) + "/" + dir)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.path().extension() == ".md" || name.ends_with(".dump.txt")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

// Random documents: long and short texts (around the length where the
// writer stops looking texts up), ASCII or not, lone surrogates, texts that
// are also names in the archive, attribute runs from a palette, split over
// the tree's chunks so that equal neighbours are stored apart.
NSAttributedString randomDocument(std::mt19937& rng) {
  // Built once and shared by all documents. Entry 0 keeps the default attributes, so plain runs
  // are drawn too.
  static const std::vector<NSAttributes> palette = [] {
    std::vector<NSAttributes> p(7);
    p[1].font = UIFont::systemFontOfSize(17);
    p[1].foregroundColor = UIColor::labelColor();
    p[2].font = *UIFont::fontWithName(u"Georgia-Italic", 14);
    p[2].backgroundColor = UIColor::systemPinkColor().colorWithAlphaComponent(0.4);
    p[3].underlineStyle = NSUnderlineStyleSingle;
    p[3].foregroundColor = UIColor::colorWithRed(0.1, 0.2, 0.3, 1);
    p[4].link = *NSURL::URLWithString("https://example.com/page");
    p[5].paragraphStyle = NSParagraphStyle();
    p[5].strikethroughStyle = NSUnderlineStyleThick;
    p[6].font = UIFont::boldSystemFontOfSize(12);
    return p;
  }();
  // The last text equals the link in palette entry 4, so a document can hold the same string both
  // as its text and as its link.
  static const std::vector<NSString> named = {u"NSColor", u"$null", u"NSFont", u"NS.objects",
                                              u"https://example.com/page"};
  const char16_t units[] = {u'a', u'z', u' ', u'\n', u'\u00E9', u'\u2014', 0xD83D, 0xDE00, u'\u0301'};
  std::size_t length = 0;
  // Draws 0 to 3 each pick a special shape; 4 and 5 share the default, so about a third of the
  // documents have up to 5999 units. At two bytes per UTF-16 unit, case 1 gives 240 to 270 bytes,
  // on both sides of 256.
  switch (rng() % 6) {
    case 0: return NSAttributedString(named[rng() % named.size()], palette[rng() % palette.size()]);
    case 1: length = 120 + rng() % 16; break;  // a non-ASCII text around 256 bytes
    case 2: length = 248 + rng() % 16; break;  // an ASCII one around 256 bytes
    case 3: length = rng() % 40; break;
    default: length = rng() % 6000; break;
  }
  const bool ascii = rng() % 2 == 0;
  NSString text(length, u'x');
  // The first four units are ASCII. The two surrogate halves are drawn independently, so they turn
  // up alone as well as in pairs.
  for (char16_t& c : text) c = units[rng() % (ascii ? 4 : 9)];
  NSMutableAttributedString doc(text, palette[rng() % palette.size()]);
  const int runs = int(rng() % 60);
  // The length can be 0, and the remainder by the length below would then divide by zero.
  for (int i = 0; i < runs && doc.length() > 0; ++i) {
    const NSInteger at = NSInteger(rng() % std::uint32_t(doc.length()));
    // The run length is drawn without regard to the position, so the range can reach past the end
    // of the text.
    doc.setAttributes(palette[rng() % palette.size()], {at, NSInteger(rng() % 700)});
  }
  // Deleting seven units after the runs are set can cut through runs and split a surrogate pair.
  if (doc.length() > 10 && rng() % 2) doc.deleteCharactersInRange({NSInteger(rng() % std::uint32_t(doc.length())), 7});
  return doc.copy();
}

void expectSameOutcome(const NSUnarchivedAttributedString& now, const NSUnarchivedAttributedString& before) {
  // Both must hold the same alternative before the branches below, because std::get throws on a
  // different one.
  ASSERT_EQ(now.index(), before.index());
  if (const auto* s = std::get_if<NSAttributedString>(&now)) {
    EXPECT_TRUE(*s == std::get<NSAttributedString>(before));
    EXPECT_EQ(pw::attributedTextInvariantViolation(*s), "");
  } else if (const auto* e = std::get_if<NSError>(&now)) {
    // Errors are compared by their full description, so a changed wording fails here even if the
    // code stays the same.
    EXPECT_EQ(e->description(), std::get<NSError>(before).description());
  } else {
    EXPECT_EQ(std::get<NSUnarchivedOtherRoot>(now), std::get<NSUnarchivedOtherRoot>(before));
  }
}

TEST(KeyedArchiveReference, WriterBytesAreTheFormerOnes) {
  std::vector<NSAttributedString> documents;
  for (const NSData& file : filesIn("keyed-archives")) {
    const auto r = NSKeyedUnarchiver::unarchivedObjectOfClasses(pw::attributedStringArchiveClasses(), file);
    // Fixtures that decode to an error or to another root are left out here, which is why the
    // count is checked after the loop.
    if (const auto* s = std::get_if<NSAttributedString>(&r)) documents.push_back(*s);
  }
  ASSERT_GE(documents.size(), 3u) << "the fixtures are missing";
  std::mt19937 rng(31337);
  for (int i = 0; i < 300; ++i) documents.push_back(randomDocument(rng));
  documents.push_back(NSAttributedString());
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const NSAttributedString& doc = documents[i];
    ASSERT_EQ(NSKeyedArchiver::archivedDataWithRootObject(doc, false)->bytes(),
              pw::reference::archivedDataWithRootObject(doc)->bytes())
        << "document " << i << " of length " << doc.length();
    // The same content is archived under three kinds of root: immutable, mutable, and the bare
    // string.
    const NSMutableAttributedString mutableDoc(doc);
    ASSERT_EQ(NSKeyedArchiver::archivedDataWithRootObject(mutableDoc, false)->bytes(),
              pw::reference::archivedDataWithRootObject(mutableDoc)->bytes())
        << "document " << i;
    const NSString plain = doc.string();
    ASSERT_EQ(NSKeyedArchiver::archivedDataWithRootObject(plain, false)->bytes(),
              pw::reference::archivedDataWithRootObject(plain)->bytes())
        << "document " << i;
  }
}

// Fixtures, the fuzz corpus, archives of random documents and damaged copies
// of them (bytes changed, cut short) read to the same outcome.
TEST(KeyedArchiveReference, ReaderOutcomesAreTheFormerOnes) {
  std::vector<NSData> inputs = filesIn("keyed-archives");
  for (NSData& file : filesIn("archive-corpus")) inputs.push_back(std::move(file));
  std::mt19937 rng(2718);
  for (int i = 0; i < 150; ++i)
    inputs.push_back(*NSKeyedArchiver::archivedDataWithRootObject(randomDocument(rng), false));
  // The count is taken before the loop appends to inputs. Testing against the growing size would
  // damage the damaged copies in turn and not come to an end.
  const std::size_t whole = inputs.size();
  for (std::size_t i = 0; i < whole; ++i) {
    // Each input that is not empty gets six damaged copies. Copy 0 is cut to a random shorter
    // length, possibly 0; copies 1 to 5 get that many random byte writes, which may hit the same
    // place twice.
    for (int damage = 0; damage < 6; ++damage) {
      std::vector<std::uint8_t> bytes = inputs[i].bytes();
      // An empty input has no byte to change, and the remainders below would divide by zero.
      if (bytes.empty()) continue;
      if (damage == 0) {
        bytes.resize(rng() % bytes.size());
      } else {
        for (int k = 0; k < damage; ++k) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
      }
      inputs.emplace_back(std::move(bytes));
    }
  }
  const auto& classes = pw::attributedStringArchiveClasses();
  // A shorter list of allowed classes, so that both readers are also compared on archives naming
  // classes outside it.
  const std::vector<std::string> fewer = {"NSAttributedString", "NSString"};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    // A failed ASSERT inside the helper returns only from the helper; this wrapper makes it end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(expectSameOutcome(NSKeyedUnarchiver::unarchivedObjectOfClasses(classes, inputs[i]),
                                              pw::reference::unarchivedObjectOfClasses(classes, inputs[i])));
    ASSERT_NO_FATAL_FAILURE(expectSameOutcome(NSKeyedUnarchiver::unarchivedObjectOfClasses(fewer, inputs[i]),
                                              pw::reference::unarchivedObjectOfClasses(fewer, inputs[i])));
  }
}

}  // namespace
