#include "platform/Foundation/NSAttributedString.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Foundation/TextSummary.h"

// ---- NSAttributes -----------------------------------------------------------

std::string_view NSAttributedStringKeyName(NSAttributedStringKey key) {
  switch (key) {
    case NSAttributedStringKey::font: return "NSFont";
    case NSAttributedStringKey::foregroundColor: return "NSColor";
    case NSAttributedStringKey::backgroundColor: return "NSBackgroundColor";
    case NSAttributedStringKey::underlineStyle: return "NSUnderline";
    case NSAttributedStringKey::strikethroughStyle: return "NSStrikethrough";
    case NSAttributedStringKey::paragraphStyle: return "NSParagraphStyle";
    case NSAttributedStringKey::link: return "NSLink";
  }
  return "";
}

std::optional<NSAttributedStringKey> NSAttributedStringKeyFromName(std::string_view name) {
  constexpr NSAttributedStringKey all[] = {
      NSAttributedStringKey::font,
      NSAttributedStringKey::foregroundColor,
      NSAttributedStringKey::backgroundColor,
      NSAttributedStringKey::underlineStyle,
      NSAttributedStringKey::strikethroughStyle,
      NSAttributedStringKey::paragraphStyle,
      NSAttributedStringKey::link,
  };
  for (NSAttributedStringKey k : all) {
    if (NSAttributedStringKeyName(k) == name) return k;
  }
  return std::nullopt;
}

bool NSAttributes::empty() const { return count() == 0; }

int NSAttributes::count() const {
  return int(font.has_value()) + int(foregroundColor.has_value()) + int(backgroundColor.has_value()) +
         int(underlineStyle.has_value()) + int(strikethroughStyle.has_value()) + int(paragraphStyle.has_value()) +
         int(link.has_value());
}

bool NSAttributes::has(NSAttributedStringKey key) const {
  switch (key) {
    case NSAttributedStringKey::font: return font.has_value();
    case NSAttributedStringKey::foregroundColor: return foregroundColor.has_value();
    case NSAttributedStringKey::backgroundColor: return backgroundColor.has_value();
    case NSAttributedStringKey::underlineStyle: return underlineStyle.has_value();
    case NSAttributedStringKey::strikethroughStyle: return strikethroughStyle.has_value();
    case NSAttributedStringKey::paragraphStyle: return paragraphStyle.has_value();
    case NSAttributedStringKey::link: return link.has_value();
  }
  return false;
}

namespace {
// Turns a typed optional field into an optional variant; an unset field stays nullopt, so absence
// survives the conversion.
template <class T>
std::optional<NSAttributeValue> wrap(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  return NSAttributeValue(*v);
}

template <class T>
bool assign(std::optional<T>& field, const NSAttributeValue& value) {
  // The variant must hold exactly the field's type, as get_if does no conversion. On a mismatch
  // the field keeps its old value and the caller gets false.
  const T* v = std::get_if<T>(&value);
  if (!v) return false;
  field = *v;
  return true;
}
}  // namespace

std::optional<NSAttributeValue> NSAttributes::get(NSAttributedStringKey key) const {
  switch (key) {
    case NSAttributedStringKey::font: return wrap(font);
    case NSAttributedStringKey::foregroundColor: return wrap(foregroundColor);
    case NSAttributedStringKey::backgroundColor: return wrap(backgroundColor);
    case NSAttributedStringKey::underlineStyle: return wrap(underlineStyle);
    case NSAttributedStringKey::strikethroughStyle: return wrap(strikethroughStyle);
    case NSAttributedStringKey::paragraphStyle: return wrap(paragraphStyle);
    case NSAttributedStringKey::link: return wrap(link);
  }
  return std::nullopt;
}

bool NSAttributes::set(NSAttributedStringKey key, const NSAttributeValue& value) {
  switch (key) {
    case NSAttributedStringKey::font: return assign(font, value);
    case NSAttributedStringKey::foregroundColor: return assign(foregroundColor, value);
    case NSAttributedStringKey::backgroundColor: return assign(backgroundColor, value);
    case NSAttributedStringKey::underlineStyle: return assign(underlineStyle, value);
    case NSAttributedStringKey::strikethroughStyle: return assign(strikethroughStyle, value);
    case NSAttributedStringKey::paragraphStyle: return assign(paragraphStyle, value);
    case NSAttributedStringKey::link: return assign(link, value);
  }
  return false;
}

void NSAttributes::remove(NSAttributedStringKey key) {
  switch (key) {
    case NSAttributedStringKey::font: font.reset(); break;
    case NSAttributedStringKey::foregroundColor: foregroundColor.reset(); break;
    case NSAttributedStringKey::backgroundColor: backgroundColor.reset(); break;
    case NSAttributedStringKey::underlineStyle: underlineStyle.reset(); break;
    case NSAttributedStringKey::strikethroughStyle: strikethroughStyle.reset(); break;
    case NSAttributedStringKey::paragraphStyle: paragraphStyle.reset(); break;
    case NSAttributedStringKey::link: link.reset(); break;
  }
}

void NSAttributes::addAll(const NSAttributes& other) {
  // Only attributes present in other are copied, so this can overwrite a value but cannot clear
  // one.
  if (other.font) font = other.font;
  if (other.foregroundColor) foregroundColor = other.foregroundColor;
  if (other.backgroundColor) backgroundColor = other.backgroundColor;
  if (other.underlineStyle) underlineStyle = other.underlineStyle;
  if (other.strikethroughStyle) strikethroughStyle = other.strikethroughStyle;
  if (other.paragraphStyle) paragraphStyle = other.paragraphStyle;
  if (other.link) link = other.link;
}

// ---- the persistent tree ----------------------------------------------------
//
// An AVL tree whose leaves hold chunks of text with their attribute runs (the
// runs of a leaf cover its text exactly, adjacent runs differ). Inner nodes
// hold their two children, the total length and the height. Every node also
// carries the summary of its text (word count, blanks, grapheme clusters;
// see TextSummary.h), made from its children's when it is built, so that the
// counts of any string or snapshot are read at the root. Nodes are never
// changed once built; an edit builds new nodes along the path it touches and
// shares the rest.

namespace pw::attributed {

using AttrPtr = std::shared_ptr<const NSAttributes>;

// The lengths are positive because appendRun drops the rest. The attribute set is shared between
// runs and trees and must not be modified in place.
struct Run {
  NSInteger length;
  AttrPtr attrs;
};

struct Node {
  NSInteger length = 0;
  int height = 0;  // 0 for a leaf
  pw::text::TextSummary stats;
};

struct Inner : Node {
  // Both children are set in every inner node, as makeInner dereferences them. An empty side is
  // expressed by not building the node at all.
  std::shared_ptr<const Node> left, right;
};

// The text is shared on its own, so that changing attributes copies only the
// runs.
struct Leaf : Node {
  std::shared_ptr<const NSString> text;
  std::vector<Run> runs;
};

}  // namespace pw::attributed

namespace {

using pw::attributed::AttrPtr;
using pw::attributed::Inner;
using pw::attributed::Leaf;
using pw::attributed::Node;
using pw::attributed::Run;
using NodePtr = std::shared_ptr<const Node>;

// A leaf is built half full, grows up to kMaxLeaf by typing, then splits in
// two; one below kMinLeaf is merged with its neighbour when an edit passes by.
constexpr NSInteger kMaxLeaf = 1024;
constexpr NSInteger kBuildLeaf = kMaxLeaf / 2;
constexpr NSInteger kMinLeaf = kMaxLeaf / 4;

const AttrPtr& emptyAttrs() {
  // Allocated once and not freed, so it stays usable during static destruction. Sharing one empty
  // set lets attrsEqual succeed on the pointer alone.
  static const AttrPtr* p = new AttrPtr(std::make_shared<NSAttributes>());
  return *p;
}

bool attrsEqual(const AttrPtr& a, const AttrPtr& b) { return a == b || *a == *b; }

const Leaf* asLeaf(const Node* n) { return static_cast<const Leaf*>(n); }
const Inner* asInner(const Node* n) { return static_cast<const Inner*>(n); }
bool isLeaf(const Node* n) { return n->height == 0; }
// A missing tree is -1, one lower than a leaf.
int height(const NodePtr& n) { return n ? n->height : -1; }
NSInteger lengthOf(const NodePtr& n) { return n ? n->length : 0; }

// Moving the location does not shorten the length. With len 10, {8, 5} becomes {8, 2}, {-3, 5}
// becomes {0, 5} and {12, 3} becomes {10, 0}. Comparing with len - loc avoids overflow for huge
// lengths.
NSRange clampRange(NSRange r, NSInteger len) {
  NSInteger loc = std::clamp<NSInteger>(r.location, 0, len);
  NSInteger l = std::max<NSInteger>(r.length, 0);
  if (l > len - loc) l = len - loc;
  return {loc, l};
}

// Text with runs, the raw material of leaves.
struct Content {
  // The run lengths must add up to the size of text by the time a leaf is made. Code that appends
  // to text directly has to append matching runs.
  NSString text;
  std::vector<Run> runs;

