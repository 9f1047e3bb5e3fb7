/*
 * Converts text by plain keyword substitution and then colours the resulting keywords, without
 * parsing the code. convertKeywords drives the work: it picks the table for the language, rewrites
 * the text with it, and then searches the rewritten text for the targets. Rewriting has to come
 * first, because the coloured ranges are offsets into the rewritten characters. Rewriting searches
 * for sources and colouring for targets, so a pair with equal halves matters only to the second
 * step. The tables are constants and the working buffers are local to a call, so no state is kept
 * between conversions.
 */
#include "app/KeywordTables.h"

#include <span>
#include <string_view>
#include <vector>

#include "platform/Foundation/WholeWords.h"

// One pair per line, in stored order. The pairs are applied in this order, so
// moving a line can change what a conversion produces.

namespace {

// Swift: first Swift words naming themselves (most with their trailing
// blank), then words of other languages mapped to Swift.
constexpr KeywordPair kSwiftKeywords[] = {
    {u"as ", u"as "},
    {u"associatedtyp ", u"associatedtyp "},
    {u"break ", u"break "},
    {u"case ", u"case "},
    {u"catch ", u"catch "},
    {u"class ", u"class "},
    {u"continue ", u"continue "},
    {u"default ", u"default "},
    {u"defer ", u"defer "},
    {u"deinit ", u"deinit "},
    {u"do ", u"do "},
    {u"else", u"else"},
    {u"enum ", u"enum "},
    {u"extension ", u"extension "},
    {u"fallthrough ", u"fallthrough "},
    {u"fileprivate ", u"fileprivate "},
    {u"for ", u"for "},
    {u"func ", u"func "},
    {u"guard ", u"guard "},
    {u"if ", u"if "},
    {u"import ", u"import "},
    {u"in ", u"in "},
    {u"init ", u"init "},
    {u"inout ", u"inout "},
    {u"internal ", u"internal "},
    {u"is ", u"is "},
    {u"let ", u"let "},
    {u"nil ", u"nil "},
    {u"open ", u"open "},
    {u"operator ", u"operator "},
    {u"private ", u"private "},
    {u"protocol ", u"protocol "},
    {u"public ", u"public "},
    {u"repeat ", u"repeat "},
    {u"return ", u"return "},
    {u"self ", u"self "},
    {u"static ", u"static "},
    {u"struct ", u"struct "},
    {u"subscript ", u"subscript "},
    {u"super ", u"super "},
    {u"switch ", u"switch "},
    {u"throw ", u"throw "},
    {u"throws ", u"throws "},
    {u"true ", u"true "},
    {u"try ", u"try "},
    {u"typealias ", u"typealias "},
    {u"var ", u"var "},
    {u"where ", u"where "},
    {u"while ", u"while "},
    {u"print", u"print"},
    {u"boolean", u"_Bool"},
    {u"byte", u"unsigned char"},
    {u"alias", u"alias"},
    {u"and ", u"&&"},
    {u"def ", u"func"},
    {u"defined? ", u"nil"},
    {u"elsif", u"else if"},
    {u"module", u"import"},
    {u"next", u"continue"},
    {u"rescue", u"catch"},
    {u"super", u"super"},
    {u"true", u"true"},
    {u"unless", u"if!"},
    {u"when", u"case"},
    {u"yield", u"yield"},
    {u"auto", u"let"},
    {u"bool", u"Bool"},
    {u"abstract", u"abstract"},
    {u"base", u"super"},
    {u"assert", u"assert"},
    {u"char", u"Character"},
    {u"final", u"final"},
    {u"finally", u"finally"},
    {u"float", u"Float"},
    {u"int ", u"Int "},
    {u"interface", u"protocol"},
    {u"long", u"Int64"},
    {u"null", u"nil"},
    {u"private", u"private"},
    {u"public", u"public"},
    {u"return", u"return"},
    {u"short", u"Int16"},
    {u"static", u"static"},
    {u"switch", u"switch"},
    {u"throw", u"throw"},
    {u"throws", u"throws"},
    {u"void", u"Void"},
    {u"while", u"while"},
    {u"IBOutlet var ", u"IBOutlet var "},
    {u"IBAction func", u"IBAction func"},
    {u"false", u"false"},
    {u"override", u"override"},
    {u"self", u"self"},
    {u" final ", u"let "},
    {u"function", u"func"},
    {u"def", u"func"},
    {u"require", u"import"},
    {u"const", u"let"},
    {u"include", u"import"},
    {u"using", u"import"},
    {u"IBOutlet weak var", u"IBOutlet weak var"},
};

// Swift type names, coloured after the keywords.
constexpr KeywordPair kSwiftTypeNames[] = {
    {u"UIView", u"UIView"},
    {u"UIButton", u"UIButton"},
    {u"UILabel", u"UILabel"},
    {u"UITextField", u"UITextField"},
    {u"UISlider", u"UISlider"},
    {u"UIImageView", u"UIImageView"},
    {u"UITableView", u"UITableView"},
    {u"UIActivityIndicatorView", u"UIActivityIndicatorView"},
    {u"UIViewController", u"UIViewController"},
    {u"UITextViewDelegate", u"UITextViewDelegate"},
    {u"UIColorPickerViewControllerDelegate", u"UIColorPickerViewControllerDelegate"},
    {u"UICollectionViewDelegate", u"UICollectionViewDelegate"},
    {u"UICollectionViewDataSource", u"UICollectionViewDataSource"},
    {u"PKToolPickerObserver", u"PKToolPickerObserver"},
    {u"UIPickerViewDelegate", u"UIPickerViewDelegate"},
    {u"UIPickerViewDataSource", u"UIPickerViewDataSource"},
    {u"UIDocumentPickerDelegate", u"UIDocumentPickerDelegate"},
    {u"UICollectionViewDelegateFlowLayout", u"UICollectionViewDelegateFlowLayout"},
    {u"UITableViewDelegate", u"UITableViewDelegate"},
    {u"UITableViewDataSource", u"UITableViewDataSource"},
    {u"UITextView", u"UITextView"},
    {u"String", u"String"},
    {u"print", u"print"},
    {u"UIColor", u"UIColor"},
    {u"UIPickerView", u"UIPickerView"},
    {u"UICollectionView", u"UICollectionView"},
    {u"NSRange", u"NSRange"},
    {u"FileManager", u"FileManager"},
    {u"default", u"default"},
    {u"UIFont", u"UIFont"},
    {u"familyNames", u"familyNames"},
    {u"plainText", u"plainText"},
    {u"NSLayoutConstraint", u"NSLayoutConstraint"},
};

// Pairs that insert a word containing another source depend on their place here. "is" comes before
// "self", so "x is self" becomes "x instanceof self" and then "x instanceof this"; with the two
// swapped, the "is" inside the inserted "this" would be replaced as well. Matching inside words is
// also useful: "print" turns "println(" into "System.out.println(". The blanks around " let "
// belong to the source, so a "let" at the very start of a line is not matched.
constexpr KeywordPair kJavaKeywords[] = {
    {u"as", u"as"},
    {u"associatedtyp", u"interface"},
    {u"break", u"break;"},
    {u"case", u"case"},
    {u"catch", u"catch"},
    {u"class", u"class"},
    {u"continue", u"continue;"},
    {u"default", u"default"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"enum"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"fileprivate", u"private"},
    {u"for", u"for"},
    {u"func", u"void"},
    {u"guard", u"if"},
    {u"if", u"if"},
    {u"import", u"import"},
    {u"in", u"in"},
    {u"init", u"constructor"},
    {u"inout", u"out"},
    {u"is", u"instanceof"},
    {u" let ", u"final "},
    {u"nil", u"null"},
    {u"private", u"private"},
    {u"protocol", u"interface"},
    {u"public", u"public"},
    {u"repeat", u"do"},
    {u"return", u"return"},
    {u"self", u"this"},
    {u"static", u"static"},
    {u"struct", u"class"},
    {u"super", u"super"},
    {u"switch", u"switch"},
    {u"throw", u"throw"},
    {u"throws", u"throws"},
    {u"true", u"true"},
    {u"try", u"try"},
    {u"typealias", u"interface"},
    {u"var", u"var"},
    {u"while", u"while"},
    {u"print", u"System.out.print"},
    {u"abstract", u"abstract"},
    {u"assert", u"assert"},
    {u"boolean", u"boolean"},
    {u"byte", u"byte"},
    {u"char", u"char"},
    {u"uint", u"int"},
    {u"ulong", u"long"},
    {u"ushort", u"short"},
    {u"using", u"import"},
    {u"using static", u"import static"},
};

// "deinit" has to stay before "init": its empty target removes the word, while the other order
// would turn it into "de__init__". The targets of "do" and "repeat" bring in a line feed and a
// tab. That does not disturb the line-wise rewriting in rewriteKeywords, which depends on line
// breaks in sources, not in targets. "init" and "static" are contained in their own targets, which
// is harmless because a pair moves on past the text it inserts.
constexpr KeywordPair kPythonKeywords[] = {
    {u"as", u"as"},
    {u"break", u"break"},
    {u"case", u"case"},
    {u"catch", u"except"},
    {u"class", u"class"},
    {u"continue", u"continue"},
    {u"default", u"else:"},
    {u"defer", u"pass"},
    {u"deinit", u""},
    {u"do", u"while True:\n\t"},
    {u"else", u"else:"},
    {u"enum", u"class"},
    {u"extension", u"class"},
    {u"false", u"False"},
    {u"fileprivate", u"private"},
    {u"for", u"for"},
    {u"func", u"def"},
    {u"guard", u"if"},
    {u"if", u"if"},
    {u"import", u"import"},
    {u"in", u"in"},
    {u"init", u"__init__"},
    {u"inout", u"pass"},
    {u"is", u"is"},
    {u"nil", u"None"},
    {u"private", u"private"},
    {u"public", u"public"},
    {u"repeat", u"while True:\n\t"},
    {u"return", u"return"},
    {u"self", u"self"},
    {u"static", u"@staticmethod"},
    {u"struct", u"class"},
    {u"subscript", u"def __getitem__"},
    {u"super", u"super"},
    {u"switch", u"switch"},
    {u"throw", u"raise"},
    {u"throws", u"throws"},
    {u"true", u"True"},
    {u"try", u"try"},
    {u"typealias", u"interface"},
    {u"var", u"var"},
    {u"while", u"while"},
    {u"print", u"print"},
};

// " let " comes before "var", and that order keeps the two apart: " var n" becomes " let n" and
// stays so. If "var" came first, the inserted " let " would be found by the later pair and end up
// as "const". The target "console.log" contains a dot, so it is coloured through a regular
// expression and not by the plain whole-word scan.
constexpr KeywordPair kJavaScriptKeywords[] = {
    {u"as", u"as"},
    {u"break", u"break"},
    {u"case", u"case"},
    {u"catch", u"catch"},
    {u"class", u"class"},
    {u"continue", u"continue"},
    {u"default", u"default"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"enum"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"fileprivate", u"private"},
    {u"for", u"for"},
    {u"func", u"function"},
    {u"guard", u"if"},
    {u"if", u"if"},
    {u"import", u"import"},
    {u"in", u"in"},
    {u"init", u"constructor"},
    {u"inout", u"out"},
    {u"is", u"instanceof"},
    {u" let ", u"const"},
    {u"nil", u"null"},
    {u"repeat", u"do"},
    {u"return", u"return"},
    {u"self", u"this"},
    {u"struct", u"class"},
    {u"super", u"super"},
    {u"switch", u"switch"},
    {u"throw", u"throw"},
    {u"true", u"true"},
    {u"try", u"try"},
    {u"var", u"let"},
    {u"while", u"while"},
    {u"print", u"console.log"},
};

// "case" must stay before "switch". A line "case 1" becomes "when 1" first, and "switch x" becomes
// "case x" afterwards, which gives Ruby's case/when form. In the opposite order the "case" made
// from "switch" would be rewritten again, to "when". The same care applies to any new pair whose
// target contains a source found further down.
constexpr KeywordPair kRubyKeywords[] = {
    {u"as", u"as"},
    {u"associatedtype", u"module_function"},
    {u"break", u"break;"},
    {u"case", u"when"},
    {u"catch", u"rescue"},
    {u"class", u"class"},
    {u"continue", u"continue;"},
    {u"default", u"else"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"module"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"fileprivate", u"private"},
    {u"for", u"for"},
    {u"func", u"def"},
    {u"guard", u"unless"},
    {u"if", u"if"},
    {u"import", u"require"},
    {u"in", u"in"},
    {u"init", u"initialize"},
    {u"inout", u"out"},
    {u" is ", u"==="},
    {u" let ", u"const"},
    {u"nil", u"nil"},
    {u"repeat", u"loop do"},
    {u"return", u"return"},
    {u"self", u"self"},
    {u"struct", u"class"},
    {u"super", u"super"},
    {u"switch", u"case"},
    {u"throw", u"raise"},
    {u"throws", u"throws"},
    {u"true", u"true"},
    {u"try", u"begin"},
    {u"typealias", u"interface"},
    {u"var", u"var"},
    {u"while", u"while"},
};

// The blanks in " is " are part of the source and are replaced with it, so "x is y" becomes
// "x==y". This also lets the operator be coloured: a word boundary next to "=" needs a word
// character directly beside it, and here "x" and "y" provide one on either side. "let" has no
// blanks here, so it is replaced at the start of a line too. "self" and "Self" are separate
// sources because the search is case-sensitive.
constexpr KeywordPair kCKeywords[] = {
    {u"as", u"as"},
    {u"associatedtyp", u"typedef"},
    {u"break", u"break"},
    {u"case", u"case"},
    {u"catch", u"catch"},
    {u"class", u"struct"},
    {u"continue", u"continue"},
    {u"default", u"default"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"enum"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"fileprivate", u"static"},
    {u"for", u"for"},
    {u"func", u"void"},
    {u"guard", u"if"},
    {u"if", u"if"},
    {u"import", u"include"},
    {u"in", u"in"},
    {u"init", u"constructor"},
    {u"inout", u"out"},
    {u" is ", u"=="},
    {u"let", u"const"},
    {u"nil", u"NULL"},
    {u"repeat", u"do-while"},
    {u"return", u"return"},
    {u"self", u"self"},
    {u"Self", u"self"},
    {u"static", u"static"},
    {u"struct", u"struct"},
    {u"super", u"super"},
    {u"switch", u"switch"},
    {u"true", u"true"},
    {u"typealias", u"typedef"},
    {u"while", u"while"},
    {u"print", u"printf"},
};

// "as" is the first pair, so words inserted by later pairs are not searched for it: "protocol P"
// becomes "class P", and the "as" inside that new "class" is left alone. Moving "as" below
// "protocol" would change this. "std::cout" counts as a plain target, since a colon has no special
// meaning in a pattern outside a group or set.
constexpr KeywordPair kCPlusPlusKeywords[] = {
    {u"as", u"reinterpret_cast"},
    {u"associatedtype", u"using"},
    {u"break", u"break"},
    {u"case", u"case"},
    {u"catch", u"catch"},
    {u"class", u"class"},
    {u"continue", u"continue"},
    {u"default", u"default"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"enum"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"for", u"for"},
    {u"func", u"void"},
    {u"guard", u"if"},
    {u"if", u"if"},
    {u"import", u"import"},
    {u"in", u"in"},
    {u"init", u"constructor"},
    {u"inout", u"reference"},
    {u" let ", u"const"},
    {u"nil", u"nullptr"},
    {u"private", u"private"},
    {u"protocol", u"class"},
    {u"public", u"public"},
    {u"repeat", u"do"},
    {u"return", u"return"},
    {u"self", u"this"},
    {u"Self", u"Self"},
    {u"static", u"static"},
    {u"struct", u"struct"},
    {u"super", u"super"},
    {u"switch", u"switch"},
    {u"throw", u"throw"},
    {u"throws", u"throws"},
    {u"true", u"true"},
    {u"try", u"try"},
    {u"typealias", u"using"},
    {u"var", u"auto"},
    {u"where", u"where"},
    {u"while", u"while"},
    {u"print", u"std::cout"},
};

// Several sources share the target "interface": "associatedtyp", "extension", "protocol" and
// "typealias". Colouring goes pair by pair, so one "interface" in the result is reported to the
// handler four times, once for each of these pairs. With one colour for the whole table the
// repeats make no visible difference, but a handler that counts or collects matches has to expect
// them.
constexpr KeywordPair kCSharpKeywords[] = {
    {u"as", u"as"},
    {u"associatedtyp", u"interface"},
    {u"break", u"break;"},
    {u"case", u"case"},
    {u"catch", u"catch"},
    {u"class", u"class"},
    {u"continue", u"continue;"},
    {u"default", u"default"},
    {u"do", u"do"},
    {u"else", u"else"},
    {u"enum", u"enum"},
    {u"extension", u"interface"},
    {u"false", u"false"},
    {u"fileprivate", u"private"},
    {u"for", u"for"},
    {u"func", u"function"},
    {u"guard", u"guard"},
    {u"if", u"if"},
    {u"import", u"using"},
    {u"in", u"in"},
    {u"init", u"constructor"},
    {u"inout", u"out"},
    {u"internal", u"internal"},
    {u"is", u"is"},
    {u" let ", u"var"},
    {u"nil", u"null"},
    {u"open", u"public"},
    {u"private", u"private"},
    {u"protocol", u"interface"},
    {u"public", u"public"},
    {u"return", u"return"},
    {u"self", u"this"},
    {u"static", u"static"},
    {u"struct", u"struct"},
    {u"super", u"base"},
    {u"switch", u"switch"},
    {u"throw", u"throw"},
    {u"throws", u"throws"},
    {u"true", u"true"},
    {u"try", u"try"},
    {u"typealias", u"interface"},
    {u"var", u"var"},
    {u"where", u"where"},
    {u"while", u"while"},
    {u"print", u"Console.WriteLine"},
};

}  // namespace

