#pragma once
// The editor's pure text rules: what counts as content, the push rule of the
// undo histories, the word count, the names a document may take, the text a
// document stores, and the reading of a typed line number. None of them
// touches a screen or a file, so each can be asked directly; the library's
// rename sheet shares the name rules.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSRange.h"

namespace pw {
// A whole number as decimal text ("-12").
NSString decimalText(NSInteger n);
// The editor's details line: the date text, then the number of words
// ("<date> | <n> words", also for one word).
NSString detailsLineText(const NSString& dateText, NSInteger words);
// Content for the Save button and the placeholder: a text that is not empty
// once spaces and tabs are trimmed from both ends (line breaks count).
bool hasContent(const NSString& text);
// The push of both undo histories: nothing when `candidate` equals the entry
// at `index`; otherwise the entries after `index` are dropped, the candidate
// is appended and `index` moves to it. An index with no entry (a history
// emptied under the screen) appends the candidate and moves the index to it.
// True when it appended.
bool pushSnapshot(std::vector<NSAttributedString>& history, NSInteger& index, const NSAttributedString& candidate);
// Words of a text: the pieces between U+0020 spaces, empty pieces dropped.
NSInteger spaceSeparatedWordCount(std::u16string_view text);
// A name that can only name an entry directly inside its folder, visible to
// the library's listing: not empty, no "/" or NUL, no leading ".".
bool isPlainVisibleFileName(std::u16string_view name);
// Whether a typed name can name a document directly in Documents: not blank
// once spaces and tabs are trimmed from both ends (line breaks count as
// content), no "/" and no NUL, not starting with "." (so neither "." nor
// ".." nor a name the library's listing hides), and short enough that the
// file name, the name followed by ".txt", fits the file system's limit of
// kMaxFileNameBytes bytes of UTF-8. The save sheet enables its Save button by
// it and the save refuses what it refuses; the library's rename sheet too.
bool isValidDocumentName(std::u16string_view name);
// The same rules for a whole file name, extension included (the library's
// rename checks the name it moves to by it).
bool isValidDocumentFileName(std::u16string_view fileName);
// The longest file name, in bytes of UTF-8, that the file system takes.
inline constexpr std::size_t kMaxFileNameBytes = 255;
// The largest document file the editor and the library read, and the largest
// file a document-picker import reads: a file that did not come from this
// app's own write may be anything, and a larger one is refused unread.
inline constexpr std::size_t kMaxDocumentFileBytes = 32u * 1024 * 1024;
// The text as a document stores it: attribute values that the document
// reader would refuse (non-finite measures, out-of-range styles) are left
// out, so that every file written opens again. Everything else is kept as
// it is; in practice nothing is dropped.
NSAttributedString storableText(const NSAttributedString& text);
// A typed line number: an optional "+" or "-" and one or more ASCII digits,
// nothing else, within the signed 64-bit range.
std::optional<NSInteger> parseWholeDecimal(std::u16string_view text);
// Line `number` (from 1) of a text split at every line feed: where it starts
// and its length without the line feed. A text ending in a line feed has an
// empty last line; an empty text has one empty line. None when the text has
// fewer lines (or the number is below 1).
std::optional<NSRange> lineRangeOfNumber(std::u16string_view text, NSInteger number);
}  // namespace pw
