#include "platform/Foundation/TextSummary.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <memory>

#include "platform/Foundation/NSCharacterSet.h"

namespace pw::text {

namespace {

// ---- the character rules as a state machine ----------------------------------
//
// ICU's default character break rules, as the ICU this platform links has
// them (its rule source: the extended grapheme clusters plus a rule that
// keeps Indic conjuncts together). In the order below, the first rule that
// applies decides whether a cluster begins before the next character:
//   start of text: a cluster begins;  CR x LF;  break after CR, LF, Control;
//   break before CR, LF, Control;  L x (L V LV LVT);  (LV V) x (V T);
//   (LVT T) x T;  x (Extend ZWJ);  x SpacingMark;  Prepend x;
//   LinkingConsonant ExtCccZwj* Virama ExtCccZwj* x LinkingConsonant;
//   ExtPict Extend* ZWJ x ExtPict;  an odd run of regional indicators x RI;
//   otherwise a cluster begins.
// What they look back at is the previous character's kind (below), whether an
// emoji's extenders and joiner are pending, whether a conjunct's consonant and
// virama are, and the parity of a run of regional indicators (folded into the
// kind).

enum Kind : std::uint8_t { kSot, kCR, kControl, kL, kV, kT, kPrepend, kRIOdd, kOther };
enum Emoji : std::uint8_t { kNoEmoji, kPict, kPictZWJ };
enum Conjunct : std::uint8_t { kNoConjunct, kConsonant, kLinked };
constexpr int kKindCount = kOther + 1;
constexpr int kEmojiCount = kPictZWJ + 1;
constexpr int kConjunctCount = kLinked + 1;

// A character's part in the conjunct rule (ICU's sets $LinkingConsonant,
// $Virama, $ExtCccZwj; a virama is in the last one too).
enum Role : std::uint8_t { kNoRole, kLinkingConsonant, kVirama, kExtCccZwj };
constexpr int kRoleCount = kExtCccZwj + 1;

constexpr int kBreakValues = U_GCB_ZWJ + 1;  // Grapheme_Cluster_Break values, the last is ZWJ

// The characters the machine tells apart: Grapheme_Cluster_Break value,
// Extended_Pictographic, role. Only the combinations Unicode has (checked for
// every code point by the tests) are given a class.
struct Char {
  int gcb;
  bool pict;
  int role;
};

constexpr bool exists(Char c) {
  switch (c.role) {
    case kNoRole: return c.gcb != U_GCB_ZWJ && (!c.pict || c.gcb == U_GCB_OTHER);  // the joiner is in $ExtCccZwj
    case kLinkingConsonant: return c.gcb == U_GCB_OTHER && !c.pict;
    case kVirama: return c.gcb == U_GCB_EXTEND && !c.pict;
    case kExtCccZwj: return (c.gcb == U_GCB_EXTEND || c.gcb == U_GCB_ZWJ) && !c.pict;
  }
  return false;
}

struct Raw {
  std::uint8_t kind, emoji, conjunct;
};

constexpr bool clusterBegins(Raw s, Char c) {
  const int gcb = c.gcb;
  if (s.kind == kSot) return true;
  if (s.kind == kCR && gcb == U_GCB_LF) return false;
  if (s.kind == kCR || s.kind == kControl) return true;
  if (gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF) return true;
  if (s.kind == kL && (gcb == U_GCB_L || gcb == U_GCB_V || gcb == U_GCB_LV || gcb == U_GCB_LVT)) return false;
  if (s.kind == kV && (gcb == U_GCB_V || gcb == U_GCB_T)) return false;
  if (s.kind == kT && gcb == U_GCB_T) return false;
  if (gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ) return false;
  if (gcb == U_GCB_SPACING_MARK) return false;
  if (s.kind == kPrepend) return false;
  if (s.conjunct == kLinked && c.role == kLinkingConsonant) return false;
  if (s.emoji == kPictZWJ && c.pict) return false;
  if (s.kind == kRIOdd && gcb == U_GCB_REGIONAL_INDICATOR) return false;
  return true;
}

constexpr Raw after(Raw s, Char c) {
  Raw n{kOther, kNoEmoji, kNoConjunct};
  switch (c.gcb) {
    case U_GCB_CR: n.kind = kCR; break;
    case U_GCB_LF:
    case U_GCB_CONTROL: n.kind = kControl; break;
    case U_GCB_L: n.kind = kL; break;
    case U_GCB_V:
    case U_GCB_LV: n.kind = kV; break;
    case U_GCB_T:
    case U_GCB_LVT: n.kind = kT; break;
    case U_GCB_PREPEND: n.kind = kPrepend; break;
    case U_GCB_REGIONAL_INDICATOR: n.kind = s.kind == kRIOdd ? kOther : kRIOdd; break;
    default: break;
  }
  if (c.pict)
    n.emoji = kPict;
  else if (c.gcb == U_GCB_EXTEND && s.emoji == kPict)
    n.emoji = kPict;
  else if (c.gcb == U_GCB_ZWJ && s.emoji == kPict)
    n.emoji = kPictZWJ;
  if (c.role == kLinkingConsonant)
    n.conjunct = kConsonant;
  else if (c.role == kVirama && s.conjunct != kNoConjunct)
    n.conjunct = kLinked;
  else if (c.role == kExtCccZwj)
    n.conjunct = s.conjunct;
  return n;
}

// The classes (dense numbers for the combinations that exist), the states
// reachable from the start of a text (dense, 0 is the start) and the
// transition table: next state, with 0x80 set when a cluster begins before
// the character.
struct Machine {
  int classes = 0;
  int states = 0;
  std::int8_t classOf[kBreakValues][2][kRoleCount]{};
  Char classChar[64]{};
  std::uint8_t table[kGraphemeStates][64]{};