// The returned span points straight at a constant array with static storage, so it stays valid for
// the whole run and copying it copies no pairs.
KeywordTable keywordTable(SyntaxLanguage language) {
  // The switch has no default, which lets a compiler warn when a new language is added without a
  // case.
  switch (language) {
    case SyntaxLanguage::Swift: return kSwiftKeywords;
    case SyntaxLanguage::Java: return kJavaKeywords;
    case SyntaxLanguage::Python: return kPythonKeywords;
    case SyntaxLanguage::JavaScript: return kJavaScriptKeywords;
    case SyntaxLanguage::Ruby: return kRubyKeywords;
    case SyntaxLanguage::C: return kCKeywords;
    case SyntaxLanguage::CPlusPlus: return kCPlusPlusKeywords;
    case SyntaxLanguage::CSharp: return kCSharpKeywords;
  }
  // Reached for a value outside the listed languages. The empty table rewrites nothing and colours
  // nothing, so a conversion would return the text unchanged in its base style.
  return {};
}

// Kept apart from the Swift keywords so that it can be coloured in a second pass. "print" is in
// both tables, for example, and gets the keyword colour first and the type colour after it.
KeywordTable swiftTypeNameTable() { return kSwiftTypeNames; }

namespace {

// Rewrites one piece of text with the pairs, appending the result to `out`;
// `current` and `next` are spare buffers (kept from piece to piece).
void rewritePiece(std::u16string_view piece, std::span<const KeywordPair* const> pairs, NSString& out,
                  NSString& current, NSString& next) {
  // Copies the piece into a buffer that can be changed. The piece must not be a view of either
  // spare buffer, since both are overwritten; the caller passes views of the original text.
  current.assign(piece);
  // At the top of each round `current` holds the piece as left by the pairs before this one, and
  // that is what makes replacements cascade.
  for (const KeywordPair* pair : pairs) {
    std::size_t found = current.find(pair->source);
    // A keyword that does not occur costs one search and no copying, which is the usual case for a
    // long table on a short piece.
    if (found == NSString::npos) continue;
    // Build the rewritten text into the spare buffer, then swap: each pair
    // costs one pass over the text, whatever the number of occurrences.
    next.clear();
    // `start` is the end of the last occurrence handled. With "nil" to "null" on "a nil b nil",
    // the first match at 2 appends "a " and "null" and sets `start` to 5; the match at 8 appends "
    // b " and "null" and sets it to 11, the end of the text.
    std::size_t start = 0;
    do {
      next.append(current, start, found - start);
      next.append(pair->target);
      // Moves past the source in the old text, not past the target in the new one, so the inserted
      // text is not searched by this pair. The source must not be empty: `start` would then stay
      // where it is and the loop would not end. rewriteKeywords drops such pairs beforehand.
      start = found + pair->source.size();
      found = current.find(pair->source, start);
    } while (found != NSString::npos);
    // Copies what follows the last occurrence. If the text ends with the keyword, `start` equals
    // the length and nothing is added.
    next.append(current, start, NSString::npos);
    // Makes the result the input of the next pair. Swapping exchanges the buffers without copying
    // characters, and both keep their memory for later rounds.
    current.swap(next);
  }
  out.append(current);
}

// Lines are rewritten this many units at a time (about 64 KB: the piece and
// its spare buffer stay in the processor's cache through all the pairs).
constexpr std::size_t kRewritePiece = 32 * 1024;

}  // namespace

