#pragma once
// Whole-word occurrences of many plain strings in one scan: for each target,
// the matches that the regular expression "\b" + target + "\b" would give
// (ICU syntax, the target taken literally), found left to right without
// overlap, as NSRegularExpression finds them one target at a time.
//
// "\b" follows ICU's rule: a boundary lies between a word character
// ([\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\u200c\u200d]) and a non-word character,
// where the text's start and end count as non-word; looking back, characters
// that extend a grapheme and format characters are passed over, and there is
// no boundary just before one of them.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace pw {

// result[i] holds where the matches of targets[i] start, in text order (each
// is targets[i].size() units long). An empty target has none here (its
// pattern matches empty ranges only; ask the regular expression for those).
// Equal targets get equal lists.
std::vector<std::vector<std::size_t>> wholeWordMatches(std::u16string_view text,
                                                       std::span<const std::u16string_view> targets);

// Where the empty pattern "\b\b" matches: every position where "\b" holds,
// from 0 to the text's size, in order (none inside a surrogate pair).
void forEachWordBoundary(std::u16string_view text, const std::function<void(std::size_t)>& visit);

}  // namespace pw
