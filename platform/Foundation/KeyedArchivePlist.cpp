/*
 * Turns a tree of PlistValue into the bytes of a binary property list, and decodes such bytes one
 * object at a time. Writing takes two passes: Flattener gives each object a number and encodes the
 * scalars, then writeBinaryPlist works out the sizes and widths and emits objects, offset table
 * and trailer into one buffer. The flattened nodes point into the caller's tree, which must stay
 * unchanged until writing ends. Reading starts at PlistReader::open, which establishes the facts
 * about trailer and offsets that decode relies on without checking again. Both object calls end in
 * decode and draw on one budget per reader.
 */
#include "platform/Foundation/KeyedArchivePlist.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <unordered_map>

namespace pw {

PlistValue PlistValue::makeBool(bool v) {
  PlistValue p;
  p.kind = Kind::Bool;
  p.boolean = v;
  return p;
}
PlistValue PlistValue::makeInt(std::int64_t v) {
  PlistValue p;
  p.kind = Kind::Int;
  p.integer = v;
  return p;
}
PlistValue PlistValue::makeDouble(double v) {
  PlistValue p;
  p.kind = Kind::Real;
  p.real = v;
  return p;
}
// Widening to double is exact, so the cast back to float in encodeScalar gives the value that came
// in.
PlistValue PlistValue::makeFloat(float v) {
  PlistValue p;
  p.kind = Kind::Real;
  p.real = v;
  p.real32 = true;
  return p;
}
PlistValue PlistValue::makeUid(std::uint64_t v) {
  PlistValue p;
  p.kind = Kind::Uid;
  p.uid = v;
  return p;
}
PlistValue PlistValue::makeString(NSString v) {
  PlistValue p;
  p.kind = Kind::String;
  p.string = std::move(v);
  return p;
}
// The length and the ASCII flag are taken on trust: the writer sizes the file from them before it
// calls the source, so the source must deliver exactly that many units.
PlistValue PlistValue::makeText(std::size_t length, bool ascii, TextSource source) {
  PlistValue p;
  p.kind = Kind::String;
  p.textSource = std::move(source);
  p.textLength = length;
  p.textAscii = ascii;
  return p;
}
PlistValue PlistValue::makeData(std::vector<std::uint8_t> v) {
  PlistValue p;
  p.kind = Kind::Data;
  p.data = std::move(v);
  return p;
}
PlistValue PlistValue::makeArray(std::vector<PlistValue> v) {
  PlistValue p;
  p.kind = Kind::Array;
  p.array = std::move(v);
  return p;
}
PlistValue PlistValue::makeDict(std::vector<std::pair<NSString, PlistValue>> v) {
  PlistValue p;
  p.kind = Kind::Dict;
  p.dict = std::move(v);
  return p;
}

// ---- writing ---------------------------------------------------------------

namespace {

// The smallest width of 1, 2, 4 or 8 bytes that holds v: 255 takes 1, 256 takes 2, 65536 takes 4.
unsigned byteCount(std::uint64_t v) {
  if (v <= 0xFF) return 1;
  if (v <= 0xFFFF) return 2;
  if (v <= 0xFFFFFFFFull) return 4;
  return 8;
}

// The output is a std::string for the small scalars (they are looked up by
// their bytes) and the final byte vector for the whole file.
template <class Out>
void appendBE(Out& out, std::uint64_t v, unsigned width) {
  // Highest byte first, so 0x1234 in width 2 gives 0x12, 0x34. Testing before the decrement lets
  // the unsigned counter stop at zero.
  for (unsigned i = width; i-- > 0;) out.push_back(static_cast<typename Out::value_type>((v >> (8 * i)) & 0xFF));
}

template <class Out>
void appendInt(Out& out, std::int64_t v) {
  using T = typename Out::value_type;
  // Narrower integers are read back as unsigned, so a negative one needs all 8 bytes: -1 becomes
  // 0x13 and eight 0xFF bytes.
  if (v < 0) {
    out.push_back(static_cast<T>(0x13));
    appendBE(out, static_cast<std::uint64_t>(v), 8);
    return;
  }
  const unsigned w = byteCount(static_cast<std::uint64_t>(v));
  // The low nibble is the base-2 logarithm of the width, which is a power of two: 300 needs 2
  // bytes and becomes 0x11 0x01 0x2C.
  out.push_back(static_cast<T>(0x10 | std::countr_zero(w)));
  appendBE(out, static_cast<std::uint64_t>(v), w);
}

template <class Out>
void appendMarkerAndLength(Out& out, std::uint8_t high, std::uint64_t count) {
  using T = typename Out::value_type;
  // A low nibble of 15 says that an integer object with the count follows, so 14 is the largest
  // count held in the marker. An ASCII text of 20 units starts 0x5F 0x10 0x14.
  if (count < 15) {
    out.push_back(static_cast<T>(high | count));
  } else {
    out.push_back(static_cast<T>(high | 0x0F));
    appendInt(out, static_cast<std::int64_t>(count));
  }
}

std::string markerAndLength(std::uint8_t high, std::uint64_t count) {
  std::string out;
  appendMarkerAndLength(out, high, count);
  return out;
}

NSString textOf(const PlistValue& v) {
  NSString text;
  text.reserve(v.textLength);
  v.textSource([&text](std::u16string_view piece) { text.append(piece); });
  return text;
}

// Bytes of a scalar object; they don't depend on the reference width.
std::string encodeScalar(const PlistValue& v) {
  std::string out;
  switch (v.kind) {
    case PlistValue::Kind::Bool: out.push_back(static_cast<char>(v.boolean ? 0x09 : 0x08)); break;
    case PlistValue::Kind::Int: appendInt(out, v.integer); break;
    case PlistValue::Kind::Real:
      if (v.real32) {
        out.push_back(static_cast<char>(0x22));
        appendBE(out, std::bit_cast<std::uint32_t>(static_cast<float>(v.real)), 4);
      } else {
        out.push_back(static_cast<char>(0x23));
        appendBE(out, std::bit_cast<std::uint64_t>(v.real), 8);
      }
      break;
    case PlistValue::Kind::Uid: {
      const unsigned w = byteCount(v.uid);
      // Here the low nibble is the width less one, not its logarithm as for integers: a 4-byte UID
      // starts with 0x83.
      out.push_back(static_cast<char>(0x80 | (w - 1)));
      appendBE(out, v.uid, w);
      break;
    }
    case PlistValue::Kind::Data:
      appendMarkerAndLength(out, 0x40, v.data.size());
      out.append(reinterpret_cast<const char*>(v.data.data()), v.data.size());
      break;
    case PlistValue::Kind::String: {
      bool ascii = true;
      // One unit of 0x80 or above makes the whole string two bytes per unit.
      for (char16_t c : v.string) ascii = ascii && c < 0x80;
      if (ascii) {
        appendMarkerAndLength(out, 0x50, v.string.size());
        for (char16_t c : v.string) out.push_back(static_cast<char>(c));
      } else {
        // The length counts UTF-16 units, not bytes, so a surrogate pair counts as two.
        appendMarkerAndLength(out, 0x60, v.string.size());
        out.reserve(out.size() + 2 * v.string.size());
        for (char16_t c : v.string) appendBE(out, c, 2);
      }
      break;
    }
    // Containers don't come here: add keeps them as nodes, since their bytes need the reference
    // width, known only once all objects are numbered.
    case PlistValue::Kind::Array:
    case PlistValue::Kind::Dict: break;
  }
  return out;
}

// Long texts and data are not worth a lookup (a document's text is one).
constexpr std::size_t kLongestLookedUp = 256;

// A node's index in `nodes` is its object number in the file, so nodes are only appended, never
// moved or removed.
struct Flattener {
  struct Node {
    // Null when `scalar` holds the object's complete bytes; the writer tests this first to tell
    // the kinds of node apart.
    const PlistValue* value;          // a container, or a text given by its source
    std::string scalar;               // encoded bytes for scalars; a source text's marker and length
    std::vector<std::uint64_t> refs;  // containers: children (dict: keys, then values)
  };
  std::vector<Node> nodes;
  // The key includes the marker byte, so values of different types stay apart: the integer 1 and
  // the real 1.0 have different bytes and are never merged.
  std::unordered_map<std::string, std::uint64_t> unique;

