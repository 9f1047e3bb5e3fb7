#include "platform/Foundation/WholeWords.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <unordered_map>

namespace pw {

namespace {

// ICU's word characters for "\b", the set its regular expressions use.
const icu::UnicodeSet& wordCharacters() {
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto* s = new icu::UnicodeSet(icu::UnicodeString(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]"), status);
    s->freeze();
    return s;
  }();
  return *set;
}

bool passedOver(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR; }

bool isASCIIWord(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

class Boundaries {
 public:
  explicit Boundaries(std::u16string_view text) : text_(text) {}

  // Whether "\b" holds at a position of the text (a code point boundary).
  // ASCII needs no lookup: none of it is passed over, and its word
  // characters are the letters, the digits and the low line.
  bool at(std::size_t pos) const {
    const auto* s = reinterpret_cast<const UChar*>(text_.data());
    const auto length = static_cast<int32_t>(text_.size());
    bool nextIsWord = false;
    if (pos < text_.size() && text_[pos] < 0x80) {
      nextIsWord = isASCIIWord(text_[pos]);
    } else if (pos < text_.size()) {
      UChar32 c;
      int32_t i = static_cast<int32_t>(pos);
      U16_NEXT(s, i, length, c);
      if (passedOver(c)) return false;
      nextIsWord = wordCharacters().contains(c);
    }
    bool previousIsWord = false;
    if (pos > 0 && text_[pos - 1] < 0x80) return nextIsWord != isASCIIWord(text_[pos - 1]);
    int32_t i = static_cast<int32_t>(pos);
    while (i > 0) {
      UChar32 c;
      U16_PREV(s, 0, i, c);
      if (!passedOver(c)) {
        previousIsWord = wordCharacters().contains(c);
        break;
      }
    }
    return nextIsWord != previousIsWord;
  }

  // Whether a position falls between the two halves of a surrogate pair,
  // where no match starts or ends.
  bool insidePair(std::size_t pos) const {
    return pos > 0 && pos < text_.size() && U16_IS_LEAD(text_[pos - 1]) && U16_IS_TRAIL(text_[pos]);
  }

 private:
  std::u16string_view text_;
};

}  // namespace

std::vector<std::vector<std::size_t>> wholeWordMatches(std::u16string_view text,
                                                       std::span<const std::u16string_view> targets) {
  std::vector<std::vector<std::size_t>> result(targets.size());
  // One entry per distinct target; the targets that start with a code unit.
  std::vector<std::u16string_view> distinct;
  std::vector<std::size_t> entryOf(targets.size(), SIZE_MAX);
  std::unordered_map<std::u16string_view, std::size_t> entries;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].empty()) continue;
    auto [it, added] = entries.emplace(targets[i], distinct.size());
    if (added) distinct.push_back(targets[i]);
    entryOf[i] = it->second;
  }
  auto firstUnits = std::make_unique<std::bitset<65536>>();
  std::vector<std::size_t> startingWithASCII[0x80];
  std::unordered_map<char16_t, std::vector<std::size_t>> startingWithOther;
  for (std::size_t e = 0; e < distinct.size(); ++e) {
    const char16_t first = distinct[e].front();
    firstUnits->set(first);
    (first < 0x80 ? startingWithASCII[first] : startingWithOther[first]).push_back(e);
  }

  const Boundaries boundary(text);
  std::vector<std::vector<std::size_t>> found(distinct.size());
  std::vector<std::size_t> nextFree(distinct.size(), 0);  // where a target's next match may start
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char16_t unit = text[pos];
    // Every match starts at a boundary: most places (inside words) are
    // passed by that test before any target is compared.
    if (!firstUnits->test(unit) || boundary.insidePair(pos) || !boundary.at(pos)) continue;
    for (std::size_t e : unit < 0x80 ? startingWithASCII[unit] : startingWithOther[unit]) {
      const std::u16string_view target = distinct[e];
      if (pos < nextFree[e] || text.size() - pos < target.size() || text.compare(pos, target.size(), target) != 0)
        continue;
      const std::size_t end = pos + target.size();
      if (boundary.insidePair(end) || !boundary.at(end)) continue;
      found[e].push_back(pos);
      nextFree[e] = end;
    }
  }
  // Each list is moved to the last target that has it, copied to the others.
  std::vector<std::size_t> holder(distinct.size(), SIZE_MAX);
  for (std::size_t i = targets.size(); i-- > 0;) {
    const std::size_t e = entryOf[i];
    if (e == SIZE_MAX) continue;
    if (holder[e] == SIZE_MAX) {
      result[i] = std::move(found[e]);
      holder[e] = i;
    } else {
      result[i] = result[holder[e]];
    }
  }
  return result;
}

void forEachWordBoundary(std::u16string_view text, const std::function<void(std::size_t)>& visit) {
  const Boundaries boundary(text);
  for (std::size_t pos = 0; pos <= text.size(); ++pos)
    if (!boundary.insidePair(pos) && boundary.at(pos)) visit(pos);
}

}  // namespace pw
