#pragma once
// Statistics of a piece of UTF-16 text that join with those of the piece
// beside it, so that a tree of chunks can keep them for every subtree: the
// summary of a concatenation is join(summary of the left part, summary of the
// right part), whatever the split, and reading a count from a summary is O(1).
//
// The counts are exactly those of the whole text:
// - words: runs of units other than U+0020 (tabs and line breaks are part of
//   words), as the editor's space-separated word count;
// - non-whitespace: whether some code point is not in
//   NSCharacterSet::whitespaceCharacterSet() (tab and the space separators;
//   line breaks are content). No space separator lies outside the BMP and
//   surrogates are no blanks, so this is decided unit by unit;
// - graphemes: extended grapheme clusters by ICU's character rules, the same
//   as pw::graphemeCount.
//
// Graphemes need more than a window at each seam: a run of regional
// indicators pairs up from its start, an emoji sequence joins across any
// number of extending marks, and a surrogate pair may be cut between two
// chunks. So the rules are run as a small state machine (the state after a
// code point holds what the rules look back at: the previous character's
// break class, the parity of a run of regional indicators, whether an
// emoji's extenders and joiner or an Indic conjunct's consonant and virama
// are pending), and a summary records, for every
// state the piece can be entered in, how many clusters begin inside it and the
// state it leaves. Joining composes those tables. A trail surrogate at the
// start and a lead at the end are kept aside until the neighbour is known.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Foundation/NSString.h"

namespace pw::text {

// The number of states of the character rules (see TextSummary.cpp).
inline constexpr int kGraphemeStates = 13;

struct TextSummary {
  NSInteger words = 0;
  // Clusters that begin in the core (the text without the surrogates kept
  // aside) when it is entered in state 0, the start of a text.
  NSInteger graphemeBase = 0;
  // For each entry state, in one byte: the state after the core (low five
  // bits) and the number of clusters begun in it minus graphemeBase, plus
  // 2 (high three bits; the difference is always within -2..2: entry
  // states only differ until a character that decides alike).
  std::array<std::uint8_t, kGraphemeStates> grapheme{};
  char16_t headTrail = 0;  // a trail surrogate at the start (0: none)
  char16_t tailLead = 0;   // a lead surrogate at the end (0: none)
  bool startsInWord = false;
  bool endsInWord = false;
  bool nonWhitespace = false;
  bool ascii = true;  // every unit below 0x80

  friend bool operator==(const TextSummary&, const TextSummary&) = default;
};

// The summary of a non-empty text.
TextSummary summarize(std::u16string_view text);
// The summary of left's text followed by right's.
TextSummary join(const TextSummary& left, const TextSummary& right);

// The counts of the whole text a summary stands for.
inline NSInteger spaceSeparatedWordCount(const TextSummary& s) { return s.words; }
NSInteger graphemeCount(const TextSummary& s);
inline bool hasNonWhitespace(const TextSummary& s) { return s.nonWhitespace; }

// Whether the machine models the character's properties (true for every code
// point of the Unicode version ICU has; the tests check them all).
bool modelsCharacter(char32_t c);

}  // namespace pw::text