  std::uint64_t scalar(std::string bytes) {
    // The limit counts the marker and length too. A longer scalar gets a node of its own even when
    // an equal one exists.
    if (bytes.size() > kLongestLookedUp) {
      nodes.push_back(Node{nullptr, std::move(bytes), {}});
      return nodes.size() - 1;
    }
    // The number passed in is the index the new node is about to get; for bytes already seen it is
    // ignored and the earlier object's number is returned.
    auto [it, inserted] = unique.try_emplace(std::move(bytes), nodes.size());
    if (inserted) nodes.push_back(Node{nullptr, it->first, {}});
    return it->second;
  }

  // A text given by its source: written from it when long, else made into
  // a string and looked up like any other.
  std::uint64_t text(const PlistValue& v) {
    std::string head = markerAndLength(v.textAscii ? 0x50 : 0x60, v.textLength);
    // The same limit as in scalar, so a short text from a source shares its object with an equal
    // plain string. With a 3-byte head, 253 ASCII units make 256 bytes and are looked up, while
    // 254 are written from the source.
    if (head.size() + v.textLength * (v.textAscii ? 1 : 2) <= kLongestLookedUp)
      return scalar(encodeScalar(PlistValue::makeString(textOf(v))));
    nodes.push_back(Node{&v, std::move(head), {}});
    return nodes.size() - 1;
  }

