#pragma once
// Attributed text: UTF-16 text with a set of attributes on every character.
//
// NSAttributedString is an immutable value. Copying one is O(1): copies share
// their storage, and so does a snapshot of an NSMutableAttributedString
// (assign or copy() it to an NSAttributedString). A later edit of the mutable
// string never changes a snapshot.
//
// Storage is persistent: a balanced tree of chunks of text with their
// attribute runs. An edit copies only the chunks it touches and the path to
// them, so a history of snapshots grows with what changed (an attribute
// change edits in place the part of the tree no snapshot shares). Comparing two
// strings skips the subtrees they share; a string compared with itself (or a
// snapshot with its source before any edit) is equal in O(1).
//
// Ranges and indices count UTF-16 units. Out-of-range input never fails: a
// range is clamped to the text (a location past the end becomes the end, a
// negative location or length becomes 0), and an index outside the text
// reads as a character without attributes with effective range {index, 0}.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Foundation/NSRange.h"
#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSURL.h"
#include "platform/UIKit/NSParagraphStyle.h"
#include "platform/UIKit/UIColor.h"
#include "platform/UIKit/UIFont.h"

// The attribute kinds attributed text can carry.
enum class NSAttributedStringKey : std::uint8_t {
  font,                // UIFont
  foregroundColor,     // UIColor
  backgroundColor,     // UIColor
  underlineStyle,      // NSInteger (NSUnderlineStyle*)
  strikethroughStyle,  // NSInteger (NSUnderlineStyle*)
  paragraphStyle,      // NSParagraphStyle
  link,                // NSURL
};

inline constexpr NSAttributedStringKey NSFontAttributeName = NSAttributedStringKey::font;
inline constexpr NSAttributedStringKey NSForegroundColorAttributeName = NSAttributedStringKey::foregroundColor;
inline constexpr NSAttributedStringKey NSBackgroundColorAttributeName = NSAttributedStringKey::backgroundColor;
inline constexpr NSAttributedStringKey NSUnderlineStyleAttributeName = NSAttributedStringKey::underlineStyle;
inline constexpr NSAttributedStringKey NSStrikethroughStyleAttributeName = NSAttributedStringKey::strikethroughStyle;
inline constexpr NSAttributedStringKey NSParagraphStyleAttributeName = NSAttributedStringKey::paragraphStyle;
inline constexpr NSAttributedStringKey NSLinkAttributeName = NSAttributedStringKey::link;

inline constexpr NSInteger NSUnderlineStyleNone = 0;
inline constexpr NSInteger NSUnderlineStyleSingle = 1;
inline constexpr NSInteger NSUnderlineStyleThick = 2;
inline constexpr NSInteger NSUnderlineStyleDouble = 9;

// The key's name as documents record it: "NSFont", "NSColor",
// "NSBackgroundColor", "NSUnderline", "NSStrikethrough", "NSParagraphStyle",
// "NSLink".
std::string_view NSAttributedStringKeyName(NSAttributedStringKey key);
// nullopt for a name that is none of the above (such attributes cannot be
// represented; a reader of foreign documents skips them).
std::optional<NSAttributedStringKey> NSAttributedStringKeyFromName(std::string_view name);

// One attribute value; the alternative must fit the key (see the enum).
using NSAttributeValue = std::variant<UIFont, UIColor, NSInteger, NSParagraphStyle, NSURL>;

// The attributes of one character: a typed dictionary, one optional per key.
struct NSAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
  std::optional<UIColor> backgroundColor;
  std::optional<NSInteger> underlineStyle;
  std::optional<NSInteger> strikethroughStyle;
  std::optional<NSParagraphStyle> paragraphStyle;
  std::optional<NSURL> link;

  bool empty() const;
  // Number of keys present.
  int count() const;
  bool has(NSAttributedStringKey key) const;
  std::optional<NSAttributeValue> get(NSAttributedStringKey key) const;
  // false (and no change) when the value's type does not fit the key.
  bool set(NSAttributedStringKey key, const NSAttributeValue& value);
  void remove(NSAttributedStringKey key);
  // Every key present in `other` takes other's value; the rest stay.
  void addAll(const NSAttributes& other);

  friend bool operator==(const NSAttributes&, const NSAttributes&) = default;
};