  constexpr Machine() {
    for (int gcb = 0; gcb < kBreakValues; ++gcb) {
      for (int pict = 0; pict < 2; ++pict) {
        for (int role = 0; role < kRoleCount; ++role) {
          const Char c{gcb, pict != 0, role};
          classOf[gcb][pict][role] = -1;
          if (exists(c) && classes < 64) {
            classChar[classes] = c;
            classOf[gcb][pict][role] = static_cast<std::int8_t>(classes++);
          }
        }
      }
    }
    constexpr int kRawCount = kKindCount * kEmojiCount * kConjunctCount;
    int index[kRawCount];
    for (int& i : index) i = -1;
    Raw raw[kRawCount]{};
    auto number = [&](Raw r) {
      const int key = (r.kind * kEmojiCount + r.emoji) * kConjunctCount + r.conjunct;
      if (index[key] < 0) {
        raw[states] = r;
        index[key] = states++;
      }
      return index[key];
    };
    number(Raw{kSot, kNoEmoji, kNoConjunct});
    for (int s = 0; s < states && s < kGraphemeStates; ++s) {
      for (int k = 0; k < classes; ++k) {
        const int next = number(after(raw[s], classChar[k]));
        if (next >= kGraphemeStates) continue;  // caught by the static_assert below
        table[s][k] = static_cast<std::uint8_t>(next | (clusterBegins(raw[s], classChar[k]) ? 0x80 : 0));
      }
    }
  }
};

constexpr Machine kMachine;
static_assert(kMachine.classes < 64, "a class must fit in six bits");
static_assert(kMachine.states == kGraphemeStates, "kGraphemeStates must be the number of reachable states");

// A plain character (no part in any rule but the last) and the state after
// one: from there a plain character begins a cluster and leaves the state.
constexpr int kPlainClass = kMachine.classOf[U_GCB_OTHER][0][kNoRole];
constexpr std::uint8_t kPlainState = kMachine.table[0][kPlainClass] & 0x7F;
static_assert(kMachine.table[kPlainState][kPlainClass] == (kPlainState | 0x80));

// ---- characters ------------------------------------------------------------------

struct CloseSet {
  void operator()(USet* s) const { uset_close(s); }
};

// ICU's own sets for the conjunct rule, from its rule source.
struct ConjunctSets {
  std::unique_ptr<USet, CloseSet> virama, consonant, extCccZwj;
  ConjunctSets()
      : virama(open(u"[\\p{Gujr}\\p{sc=Telu}\\p{sc=Mlym}\\p{sc=Orya}\\p{sc=Beng}\\p{sc=Deva}&"
                    u"\\p{Indic_Syllabic_Category=Virama}]")),
        consonant(open(u"[\\p{Gujr}\\p{sc=Telu}\\p{sc=Mlym}\\p{sc=Orya}\\p{sc=Beng}\\p{sc=Deva}&"
                       u"\\p{Indic_Syllabic_Category=Consonant}]")),
        extCccZwj(open(u"[[\\p{gcb=Extend}-\\p{ccc=0}]\\p{gcb=ZWJ}]")) {}
  static USet* open(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    USet* s = uset_openPattern(reinterpret_cast<const UChar*>(pattern), -1, &status);
    if (U_FAILURE(status)) {
      if (s) uset_close(s);
      s = uset_openEmpty();
    }
    uset_freeze(s);
    return s;
  }
};

const ConjunctSets& conjunctSets() {
  static const ConjunctSets sets;
  return sets;
}

// The class for the properties, or -1 when the combination is not modelled.
int classFor(int gcb, bool pict, int role) {
  if (gcb < 0 || gcb >= kBreakValues) gcb = U_GCB_OTHER;
  return kMachine.classOf[gcb][pict ? 1 : 0][role];
}

int roleOf(UChar32 c) {
  const ConjunctSets& sets = conjunctSets();
  return uset_contains(sets.virama.get(), c)      ? kVirama
         : uset_contains(sets.consonant.get(), c) ? kLinkingConsonant
         : uset_contains(sets.extCccZwj.get(), c) ? kExtCccZwj
                                                  : kNoRole;
}

// The class of a code point (a lone surrogate is one to the rules), or -1
// when its properties are a combination the machine does not model.
int icuClass(UChar32 c) {
  return classFor(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK),
                  u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) != 0, roleOf(c));
}

