#include "platform/Foundation/NSData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/Foundation/FileErrors.h"

namespace {

// Repeats the call because write may take only part of the buffer; on false, errno still holds the
// cause for the caller.
bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Reads an open file to its end and closes it. More than maxLength bytes
// (a file that grew while it was read) is an error.
std::optional<NSData> readToEnd(int fd, const NSURL& url, std::size_t sizeHint, std::size_t maxLength, NSError* error) {
  using pw::fileerrors::fail;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(sizeHint);
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      fail(error, pw::fileerrors::readError(err, url));
      return std::nullopt;
    }
    if (r == 0) break;
    if (bytes.size() + static_cast<std::size_t>(r) > maxLength) {
      ::close(fd);
      fail(error, NSError(NSCocoaErrorDomain, NSFileReadTooLargeError,
                          {{NSFilePathErrorKey, url.path()}, {NSURLErrorKey, url}}));
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buf, buf + r);
  }
  ::close(fd);
  return NSData(std::move(bytes));
}

// Gives the mode a plain open with 0666 would give, such as 0644 under a mask of 022. The atomic
// path needs it because mkostemp creates its file as 0600. umask reports the mask only by
// replacing it, hence the second call that puts it back.
mode_t fileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

NSData::NSData(const void* bytes, std::size_t length)
    : bytes_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length) {}

NSData NSData::fromString(std::string_view bytes) { return NSData(bytes.data(), bytes.size()); }

std::optional<NSData> NSData::dataWithContentsOfURL(const NSURL& url, NSError* error) {
  using pw::fileerrors::fail;
  using pw::fileerrors::readError;
  if (!url.isFileURL()) {
    fail(error, NSError(NSCocoaErrorDomain, NSFileReadUnsupportedSchemeError, {{NSURLErrorKey, url}}));
    return std::nullopt;
  }
  const std::string path = url.path();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(error, readError(errno, url));
    return std::nullopt;
  }
  struct stat st {};
  // Opening a directory read-only succeeds, so it has to be caught here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(error, readError(EISDIR, url));
    return std::nullopt;
  }
  const std::size_t sizeHint = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // SIZE_MAX stands for no limit.
  return readToEnd(fd, url, sizeHint, SIZE_MAX, error);
}

bool NSData::writeToURL(const NSURL& url, bool atomically, NSError* error) const {
  using pw::fileerrors::fail;
  using pw::fileerrors::writeError;
  if (!url.isFileURL())
    return fail(error, NSError(NSCocoaErrorDomain, NSFileWriteUnsupportedSchemeError, {{NSURLErrorKey, url}}));
  const std::string path = url.path();

  if (!atomically) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(error, writeError(errno, url));
    const bool ok = writeAll(fd, bytes_.data(), bytes_.size());
    const int err = errno;
    if (::close(fd) != 0 && ok) return fail(error, writeError(errno, url));
    return ok ? true : fail(error, writeError(err, url));
  }

  // A hidden temporary beside the target, so the rename stays on one file
  // system and listings that skip hidden entries never show it. Its name has
  // a fixed length, so any target name the file system takes can be written.
  const std::size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash + 1);
  std::string tmp = folder + std::string(pw::kAtomicWriteTemporaryPrefix) + "XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, writeError(errno, url));
  bool ok = ::fchmod(fd, fileMode()) == 0 && writeAll(fd, bytes_.data(), bytes_.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail(error, writeError(err, url));
  }
  // Make the rename itself durable.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<NSData> pw::dataWithContentsOfURL(const NSURL& url, std::size_t maxLength, NSError* error) {
  using pw::fileerrors::fail;
  using pw::fileerrors::readError;
  if (!url.isFileURL()) {
    fail(error, NSError(NSCocoaErrorDomain, NSFileReadUnsupportedSchemeError, {{NSURLErrorKey, url}}));
    return std::nullopt;
  }
  const std::string path = url.path();
  // What the path names (after following links) is looked at before it is
  // opened: a pipe, a device or a socket is never opened at all, so opening
  // one can neither wait for a writer nor set a device going.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    fail(error, readError(errno, url));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    fail(error, readError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, url));
    return std::nullopt;
  }
  // Something else may take the name's place in between: the open does not
  // block, and what was opened is checked again.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    fail(error, readError(errno, url));
    return std::nullopt;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    fail(error, readError(err, url));
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxLength) {
    ::close(fd);
    fail(error,
         NSError(NSCocoaErrorDomain, NSFileReadTooLargeError, {{NSFilePathErrorKey, path}, {NSURLErrorKey, url}}));
    return std::nullopt;
  }
  return readToEnd(fd, url, static_cast<std::size_t>(st.st_size), maxLength, error);
}

bool pw::isAtomicWriteTemporaryName(std::string_view name) {
  const std::string_view prefix = kAtomicWriteTemporaryPrefix;
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