namespace pw::attributed {
struct Node;      // a node of the persistent tree (internal)
struct Access;    // the platform's own helpers below reach the tree through it
struct Gathered;  // additions gathered between beginEditing and endEditing
}

class NSMutableAttributedString;

class NSAttributedString {
 public:
  NSAttributedString();
  explicit NSAttributedString(const NSString& string);
  NSAttributedString(const NSString& string, const NSAttributes& attributes);
  NSAttributedString(const NSAttributedString& other);
  NSAttributedString(NSAttributedString&& other) noexcept;
  NSAttributedString& operator=(const NSAttributedString& other);
  NSAttributedString& operator=(NSAttributedString&& other) noexcept;
  ~NSAttributedString();

  NSInteger length() const;
  // The plain text (O(length)).
  NSString string() const;

  // The attributes of the character at `index`; `effectiveRange` (optional)
  // receives the longest range around it with the same attributes.
  NSAttributes attributesAtIndex(NSInteger index, NSRange* effectiveRange = nullptr) const;
  // One attribute at `index`; `effectiveRange` receives the longest range
  // around it where that attribute (or its absence) is the same.
  std::optional<NSAttributeValue> attribute(NSAttributedStringKey key, NSInteger index,
                                            NSRange* effectiveRange = nullptr) const;

  NSAttributedString attributedSubstringFromRange(NSRange range) const;

  // ---- statistics ----
  // Kept in the tree as the text is edited: each is read in O(1) on any
  // string or snapshot, without building the plain text.
  //
  // Runs of UTF-16 units other than U+0020 (tabs, line breaks and other
  // blanks are part of words): " a  b c " has 3.
  NSInteger spaceSeparatedWordCount() const;
  // User-perceived characters (extended grapheme clusters) of the whole
  // text by ICU's rules: the same as pw::graphemeCount(string()).
  NSInteger graphemeCount() const;
  // Whether some code point is not in NSCharacterSet::whitespaceCharacterSet()
  // (tab and the space separators): a text of only blanks and tabs has none,
  // a line break is content.
  bool hasNonWhitespace() const;

  // Calls `block` for each run of equal attributes within `range`, in order,
  // with the run clipped to the range. Adjacent runs with equal attributes
  // are reported as one. Setting *stop to true ends the enumeration.
  using AttributesBlock = std::function<void(const NSAttributes&, NSRange, bool* stop)>;
  void enumerateAttributesInRange(NSRange range, const AttributesBlock& block) const;
  // The same for one attribute: runs where its value (or absence) is equal.
  using AttributeBlock = std::function<void(const std::optional<NSAttributeValue>&, NSRange, bool* stop)>;
  void enumerateAttribute(NSAttributedStringKey key, NSRange range, const AttributeBlock& block) const;

  // Same characters and the same attributes at every position, whatever the
  // split into runs or chunks.
  bool isEqualToAttributedString(const NSAttributedString& other) const;
  friend bool operator==(const NSAttributedString& a, const NSAttributedString& b) {
    return a.isEqualToAttributedString(b);
  }

  NSMutableAttributedString mutableCopy() const;

  // True when both share all of their storage (a copy with no edit since).
  bool sharesStorageWith(const NSAttributedString& other) const { return tree() == other.tree(); }

 protected:
  friend class NSMutableAttributedString;
  friend struct pw::attributed::Access;
  explicit NSAttributedString(std::shared_ptr<const pw::attributed::Node> root);

  // The tree with any gathered additions applied: everything that reads
  // attributes, and every edit, goes through it. Applying them changes
  // this string's storage only, never what it holds, so it is done from
  // const readers too.
  const std::shared_ptr<const pw::attributed::Node>& tree() const {
    if (gathered_) applyGathered();
    return root_;
  }
  void applyGathered() const;

  mutable std::shared_ptr<const pw::attributed::Node> root_;  // null when empty
  // Only between beginEditing and endEditing of a mutable string.
  mutable std::unique_ptr<pw::attributed::Gathered> gathered_;
};