constexpr std::uint8_t kBlank = 0x80;      // in the whitespace set (BMP table only)
constexpr std::uint8_t kSurrogate = 0x40;  // a surrogate unit (BMP table only)

// Class (low six bits), surrogate and blank flags of every code point of a
// plane. (A lone surrogate is a plain character to the rules; one of a pair
// is not.) The conjunct roles come from the sets' ranges, the rest from
// ICU's property lookups.
std::unique_ptr<std::uint8_t[]> planeTable(UChar32 first) {
  auto role = std::make_unique<std::uint8_t[]>(0x10000);  // kNoRole
  auto mark = [&](const USet* set, Role r) {
    for (int32_t i = 0, n = uset_getItemCount(set); i < n; ++i) {
      UChar32 start = 0, end = 0;
      UErrorCode status = U_ZERO_ERROR;
      if (uset_getItem(set, i, &start, &end, nullptr, 0, &status) != 0) continue;  // a string, not a range
      for (UChar32 c = std::max(start, first); c <= std::min(end, first + 0xFFFF); ++c)
        role[static_cast<std::size_t>(c - first)] = r;
    }
  };
  const ConjunctSets& sets = conjunctSets();
  mark(sets.extCccZwj.get(), kExtCccZwj);  // then the sets that take precedence over it
  mark(sets.consonant.get(), kLinkingConsonant);
  mark(sets.virama.get(), kVirama);

  auto t = std::make_unique<std::uint8_t[]>(0x10000);
  const NSCharacterSet& blanks = NSCharacterSet::whitespaceCharacterSet();
  for (UChar32 c = first; c < first + 0x10000; ++c) {
    const int cls =
        classFor(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK),
                 u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) != 0, role[static_cast<std::size_t>(c - first)]);
    t[static_cast<std::size_t>(c - first)] = static_cast<std::uint8_t>(
        (cls < 0 ? kPlainClass : cls) | (blanks.longCharacterIsMember(static_cast<char32_t>(c)) ? kBlank : 0) |
        (U_IS_SURROGATE(c) ? kSurrogate : 0));
  }
  return t;
}