  void appendRun(NSInteger length, const AttrPtr& attrs) {
    if (length <= 0) return;
    // Merging here is what keeps adjacent runs of a leaf different, so runs should be added
    // through this method.
    if (!runs.empty() && attrsEqual(runs.back().attrs, attrs)) {
      runs.back().length += length;
    } else {
      runs.push_back({length, attrs});
    }
  }
  // Appends [from, to) of a leaf.
  void appendSlice(const Leaf& leaf, NSInteger from, NSInteger to) { appendSlice(*leaf.text, leaf.runs, from, to); }
  void appendSlice(const NSString& fromText, const std::vector<Run>& fromRuns, NSInteger from, NSInteger to) {
    if (to <= from) return;
    text.append(fromText, std::size_t(from), std::size_t(to - from));
    NSInteger pos = 0;
    for (const Run& r : fromRuns) {
      // Intersects the run with the slice. For runs of 4 and 6 units and the slice [2, 7), the
      // pieces are 2 and 3 units long.
      NSInteger s = std::max(pos, from), e = std::min(pos + r.length, to);
      if (e > s) appendRun(e - s, r.attrs);
      pos += r.length;
      if (pos >= to) break;
    }
  }
  void appendNode(const Node* n) {
    if (!n) return;
    if (isLeaf(n)) {
      appendSlice(*asLeaf(n), 0, n->length);
    } else {
      appendNode(asInner(n)->left.get());
      appendNode(asInner(n)->right.get());
    }
  }
};

// Runs rebuilt in order from runs that already differ from their neighbours:
// a piece joins the run before it when it has the same set, or an equal one
// when either of the two was changed (two pieces that both kept their sets
// are the same run's, with one pointer, or come from runs that differed
// already, so they are not compared).
struct RunBuilder {
  std::vector<Run> runs;
  bool lastChanged = false;

