#pragma once
// Bytes, with reading and writing whole files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSURL.h"

class NSData {
 public:
  NSData() = default;
  explicit NSData(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  NSData(const void* bytes, std::size_t length);
  // The bytes of a UTF-8 string.
  static NSData fromString(std::string_view bytes);

  // The file's bytes; on failure nullopt and *error (when given) set to the
  // platform's read error (260 missing, 257 no permission, 256 directory...).
  static std::optional<NSData> dataWithContentsOfURL(const NSURL& url, NSError* error = nullptr);

  // Atomic: written to a temporary file in the same folder, flushed to disk,
  // then renamed over the target, so readers see the old or the new file.
  // The temporary's name is pw::kAtomicWriteTemporaryPrefix and six letters
  // or digits, whatever the target's name.
  bool writeToURL(const NSURL& url, bool atomically, NSError* error = nullptr) const;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& mutableBytes() { return bytes_; }
  std::size_t length() const { return bytes_.size(); }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

  bool operator==(const NSData& other) const = default;

 private:
  std::vector<std::uint8_t> bytes_;
};

namespace pw {
// Reads a file URL's bytes like NSData::dataWithContentsOfURL, for data that
// comes from outside: only a regular file is read (a device, pipe or socket is
// NSFileReadUnknownError, 256, without waiting on it), and one longer than
// maxLength bytes is NSFileReadTooLargeError (263) without being read whole.
// A link is followed; what it leads to is looked at before it is opened, so
// a pipe or a device is never opened.
std::optional<NSData> dataWithContentsOfURL(const NSURL& url, std::size_t maxLength, NSError* error = nullptr);

// The hidden temporary of an atomic write: this prefix and six letters or
// digits. Found after the writing process has ended, it is the leftover of
// a write that never reached its rename.
inline constexpr std::string_view kAtomicWriteTemporaryPrefix = ".penwick-write-";
bool isAtomicWriteTemporaryName(std::string_view name);
}  // namespace pw
