/*
 * Answers questions about text, file names and line numbers without keeping state; only
 * pushSnapshot changes its arguments, the history and index passed in. The name checks build on
 * each other, from a plain visible name to a file name within the byte limit to a typed name with
 * the extension added. Go to line uses parseWholeDecimal first and then lineRangeOfNumber. Offsets
 * count UTF-16 units, while the file name limit counts UTF-8 bytes.
 */
#include "app/TextEdit/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "app/AppConstants.h"
#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSStringExtras.h"

namespace {

bool finiteColour(const UIColor& c) {
  return std::isfinite(c.red()) && std::isfinite(c.green()) && std::isfinite(c.blue()) && std::isfinite(c.alpha());
}

// The enums are compared as integers, so a value outside the named cases is caught too. One
// non-finite measure refuses the whole style.
bool storableParagraphStyle(const NSParagraphStyle& p) {
  const auto alignment = static_cast<NSInteger>(p.alignment);
  const auto direction = static_cast<NSInteger>(p.baseWritingDirection);
  const auto lineBreak = static_cast<NSInteger>(p.lineBreakMode);
  for (CGFloat v : {p.lineSpacing, p.paragraphSpacing, p.paragraphSpacingBefore, p.firstLineHeadIndent, p.headIndent,
                    p.tailIndent, p.lineHeightMultiple, p.minimumLineHeight, p.maximumLineHeight}) {
    if (!std::isfinite(v)) return false;
  }
  return alignment >= 0 && alignment <= 4 && direction >= -1 && direction <= 1 && lineBreak >= 0 && lineBreak <= 5;
}

}  // namespace

namespace pw {

NSString decimalText(NSInteger n) { return pw::fromUTF8(std::to_string(n)); }

NSString detailsLineText(const NSString& dateText, NSInteger words) {
  return dateText + u" | " + decimalText(words) + u" words";
}

// The same as trimming the set from both ends and testing for something
// left, without copying the text: some code point is not a space or a tab.
bool hasContent(const NSString& text) {
  const NSCharacterSet& blanks = NSCharacterSet::whitespaceCharacterSet();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A surrogate pair is joined before the test: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600
    // in hex. A lone surrogate is tested as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (!blanks.longCharacterIsMember(c)) return true;
  }
  return false;
}

// ---- the push of the two histories ------------------------------------------------------------

bool pushSnapshot(std::vector<NSAttributedString>& history, NSInteger& index, const NSAttributedString& candidate) {
  const auto count = static_cast<NSInteger>(history.size());
  if (index >= 0 && index < count) {
    // Compared before the cut, so pushing an unchanged text keeps the redo entries.
    if (history[static_cast<std::size_t>(index)] == candidate) return false;
    // With entries A, B, C and index 1, pushing D leaves A, B, D and index 2. The candidate must
    // not refer to an entry after the index, since those are destroyed here.
    history.resize(static_cast<std::size_t>(index) + 1);
  }
  // With no entry at the index (the shared history was reset under this
  // screen) there is nothing to compare with or to drop: the candidate is
  // appended, so that the index again names an entry.
  history.push_back(candidate);
  index = static_cast<NSInteger>(history.size()) - 1;
  return true;
}

// ---- statistics -------------------------------------------------------------------------------

NSInteger spaceSeparatedWordCount(std::u16string_view text) {
  NSInteger words = 0;
  bool inWord = false;
  for (char16_t unit : text) {
    // Only this character ends a word: two words parted by a line feed alone count as one.
    if (unit == u' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

// ---- document names and stored text -----------------------------------------------------------

bool isPlainVisibleFileName(std::u16string_view name) {
  return !name.empty() && name.front() != u'.' && name.find(u'/') == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos;
}

bool isValidDocumentFileName(std::u16string_view fileName) {
  return hasContent(NSString(fileName)) && isPlainVisibleFileName(fileName) &&
         pw::toUTF8(NSString(fileName)).size() <= kMaxFileNameBytes;
}

bool isValidDocumentName(std::u16string_view name) {
  // The bare name is tested first, because the extension would count as content and let a blank
  // name through.
  return hasContent(NSString(name)) && isValidDocumentFileName(NSString(name) + pw::kDocumentExtension);
}

NSAttributedString storableText(const NSAttributedString& text) {
  // Filled at the first run that loses an attribute, so an unchanged text is returned as it came.
  // The enumeration runs over the original, not over the copy being edited.
  std::optional<NSMutableAttributedString> cleaned;
  text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range, bool*) {
    NSAttributes kept = attributes;
    // A size of 0 is kept; a negative, infinite or NaN size drops the whole font.
    if (kept.font && !(std::isfinite(kept.font->pointSize()) && kept.font->pointSize() >= 0)) kept.font.reset();
    if (kept.foregroundColor && !finiteColour(*kept.foregroundColor)) kept.foregroundColor.reset();
    if (kept.backgroundColor && !finiteColour(*kept.backgroundColor)) kept.backgroundColor.reset();
    if (kept.paragraphStyle && !storableParagraphStyle(*kept.paragraphStyle)) kept.paragraphStyle.reset();
    if (kept == attributes) return;
    if (!cleaned) cleaned.emplace(text);
    cleaned->setAttributes(kept, range);
  });
  return cleaned ? cleaned->copy() : text;
}

// ---- go to line -------------------------------------------------------------------------------

std::optional<NSInteger> parseWholeDecimal(std::u16string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  std::size_t i = 0;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    // from_chars accepts a minus but no plus, so "+12" is passed on as "12".
    if (text[0] == u'-') ascii.push_back('-');
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    ascii.push_back(static_cast<char>(text[i]));
  }
  NSInteger value = 0;
  const auto [end, failure] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // A number too large for NSInteger, such as 9223372036854775808, ends here as no value instead
  // of wrapping.
  if (failure != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

std::optional<NSRange> lineRangeOfNumber(std::u16string_view text, NSInteger number) {
  if (number < 1) return std::nullopt;
  std::size_t start = 0;
  // Stops at the text's last line feed however large the number is.
  for (NSInteger line = 1; line < number; ++line) {
    const std::size_t feed = text.find(u'\n', start);
    if (feed == std::u16string_view::npos) return std::nullopt;
    start = feed + 1;
  }
  std::size_t end = text.find(u'\n', start);
  if (end == std::u16string_view::npos) end = text.size();
  return NSRange{static_cast<NSInteger>(start), static_cast<NSInteger>(end - start)};
}

}  // namespace pw