  std::uint64_t add(const PlistValue& v) {
    // This must come before the scalar case: `string` is empty for such a value, and encodeScalar
    // would write an empty text.
    if (v.kind == PlistValue::Kind::String && v.textSource) return text(v);
    if (v.kind != PlistValue::Kind::Array && v.kind != PlistValue::Kind::Dict) return scalar(encodeScalar(v));
    const std::uint64_t index = nodes.size();
    // The container takes its number before its children do, which makes the root object 0, as the
    // trailer says.
    nodes.push_back(Node{&v, {}, {}});
    std::vector<std::uint64_t> refs;
    if (v.kind == PlistValue::Kind::Array) {
      refs.reserve(v.array.size());
      for (const PlistValue& e : v.array) refs.push_back(add(e));
    } else {
      refs.reserve(2 * v.dict.size());
      // All keys come before the first value, as in the file: {a: 1, b: 2} gives references to a,
      // b, 1, 2, so the value of entry i stands at i plus the entry count.
      for (const auto& [key, value] : v.dict) refs.push_back(scalar(encodeScalar(PlistValue::makeString(key))));
      for (const auto& [key, value] : v.dict) refs.push_back(add(value));
    }
    // Looked up again by index, because adding the children may have reallocated `nodes` and moved
    // this node.
    nodes[index].refs = std::move(refs);
    return index;
  }
};

bool isSourceText(const Flattener::Node& node) { return node.value && node.value->kind == PlistValue::Kind::String; }

}  // namespace

std::vector<std::uint8_t> writeBinaryPlist(const PlistValue& root) {
  Flattener flat;
  flat.add(root);
  const std::uint64_t numObjects = flat.nodes.size();
  // Chosen from the count, not from the highest number: 256 objects take 2-byte references
  // although 255 would fit in one, and open refuses one-byte references for that many.
  const unsigned refSize = byteCount(numObjects);

  // The size of the whole file first, so that it is written into one buffer
  // that never grows.
  std::uint64_t offsetTableOffset = 8;
  // These branches must match those of the writing loop below byte for byte, since the offset
  // width and the table position in the trailer come from this sum.
  for (const Flattener::Node& node : flat.nodes) {
    if (!node.value) {
      offsetTableOffset += node.scalar.size();
    } else if (isSourceText(node)) {
      offsetTableOffset += node.scalar.size() + node.value->textLength * (node.value->textAscii ? 1 : 2);
    } else {
      const bool isDict = node.value->kind == PlistValue::Kind::Dict;
      // A dictionary has two references per entry but its marker counts entries: two entries with
      // one-byte references take 1 + 4 = 5 bytes.
      offsetTableOffset +=
          markerAndLength(isDict ? 0xD0 : 0xA0, isDict ? node.refs.size() / 2 : node.refs.size()).size() +
          node.refs.size() * refSize;
    }
  }
  // Every object starts before the offset table, so a width that holds the table's position holds
  // each offset as well.
  const unsigned offsetIntSize = byteCount(offsetTableOffset);

  std::vector<std::uint8_t> out;
  out.reserve(offsetTableOffset + numObjects * offsetIntSize + 32);
  const char header[] = "bplist00";
  // Eight bytes only: the array also has a terminating zero, which is not part of the header.
  out.insert(out.end(), header, header + 8);
  std::vector<std::uint64_t> offsets;
  offsets.reserve(numObjects);
  for (const Flattener::Node& node : flat.nodes) {
    // Noted before the object's bytes are added, so entry i of the table is where object i starts.
    offsets.push_back(out.size());
    if (!node.value) {
      out.insert(out.end(), node.scalar.begin(), node.scalar.end());
      continue;
    }
    if (isSourceText(node)) {
      out.insert(out.end(), node.scalar.begin(), node.scalar.end());
      const bool ascii = node.value->textAscii;
      node.value->textSource([&out, ascii](std::u16string_view piece) {
        const std::size_t at = out.size();
        out.resize(at + piece.size() * (ascii ? 1 : 2));  // within the reserved size
        // Taken after the resize, since the position to write to exists only from then on.
        std::uint8_t* p = out.data() + at;
        if (ascii) {
          // The cast drops the high byte, so this depends on the source keeping to the ASCII flag
          // it was given with.
          for (char16_t c : piece) *p++ = static_cast<std::uint8_t>(c);
        } else {
          for (char16_t c : piece) {
            *p++ = static_cast<std::uint8_t>(c >> 8);
            *p++ = static_cast<std::uint8_t>(c & 0xFF);
          }
        }
      });
      continue;
    }
    const bool isDict = node.value->kind == PlistValue::Kind::Dict;
    appendMarkerAndLength(out, isDict ? 0xD0 : 0xA0, isDict ? node.refs.size() / 2 : node.refs.size());
    for (std::uint64_t r : node.refs) appendBE(out, r, refSize);
  }
  // A source that delivers more or fewer units than it declared is noticed here, in builds with
  // assertions on.
  assert(out.size() == offsetTableOffset);
  for (std::uint64_t o : offsets) appendBE(out, o, offsetIntSize);
  // The trailer is 32 bytes: 6 zeros, two width bytes and three 8-byte numbers. open reads them at
  // offsets 6, 7, 8, 16 and 24 from its start.
  out.insert(out.end(), 6, 0);  // 5 unused bytes and the sort version
  out.push_back(static_cast<std::uint8_t>(offsetIntSize));
  out.push_back(static_cast<std::uint8_t>(refSize));
  appendBE(out, numObjects, 8);
  appendBE(out, 0, 8);  // the root is object 0
  appendBE(out, offsetTableOffset, 8);
  return out;
}

// ---- reading ---------------------------------------------------------------

namespace {

// Callers that return an optional write `fail(...), std::nullopt`, which records the reason and
// drops the false.
bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

bool validWidth(unsigned w) { return w == 1 || w == 2 || w == 4 || w == 8; }

}  // namespace

bool PlistReader::readUInt(std::size_t pos, unsigned width, std::uint64_t& out) const {
  // Comparing with the bytes left, after pos is known to be in range, avoids a sum that could
  // wrap. On failure `out` keeps its value.
  if (pos > bytes_.size() || width > bytes_.size() - pos) return false;
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | bytes_[pos + i];
  out = v;
  return true;
}

std::optional<PlistReader> PlistReader::open(std::span<const std::uint8_t> bytes, std::string* why) {
  constexpr std::size_t kHeader = 8, kTrailer = 32;
  // The shortest file accepted is 42 bytes: header, a one-byte object, a one-byte offset and the
  // trailer.
  if (bytes.size() < kHeader + 1 + 1 + kTrailer) return fail(why, "file too short"), std::nullopt;
  // The eighth byte, the last character of the version, is not compared.
  if (std::memcmp(bytes.data(), "bplist0", 7) != 0) return fail(why, "not a binary property list"), std::nullopt;

  PlistReader r;
  r.bytes_ = bytes;
  const std::size_t t = bytes.size() - kTrailer;
  r.offsetIntSize_ = bytes[t + 6];
  r.refSize_ = bytes[t + 7];
  // The results of these reads can be ignored, because the size check above put the whole trailer
  // inside the file.
  r.readUInt(t + 8, 8, r.numObjects_);
  r.readUInt(t + 16, 8, r.topObject_);
  r.readUInt(t + 24, 8, r.offsetTableOffset_);
  if (!validWidth(r.offsetIntSize_) || !validWidth(r.refSize_)) return fail(why, "bad trailer widths"), std::nullopt;
  if (r.numObjects_ < 1 || r.topObject_ >= r.numObjects_) return fail(why, "bad object count"), std::nullopt;
  // 9 is the header plus at least one byte of objects.
  if (r.offsetTableOffset_ < 9 || r.offsetTableOffset_ > t) return fail(why, "bad offset table"), std::nullopt;
  // The offset table must fill the space between its start and the trailer exactly.
  if (r.numObjects_ > (t - r.offsetTableOffset_) / r.offsetIntSize_ ||
      r.offsetTableOffset_ + r.numObjects_ * r.offsetIntSize_ != t)
    return fail(why, "offset table does not fit the file"), std::nullopt;
  // Width 8 is left out because any value fits it and a shift by 64 is undefined. With one-byte
  // offsets the table must start below 256.
  if (r.offsetIntSize_ < 8 && r.offsetTableOffset_ >= (std::uint64_t{1} << (8 * r.offsetIntSize_)))
    return fail(why, "offset table too far for the offset width"), std::nullopt;
  if (r.refSize_ < 8 && r.numObjects_ >= (std::uint64_t{1} << (8 * r.refSize_)))
    return fail(why, "object count too large for references"), std::nullopt;
  // After this loop each offset is known to point into the object area, so decode reads a marker
  // byte without testing its position.
  for (std::uint64_t i = 0; i < r.numObjects_; ++i) {
    std::uint64_t off = 0;
    r.readUInt(r.offsetTableOffset_ + i * r.offsetIntSize_, r.offsetIntSize_, off);
    if (off < kHeader || off >= r.offsetTableOffset_) return fail(why, "object offset out of range"), std::nullopt;
  }
  // Bounds the total work when a small file refers to the same large object many times. A file of
  // 1000 bytes gets 32000 + 65536 = 97536 units.
  r.budget_ = 32 * static_cast<std::uint64_t>(bytes.size()) + 65536;
  return r;
}

// On success pos is at the first content byte: unmoved when the marker held the count, otherwise
// past the integer. 0x10 0x14 gives 20 and moves pos by 2.
bool PlistReader::readLength(std::size_t& pos, unsigned low, std::uint64_t& out, std::string* why) const {
  if (low != 0x0F) {
    out = low;
    return true;
  }
  if (pos >= offsetTableOffset_) return fail(why, "truncated length");
  const std::uint8_t m = bytes_[pos];
  if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3) return fail(why, "bad length marker");
  const unsigned w = 1u << (m & 0x0F);
  if (w > offsetTableOffset_ - pos - 1 || !readUInt(pos + 1, w, out)) return fail(why, "truncated length");
  // Eight-byte integers are signed, so a set top bit means a negative count.
  if (w == 8 && (out >> 63)) return fail(why, "negative length");
  pos += 1 + w;
  return true;
}