class NSMutableAttributedString : public NSAttributedString {
 public:
  using NSAttributedString::NSAttributedString;
  NSMutableAttributedString() = default;
  explicit NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}

  // A snapshot of the current contents (O(1)).
  NSAttributedString copy() const { return *this; }

  // The new characters take the attributes of the first replaced character;
  // for an empty range those of the character before, or at the start those
  // of the character after; in an empty text none.
  void replaceCharactersInRange(NSRange range, const NSString& string);
  void replaceCharactersInRange(NSRange range, const NSAttributedString& string);
  void insertAttributedString(const NSAttributedString& string, NSInteger location);
  void appendAttributedString(const NSAttributedString& string);
  void deleteCharactersInRange(NSRange range);
  void setAttributedString(const NSAttributedString& string);

  // Replace all attributes over the range.
  void setAttributes(const NSAttributes& attributes, NSRange range);
  // Add (or overwrite) the given keys over the range; others stay. A value
  // whose type does not fit the key changes nothing.
  //
  // Between beginEditing and endEditing, additions of one key with one
  // value (addAttribute, addAttributeInRanges), after at most one removal of
  // that key, are gathered and applied together, in one pass over the tree,
  // when something else is done with the string (a read of its attributes,
  // another edit, a copy) or at endEditing: a series of them over ranges
  // all through the text costs one pass instead of one per range. What the
  // string holds is the same as with each applied at once. Brackets may
  // nest; the outermost endEditing applies what is gathered.
  void beginEditing();
  void endEditing();
  void addAttribute(NSAttributedStringKey key, const NSAttributeValue& value, NSRange range);
  void addAttributes(const NSAttributes& attributes, NSRange range);
  void removeAttribute(NSAttributedStringKey key, NSRange range);

  // Adds the key with the value over each of the ranges: the same as calling
  // addAttribute(key, value, range) for each range in the given order (each
  // clamped to the text on its own), whatever their order or overlaps. One
  // pass: the leaves the ranges touch are rebuilt once each. A value whose
  // type does not fit the key changes nothing.
  void addAttributeInRanges(NSAttributedStringKey key, const NSAttributeValue& value, std::span<const NSRange> ranges);

 private:
  void gatherAddition(NSAttributedStringKey key, const NSAttributeValue& value, NSRange range);
};

namespace pw {

// Builds attributed text bottom-up from its runs, in one linear pass (what a
// document reader has: the text and a table of runs). The result is the same
// text as appending each run in turn.
class AttributedTextBuilder {
 public:
  AttributedTextBuilder();
  ~AttributedTextBuilder();
  AttributedTextBuilder(const AttributedTextBuilder&) = delete;
  AttributedTextBuilder& operator=(const AttributedTextBuilder&) = delete;

  // Registers an attribute set; runs name it by the index returned (0, 1, ...).
  std::size_t addAttributes(const NSAttributes& attributes);
  // Appends `text` with attribute set `slot`, an index addAttributes gave.
  void appendRun(std::u16string_view text, std::size_t slot);
  // Appends `length` units with attribute set `slot`, written in pieces by
  // fill(destination, count) (so that they can be decoded straight into the
  // text's storage).
  void appendRun(NSInteger length, std::size_t slot, const std::function<void(char16_t*, std::size_t)>& fill);
  NSInteger length() const;
  // The text so far; the builder then starts a new text (with the same
  // attribute sets).
  NSAttributedString build();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether every unit of the text is below 0x80 (kept in the tree: O(1)).
bool isASCII(const NSAttributedString& text);
// Visits the text chunk by chunk, in order, without copying it.
void forEachTextChunk(const NSAttributedString& text, const std::function<void(std::u16string_view)>& visit);
// Visits the attribute runs as stored, in order: neighbours may have equal
// attributes (they are not merged across chunks). An attribute set keeps its
// address while the text lives, and runs that share a set give the same one.
void forEachStoredRun(const NSAttributedString& text,
                      const std::function<void(const NSAttributes& attributes, NSInteger length)>& visit);

// A description of the first broken invariant of the text's tree, or "" when
// it is sound: AVL balance and heights, lengths, every leaf's runs covering
// its text with no two equal neighbours, leaf sizes, and every node's
// statistics equal to those made afresh from its text. O(length); meant for
// tests and fuzzing.
std::string attributedTextInvariantViolation(const NSAttributedString& text);

}  // namespace pw