const std::uint8_t* bmpTable() {
  static const std::unique_ptr<std::uint8_t[]> table = planeTable(0);
  return table.get();
}

// Plane 1 holds the emoji, the regional indicators and many scripts' marks:
// a table too, made when first needed. The other planes are looked up.
int supplementaryClass(char32_t c) {
  if (c < 0x20000) {
    static const std::unique_ptr<std::uint8_t[]> plane1 = planeTable(0x10000);
    return plane1[c - 0x10000] & 0x3F;
  }
  const int cls = icuClass(static_cast<UChar32>(c));
  return cls < 0 ? kPlainClass : cls;
}

int classOfCodePoint(char32_t c, const std::uint8_t* bmp) {
  return c < 0x10000 ? (bmp[c] & 0x3F) : supplementaryClass(c);
}

// The class of the code point at text[i] (a pair when both halves lie before
// `end`), advancing i past it.
int classAt(std::u16string_view text, std::size_t& i, std::size_t end, const std::uint8_t* bmp) {
  const char16_t u = text[i];
  if (U16_IS_LEAD(u) && i + 1 < end && U16_IS_TRAIL(text[i + 1])) {
    const char16_t trail = text[i + 1];
    i += 2;
    return supplementaryClass(static_cast<char32_t>(U16_GET_SUPPLEMENTARY(u, trail)));
  }
  ++i;
  return bmp[u] & 0x3F;
}

static_assert(kGraphemeStates <= 32, "a state must fit in five bits");

std::uint8_t exitOf(const TextSummary& s, std::size_t e) { return s.grapheme[e] & 0x1F; }
NSInteger countFrom(const TextSummary& s, std::size_t e) { return s.graphemeBase + (s.grapheme[e] >> 5) - 2; }

void setTable(TextSummary& s, const std::array<std::uint8_t, kGraphemeStates>& exits,
              const std::array<NSInteger, kGraphemeStates>& counts) {
  s.graphemeBase = counts[0];
  for (std::size_t e = 0; e < kGraphemeStates; ++e) {
    const NSInteger d = counts[e] - counts[0];
    assert(d >= -2 && d <= 2);
    s.grapheme[e] = static_cast<std::uint8_t>(exits[e] | ((d + 2) << 5));
  }
}

}  // namespace

bool modelsCharacter(char32_t c) { return c <= 0x10FFFF && icuClass(static_cast<UChar32>(c)) >= 0; }

