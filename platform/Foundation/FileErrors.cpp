/*
 * Builds the NSError values that describe failed file operations. Most functions take the errno of
 * the failure and pick a Cocoa code for the kind of operation, since one errno can mean different
 * codes for reading, writing or removing; they keep the errno itself as the underlying error
 * through posix. encodingError instead gets its code from the caller. fail then hands a finished
 * error to an optional out pointer.
 */
#include "platform/Foundation/FileErrors.h"

#include <cerrno>

namespace pw::fileerrors {

// The constant false lets a failing function store its error and return in one statement; with a
// null out the error is dropped.
bool fail(NSError* out, NSError e) {
  if (out) *out = std::move(e);
  return false;
}

std::shared_ptr<const NSError> posix(int err) { return std::make_shared<const NSError>(NSError::posix(err)); }

NSError readError(int err, const NSURL& url) {
  NSInteger code = NSFileReadUnknownError;
  // ENOTDIR counts as missing too: when a parent in the path is a plain file, nothing can exist
  // below it.
  if (err == ENOENT || err == ENOTDIR)
    code = NSFileReadNoSuchFileError;
  else if (err == EACCES || err == EPERM)
    code = NSFileReadNoPermissionError;
  return NSError(NSCocoaErrorDomain, code,
                 {{NSFilePathErrorKey, url.path()}, {NSURLErrorKey, url}, {NSUnderlyingErrorKey, posix(err)}});
}

NSError writeError(int err, const NSURL& url) {
  // Returns early because the entries differ as well as the code: the variant is a plain string
  // here, not a list, and there is no URL entry.
  if (err == ENOENT || err == ENOTDIR)
    return NSError(NSCocoaErrorDomain, NSFileNoSuchFileError,
                   {{NSFilePathErrorKey, url.path()},
                    {NSUserStringVariantErrorKey, std::string("Folder")},
                    {NSUnderlyingErrorKey, posix(err)}});
  NSInteger code = NSFileWriteUnknownError;
  if (err == EACCES || err == EPERM)
    code = NSFileWriteNoPermissionError;
  else if (err == ENOSPC || err == EDQUOT)
    code = NSFileWriteOutOfSpaceError;
  else if (err == EROFS)
    code = NSFileWriteVolumeReadOnlyError;
  else if (err == EEXIST)
    code = NSFileWriteFileExistsError;
  return NSError(NSCocoaErrorDomain, code,
                 {{NSFilePathErrorKey, url.path()}, {NSURLErrorKey, url}, {NSUnderlyingErrorKey, posix(err)}});
}

NSError folderReadError(int err, const NSURL& url) {
  NSInteger code = NSFileReadUnknownError;
  // ENOTDIR is not matched here, unlike in readError, so listing a plain file gives the
  // unknown-read code with ENOTDIR beneath it.
  if (err == ENOENT)
    code = NSFileReadNoSuchFileError;
  else if (err == EACCES || err == EPERM)
    code = NSFileReadNoPermissionError;
  return NSError(NSCocoaErrorDomain, code,
                 {{NSUserStringVariantErrorKey, std::vector<std::string>{"Folder"}},
                  {NSFilePathErrorKey, url.path()},
                  {NSURLErrorKey, url},
                  {NSUnderlyingErrorKey, posix(err)}});
}

// The general path and URL entries name the source, even when the destination caused the failure.
// variant becomes a std::string, so it must not be null.
NSError transferError(int err, const NSURL& source, const NSURL& destination, const char* variant) {
  NSInteger code = NSFileWriteUnknownError;
  if (err == ENOENT || err == ENOTDIR)
    code = NSFileNoSuchFileError;
  else if (err == EEXIST || err == ENOTEMPTY)
    code = NSFileWriteFileExistsError;
  else if (err == EACCES || err == EPERM)
    code = NSFileWriteNoPermissionError;
  else if (err == ENOSPC || err == EDQUOT)
    code = NSFileWriteOutOfSpaceError;
  else if (err == EROFS)
    code = NSFileWriteVolumeReadOnlyError;
  // Both values already share a code; this makes the underlying error agree, so ENOTEMPTY comes
  // out as NSFileWriteFileExistsError over EEXIST.
  if (err == ENOTEMPTY) err = EEXIST;
  return NSError(NSCocoaErrorDomain, code,
                 {{NSSourceFilePathErrorKey, source.path()},
                  {NSUserStringVariantErrorKey, std::vector<std::string>{variant}},
                  {NSDestinationFilePathErrorKey, destination.path()},
                  {NSFilePathErrorKey, source.path()},
                  {NSURLErrorKey, source},
                  {NSUnderlyingErrorKey, posix(err)}});
}

NSError removeError(int err, const NSURL& url) {
  // An errno not matched below, such as ENOTEMPTY, keeps this unknown-write code and can be told
  // apart only by the underlying error.
  NSInteger code = NSFileWriteUnknownError;
  if (err == ENOENT || err == ENOTDIR)
    code = NSFileNoSuchFileError;
  else if (err == EACCES || err == EPERM)
    code = NSFileWriteNoPermissionError;
  else if (err == EROFS)
    code = NSFileWriteVolumeReadOnlyError;
  return NSError(NSCocoaErrorDomain, code,
                 {{NSFilePathErrorKey, url.path()},
                  {NSUserStringVariantErrorKey, std::vector<std::string>{"Remove"}},
                  {NSUnderlyingErrorKey, posix(err)}});
}

NSError encodingError(const NSURL& url, NSInteger code, NSInteger encoding) {
  std::vector<NSErrorEntry> info{{NSFilePathErrorKey, url.path()}};
  // Zero stands for no encoding to report, and the entry is then left out rather than stored as 0.
  if (encoding != 0) info.push_back({NSStringEncodingErrorKey, encoding});
  info.push_back({NSURLErrorKey, url});
  return NSError(NSCocoaErrorDomain, code, std::move(info));
}

}  // namespace pw::fileerrors