  void add(NSInteger length, const AttrPtr& attrs, bool changed) {
    if (length <= 0) return;
    if (!runs.empty() && (runs.back().attrs == attrs || ((changed || lastChanged) && *runs.back().attrs == *attrs))) {
      runs.back().length += length;
    } else {
      runs.push_back({length, attrs});
    }
    // A kept set that joined an equal one under another pointer is compared
    // next time too: the rest of its own run may follow.
    lastChanged = changed || runs.back().attrs != attrs;
  }
};

NodePtr makeInner(NodePtr l, NodePtr r) {
  auto n = std::make_shared<Inner>();
  n->length = l->length + r->length;
  n->height = std::max(l->height, r->height) + 1;
  n->stats = pw::text::join(l->stats, r->stats);
  n->left = std::move(l);
  n->right = std::move(r);
  return n;
}

// A node over l and r whose heights differ by at most 2, rotated to balance.
NodePtr balanced(NodePtr l, NodePtr r) {
  int hl = l->height, hr = r->height;
  if (hl > hr + 1) {
    const Inner* li = asInner(l.get());
    // The outer grandchild is at least as tall, so a single rotation is enough. With heights 3 and
    // 1 and grandchildren of 2 and 1, the new right node has height 2 and the result height 3.
    if (height(li->left) >= height(li->right)) return makeInner(li->left, makeInner(li->right, std::move(r)));
    // The inner grandchild is taller than its sibling, so it has height 1 or more and the cast to
    // Inner is valid. Its two halves go to the two sides.
    const Inner* lr = asInner(li->right.get());
    return makeInner(makeInner(li->left, lr->left), makeInner(lr->right, std::move(r)));
  }
  // Mirror image of the case above.
  if (hr > hl + 1) {
    const Inner* ri = asInner(r.get());
    if (height(ri->right) >= height(ri->left)) return makeInner(makeInner(std::move(l), ri->left), ri->right);
    const Inner* rl = asInner(ri->left.get());
    return makeInner(makeInner(std::move(l), rl->left), makeInner(rl->right, ri->right));
  }
  return makeInner(std::move(l), std::move(r));
}

// Concatenation of two balanced trees, O(height difference).
NodePtr join(NodePtr a, NodePtr b) {
  if (!a) return b;
  if (!b) return a;
  // Walks down the inner edge of the taller tree until the heights are within 1. A join raises the
  // height by at most one level, so balanced sees a difference of at most 2 on the way back up.
  if (a->height > b->height + 1) {
    const Inner* ai = asInner(a.get());
    return balanced(ai->left, join(ai->right, std::move(b)));
  }
  if (b->height > a->height + 1) {
    const Inner* bi = asInner(b.get());
    return balanced(join(std::move(a), bi->left), bi->right);
  }
  return makeInner(std::move(a), std::move(b));
}

// A leaf over the text with the given runs; `stats` is the text's summary
// when already known (the same text with other attributes).
NodePtr makeLeaf(std::shared_ptr<const NSString> text, std::vector<Run> runs,
                 const pw::text::TextSummary* stats = nullptr) {
  auto leaf = std::make_shared<Leaf>();
  leaf->length = NSInteger(text->size());
  leaf->stats = stats ? *stats : pw::text::summarize(*text);
  leaf->text = std::move(text);
  leaf->runs = std::move(runs);
  return leaf;
}

NodePtr makeLeaf(Content&& c) {
  // This is what keeps empty leaves out of the tree; join, split and concat accept the null
  // result.
  if (c.text.empty()) return nullptr;
  return makeLeaf(std::make_shared<const NSString>(std::move(c.text)), std::move(c.runs));
}

// Needs lo < hi, since an empty interval would recurse without end. The halves differ by at most
// one leaf, which keeps the heights within 1 of each other.
NodePtr balancedFrom(std::vector<NodePtr>& nodes, std::size_t lo, std::size_t hi) {
  if (hi - lo == 1) return nodes[lo];
  std::size_t mid = lo + (hi - lo) / 2;
  return makeInner(balancedFrom(nodes, lo, mid), balancedFrom(nodes, mid, hi));
}

// Leaves of about `target` units each (evenly split) over the content.
NodePtr treeFrom(Content&& c, NSInteger target) {
  NSInteger len = NSInteger(c.text.size());
  // Anything up to kMaxLeaf stays in one leaf, whatever the target.
  if (len <= kMaxLeaf) return makeLeaf(std::move(c));
  // Rounds up. With a target of 512, 1025 units give 3 leaves.
  NSInteger count = (len + target - 1) / target;
  std::vector<NodePtr> leaves;
  leaves.reserve(std::size_t(count));
  for (NSInteger i = 0; i < count; ++i) {
    Content part;
    // Multiplying before dividing spreads the remainder: 1025 units in 3 parts are cut at 341 and
    // 683, giving 341, 342 and 342.
    part.appendSlice(c.text, c.runs, len * i / count, len * (i + 1) / count);
    leaves.push_back(makeLeaf(std::move(part)));
  }
  return balancedFrom(leaves, 0, leaves.size());
}

// The same for text with one attribute set, cut straight into leaves.
NodePtr treeFromString(const NSString& s, const AttrPtr& attrs) {
  const NSInteger len = NSInteger(s.size());
  auto leaf = [&](NSInteger from, NSInteger to) {
    return makeLeaf(std::make_shared<const NSString>(s, std::size_t(from), std::size_t(to - from)),
                    {Run{to - from, attrs}});
  };
  if (len == 0) return nullptr;
  if (len <= kMaxLeaf) return leaf(0, len);
  const NSInteger count = (len + kBuildLeaf - 1) / kBuildLeaf;
  std::vector<NodePtr> leaves;
  leaves.reserve(std::size_t(count));
  for (NSInteger i = 0; i < count; ++i) leaves.push_back(leaf(len * i / count, len * (i + 1) / count));
  return balancedFrom(leaves, 0, leaves.size());
}

// Returns [0, pos) and the rest, either of which may be null. Only a leaf cut in the middle has
// its text copied; the pieces can be smaller than kMinLeaf, which concat repairs at the seam.
std::pair<NodePtr, NodePtr> split(const NodePtr& n, NSInteger pos) {
  if (!n || pos <= 0) return {nullptr, n};
  if (pos >= n->length) return {n, nullptr};
  if (isLeaf(n.get())) {
    const Leaf& leaf = *asLeaf(n.get());
    Content l, r;
    l.appendSlice(leaf, 0, pos);
    r.appendSlice(leaf, pos, leaf.length);
    return {makeLeaf(std::move(l)), makeLeaf(std::move(r))};
  }
  const Inner* in = asInner(n.get());
  NSInteger ll = in->left->length;
  if (pos == ll) return {in->left, in->right};
  if (pos < ll) {
    auto [a, b] = split(in->left, pos);
    // The cut side may have become lower than its sibling, so the pieces are put back with join
    // rather than makeInner.
    return {a, join(b, in->right)};
  }
  auto [a, b] = split(in->right, pos - ll);
  return {join(in->left, a), b};
}

// Needs a non-null tree, as does lastLeaf; concat tests for null before calling either.
const Leaf* firstLeaf(const Node* n) {
  while (!isLeaf(n)) n = asInner(n)->left.get();
  return asLeaf(n);
}
const Leaf* lastLeaf(const Node* n) {
  while (!isLeaf(n)) n = asInner(n)->right.get();
  return asLeaf(n);
}

// Concatenation that also merges the two leaves at the seam when one of them
// is small, so that edits do not leave a trail of tiny leaves.
NodePtr concat(NodePtr a, NodePtr b) {
  if (!a) return b;
  if (!b) return a;
  const Leaf* la = lastLeaf(a.get());
  const Leaf* lb = firstLeaf(b.get());
  // Both seam leaves are large enough, so the trees are joined without copying text.
  if (la->length >= kMinLeaf && lb->length >= kMinLeaf) return join(std::move(a), std::move(b));
  Content c;
  c.appendSlice(*la, 0, la->length);
  c.appendSlice(*lb, 0, lb->length);
  // These cuts fall exactly on leaf boundaries, so split copies no text here. The result is null
  // when the seam leaf was the whole tree.
  NodePtr rest = split(a, a->length - la->length).first;
  NodePtr tail = split(b, lb->length).second;
  // A small leaf beside a nearly full one can exceed kMaxLeaf, in which case treeFrom divides them
  // again: 255 + 1024 = 1279 units become 3 leaves.
  return join(join(std::move(rest), treeFrom(std::move(c), kBuildLeaf)), std::move(tail));
}

// The edit inside one leaf: copies that leaf and the path to it. nullopt when
// [a, b] spans leaves or the leaf would become small.
std::optional<NodePtr> localEdit(const NodePtr& n, NSInteger a, NSInteger b, const Content& piece, bool isRoot) {
  if (isLeaf(n.get())) {
    const Leaf& leaf = *asLeaf(n.get());
    NSInteger newLength = leaf.length - (b - a) + NSInteger(piece.text.size());
    // Refusing makes replaceRange take the split and concat route, which merges the short leaf
    // with a neighbour. A root leaf has no neighbour and may shrink freely.
    if (newLength < kMinLeaf && !isRoot) return std::nullopt;
    Content c;
    c.text.reserve(std::size_t(newLength));
    c.appendSlice(leaf, 0, a);
    c.text += piece.text;
    for (const Run& r : piece.runs) c.appendRun(r.length, r.attrs);
    c.appendSlice(leaf, b, leaf.length);
    // Deleting all the text of a root leaf gives a null tree, which is a success and distinct from
    // nullopt.
    return treeFrom(std::move(c), kBuildLeaf);
  }
  const Inner* in = asInner(n.get());
  NSInteger ll = in->left->length;
  // An insertion exactly between two subtrees goes to the left one, so it extends the leaf before
  // it.
  if (b <= ll) {
    auto sub = localEdit(in->left, a, b, piece, false);
    if (!sub) return std::nullopt;
    // The edited leaf may have split into several and grown taller, so the path is rebuilt with
    // join.
    return join(std::move(*sub), in->right);
  }
  if (a >= ll) {
    auto sub = localEdit(in->right, a - ll, b - ll, piece, false);
    if (!sub) return std::nullopt;
    return join(in->left, std::move(*sub));
  }
  // The range crosses the boundary between the children, so no single leaf holds it.
  return std::nullopt;
}

NodePtr replaceRange(const NodePtr& root, NSInteger a, NSInteger b, const NodePtr& piece) {
  // Expects 0 <= a <= b <= length. The piece is flattened for the one-leaf attempt only while it
  // is small; a larger one is linked in below with most of its nodes shared.
  if (root && lengthOf(piece) <= kMaxLeaf) {
    Content c;
    c.appendNode(piece.get());
    if (auto done = localEdit(root, a, b, c, true)) return *done;
  }
  auto [left, rest] = split(root, a);
  // Positions in rest count from a, hence b - a.
  NodePtr right = split(rest, b - a).second;
  return concat(concat(std::move(left), piece), std::move(right));
}

// Maps the attributes of the runs over [a, b) of a leaf through `fn`, in
// place; false (and the runs untouched) when nothing changes. Only the runs
// the range meets are rebuilt, and only they and their two neighbours are
// compared (the others already differ from their neighbours).
template <class Fn>
bool remapRuns(std::vector<Run>& runs, NSInteger a, NSInteger b, Fn& fn) {
  std::size_t first = 0;
  NSInteger pos = 0;
  while (first < runs.size() && pos + runs[first].length <= a) pos += runs[first++].length;
  std::size_t last = first;  // one past the last run the range meets
  std::vector<AttrPtr> mapped;
  bool changed = false;
  for (NSInteger at = pos; last < runs.size() && at < b; at += runs[last++].length) {
    mapped.push_back(fn(runs[last].attrs));
    if (mapped.back() != runs[last].attrs) changed = true;
  }
  if (!changed) return false;
  // The new runs from the neighbour before to the neighbour after.
  const std::size_t from = first > 0 ? first - 1 : first;
  const std::size_t to = std::min(last + 1, runs.size());
  RunBuilder c;
  if (from < first) c.add(runs[from].length, runs[from].attrs, false);
  NSInteger s = pos;
  for (std::size_t i = first; i < last; ++i) {
    const Run& r = runs[i];
    const NSInteger e = s + r.length, ms = std::max(s, a), me = std::min(e, b);
    c.add(ms - s, r.attrs, false);
    c.add(me - ms, mapped[i - first], mapped[i - first] != r.attrs);
    c.add(e - me, r.attrs, false);
    s = e;
  }
  if (last < to) c.add(runs[last].length, runs[last].attrs, false);
  const auto at = runs.begin() + std::ptrdiff_t(from);
  const std::size_t common = std::min(c.runs.size(), to - from);
  std::move(c.runs.begin(), c.runs.begin() + std::ptrdiff_t(common), at);
  if (common < to - from) {
    runs.erase(at + std::ptrdiff_t(common), runs.begin() + std::ptrdiff_t(to));
  } else {
    runs.insert(at + std::ptrdiff_t(common), std::make_move_iterator(c.runs.begin() + std::ptrdiff_t(common)),
                std::make_move_iterator(c.runs.end()));
  }
  return true;
}

// An inner node over new children with the same text as `old` (only
// attributes changed), so its summary stays.
NodePtr remadeInner(const Inner& old, NodePtr l, NodePtr r) {
  auto n = std::make_shared<Inner>();
  n->length = old.length;
  n->height = old.height;
  n->stats = old.stats;
  n->left = std::move(l);
  n->right = std::move(r);
  return n;
}

// The runs of a leaf starting at `base` with the attributes of every part
// inside `ranges` (sorted, disjoint, not empty) mapped through
// fn(attributes, the range); false when nothing changes.
template <class Fn>
bool remapRunsInRanges(const std::vector<Run>& runs, NSInteger base, std::span<const NSRange> ranges, Fn& fn,
                       std::vector<Run>& out) {
  RunBuilder c;
  c.runs.reserve(runs.size() + 2 * ranges.size());
  bool changed = false;
  NSInteger pos = base;
  std::size_t k = 0;
  for (const Run& r : runs) {
    const NSInteger end = pos + r.length;
    NSInteger at = pos;
    pos = end;
    while (at < end) {
      while (k < ranges.size() && NSMaxRange(ranges[k]) <= at) ++k;
      if (k == ranges.size() || ranges[k].location >= end) {
        c.add(end - at, r.attrs, false);
        break;
      }
      if (ranges[k].location > at) {
        c.add(ranges[k].location - at, r.attrs, false);
        at = ranges[k].location;
      }
      const NSInteger covered = std::min(end, NSMaxRange(ranges[k]));
      AttrPtr mapped = fn(r.attrs, ranges[k]);
      const bool differs = mapped != r.attrs;
      changed = changed || differs;
      c.add(covered - at, mapped, differs);
      at = covered;
    }
  }
  if (!changed) return false;
  // The room reserved for the most pieces a leaf could come to would stay
  // with the text.
  if (c.runs.capacity() - c.runs.size() > c.runs.size() / 4 + 2) c.runs.shrink_to_fit();
  out = std::move(c.runs);
  return true;
}

// Maps the attributes of [a, b) through `fn`, sharing every subtree whose
// attributes come out unchanged.
template <class Fn>
NodePtr mapAttributes(const NodePtr& n, NSInteger a, NSInteger b, Fn& fn) {
  if (!n || b <= 0 || a >= n->length) return n;
  if (isLeaf(n.get())) {
    // A new leaf: its runs are built in one pass, as for many ranges.
    const Leaf& leaf = *asLeaf(n.get());
    const NSRange range{std::max<NSInteger>(a, 0), std::min(b, n->length) - std::max<NSInteger>(a, 0)};
    std::vector<Run> runs;
    auto byRange = [&fn](const AttrPtr& attrs, const NSRange&) { return fn(attrs); };
    if (!remapRunsInRanges(leaf.runs, 0, std::span<const NSRange>(&range, 1), byRange, runs)) return n;
    return makeLeaf(leaf.text, std::move(runs), &leaf.stats);
  }
  const Inner* in = asInner(n.get());
  NSInteger ll = in->left->length;
  NodePtr l = mapAttributes(in->left, a, b, fn);
  NodePtr r = mapAttributes(in->right, a - ll, b - ll, fn);
  if (l == in->left && r == in->right) return n;
  return remadeInner(*in, std::move(l), std::move(r));
}

// The same for a string's own tree: the nodes that no other string or
// snapshot holds (the root and each child down from an unshared node) are
// changed in place; below the first shared node the path is copied as above.
// Nodes are shared only through their owners, so a node held once under an
// unshared parent is reachable from this string alone.
template <class Fn>
void mapAttributesInPlace(NodePtr& n, NSInteger a, NSInteger b, Fn& fn) {
  if (!n || b <= 0 || a >= n->length) return;
  if (n.use_count() != 1) {
    n = mapAttributes(n, a, b, fn);
    return;
  }
  // The nodes were made mutable (make_shared of Leaf or Inner) and are only
  // seen as const by the strings that share them; this one shares nothing.
  if (isLeaf(n.get())) {
    remapRuns(const_cast<Leaf*>(asLeaf(n.get()))->runs, a, b, fn);
    return;
  }
  Inner* in = const_cast<Inner*>(asInner(n.get()));
  const NSInteger ll = in->left->length;
  mapAttributesInPlace(in->left, a, b, fn);
  mapAttributesInPlace(in->right, a - ll, b - ll, fn);
}

// The ranges that meet the left child of a node whose left child ends at
// `mid`, and those that meet the right one (a range across the middle meets
// both).
std::pair<std::span<const NSRange>, std::span<const NSRange>> splitRanges(std::span<const NSRange> ranges,
                                                                          NSInteger mid) {
  const auto leftEnd =
      std::partition_point(ranges.begin(), ranges.end(), [mid](const NSRange& r) { return r.location < mid; });
  const auto rightBegin =
      std::partition_point(ranges.begin(), ranges.end(), [mid](const NSRange& r) { return NSMaxRange(r) <= mid; });
  return {std::span<const NSRange>(ranges.begin(), leftEnd), std::span<const NSRange>(rightBegin, ranges.end())};
}

// The same over many ranges at once: `ranges` are sorted, disjoint, not empty,
// and each meets the node, which starts at `base`; fn(attributes, range) maps
// the part in a range. Each leaf they touch is rebuilt once, whatever the
// number of ranges in it.
template <class Fn>
NodePtr mapAttributesInRanges(const NodePtr& n, NSInteger base, std::span<const NSRange> ranges, Fn& fn) {
  if (isLeaf(n.get())) {
    const Leaf& leaf = *asLeaf(n.get());
    std::vector<Run> runs;
    if (!remapRunsInRanges(leaf.runs, base, ranges, fn, runs)) return n;
    return makeLeaf(leaf.text, std::move(runs), &leaf.stats);
  }
  const Inner* in = asInner(n.get());
  const auto [left, right] = splitRanges(ranges, base + in->left->length);
  NodePtr l = left.empty() ? in->left : mapAttributesInRanges(in->left, base, left, fn);
  NodePtr r = right.empty() ? in->right : mapAttributesInRanges(in->right, base + in->left->length, right, fn);
  if (l == in->left && r == in->right) return n;
  return remadeInner(*in, std::move(l), std::move(r));
}

// The same in place, on the part of the tree this string alone holds (as
// mapAttributesInPlace).
template <class Fn>
void mapAttributesInRangesInPlace(NodePtr& n, NSInteger base, std::span<const NSRange> ranges, Fn& fn) {
  if (n.use_count() != 1) {
    n = mapAttributesInRanges(n, base, ranges, fn);
    return;
  }
  if (isLeaf(n.get())) {
    Leaf* leaf = const_cast<Leaf*>(asLeaf(n.get()));
    remapRunsInRanges(leaf->runs, base, ranges, fn, leaf->runs);
    return;
  }
  Inner* in = const_cast<Inner*>(asInner(n.get()));
  const NSInteger mid = base + in->left->length;
  const auto [left, right] = splitRanges(ranges, mid);
  if (!left.empty()) mapAttributesInRangesInPlace(in->left, base, left, fn);
  if (!right.empty()) mapAttributesInRangesInPlace(in->right, mid, right, fn);
}

// A set equal to `attributes`: one of the last sets made this way when one
// is equal, so that the results of changes share sets from one change to the
// next (equal sets under one pointer merge and compare at once), otherwise a
// new one. The last few are held per thread.
AttrPtr shareable(NSAttributes&& attributes) {
  static thread_local std::vector<AttrPtr> made;  // newest last
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (**it == attributes) return *it;
  AttrPtr set = std::make_shared<const NSAttributes>(std::move(attributes));
  if (made.size() == 64) made.erase(made.begin());
  made.push_back(set);
  return set;
}

// Applies a change to attribute sets, once per distinct set, keeps the
// original set when the change leaves it equal, and lets equal results share
// one set (so that runs made equal merge).
template <class Change>
struct Mapper {
  explicit Mapper(Change c) : change(std::move(c)) {}
  Change change;
  // The result for each input set met so far: the first few in a list, the
  // rest by address. The inputs are held, so that no address is reused while
  // the mapping lasts (a change in place may free a set it replaced).
  static constexpr std::size_t kFew = 32;
  std::vector<std::pair<AttrPtr, AttrPtr>> few;
  std::unordered_map<const NSAttributes*, std::pair<AttrPtr, AttrPtr>> memo;

