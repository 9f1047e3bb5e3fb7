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

#include <span>
#include <string_view>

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
