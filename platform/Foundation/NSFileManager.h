#pragma once
// The app's container and the file manager's calls.
//
// The container is one directory per installation holding Documents/,
// Library/Preferences/, Library/Application Support/ and tmp/. It defaults to
// $XDG_DATA_HOME/penwick (or ~/.local/share/penwick); the device can point it
// elsewhere at start. The folders are created when missing, on first use.
//
// Failures are values: each call returns a result and fills *error (when
// given) with the platform's Cocoa error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSDate.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSString.h"
#include "platform/Foundation/NSURL.h"

enum NSSearchPathDirectory : NSUInteger {
  NSLibraryDirectory = 5,
  NSDocumentDirectory = 9,
  NSCachesDirectory = 13,
  NSApplicationSupportDirectory = 14,
};

enum NSSearchPathDomainMask : NSUInteger {
  NSUserDomainMask = 1,
};

enum NSDirectoryEnumerationOptions : NSUInteger {
  NSDirectoryEnumerationNone = 0,
  NSDirectoryEnumerationSkipsSubdirectoryDescendants = 1u << 0,
  NSDirectoryEnumerationSkipsPackageDescendants = 1u << 1,
  NSDirectoryEnumerationSkipsHiddenFiles = 1u << 2,
};

using NSURLResourceKey = std::string;
inline constexpr const char NSURLNameKey[] = "NSURLNameKey";
inline constexpr const char NSURLTotalFileSizeKey[] = "NSURLTotalFileSizeKey";
inline constexpr const char NSURLFileSizeKey[] = "NSURLFileSizeKey";
inline constexpr const char NSURLCreationDateKey[] = "NSURLCreationDateKey";
inline constexpr const char NSURLContentModificationDateKey[] = "NSURLContentModificationDateKey";
inline constexpr const char NSURLIsDirectoryKey[] = "NSURLIsDirectoryKey";

// What the file system reports about one item; absent where it reports none.
struct NSURLResourceValues {
  std::optional<std::string> name;
  std::optional<std::uint64_t> totalFileSize;  // regular files only
  std::optional<NSDate> creationDate;          // the birth time, when kept
  std::optional<NSDate> contentModificationDate;
  std::optional<bool> isDirectory;
};

class NSFileManager {
 public:
  static NSFileManager& defaultManager();

  // The container's folder for `directory` (Documents: "[file:///…/Documents/]").
  std::vector<NSURL> URLsForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domain) const;
  // The same folder; with `create`, made when missing.
  std::optional<NSURL> URLForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domain,
                                       const NSURL* appropriateForURL, bool create, NSError* error = nullptr) const;

  bool fileExistsAtPath(std::string_view path) const;
  bool fileExistsAtPath(std::string_view path, bool* isDirectory) const;

  // The folder's entries in the file system's own order (never sorted), as
  // URLs (folders with a trailing "/"). Entries starting with "." are left
  // out with NSDirectoryEnumerationSkipsHiddenFiles. The keys are accepted as
  // a hint; values are read when asked for (resourceValuesForURL).
  std::optional<std::vector<NSURL>> contentsOfDirectoryAtURL(const NSURL& url,
                                                             const std::vector<NSURLResourceKey>& keys,
                                                             NSDirectoryEnumerationOptions options,
                                                             NSError* error = nullptr) const;

  std::optional<NSURLResourceValues> resourceValuesForURL(const NSURL& url, const std::vector<NSURLResourceKey>& keys,
                                                          NSError* error = nullptr) const;

  // Never overwrites: fails (code 516) when anything exists at the target and
  // (code 4) when the source or the target's folder is missing, changing
  // nothing in either case.
  bool moveItemAtURL(const NSURL& source, const NSURL& destination, NSError* error = nullptr) const;
  // Removes a file, or a folder with everything in it.
  bool removeItemAtURL(const NSURL& url, NSError* error = nullptr) const;
  bool createDirectoryAtURL(const NSURL& url, bool withIntermediateDirectories, NSError* error = nullptr) const;

  std::optional<NSData> contentsAtPath(std::string_view path) const;

  NSFileManager(const NSFileManager&) = delete;
  NSFileManager& operator=(const NSFileManager&) = delete;

 private:
  NSFileManager() = default;
};

// ---- text files -------------------------------------------------------------

enum NSStringEncoding : NSUInteger {
  NSASCIIStringEncoding = 1,
  NSUTF8StringEncoding = 4,
  NSUTF16StringEncoding = 10,  // with a byte-order mark
  NSUTF16BigEndianStringEncoding = 0x90000100,
  NSUTF16LittleEndianStringEncoding = 0x94000100,
  NSUTF32StringEncoding = 0x8c000100,
  NSUTF32BigEndianStringEncoding = 0x98000100,
  NSUTF32LittleEndianStringEncoding = 0x9c000100,
};

namespace pw {

// Reads a text file, detecting its encoding: a byte-order mark for UTF-8,
// UTF-16 (LE/BE) or UTF-32 (LE/BE), else UTF-8 when the bytes are valid UTF-8,
// else a failure (code 264). *usedEncoding gets the encoding found (for a
// BOM: NSUTF16StringEncoding / NSUTF32StringEncoding / NSUTF8StringEncoding).
std::optional<NSString> stringWithContentsOfURL(const NSURL& url, NSStringEncoding* usedEncoding,
                                                NSError* error = nullptr);
// Reads a text file in the given encoding (code 261 when the bytes don't fit).
std::optional<NSString> stringWithContentsOfURL(const NSURL& url, NSStringEncoding encoding, NSError* error = nullptr);
// Decoding alone, for bytes already in memory.
std::optional<NSString> decodeText(const std::vector<std::uint8_t>& bytes, NSStringEncoding* usedEncoding);
std::optional<NSString> decodeText(const std::vector<std::uint8_t>& bytes, NSStringEncoding encoding);
// Writes text in UTF-8 (or UTF-16/32 with the given encoding), optionally atomically.
bool writeStringToURL(const NSString& text, const NSURL& url, bool atomically, NSStringEncoding encoding,
                      NSError* error = nullptr);

// ---- leftovers of atomic writes -----------------------------------------------

// Removes from `folder` what atomic writes left behind when their process
// ended before the rename: regular files named like an atomic write's
// temporary (pw::isAtomicWriteTemporaryName) whose last change is older than
// this process. A write still under way in a running process is newer and
// stays; links and folders stay. Returns how many files were removed.
std::size_t removeStaleWriteTemporaries(const NSURL& folder);

// ---- the container ----------------------------------------------------------

// Sets the container directory (created with its folders when missing).
// Returns false when it can't be created.
bool setContainerHome(std::string_view directory);
// The container directory, absolute, without a trailing "/".
const std::string& containerHome();
// The container's tmp/ folder, with a trailing "/" (like NSTemporaryDirectory).
std::string temporaryDirectory();

}  // namespace pw