std::optional<PlistObject> PlistReader::object(std::uint64_t ref, std::string* why) { return decode(ref, why, false); }

std::optional<PlistObject> PlistReader::objectKeepingText(std::uint64_t ref, std::string* why) {
  return decode(ref, why, true);
}

// The text must come from objectKeepingText, and from + count must not pass its keptTextLength;
// neither is checked here. `out` needs room for count units.
void PlistReader::copyKeptText(const PlistObject& text, std::size_t from, std::size_t count, char16_t* out) {
  const std::uint8_t* p = text.data.data();
  if (text.wideText) {
    p += 2 * from;
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char16_t>((p[2 * i] << 8) | p[2 * i + 1]);
  } else {
    p += from;
    for (std::size_t i = 0; i < count; ++i) out[i] = p[i];
  }
}

std::optional<PlistObject> PlistReader::decode(std::uint64_t ref, std::string* why, bool keepText) {
  if (ref >= numObjects_) return fail(why, "object reference out of range"), std::nullopt;
  std::uint64_t off = 0;
  readUInt(offsetTableOffset_ + ref * offsetIntSize_, offsetIntSize_, off);
  // Objects end where the offset table starts, so no value can reach into the table or the
  // trailer.
  const std::size_t end = offsetTableOffset_;
  std::size_t pos = off;
  const std::uint8_t marker = bytes_[pos++];
  const unsigned low = marker & 0x0F;
  const std::size_t room = end - pos;

  // The extra unit makes empty objects cost something too. Data of 10 bytes costs 11 here and 2
  // more at the end of decode, 13 in all; a refused charge leaves the budget as it was.
  auto spend = [&](std::uint64_t units) {
    if (units + 1 > budget_) return false;
    budget_ -= units + 1;
    return true;
  };

  PlistObject o;
  switch (marker >> 4) {
    case 0x0:
      if (marker == 0x00)
        o.kind = PlistObject::Kind::Null;
      else if (marker == 0x08 || marker == 0x09)
        o.kind = PlistObject::Kind::Bool, o.boolean = marker == 0x09;
      else
        return fail(why, "unknown marker"), std::nullopt;
      break;
    case 0x1: {
      if (low > 4) return fail(why, "bad integer width"), std::nullopt;
      const unsigned w = 1u << low;
      if (w > room) return fail(why, "truncated integer"), std::nullopt;
      std::uint64_t v = 0;
      if (w == 16) {
        std::uint64_t high = 0;
        readUInt(pos, 8, high);
        readUInt(pos + 8, 8, v);
        // A 16-byte integer is accepted only from 0 to the largest signed 64-bit value, the range
        // that `integer` can hold without changing it.
        if (high != 0 || (v >> 63)) return fail(why, "integer out of range"), std::nullopt;
      } else {
        readUInt(pos, w, v);
      }
      o.kind = PlistObject::Kind::Int;
      o.integer = static_cast<std::int64_t>(v);  // 8-byte ints are signed, narrower ones unsigned
      break;
    }
    case 0x2:
    case 0x3: {
      const bool isDate = (marker >> 4) == 0x3;
      if (isDate ? marker != 0x33 : (low != 2 && low != 3)) return fail(why, "bad real width"), std::nullopt;
      const unsigned w = 1u << low;
      if (w > room) return fail(why, "truncated real"), std::nullopt;
      std::uint64_t v = 0;
      readUInt(pos, w, v);
      o.kind = isDate ? PlistObject::Kind::Date : PlistObject::Kind::Real;
      o.real =
          w == 4 ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(v))) : std::bit_cast<double>(v);
      break;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
      std::uint64_t n = 0;
      if (!readLength(pos, low, n, why)) return std::nullopt;
      const std::uint64_t unit = (marker >> 4) == 0x6 ? 2 : 1;
      // Dividing the space left avoids n * unit, which could overflow for a huge n; past this
      // check the product is bounded by the file's size.
      if (n > (end - pos) / unit) return fail(why, "length does not fit the file"), std::nullopt;
      // Charged before the string is allocated, so a reader that has used up its budget allocates
      // no more text.
      if (!spend(n * unit)) return fail(why, "file too complex"), std::nullopt;
      if ((marker >> 4) == 0x4) {
        o.kind = PlistObject::Kind::Data;
        o.data = bytes_.subspan(pos, n);
      } else if (keepText) {
        o.kind = PlistObject::Kind::String;
        o.textKept = true;
        o.wideText = (marker >> 4) == 0x6;
        o.data = bytes_.subspan(pos, n * unit);
        // Checked now because copyKeptText widens the bytes without looking at them. Two-byte
        // units need no check, as any value is accepted.
        if (!o.wideText) {
          for (std::size_t i = 0; i < n; ++i)
            if (bytes_[pos + i] >= 0x80) return fail(why, "non-ASCII byte in ASCII string"), std::nullopt;
        }
      } else if ((marker >> 4) == 0x5) {
        o.kind = PlistObject::Kind::String;
        o.string.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
          if (bytes_[pos + i] >= 0x80) return fail(why, "non-ASCII byte in ASCII string"), std::nullopt;
          o.string[i] = bytes_[pos + i];
        }
      } else {
        o.kind = PlistObject::Kind::String;
        o.string.resize(n);
        for (std::size_t i = 0; i < n; ++i)
          o.string[i] = static_cast<char16_t>((bytes_[pos + 2 * i] << 8) | bytes_[pos + 2 * i + 1]);
      }
      break;
    }
    case 0x8: {
      // Any width from 1 to 8 is read, including 3, 5, 6 and 7, which the writer does not produce.
      const unsigned w = low + 1;
      if (w > 8) return fail(why, "bad UID width"), std::nullopt;
      if (w > room) return fail(why, "truncated UID"), std::nullopt;
      o.kind = PlistObject::Kind::Uid;
      readUInt(pos, w, o.uid);
      break;
    }
    case 0xA:
    case 0xD: {
      std::uint64_t n = 0;
      if (!readLength(pos, low, n, why)) return std::nullopt;
      const bool isDict = (marker >> 4) == 0xD;
      // Three dictionary entries with 2-byte references take 4 bytes each: 6 references, 12 bytes.
      const std::uint64_t perEntry = (isDict ? 2 : 1) * std::uint64_t{refSize_};
      if (n > (end - pos) / perEntry) return fail(why, "count does not fit the file"), std::nullopt;
      const std::uint64_t total = n * (isDict ? 2 : 1);
      if (!spend(total * refSize_)) return fail(why, "file too complex"), std::nullopt;
      o.kind = isDict ? PlistObject::Kind::Dict : PlistObject::Kind::Array;
      o.refs.resize(total);
      for (std::uint64_t i = 0; i < total; ++i) {
        readUInt(pos + i * refSize_, refSize_, o.refs[i]);
        // Only the range is checked: a container may still refer to itself or to one that holds
        // it. A walk that follows such a loop through this reader ends when the budget runs out.
        if (o.refs[i] >= numObjects_) return fail(why, "object reference out of range"), std::nullopt;
      }
      break;
    }
    default: return fail(why, "unknown marker"), std::nullopt;
  }
  // Paid by every kind of object, so that even repeated reads of nulls and numbers come to an end.
  if (!spend(1)) return fail(why, "file too complex"), std::nullopt;
  return o;
}

}  // namespace pw