// Works in two steps: it first reduces the table to the pairs that can change something, then runs
// them over the text piece by piece, appending each finished piece to one output. The pieces are
// independent of each other, so the order of pairs within a piece is all that counts.
NSString rewriteKeywords(const NSString& text, KeywordTable table) {
  // Pointers into the caller's table, in table order. They are used only during this call, so the
  // table has to outlive the call and nothing more.
  std::vector<const KeywordPair*> pairs;
  bool sourceHasLineBreak = false;
  for (const KeywordPair& pair : table) {
    // A pair with equal halves would copy the text onto itself, and an empty source would match
    // everywhere without moving forward.
    if (pair.source.empty() || pair.source == pair.target) continue;
    pairs.push_back(&pair);
    // Looks at sources only. A line feed inside a target may add lines to the result, but no
    // source can match across it as long as no source contains one.
    sourceHasLineBreak = sourceHasLineBreak || pair.source.find(u'\n') != std::u16string_view::npos;
  }
  NSString out, current, next;
  // Room for the text to grow a little (the tables' targets are mostly as
  // long as their sources): the output is then written once, in place.
  out.reserve(text.size() + text.size() / 16);
  // When no source holds a line break, no occurrence reaches across one at
  // any step (a line break is never replaced), so rewriting whole lines, a
  // few at a time, by every pair gives what rewriting the whole text pair
  // after pair gives.
  const std::u16string_view all(text);
  // A source with a line break could match across the seam between two pieces, so the text is then
  // handled as a single piece.
  if (sourceHasLineBreak) {
    rewritePiece(all, pairs, out, current, next);
  } else {
    // An empty text skips the loop and gives an empty result. Otherwise `end` lies beyond `start`
    // in every round, so the loop moves forward until the text is used up.
    for (std::size_t start = 0; start < all.size();) {
      std::size_t end = all.size();
      if (all.size() - start > kRewritePiece) {
        // The search starts a full piece length ahead, so a piece runs on to the end of the line
        // it reaches and is slightly longer than the constant. With 100000 units and a line feed
        // as every 100th, the first feed found is at 32799 and the pieces are 32800, 32800, 32800
        // and 1600 units long. If no feed follows, the whole remainder is one piece.
        const std::size_t lineEnd = all.find(u'\n', start + kRewritePiece);
        if (lineEnd != std::u16string_view::npos) end = lineEnd + 1;
      }
      rewritePiece(all.substr(start, end - start), pairs, out, current, next);
      start = end;
    }
  }
  // A text that grew has up to twice its size reserved: that would stay
  // with the caller as long as the text.
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

void addKeywordColour(const NSTextCheckingResult* match, NSMutableAttributedString& text, const UIColor& colour) {
  // Accepts the null match that the handler's signature allows for.
  if (match == nullptr) return;
  text.addAttribute(NSForegroundColorAttributeName, colour, match->range());
}

namespace {

// Whether the pattern built from this target is plain text between the two
// boundaries: no character of it is pattern syntax outside a set.
bool isLiteralPattern(std::u16string_view target) {
  // Decides how a target is searched, so it may err only towards false: a plain target sent to the
  // regular expression still gives the same matches, while a pattern treated as plain would not.
  // "else:", "if!" and "do-while" count as plain; "System.out.print" does not, because of its
  // dots. An empty target also gives true and is told apart later by its length.
  return target.find_first_of(u"\\^$.|?*+()[]{}") == std::u16string_view::npos;
}

// The colouring of `text`, whose characters are `plain`.
void colourKeywordsIn(NSMutableAttributedString& text, const NSString& plain, KeywordTable table, const UIColor& colour,
                      const KeywordMatchHandler& handler) {
  const NSRange whole{0, static_cast<NSInteger>(plain.size())};
  // The plain targets are all found in one scan of the text, the empty one's
  // empty matches are the word boundaries, the others are searched as
  // patterns, one by one. Either way the handler sees the matches pair by
  // pair, each pair's from left to right.
  std::vector<std::u16string_view> literals;
  // Gives one entry per pair, so the same index serves the table, this list and the match lists. A
  // target that needs a pattern is entered as an empty view, which marks it for the branches
  // below.
  for (const KeywordPair& pair : table)
    literals.push_back(isLiteralPattern(pair.target) ? pair.target : std::u16string_view());
  const std::vector<std::vector<std::size_t>> literalMatches = pw::wholeWordMatches(plain, literals);
  // The handler's colourings are gathered and applied in one pass over the
  // text instead of one edit per match.
  text.beginEditing();
  // The order of this loop is the order in which colours are laid down, so for a handler that
  // colours differently from pair to pair, the later pair wins where ranges overlap.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const KeywordPair& pair = table[i];
    if (!literals[i].empty()) {
      for (const std::size_t start : literalMatches[i]) {
        // The scan gives start positions only; the length is that of the target. "else" in "x else
        // y" is found at 2 and gives the range 2, length 4. The match lives on the stack, so a
        // handler must not keep the pointer after it returns.
        const NSTextCheckingResult match(NSRange{NSInteger(start), NSInteger(literals[i].size())});
        handler(&match, text, colour);
      }
      continue;
    }
    // Reached for Python's "deinit", whose target is empty. In "ab c" the boundaries are at 0, 2,
    // 3 and 4, so the handler is called four times, each time with a range of length 0.
    if (pair.target.empty()) {  // "\b\b": an empty match at every boundary
      pw::forEachWordBoundary(plain, [&](std::size_t at) {
        const NSTextCheckingResult match(NSRange{NSInteger(at), 0});
        handler(&match, text, colour);
      });
      continue;
    }
    // What remains are targets with pattern syntax, such as "console.log". They go in unescaped,
    // so the dot keeps its pattern meaning.
    NSString pattern = u"\\b";
    pattern.append(pair.target);
    pattern.append(u"\\b");
    const auto regex = NSRegularExpression::regularExpressionWithPattern(pattern);
    // A pattern that does not compile costs this pair its colour; the pairs after it are still
    // handled.
    if (!regex) continue;
    regex->enumerateMatchesInString(plain, whole,
                                    [&](const NSTextCheckingResult& match, bool*) { handler(&match, text, colour); });
  }
  text.endEditing();
}

}  // namespace

