#pragma once
// Unicode services on UTF-16 text, all backed by ICU. Positions and lengths are
// UTF-16 code units unless a function says otherwise.

#include <compare>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSCharacterSet.h"
#include "platform/Foundation/NSString.h"

namespace pw {

// Number of user-perceived characters (extended grapheme clusters): "e" with a
// combining accent, a flag, a family emoji joined by ZWJ and CR LF each count 1.
NSInteger graphemeCount(std::u16string_view text);

// Canonical composition (NFC).
NSString precomposed(std::u16string_view text);
// Whether the two texts are canonically equivalent ("caf\u00E9" == "cafe\u0301").
bool canonicallyEqual(std::u16string_view a, std::u16string_view b);

// Removes the members of `set` from both ends (by code point).
NSString trimming(std::u16string_view text, const NSCharacterSet& set);

// Unicode default case mappings, independent of any locale.
NSString lowercased(std::u16string_view text);
NSString uppercased(std::u16string_view text);

// Substring tests. An empty needle is contained in every text.
// canonicallyContains: canonically equivalent sequences count as equal, no
// other folding ("e" is not found in "\u00E9": the match must be whole characters
// of the composed text).
bool canonicallyContains(std::u16string_view text, std::u16string_view needle);
// caseInsensitiveContains: as above after Unicode default case folding of both.
bool caseInsensitiveContains(std::u16string_view text, std::u16string_view needle);

// Splits at every occurrence of `separator` (compared unit by unit), keeping
// empty pieces: "a,,b" -> ["a", "", "b"], "" -> [""]. An empty separator
// gives the whole text as the one piece.
std::vector<NSString> componentsSeparatedBy(std::u16string_view text, std::u16string_view separator);

// Replaces every occurrence of `target`, found left to right without overlap,
// by `replacement`; the inserted text is not searched again. Unit-by-unit
// comparison, case-sensitive. An empty target changes nothing.
NSString replacingOccurrences(std::u16string_view text, std::u16string_view target, std::u16string_view replacement);

// A whole decimal integer: an optional '+' or '-' then one or more ASCII
// digits, nothing else (no blanks), within the 64-bit signed range. nullopt
// when the text is not such a number ("0" gives 0, "" gives nullopt).
std::optional<NSInteger> integerValue(std::u16string_view text);

// Order of names by Unicode code point after canonical composition; a prefix
// sorts first. Case-sensitive and free of any locale ("B" < "a" < "b").
std::strong_ordering compareByCodePoint(std::u16string_view a, std::u16string_view b);

}  // namespace pw
