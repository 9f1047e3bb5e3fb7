#pragma once
// An error value: domain, code and an ordered userInfo. The localized text of
// the file errors is derived from the code and the userInfo, as the platform
// does, so a FileManager error carries no text of its own.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSURL.h"

inline constexpr const char NSCocoaErrorDomain[] = "NSCocoaErrorDomain";
inline constexpr const char NSPOSIXErrorDomain[] = "NSPOSIXErrorDomain";

// Cocoa error codes.
enum : NSInteger {
  NSFileNoSuchFileError = 4,
  NSFileLockingError = 255,
  NSFileReadUnknownError = 256,
  NSFileReadNoPermissionError = 257,
  NSFileReadInvalidFileNameError = 258,
  NSFileReadCorruptFileError = 259,
  NSFileReadNoSuchFileError = 260,
  NSFileReadInapplicableStringEncodingError = 261,
  NSFileReadUnsupportedSchemeError = 262,
  NSFileReadTooLargeError = 263,
  NSFileReadUnknownStringEncodingError = 264,
  NSFileWriteUnknownError = 512,
  NSFileWriteNoPermissionError = 513,
  NSFileWriteInvalidFileNameError = 514,
  NSFileWriteFileExistsError = 516,
  NSFileWriteInapplicableStringEncodingError = 517,
  NSFileWriteUnsupportedSchemeError = 518,
  NSFileWriteOutOfSpaceError = 640,
  NSFileWriteVolumeReadOnlyError = 642,
  NSPropertyListReadCorruptError = 3840,
  NSCoderReadCorruptError = 4864,
  NSCoderValueNotFoundError = 4865,
  NSCoderInvalidValueError = 4866,
};

// userInfo keys.
inline constexpr const char NSLocalizedDescriptionKey[] = "NSLocalizedDescription";
inline constexpr const char NSFilePathErrorKey[] = "NSFilePath";
inline constexpr const char NSURLErrorKey[] = "NSURL";
inline constexpr const char NSUnderlyingErrorKey[] = "NSUnderlyingError";
inline constexpr const char NSSourceFilePathErrorKey[] = "NSSourceFilePathErrorKey";
inline constexpr const char NSDestinationFilePathErrorKey[] = "NSDestinationFilePath";
inline constexpr const char NSUserStringVariantErrorKey[] = "NSUserStringVariant";
inline constexpr const char NSStringEncodingErrorKey[] = "NSStringEncoding";

class NSError;

// A userInfo value. A string list prints as a parenthesised list; the
// underlying error prints as "0x<address> {<description>}".
using NSErrorValue =
    std::variant<std::string, std::vector<std::string>, NSInteger, NSURL, std::shared_ptr<const NSError>>;

struct NSErrorEntry {
  std::string key;
  NSErrorValue value;
};

class NSError {
 public:
  NSError() = default;  // Domain "", code 0: "no error".
  NSError(std::string domain, NSInteger code, std::vector<NSErrorEntry> userInfo = {});

  // A POSIX-domain error for errno `code`.
  static NSError posix(int code);

  const std::string& domain() const { return domain_; }
  NSInteger code() const { return code_; }
  const std::vector<NSErrorEntry>& userInfo() const { return userInfo_; }
  // nullptr when the key is absent.
  const NSErrorValue* valueForKey(std::string_view key) const;
  const NSError* underlyingError() const;

  // "“a.txt” couldn’t be moved to “Documents” because …" for known codes;
  // otherwise "The operation couldn’t be completed. (<domain> error <n>.)".
  std::string localizedDescription() const;
  // Error Domain=<d> Code=<n> "<text>" UserInfo={k=v, …}
  std::string description() const;

  bool operator==(const NSError& other) const;

 private:
  // The text in quotes of the description; empty when there is none.
  std::string knownText() const;

  std::string domain_;
  NSInteger code_ = 0;
  std::vector<NSErrorEntry> userInfo_;
};