  AttrPtr operator()(const AttrPtr& in) {
    if (in == lastIn) return lastOut;  // neighbouring runs often share sets
    lastIn = in;
    lastOut = lookUp(in);
    return lastOut;
  }

 private:
  AttrPtr lastIn, lastOut;

  AttrPtr lookUp(const AttrPtr& in) {
    for (const auto& [from, to] : few)
      if (from == in) return to;
    if (auto it = memo.find(in.get()); it != memo.end()) return it->second.second;
    NSAttributes next = *in;
    change(next);
    const AttrPtr out = next == *in ? in : shareable(std::move(next));
    if (few.size() < kFew) {
      few.emplace_back(in, out);
    } else {
      memo.emplace(in.get(), std::pair(in, out));
    }
    return out;
  }
};

// Visits the runs from the one holding `from` onwards; fn(attrs, start, length)
// returns false to stop. Returns false when stopped.
template <class Fn>
bool forEachRun(const Node* n, NSInteger base, NSInteger from, const Fn& fn) {
  if (isLeaf(n)) {
    NSInteger pos = base;
    for (const Run& r : asLeaf(n)->runs) {
      // A run that contains `from` is passed whole, so its start may lie before `from`. Runs
      // ending at or before it are skipped without a call.
      if (pos + r.length > from && !fn(r.attrs, pos, r.length)) return false;
      pos += r.length;
    }
    return true;
  }
  const Inner* in = asInner(n);
  NSInteger mid = base + in->left->length;
  // The left subtree is skipped when it ends at or before `from`, which keeps the descent to the
  // first run proportional to the height.
  if (from < mid && !forEachRun(in->left.get(), base, from, fn)) return false;
  return forEachRun(in->right.get(), mid, from, fn);
}

// Visits the runs from the one holding `from` backwards.
template <class Fn>
bool forEachRunBackward(const Node* n, NSInteger base, NSInteger from, const Fn& fn) {
  if (isLeaf(n)) {
    const std::vector<Run>& runs = asLeaf(n)->runs;
    NSInteger end = base + n->length;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      NSInteger start = end - it->length;
      // The mirror of forEachRun: runs that start after `from` are skipped, and the one containing
      // it comes first.
      if (start <= from && !fn(it->attrs, start, it->length)) return false;
      end = start;
    }
    return true;
  }
  const Inner* in = asInner(n);
  NSInteger mid = base + in->left->length;
  if (from >= mid && !forEachRunBackward(in->right.get(), mid, from, fn)) return false;
  return forEachRunBackward(in->left.get(), base, from, fn);
}

