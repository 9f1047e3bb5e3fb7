#include "platform/Foundation/NSStringExtras.h"

#include <unicode/ubrk.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace pw {

namespace {

const UChar* u(std::u16string_view s) { return reinterpret_cast<const UChar*>(s.data()); }

// ICU's string calls take int32_t lengths; texts beyond that are not handled
// by them (the text services below that need it go through UText instead).
bool fitsICU(std::u16string_view s) { return s.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4); }

// Runs an ICU "preflight then fill" string call.
template <typename Call>
NSString icuString(std::u16string_view source, Call call) {
  if (source.empty() || !fitsICU(source)) return NSString(source);
  NSString out(source.size() + 8, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = call(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = call(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &status);
  }
  if (U_FAILURE(status)) return NSString(source);
  out.resize(static_cast<size_t>(length));
  return out;
}

struct CloseBreak {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// One character break iterator per thread, reused: opening one loads rules.
UBreakIterator* characterBreaks() {
  thread_local std::unique_ptr<UBreakIterator, CloseBreak> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      if (it != nullptr) ubrk_close(it);
      it = nullptr;
    }
    return std::unique_ptr<UBreakIterator, CloseBreak>(it);
  }();
  return iterator.get();
}

char32_t codePointAt(std::u16string_view s, size_t i, size_t* next) {
  const char16_t lead = s[i];
  if (U16_IS_LEAD(lead) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
    *next = i + 2;
    return static_cast<char32_t>(U16_GET_SUPPLEMENTARY(lead, s[i + 1]));
  }
  *next = i + 1;
  return lead;
}

char32_t codePointBefore(std::u16string_view s, size_t end, size_t* start) {
  const char16_t trail = s[end - 1];
  if (U16_IS_TRAIL(trail) && end >= 2 && U16_IS_LEAD(s[end - 2])) {
    *start = end - 2;
    return static_cast<char32_t>(U16_GET_SUPPLEMENTARY(s[end - 2], trail));
  }
  *start = end - 1;
  return trail;
}

NSString foldCase(std::u16string_view text) {
  return icuString(text, [&](UChar* dest, int32_t capacity, UErrorCode* status) {
    return u_strFoldCase(dest, capacity, u(text), static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, status);
  });
}

}  // namespace

namespace {

// Counts the clusters of text[from, to) with the shared iterator; both ends
// must be cluster boundaries.
NSInteger countWithRules(UBreakIterator* it, std::u16string_view text, size_t from, size_t to) {
  if (from >= to) return 0;
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUChars(nullptr, u(text) + from, static_cast<int64_t>(to - from), &status);
  ubrk_setUText(it, ut, &status);
  NSInteger count = 0;
  if (U_SUCCESS(status)) {
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) ++count;
  } else {
    count = static_cast<NSInteger>(to - from);
  }
  // Leave the shared iterator pointing at nothing before the UText goes.
  UErrorCode reset = U_ZERO_ERROR;
  ubrk_setText(it, nullptr, 0, &reset);
  utext_close(ut);
  return count;
}

bool isCRLF(std::u16string_view text, size_t at) { return text[at] == u'\r' && text[at + 1] == u'\n'; }

// ASCII runs at least this long are counted without the break rules.
constexpr size_t kPlainRun = 32;

}  // namespace

// Between two ASCII characters there is always a cluster boundary, except
// inside CR LF: no ASCII character extends, joins or prepends. So long ASCII
// runs are counted unit by unit, and only the stretches around other
// characters go through the break rules. The run's first and last characters
// stay with those stretches, since a prepended mark before the run, or a
// combining mark after it, joins them into one cluster.
NSInteger graphemeCount(std::u16string_view text) {
  if (text.empty()) return 0;
  UBreakIterator* it = characterBreaks();
  if (it == nullptr) return static_cast<NSInteger>(text.size());
  const size_t n = text.size();
  NSInteger count = 0;
  size_t pending = 0;  // start of the stretch that still needs the rules
  size_t i = 0;
  while (i < n) {
    if (text[i] >= 0x80) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && text[j] < 0x80) ++j;
    if (j - i >= kPlainRun) {
      size_t from = i + 1;
      size_t to = j < n ? j - 1 : j;
      if (isCRLF(text, from - 1)) ++from;
      if (to < n && isCRLF(text, to - 1)) --to;
      count += countWithRules(it, text, pending, from);
      count += static_cast<NSInteger>(to - from);
      for (size_t k = from; k + 1 < to; ++k)
        if (isCRLF(text, k)) --count;
      pending = to;
    }
    i = j;
  }
  return count + countWithRules(it, text, pending, n);
}

