#pragma once
// The keyword tables behind the editor's "syntax" list: for each language an
// ordered list of (source keyword, target keyword) pairs, built into the app.
//
// A conversion rewrites the document with one table, pair after pair in the
// table's own order, each pair once: every occurrence of the source (exact,
// case-sensitive, found left to right without overlap, inside words too) is
// replaced by the target, and the next pair works on the rewritten text, so
// replacements cascade; a pair never searches the text it has just inserted.
// Because the order decides those cascades, it is part of the data: keep the
// pairs in this order.
//
// Afterwards every target is coloured where it stands as a whole word, using
// "\b" + target + "\b" as a regular expression (the target unescaped, so a
// "." in it matches any character but a line break). Swift's type names are
// coloured last, in their own colour.
//
// Keywords are taken character for character: leading, inner and trailing
// blanks, a line feed or a tab belong to the keyword. A source is distinct
// within its table; targets repeat and may be empty. A pair whose source and
// target are equal rewrites nothing and only names a word to colour.

#include <functional>
#include <span>
#include <string_view>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSRegularExpression.h"
#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIFont.h"

struct KeywordPair {
  std::u16string_view source;
  std::u16string_view target;
};

using KeywordTable = std::span<const KeywordPair>;

// The languages of the "syntax" list that have a table ("Plain text" has none).
enum class SyntaxLanguage { Swift, Java, Python, JavaScript, Ruby, C, CPlusPlus, CSharp };

// The keyword table of a language, in its stored order.
KeywordTable keywordTable(SyntaxLanguage language);

// Swift's type names, each paired with itself: they rewrite nothing and are
// coloured after the keywords, over any keyword colour.
KeywordTable swiftTypeNameTable();

// ---- Conversion -------------------------------------------------------------

// Rewrites `text` with the table: pair after pair in table order, every
// occurrence of the source (left to right, without overlap) replaced by the
// target. The text a pair inserts is not searched again by that pair, so a
// target containing its own source ends; later pairs do see it. Linear in the
// text per pair.
NSString rewriteKeywords(const NSString& text, KeywordTable table);

// Called once for each whole-word occurrence of a target: the match (null
// when there is none to report), the text being coloured and the colour.
using KeywordMatchHandler =
    std::function<void(const NSTextCheckingResult* match, NSMutableAttributedString& text, const UIColor& colour)>;

// The usual handler: adds `colour` as the foreground colour over the match's
// range; no match, nothing to do.
void addKeywordColour(const NSTextCheckingResult* match, NSMutableAttributedString& text, const UIColor& colour);

// For each pair in table order, finds every match of "\b" + target + "\b" (the
// target taken as a pattern as it stands, ICU syntax, no options) over the
// whole text and hands it to `handler` with `colour`. A target whose pattern
// does not compile colours nothing; a search that runs out of its step budget
// keeps the matches found before. An empty target matches only empty ranges.
// The characters are read once, at the start: a handler changes attributes
// only, never the characters.
void colourKeywords(NSMutableAttributedString& text, KeywordTable table, const UIColor& colour,
                    const KeywordMatchHandler& handler = addKeywordColour);

// The whole conversion of a plain text: rewritten with the language's table,
// the whole text black in `font` and nothing else, the targets coloured
// system pink, and for Swift the type names coloured purple after that (a
// word matched by both ends purple).
NSAttributedString convertKeywords(const NSString& text, SyntaxLanguage language, const UIFont& font,
                                   const KeywordMatchHandler& handler = addKeywordColour);