// The longest range around a run made of runs for which same(attributes)
// holds.
template <class Same>
NSRange extent(const Node* root, NSInteger runStart, NSInteger runLength, const Same& same) {
  NSInteger start = runStart, end = runStart + runLength;
  // Equal runs can sit on both sides of a leaf boundary, so the search has to go beyond the given
  // run. If the run ends the text, nothing is visited.
  forEachRun(root, 0, end, [&](const AttrPtr& a, NSInteger s, NSInteger l) {
    if (!same(a)) return false;
    end = s + l;
    return true;
  });
  if (start > 0) {
    // Starts at the last unit before the run, which exists only when start is above 0.
    forEachRunBackward(root, 0, start - 1, [&](const AttrPtr& a, NSInteger s, NSInteger) {
      if (!same(a)) return false;
      start = s;
      return true;
    });
  }
  return {start, end - start};
}

// Visits the runs that meet `range` in groups of neighbours for which
// same(group, next) holds, each clipped to the range: emit(attributes of the
// group's first run, group range) returns false to stop.
template <class Same, class Emit>
void forEachGroup(const Node* root, NSRange range, const Same& same, const Emit& emit) {
  // Covers the empty string too: its clamped ranges have length 0, so the null root is not
  // dereferenced.
  if (range.length == 0) return;
  NSInteger end = NSMaxRange(range);
  AttrPtr group;
  NSInteger groupStart = range.location, groupEnd = range.location;
  // Tells a stop by emit apart from the normal end of the walk; without it the last group would be
  // emitted again after a stop.
  bool stopped = false;
  forEachRun(root, 0, range.location, [&](const AttrPtr& a, NSInteger s, NSInteger l) {
    if (s >= end) return false;
    NSInteger cs = std::max(s, range.location), ce = std::min(s + l, end);
    // Compares with the first run of the group, not the previous one, so same should be an
    // equivalence.
    if (group && same(*group, *a)) {
      groupEnd = ce;
      return true;
    }
    if (group && !emit(*group, NSRange{groupStart, groupEnd - groupStart})) {
      stopped = true;
      return false;
    }
    group = a;
    groupStart = cs;
    groupEnd = ce;
    return true;
  });
  // A group is emitted only when a different run follows, so the last one is still pending here.
  if (group && !stopped) emit(*group, NSRange{groupStart, groupEnd - groupStart});
}

struct RunAt {
  AttrPtr attrs;
  NSInteger start = 0, length = 0;
};

// The root must not be null. An index at or past the end finds no run and leaves attrs null, so
// callers check or clamp the index first.
RunAt runAt(const Node* root, NSInteger index) {
  RunAt found;
  forEachRun(root, 0, index, [&](const AttrPtr& a, NSInteger s, NSInteger l) {
    found = {a, s, l};
    return false;
  });
  return found;
}

bool keyEqual(const NSAttributes& a, const NSAttributes& b, NSAttributedStringKey key) {
  switch (key) {
    // Compares optionals, so two sets that both lack the key count as equal, and present differs
    // from absent.
    case NSAttributedStringKey::font: return a.font == b.font;
    case NSAttributedStringKey::foregroundColor: return a.foregroundColor == b.foregroundColor;
    case NSAttributedStringKey::backgroundColor: return a.backgroundColor == b.backgroundColor;
    case NSAttributedStringKey::underlineStyle: return a.underlineStyle == b.underlineStyle;
    case NSAttributedStringKey::strikethroughStyle: return a.strikethroughStyle == b.strikethroughStyle;
    case NSAttributedStringKey::paragraphStyle: return a.paragraphStyle == b.paragraphStyle;
    case NSAttributedStringKey::link: return a.link == b.link;
  }
  return true;
}

// Equal text and attributes over `count` units from offsets in two leaves.
bool leafSegmentsEqual(const Leaf& a, NSInteger oa, const Leaf& b, NSInteger ob, NSInteger count) {
  // Leaves that differ only in attributes often share their text object; at the same offset the
  // character comparison is then skipped.
  if ((a.text != b.text || oa != ob) &&
      a.text->compare(std::size_t(oa), std::size_t(count), *b.text, std::size_t(ob), std::size_t(count)) != 0) {
    return false;
  }
  // Walk both run lists over the segment.
  std::size_t ia = 0, ib = 0;
  NSInteger ea = 0, eb = 0;  // end of the current run in leaf coordinates
  while (ia < a.runs.size() && ea + a.runs[ia].length <= oa) ea += a.runs[ia++].length;
  while (ib < b.runs.size() && eb + b.runs[ib].length <= ob) eb += b.runs[ib++].length;
  // The skipping loops stop at the run containing the offset, which exists because the caller
  // passes segments of at least one unit inside both leaves.
  ea += a.runs[ia].length;
  eb += b.runs[ib].length;
  NSInteger done = 0;
  while (done < count) {
    if (!attrsEqual(a.runs[ia].attrs, b.runs[ib].attrs)) return false;
    // Goes to the nearest run end on either side or to the end of the segment. Runs of 4 and 6
    // against a single run of 10 are compared in steps of 4 and 6.
    NSInteger step = std::min({ea - (oa + done), eb - (ob + done), count - done});
    done += step;
    // Leaves before the indices advance, as there may be no next run in the leaf.
    if (done >= count) break;
    if (oa + done == ea) ea += a.runs[++ia].length;
    if (ob + done == eb) eb += b.runs[++ib].length;
  }
  return true;
}