NSString precomposed(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status) || !fitsICU(text)) return NSString(text);
  if (unorm2_isNormalized(nfc, u(text), static_cast<int32_t>(text.size()), &status) && U_SUCCESS(status))
    return NSString(text);
  return icuString(text, [&](UChar* dest, int32_t capacity, UErrorCode* st) {
    return unorm2_normalize(nfc, u(text), static_cast<int32_t>(text.size()), dest, capacity, st);
  });
}

bool canonicallyEqual(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  return precomposed(a) == precomposed(b);
}

NSString trimming(std::u16string_view text, const NSCharacterSet& set) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = 0;
    if (!set.longCharacterIsMember(codePointAt(text, begin, &next))) break;
    begin = next;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t start = 0;
    if (!set.longCharacterIsMember(codePointBefore(text, end, &start))) break;
    end = start;
  }
  return NSString(text.substr(begin, end - begin));
}

NSString lowercased(std::u16string_view text) {
  return icuString(text, [&](UChar* dest, int32_t capacity, UErrorCode* status) {
    return u_strToLower(dest, capacity, u(text), static_cast<int32_t>(text.size()), "", status);
  });
}

NSString uppercased(std::u16string_view text) {
  return icuString(text, [&](UChar* dest, int32_t capacity, UErrorCode* status) {
    return u_strToUpper(dest, capacity, u(text), static_cast<int32_t>(text.size()), "", status);
  });
}

bool canonicallyContains(std::u16string_view text, std::u16string_view needle) {
  if (needle.empty()) return true;
  return precomposed(text).find(precomposed(needle)) != NSString::npos;
}

bool caseInsensitiveContains(std::u16string_view text, std::u16string_view needle) {
  if (needle.empty()) return true;
  return precomposed(foldCase(text)).find(precomposed(foldCase(needle))) != NSString::npos;
}

std::vector<NSString> componentsSeparatedBy(std::u16string_view text, std::u16string_view separator) {
  std::vector<NSString> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  for (size_t found = text.find(separator); found != std::u16string_view::npos; found = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

NSString replacingOccurrences(std::u16string_view text, std::u16string_view target, std::u16string_view replacement) {
  if (target.empty()) return NSString(text);
  NSString out;
  size_t start = 0;
  for (size_t found = text.find(target); found != std::u16string_view::npos; found = text.find(target, start)) {
    out.append(text.substr(start, found - start));
    out.append(replacement);
    start = found + target.size();
  }
  out.append(text.substr(start));
  return out;
}

std::optional<NSInteger> integerValue(std::u16string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate as a negative number so that INT64_MIN fits.
  constexpr NSInteger lowest = std::numeric_limits<NSInteger>::min();
  NSInteger value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    const int digit = c - u'0';
    if (value < (lowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == lowest) return std::nullopt;
    value = -value;
  }
  return value;
}

std::strong_ordering compareByCodePoint(std::u16string_view a, std::u16string_view b) {
  const NSString ca = precomposed(a);
  const NSString cb = precomposed(b);
  size_t i = 0;
  size_t j = 0;
  while (i < ca.size() && j < cb.size()) {
    size_t ni = 0;
    size_t nj = 0;
    const char32_t x = codePointAt(ca, i, &ni);
    const char32_t y = codePointAt(cb, j, &nj);
    if (x != y) return x <=> y;
    i = ni;
    j = nj;
  }
  return (ca.size() - i) == 0 ? ((cb.size() - j) == 0 ? std::strong_ordering::equal : std::strong_ordering::less)
                              : std::strong_ordering::greater;
}

}  // namespace pw