void colourKeywords(NSMutableAttributedString& text, KeywordTable table, const UIColor& colour,
                    const KeywordMatchHandler& handler) {
  // The characters are taken from the text itself here, while convertKeywords already holds them
  // and passes them directly.
  colourKeywordsIn(text, text.string(), table, colour, handler);
}

NSAttributedString convertKeywords(const NSString& text, SyntaxLanguage language, const UIFont& font,
                                   const KeywordMatchHandler& handler) {
  NSAttributes base;
  base.foregroundColor = UIColor::blackColor();
  base.font = font;
  // The ranges found later refer to this string, so it must stay unchanged until colouring is
  // done.
  const NSString rewritten = rewriteKeywords(text, keywordTable(language));
  // The base attributes cover the whole text before any match is coloured; applying them
  // afterwards would wipe the keyword colours.
  NSMutableAttributedString result(rewritten, base);
  colourKeywordsIn(result, rewritten, keywordTable(language), UIColor::systemPinkColor(), handler);
  // Must follow the keyword pass. In "let n: String = nil" the first pass colours "let " and "nil"
  // pink, and this one then colours "String" purple.
  if (language == SyntaxLanguage::Swift)
    colourKeywordsIn(result, rewritten, swiftTypeNameTable(), UIColor::purpleColor(), handler);
  return result.copy();
}