bool treesEqual(const NodePtr& x, const NodePtr& y) {
  if (x == y) return true;
  // Only a null tree has length 0, so past this point neither side is null.
  if (lengthOf(x) != lengthOf(y)) return false;
  // Two frontiers of subtrees still to compare, at the same position; the
  // offset says how much of the top leaf is already compared.
  std::vector<const Node*> sa{x.get()}, sb{y.get()};
  NSInteger oa = 0, ob = 0;
  auto expand = [](std::vector<const Node*>& s) {
    const Inner* in = asInner(s.back());
    s.pop_back();
    // The right child is pushed first so that the left one is on top and comes next in text order.
    s.push_back(in->right.get());
    s.push_back(in->left.get());
  };
  while (!sa.empty() && !sb.empty()) {
    const Node* a = sa.back();
    const Node* b = sb.back();
    // This is what makes comparing a string with a lightly edited copy cheap. The offsets must
    // match as well, since one leaf can appear at different positions.
    if (a == b && oa == ob) {  // shared subtree: same content
      sa.pop_back();
      sb.pop_back();
      oa = ob = 0;
      continue;
    }
    NSInteger ra = a->length - oa, rb = b->length - ob;
    // Opens the side with more left to compare, which gives shared subtrees a chance to line up.
    // An offset is nonzero only on a leaf, so opening an inner node loses no progress.
    if (!isLeaf(a) && (isLeaf(b) || ra >= rb)) {
      expand(sa);
      continue;
    }
    if (!isLeaf(b)) {
      expand(sb);
      continue;
    }
    NSInteger m = std::min(ra, rb);
    if (!leafSegmentsEqual(*asLeaf(a), oa, *asLeaf(b), ob, m)) return false;
    oa += m;
    ob += m;
    if (oa == a->length) {
      sa.pop_back();
      oa = 0;
    }
    if (ob == b->length) {
      sb.pop_back();
      ob = 0;
    }
  }
  // With equal total lengths both stacks run out together.
  return sa.empty() && sb.empty();
}

void appendText(const Node* n, NSString& out) {
  if (isLeaf(n)) {
    out += *asLeaf(n)->text;
    return;
  }
  appendText(asInner(n)->left.get(), out);
  appendText(asInner(n)->right.get(), out);
}

bool valueFitsKey(NSAttributedStringKey key, const NSAttributeValue& value) {
  // Tries the value on a throwaway set, so the type rules stay in NSAttributes::set alone.
  NSAttributes probe;
  return probe.set(key, value);
}

}  // namespace

namespace pw::attributed {

// The ranges gathered for one key and value (clamped, not empty). Only their
// union matters: while few they are listed as they came, then marked unit by
// unit in a bit set over the text, whose size does not grow with their
// number.
struct Gathered {
  static constexpr std::size_t kListed = 4096;

  int depth = 0;
  NSAttributedStringKey key = NSAttributedStringKey::font;
  // A removal of the key over a range, before the additions (clamped, not
  // empty).
  std::optional<NSRange> removal;
  std::optional<NSAttributeValue> value;
  std::vector<NSRange> listed;
  std::vector<std::uint64_t> marked;  // empty while the ranges are listed

  bool hasAdditions() const { return !listed.empty() || !marked.empty(); }
  bool empty() const { return !removal && !hasAdditions(); }
  void clear() {
    removal.reset();
    listed.clear();
    marked = {};
  }
  void add(NSRange r, NSInteger textLength) {
    if (marked.empty() && listed.size() < kListed) {
      listed.push_back(r);
      return;
    }
    if (marked.empty()) {
      marked.assign((std::size_t(textLength) + 63) / 64, 0);
      for (const NSRange& l : listed) mark(l);
      listed = {};
    }
    mark(r);
  }
  void mark(NSRange r) {
    for (auto at = std::size_t(r.location), end = std::size_t(NSMaxRange(r)); at < end;) {
      const std::size_t word = at / 64, bit = at % 64, take = std::min<std::size_t>(64 - bit, end - at);
      marked[word] |= (take == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << take) - 1)) << bit;
      at += take;
    }
  }
  // Calls visit(ranges) with the marked units as sorted, disjoint ranges, a
  // slice of them at a time, from the start of the text.
  template <class Visit>
  void forEachMarkedSlice(const Visit& visit) const {
    const std::size_t units = marked.size() * 64;
    // The first unit at or after `from` that is marked (or not), or `units`.
    auto next = [&](std::size_t from, bool isMarked) {
      while (from < units) {
        const std::uint64_t word = (isMarked ? marked[from / 64] : ~marked[from / 64]) >> (from % 64);
        if (word != 0) return from + std::size_t(std::countr_zero(word));
        from = (from / 64 + 1) * 64;
      }
      return units;
    };
    std::vector<NSRange> slice;
    slice.reserve(16384);
    for (std::size_t at = next(0, true); at < units;) {
      const std::size_t end = next(at, false);
      slice.push_back(NSRange{NSInteger(at), NSInteger(end - at)});
      if (slice.size() == slice.capacity()) {
        visit(std::span<const NSRange>(slice));
        slice.clear();
      }
      at = next(end, true);
    }
    if (!slice.empty()) visit(std::span<const NSRange>(slice));
  }
};

}  // namespace pw::attributed

namespace {

// Sorts ranges (not empty) and merges those that overlap or touch.
void sortAndMerge(std::vector<NSRange>& ranges) {
  if (ranges.empty()) return;
  auto before = [](const NSRange& x, const NSRange& y) { return x.location < y.location; };
  if (!std::is_sorted(ranges.begin(), ranges.end(), before)) std::sort(ranges.begin(), ranges.end(), before);
  std::size_t out = 0;
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    NSRange& last = ranges[out];
    if (ranges[i].location <= NSMaxRange(last)) {
      last.length = std::max(NSMaxRange(last), NSMaxRange(ranges[i])) - last.location;
    } else {
      ranges[++out] = ranges[i];
    }
  }
  ranges.resize(out + 1);
}

// Adds the key with the value over each of the ranges (clamped, not empty),
// in one pass. With one value for every range, applying them in turn gives
// the value over their union.
void addInRanges(NodePtr& root, NSAttributedStringKey key, const NSAttributeValue& value, std::vector<NSRange> ranges) {
  sortAndMerge(ranges);
  if (ranges.empty()) return;
  Mapper set([&](NSAttributes& a) { a.set(key, value); });
  auto fn = [&set](const AttrPtr& attrs, const NSRange&) { return set(attrs); };
  mapAttributesInRangesInPlace(root, 0, ranges, fn);
}

}  // namespace

// ---- NSAttributedString -----------------------------------------------------

NSAttributedString::NSAttributedString() = default;

NSAttributedString::NSAttributedString(const NSString& string) : NSAttributedString(string, NSAttributes{}) {}

NSAttributedString::NSAttributedString(const NSString& string, const NSAttributes& attributes) {
  AttrPtr attrs = attributes.empty() ? emptyAttrs() : std::make_shared<const NSAttributes>(attributes);
  root_ = treeFromString(string, attrs);
}

// Adopts an existing tree without copying, which is how substrings share nodes with their source.
NSAttributedString::NSAttributedString(std::shared_ptr<const pw::attributed::Node> root) : root_(std::move(root)) {}

// A copy or a moved-to string holds the contents with what was gathered
// applied; the source stays in its editing bracket.
NSAttributedString::NSAttributedString(const NSAttributedString& other) : root_(other.tree()) {}

NSAttributedString::NSAttributedString(NSAttributedString&& other) noexcept
    : root_((other.tree(), std::move(other.root_))) {}

// Assigning replaces the whole contents: what was gathered for the old ones
// no longer matters.
NSAttributedString& NSAttributedString::operator=(const NSAttributedString& other) {
  root_ = other.tree();
  if (gathered_) gathered_->clear();
  return *this;
}

NSAttributedString& NSAttributedString::operator=(NSAttributedString&& other) noexcept {
  if (this != &other) {
    root_ = (other.tree(), std::move(other.root_));
    if (gathered_) gathered_->clear();
  }
  return *this;
}

NSAttributedString::~NSAttributedString() = default;

// Length and statistics read the root as it is: gathered additions change
// attributes only.

NSInteger NSAttributedString::length() const { return lengthOf(root_); }

