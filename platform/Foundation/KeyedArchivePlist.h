#pragma once
// The binary property list container ("bplist00") under keyed archives.
//
// Writing builds a tree of PlistValue and flattens it the way CoreFoundation
// does: the root first, then depth-first each dictionary's keys followed by its
// values and each array's elements; reference and offset widths are the
// smallest that fit. Reals keep the width they were given (an archived float
// stays 4 bytes, a double 8), text that is not pure ASCII is written as
// UTF-16BE. Equal short strings, numbers, data and UIDs are written once. A
// long text can be given as a source of pieces instead of a string, and is
// then written from them without a copy (makeText).
//
// Reading is lazy and strict: `PlistReader::open` checks the header, trailer
// and offset table; `object(ref)` decodes one object and validates its bytes.
// Containers hold object references, so nothing recurses and no parse of a
// hostile file allocates more than the file's own size allows.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Foundation/NSString.h"

namespace pw {

// ---- writing ---------------------------------------------------------------

struct PlistValue {
  enum class Kind { Bool, Int, Real, Data, String, Uid, Array, Dict };

  Kind kind = Kind::Bool;
  bool boolean = false;
  std::int64_t integer = 0;                           // Int (negative values take 8 bytes)
  double real = 0;                                    // Real
  bool real32 = false;                                // Real: write 4 bytes instead of 8
  std::uint64_t uid = 0;                              // Uid
  NSString string;                                    // String
  std::vector<std::uint8_t> data;                     // Data
  std::vector<PlistValue> array;                      // Array
  std::vector<std::pair<NSString, PlistValue>> dict;  // Dict (string keys, in order)
  // String given by makeText: the source calls its argument with the
  // text's pieces in order; textLength units in all, textAscii when every
  // unit is below 0x80. `string` is then unused.
  using TextSource = std::function<void(const std::function<void(std::u16string_view)>&)>;
  TextSource textSource;
  std::size_t textLength = 0;
  bool textAscii = true;

  static PlistValue makeBool(bool v);
  static PlistValue makeInt(std::int64_t v);
  static PlistValue makeDouble(double v);
  static PlistValue makeFloat(float v);
  static PlistValue makeUid(std::uint64_t v);
  static PlistValue makeString(NSString v);
  // A string written the same as makeString of the source's text would be
  // (the bytes are equal), read from the source only while writing.
  static PlistValue makeText(std::size_t length, bool ascii, TextSource source);
  static PlistValue makeData(std::vector<std::uint8_t> v);
  static PlistValue makeArray(std::vector<PlistValue> v = {});
  static PlistValue makeDict(std::vector<std::pair<NSString, PlistValue>> v = {});
};

// Serialises `root` as "bplist00".
std::vector<std::uint8_t> writeBinaryPlist(const PlistValue& root);

// ---- reading ---------------------------------------------------------------

// One decoded object. Containers hold references to other objects.
struct PlistObject {
  enum class Kind { Null, Bool, Int, Real, Date, Data, String, Uid, Array, Dict };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  double real = 0;  // Real and Date
  std::uint64_t uid = 0;
  NSString string;
  std::span<const std::uint8_t> data;  // points into the reader's buffer
  std::vector<std::uint64_t> refs;     // Array: elements; Dict: keys then values
  // A String read by objectKeepingText: `string` stays empty and `data`
  // views the units in the file, one byte each (ASCII) or two big-endian
  // bytes each when wideText.
  bool textKept = false;
  bool wideText = false;
  std::size_t count() const { return kind == Kind::Dict ? refs.size() / 2 : refs.size(); }
  std::size_t keptTextLength() const { return wideText ? data.size() / 2 : data.size(); }
};

class PlistReader {
 public:
  // Validates the container; on failure returns nothing and sets `why`.
  // The reader keeps a view of `bytes`: they must outlive it.
  static std::optional<PlistReader> open(std::span<const std::uint8_t> bytes, std::string* why);

  std::uint64_t objectCount() const { return numObjects_; }
  std::uint64_t topObject() const { return topObject_; }

  // Decodes object `ref`. Fails (nothing, with `why`) on a bad reference,
  // bytes out of range, an unknown marker or a malformed value, or when the
  // total work of this reader passes its budget.
  std::optional<PlistObject> object(std::uint64_t ref, std::string* why);
  // The same, with the same checks and cost to the budget, except that a
  // string's units are left in the file (see PlistObject::textKept): a long
  // text can then be decoded straight to where it goes.
  std::optional<PlistObject> objectKeepingText(std::uint64_t ref, std::string* why);
  // Decodes units [from, from + count) of a kept text into `out`.
  static void copyKeptText(const PlistObject& text, std::size_t from, std::size_t count, char16_t* out);

 private:
  std::optional<PlistObject> decode(std::uint64_t ref, std::string* why, bool keepText);
  PlistReader() = default;
  bool readUInt(std::size_t pos, unsigned width, std::uint64_t& out) const;
  bool readLength(std::size_t& pos, unsigned low, std::uint64_t& out, std::string* why) const;

  std::span<const std::uint8_t> bytes_;
  unsigned offsetIntSize_ = 0;
  unsigned refSize_ = 0;
  std::uint64_t numObjects_ = 0;
  std::uint64_t topObject_ = 0;
  std::uint64_t offsetTableOffset_ = 0;
  std::uint64_t budget_ = 0;  // bytes and references this reader may still decode
};

}  // namespace pw
