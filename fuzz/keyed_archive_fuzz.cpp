// Feeds arbitrary bytes to the document reader. Whatever it accepts must
// archive and read back to the same attributed text, with a sound tree
// (pw::attributedTextInvariantViolation) whose statistics are those of its
// plain text, before and after a few edits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"
#include "platform/Foundation/NSStringExtras.h"
#include "tests/support/FlatTextCounts.h"

namespace {

using pw::test::wordsByScan;

void expectSound(const NSAttributedString& text) {
  if (!pw::attributedTextInvariantViolation(text).empty()) std::abort();
  const NSString plain = text.string();
  if (text.graphemeCount() != pw::graphemeCount(plain) || text.spaceSeparatedWordCount() != wordsByScan(plain))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& classes = pw::attributedStringArchiveClasses();
  const auto result = NSKeyedUnarchiver::unarchivedObjectOfClasses(classes, NSData(data, size));
  if (const auto* text = std::get_if<NSAttributedString>(&result)) {
    expectSound(*text);
    const auto again = NSKeyedUnarchiver::unarchivedObjectOfClasses(
        classes, *NSKeyedArchiver::archivedDataWithRootObject(*text, false));
    const auto* back = std::get_if<NSAttributedString>(&again);
    if (!back || !(*back == *text)) std::abort();
    expectSound(*back);

    // Edits at places the input chooses: cut a piece out, paste it
    // elsewhere, mark a few ranges.
    NSMutableAttributedString edited(*text);
    const NSInteger length = edited.length();
    if (length > 0) {
      const NSInteger at = static_cast<NSInteger>(data[0]) * length / 256;
      const NSInteger count = std::min<NSInteger>(length - at, 1 + static_cast<NSInteger>(size % 3000));
      const NSAttributedString piece = edited.attributedSubstringFromRange({at, count});
      edited.deleteCharactersInRange({at, count});
      edited.insertAttributedString(piece, edited.length() / 3);
      const NSRange marks[] = {{at / 2, 5}, {0, count}, {length / 4, length / 2}};
      edited.addAttributeInRanges(NSBackgroundColorAttributeName, UIColor::yellowColor(), marks);
      expectSound(edited);
    }
  }
  return 0;
}