NSString NSAttributedString::string() const {
  NSString out;
  if (!root_) return out;
  // One reservation for the full length avoids regrowth while the leaves are appended.
  out.reserve(std::size_t(root_->length));
  appendText(root_.get(), out);
  return out;
}

NSAttributes NSAttributedString::attributesAtIndex(NSInteger index, NSRange* effectiveRange) const {
  if (index < 0 || index >= length()) {
    if (effectiveRange) *effectiveRange = {index, 0};
    return {};
  }
  const Node* root = tree().get();
  RunAt run = runAt(root, index);
  if (effectiveRange) {
    *effectiveRange = extent(root, run.start, run.length, [&](const AttrPtr& a) { return attrsEqual(a, run.attrs); });
  }
  return *run.attrs;
}

std::optional<NSAttributeValue> NSAttributedString::attribute(NSAttributedStringKey key, NSInteger index,
                                                              NSRange* effectiveRange) const {
  if (index < 0 || index >= length()) {
    if (effectiveRange) *effectiveRange = {index, 0};
    return std::nullopt;
  }
  const Node* root = tree().get();
  RunAt run = runAt(root, index);
  if (effectiveRange) {
    *effectiveRange =
        extent(root, run.start, run.length, [&](const AttrPtr& a) { return keyEqual(*a, *run.attrs, key); });
  }
  return run.attrs->get(key);
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
  NSRange r = clampRange(range, length());
  if (r.location == 0 && r.length == length()) return *this;
  NodePtr rest = split(tree(), r.location).second;
  return NSAttributedString(split(rest, r.length).first);
}

void NSAttributedString::enumerateAttributesInRange(NSRange range, const AttributesBlock& block) const {
  bool stop = false;
  auto same = [](const NSAttributes& a, const NSAttributes& b) { return &a == &b || a == b; };
  // The block may edit this string: the tree being visited stays alive and
  // unchanged (held twice, an edit copies instead of changing it in place).
  const NodePtr visited = tree();
  forEachGroup(visited.get(), clampRange(range, length()), same, [&](const NSAttributes& a, NSRange r) {
    block(a, r, &stop);
    return !stop;
  });
}

void NSAttributedString::enumerateAttribute(NSAttributedStringKey key, NSRange range,
                                            const AttributeBlock& block) const {
  bool stop = false;
  auto same = [key](const NSAttributes& a, const NSAttributes& b) { return keyEqual(a, b, key); };
  const NodePtr visited = tree();  // as above
  forEachGroup(visited.get(), clampRange(range, length()), same, [&](const NSAttributes& a, NSRange r) {
    block(a.get(key), r, &stop);
    return !stop;
  });
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString& other) const {
  return treesEqual(tree(), other.tree());
}

NSMutableAttributedString NSAttributedString::mutableCopy() const { return NSMutableAttributedString(*this); }

// ---- NSMutableAttributedString ------------------------------------------------

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSString& string) {
  NSRange r = clampRange(range, length());
  AttrPtr attrs = emptyAttrs();
  if (tree()) {
    NSInteger from = r.length > 0 ? r.location : (r.location > 0 ? r.location - 1 : 0);
    attrs = runAt(root_.get(), from).attrs;
  }
  root_ = replaceRange(root_, r.location, NSMaxRange(r), treeFromString(string, attrs));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString& string) {
  NSRange r = clampRange(range, length());
  const NodePtr piece = string.tree();  // first: `string` may be this string
  root_ = replaceRange(tree(), r.location, NSMaxRange(r), piece);
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& string, NSInteger location) {
  // The location is clamped by the callee, so one past the end appends.
  replaceCharactersInRange(NSRange{location, 0}, string);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& string) {
  replaceCharactersInRange(NSRange{length(), 0}, string);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
  replaceCharactersInRange(range, NSAttributedString());
}

void NSMutableAttributedString::setAttributedString(const NSAttributedString& string) {
  NSAttributedString::operator=(string);
}

void NSMutableAttributedString::setAttributes(const NSAttributes& attributes, NSRange range) {
  NSRange r = clampRange(range, length());
  if (r.length == 0) return;
  AttrPtr shared = attributes.empty() ? emptyAttrs() : shareable(NSAttributes(attributes));
  auto fn = [&](const AttrPtr& in) { return attrsEqual(in, shared) ? in : shared; };
  tree();
  mapAttributesInPlace(root_, r.location, NSMaxRange(r), fn);
}

void NSMutableAttributedString::addAttribute(NSAttributedStringKey key, const NSAttributeValue& value, NSRange range) {
  if (!valueFitsKey(key, value)) return;
  NSRange r = clampRange(range, length());
  if (r.length == 0) return;
  if (gathered_) {
    gatherAddition(key, value, r);
    return;
  }
  Mapper fn([&](NSAttributes& a) { a.set(key, value); });
  mapAttributesInPlace(root_, r.location, NSMaxRange(r), fn);
}

void NSMutableAttributedString::addAttributes(const NSAttributes& attributes, NSRange range) {
  NSRange r = clampRange(range, length());
  if (r.length == 0 || attributes.empty()) return;
  Mapper fn([&](NSAttributes& a) { a.addAll(attributes); });
  tree();
  mapAttributesInPlace(root_, r.location, NSMaxRange(r), fn);
}

void NSMutableAttributedString::removeAttribute(NSAttributedStringKey key, NSRange range) {
  NSRange r = clampRange(range, length());
  if (r.length == 0) return;
  if (gathered_) {  // gathered when it comes first: later additions of the key join it
    applyGathered();
    gathered_->key = key;
    gathered_->removal = r;
    return;
  }
  Mapper fn([&](NSAttributes& a) { a.remove(key); });
  tree();
  mapAttributesInPlace(root_, r.location, NSMaxRange(r), fn);
}

void NSMutableAttributedString::gatherAddition(NSAttributedStringKey key, const NSAttributeValue& value, NSRange r) {
  pw::attributed::Gathered& g = *gathered_;
  if (!g.empty() && (g.key != key || (g.hasAdditions() && !(*g.value == value)))) applyGathered();
  if (!g.hasAdditions()) {
    g.key = key;
    g.value = value;
  }
  g.add(r, length());
}

void NSMutableAttributedString::addAttributeInRanges(NSAttributedStringKey key, const NSAttributeValue& value,
                                                     std::span<const NSRange> ranges) {
  if (!valueFitsKey(key, value)) return;
  const NSInteger len = length();
  if (gathered_) {
    for (NSRange r : ranges) {
      const NSRange c = clampRange(r, len);
      if (c.length > 0) gatherAddition(key, value, c);
    }
    return;
  }
  std::vector<NSRange> clamped;
  clamped.reserve(ranges.size());
  for (NSRange r : ranges) {
    NSRange c = clampRange(r, len);
    if (c.length > 0) clamped.push_back(c);
  }
  tree();
  addInRanges(root_, key, value, std::move(clamped));
}

void NSMutableAttributedString::beginEditing() {
  if (!gathered_) gathered_ = std::make_unique<pw::attributed::Gathered>();
  ++gathered_->depth;
}

void NSMutableAttributedString::endEditing() {
  if (!gathered_ || --gathered_->depth > 0) return;
  applyGathered();
  gathered_.reset();
}

void NSAttributedString::applyGathered() const {
  pw::attributed::Gathered& g = *gathered_;
  if (g.empty()) return;
  Mapper set([&](NSAttributes& a) { a.set(g.key, *g.value); });
  Mapper remove([&](NSAttributes& a) { a.remove(g.key); });
  // The parts to change, in order, a slice at a time: the additions, and
  // between them what the removal covers (the additions set the key anyway).
  std::vector<NSRange> parts;
  std::vector<bool> setting;
  auto flush = [&] {
    if (parts.empty()) return;
    auto fn = [&](const AttrPtr& attrs, const NSRange& piece) {
      return setting[std::size_t(&piece - parts.data())] ? set(attrs) : remove(attrs);
    };
    mapAttributesInRangesInPlace(root_, 0, parts, fn);
    parts.clear();
    setting.clear();
  };
  auto part = [&](NSRange r, bool isAddition) {
    if (r.length <= 0) return;
    parts.push_back(r);
    setting.push_back(isAddition);
    if (parts.size() == 16384) flush();
  };
  const NSRange removal = g.removal.value_or(NSRange{0, 0});
  NSInteger removedTo = removal.location;
  auto addition = [&](const NSRange& r) {
    part({removedTo, std::min(r.location, NSMaxRange(removal)) - removedTo}, false);
    part(r, true);
    removedTo = std::max(removedTo, std::min(NSMaxRange(r), NSMaxRange(removal)));
  };
  if (g.marked.empty()) {
    sortAndMerge(g.listed);
    for (const NSRange& r : g.listed) addition(r);
  } else {
    g.forEachMarkedSlice([&](std::span<const NSRange> slice) {
      for (const NSRange& r : slice) addition(r);
    });
  }
  part({removedTo, NSMaxRange(removal) - removedTo}, false);
  flush();
  g.clear();
}