TextSummary summarize(std::u16string_view text) {
  TextSummary s;
  if (text.empty()) {
    std::array<std::uint8_t, kGraphemeStates> same;
    for (std::size_t e = 0; e < kGraphemeStates; ++e) same[e] = static_cast<std::uint8_t>(e);
    setTable(s, same, {});
    return s;
  }
  const std::uint8_t* bmp = bmpTable();

  // A word begins at each unit other than a space that follows a space (or
  // the start); a loop the compiler can vectorise.
  const char16_t* t = text.data();
  const std::size_t n = text.size();
  NSInteger words = t[0] != u' ' ? 1 : 0;
  char16_t bits = t[0];
  for (std::size_t k = 1; k < n; ++k) {
    words += (t[k] != u' ') & (t[k - 1] == u' ');
    bits = static_cast<char16_t>(bits | t[k]);
  }
  s.ascii = bits < 0x80;
  bool content = false;
  for (std::size_t k = 0; k < n && !content; ++k) content = !(bmp[t[k]] & kBlank);
  s.words = words;
  s.startsInWord = text.front() != u' ';
  s.endsInWord = text.back() != u' ';
  s.nonWhitespace = content;

  std::size_t i = 0, end = text.size();
  if (U16_IS_TRAIL(text[0])) s.headTrail = text[0], i = 1;
  if (end > i && U16_IS_LEAD(text[end - 1])) s.tailLead = text[end - 1], --end;

  // Every entry state at once until they agree (after a character or two in
  // practice), then one.
  std::array<std::uint8_t, kGraphemeStates> state;
  std::array<NSInteger, kGraphemeStates> counts{};
  for (int e = 0; e < kGraphemeStates; ++e) state[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e);
  bool agreed = false;
  while (i < end && !agreed) {
    const int cls = classAt(text, i, end, bmp);
    agreed = true;
    for (std::size_t e = 0; e < kGraphemeStates; ++e) {
      const std::uint8_t v = kMachine.table[state[e]][cls];
      counts[e] += v >> 7;
      state[e] = v & 0x7F;
      agreed = agreed && state[e] == state[0];
    }
  }
  if (agreed) {
    std::uint8_t st = state[0];
    NSInteger begun = 0;
    while (i < end) {
      // Most text is plain characters after a plain one: each begins a
      // cluster and the state stays.
      if (st == kPlainState) {
        const std::size_t from = i;
        while (i < end && (bmp[t[i]] & (0x3F | kSurrogate)) == kPlainClass) ++i;
        begun += static_cast<NSInteger>(i - from);
        if (i == end) break;
      }
      const std::uint8_t v = kMachine.table[st][classAt(text, i, end, bmp)];
      begun += v >> 7;
      st = v & 0x7F;
    }
    for (std::size_t e = 0; e < kGraphemeStates; ++e) {
      state[e] = st;
      counts[e] += begun;
    }
  }
  setTable(s, state, counts);
  return s;
}

TextSummary join(const TextSummary& left, const TextSummary& right) {
  TextSummary s;
  s.words = left.words + right.words - (left.endsInWord && right.startsInWord ? 1 : 0);
  s.startsInWord = left.startsInWord;
  s.endsInWord = right.endsInWord;
  s.nonWhitespace = left.nonWhitespace || right.nonWhitespace;
  s.ascii = left.ascii && right.ascii;
  s.headTrail = left.headTrail;
  s.tailLead = right.tailLead;

  // The code point at the seam, when surrogates were kept aside there: the
  // pair they make, or the lone one.
  int seam = -1;
  const std::uint8_t* bmp = bmpTable();
  if (left.tailLead && right.headTrail) {
    seam = classOfCodePoint(static_cast<char32_t>(U16_GET_SUPPLEMENTARY(left.tailLead, right.headTrail)), bmp);
  } else if (left.tailLead) {
    seam = classOfCodePoint(left.tailLead, bmp);
  } else if (right.headTrail) {
    seam = classOfCodePoint(right.headTrail, bmp);
  }

  std::array<std::uint8_t, kGraphemeStates> exits;
  std::array<NSInteger, kGraphemeStates> counts;
  for (std::size_t e = 0; e < kGraphemeStates; ++e) {
    std::uint8_t st = exitOf(left, e);
    NSInteger n = countFrom(left, e);
    if (seam >= 0) {
      const std::uint8_t v = kMachine.table[st][seam];
      n += v >> 7;
      st = v & 0x7F;
    }
    n += countFrom(right, st);
    exits[e] = exitOf(right, st);
    counts[e] = n;
  }
  setTable(s, exits, counts);
  return s;
}

NSInteger graphemeCount(const TextSummary& s) {
  const std::uint8_t* bmp = bmpTable();
  std::uint8_t st = 0;
  NSInteger n = 0;
  if (s.headTrail) {
    const std::uint8_t v = kMachine.table[st][classOfCodePoint(s.headTrail, bmp)];
    n += v >> 7;
    st = v & 0x7F;
  }
  n += countFrom(s, st);
  st = exitOf(s, st);
  if (s.tailLead) n += kMachine.table[st][classOfCodePoint(s.tailLead, bmp)] >> 7;
  return n;
}

}  // namespace pw::text