// ---- statistics ---------------------------------------------------------------

NSInteger NSAttributedString::spaceSeparatedWordCount() const {
  return root_ ? pw::text::spaceSeparatedWordCount(root_->stats) : 0;
}

NSInteger NSAttributedString::graphemeCount() const { return root_ ? pw::text::graphemeCount(root_->stats) : 0; }

bool NSAttributedString::hasNonWhitespace() const { return root_ && pw::text::hasNonWhitespace(root_->stats); }

// ---- the platform's own helpers ---------------------------------------------------

namespace pw::attributed {

struct Access {
  static const NodePtr& root(const NSAttributedString& s) { return s.tree(); }
  static NSAttributedString make(NodePtr root) { return NSAttributedString(std::move(root)); }
};

}  // namespace pw::attributed

namespace pw {

namespace {

using attributed::Access;

template <class Fn>
void forEachLeaf(const Node* n, const Fn& fn) {
  if (!n) return;
  std::vector<const Node*> stack{n};
  while (!stack.empty()) {
    const Node* top = stack.back();
    stack.pop_back();
    if (isLeaf(top)) {
      fn(*asLeaf(top));
    } else {
      stack.push_back(asInner(top)->right.get());
      stack.push_back(asInner(top)->left.get());
    }
  }
}

}  // namespace

struct AttributedTextBuilder::State {
  std::vector<AttrPtr> slots;
  Content current;
  std::vector<NodePtr> leaves;
  NSInteger length = 0;

  void flush() {
    leaves.push_back(makeLeaf(std::move(current)));
    current = Content();
    current.text.reserve(std::size_t(kBuildLeaf));
  }
};

AttributedTextBuilder::AttributedTextBuilder() : state_(std::make_unique<State>()) {
  state_->current.text.reserve(std::size_t(kBuildLeaf));
}

AttributedTextBuilder::~AttributedTextBuilder() = default;

std::size_t AttributedTextBuilder::addAttributes(const NSAttributes& attributes) {
  state_->slots.push_back(attributes.empty() ? emptyAttrs() : std::make_shared<const NSAttributes>(attributes));
  return state_->slots.size() - 1;
}

void AttributedTextBuilder::appendRun(std::u16string_view text, std::size_t slot) {
  std::size_t done = 0;
  appendRun(NSInteger(text.size()), slot, [&](char16_t* out, std::size_t count) {
    std::copy_n(text.data() + done, count, out);
    done += count;
  });
}

void AttributedTextBuilder::appendRun(NSInteger length, std::size_t slot,
                                      const std::function<void(char16_t*, std::size_t)>& fill) {
  State& s = *state_;
  const AttrPtr& attrs = s.slots[slot];
  while (length > 0) {
    NSString& text = s.current.text;
    const NSInteger room = kBuildLeaf - NSInteger(text.size());
    const NSInteger take = std::min(room, length);
    const std::size_t at = text.size();
    text.resize(at + std::size_t(take));
    fill(text.data() + at, std::size_t(take));
    s.current.appendRun(take, attrs);
    s.length += take;
    length -= take;
    if (NSInteger(text.size()) == kBuildLeaf) s.flush();
  }
}

NSInteger AttributedTextBuilder::length() const { return state_->length; }

NSAttributedString AttributedTextBuilder::build() {
  State& s = *state_;
  if (!s.current.text.empty()) {
    if (NSInteger(s.current.text.size()) < kMinLeaf && !s.leaves.empty()) {
      // A short last piece joins the leaf before it (still under kMaxLeaf).
      Content merged;
      merged.appendNode(s.leaves.back().get());
      merged.appendSlice(s.current.text, s.current.runs, 0, NSInteger(s.current.text.size()));
      s.leaves.back() = makeLeaf(std::move(merged));
    } else {
      s.leaves.push_back(makeLeaf(std::move(s.current)));
    }
  }
  NodePtr root = s.leaves.empty() ? nullptr : balancedFrom(s.leaves, 0, s.leaves.size());
  auto next = std::make_unique<State>();
  next->slots = std::move(s.slots);
  next->current.text.reserve(std::size_t(kBuildLeaf));
  state_ = std::move(next);
  return Access::make(std::move(root));
}

bool isASCII(const NSAttributedString& text) {
  const NodePtr& root = Access::root(text);
  return !root || root->stats.ascii;
}

void forEachTextChunk(const NSAttributedString& text, const std::function<void(std::u16string_view)>& visit) {
  const NodePtr visited = Access::root(text);  // the visitor may edit the text
  forEachLeaf(visited.get(), [&](const Leaf& leaf) { visit(*leaf.text); });
}

void forEachStoredRun(const NSAttributedString& text,
                      const std::function<void(const NSAttributes& attributes, NSInteger length)>& visit) {
  const NodePtr visited = Access::root(text);  // as above
  forEachLeaf(visited.get(), [&](const Leaf& leaf) {
    for (const Run& r : leaf.runs) visit(*r.attrs, r.length);
  });
}

namespace {

// Checks the subtree; on the first fault returns its description.
std::string violation(const Node* n, NSInteger at) {
  const std::string where = " (node at " + std::to_string(at) + ")";
  if (!n) return "a missing child" + where;
  if (isLeaf(n)) {
    const Leaf& leaf = *asLeaf(n);
    if (!leaf.text) return "a leaf without text" + where;
    if (leaf.length != NSInteger(leaf.text->size())) return "a leaf whose length is not its text's" + where;
    if (leaf.length <= 0) return "an empty leaf" + where;
    if (leaf.length > kMaxLeaf) return "a leaf longer than " + std::to_string(kMaxLeaf) + where;
    NSInteger covered = 0;
    for (std::size_t i = 0; i < leaf.runs.size(); ++i) {
      const Run& r = leaf.runs[i];
      if (r.length <= 0) return "an empty run" + where;
      if (!r.attrs) return "a run without attributes" + where;
      if (i > 0 && attrsEqual(leaf.runs[i - 1].attrs, r.attrs))
        return "two neighbouring runs with equal attributes at " + std::to_string(at + covered) + where;
      covered += r.length;
    }
    if (covered != leaf.length)
      return "runs covering " + std::to_string(covered) + " of " + std::to_string(leaf.length) + " units" + where;
    if (!(leaf.stats == text::summarize(*leaf.text))) return "a leaf's statistics not those of its text" + where;
    return "";
  }
  const Inner& in = *asInner(n);
  if (!in.left || !in.right) return "a missing child" + where;
  if (std::string v = violation(in.left.get(), at); !v.empty()) return v;
  if (std::string v = violation(in.right.get(), at + in.left->length); !v.empty()) return v;
  if (in.height != std::max(in.left->height, in.right->height) + 1) return "a wrong height" + where;
  if (std::abs(in.left->height - in.right->height) > 1) return "an unbalanced node" + where;
  if (in.length != in.left->length + in.right->length) return "a length not the sum of its children's" + where;
  if (!(in.stats == text::join(in.left->stats, in.right->stats)))
    return "statistics not the join of the children's" + where;
  return "";
}

}  // namespace

std::string attributedTextInvariantViolation(const NSAttributedString& text) {
  const NodePtr& root = Access::root(text);
  if (!root) return "";
  return violation(root.get(), 0);
}

}  // namespace pw
