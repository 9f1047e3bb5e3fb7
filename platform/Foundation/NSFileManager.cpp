/*
 * Turns Cocoa-style file calls into POSIX ones, converts text between bytes and UTF-16, and keeps
 * the app's container folder. The manager holds no state; what is shared is one container record,
 * filled in and prepared on first use, so asking for a standard folder's URL can create
 * directories. A failing system call has its errno turned into an NSError by the pw::fileerrors
 * helpers, and the caller gets false or an empty optional. Text reading loads the whole file as
 * NSData and then decodes it; writing encodes the whole string first and hands the bytes to
 * NSData. The clean-up of stale temporaries compares file times with a clock reading taken when
 * this code is loaded.
 */
#include "platform/Foundation/NSFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Foundation/FileErrors.h"

using pw::fileerrors::fail;

namespace {

// ---- container ------------------------------------------------------------

bool makeDirs(const std::string& path) {
  // Creates each prefix of the path in turn: "/a/b" yields "", "/a" and "/a/b", and the empty one
  // is skipped. EEXIST is accepted at every step, so an existing folder is no error.
  std::string cur;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t next = path.find('/', i);
    if (next == std::string::npos) next = path.size();
    cur = path.substr(0, next);
    if (!cur.empty() && ::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
    i = next + 1;
  }
  // EEXIST also comes back when a plain file has the name, so only this check proves that the
  // result is a folder. stat follows links, so a link to a folder passes.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A relative XDG_DATA_HOME is ignored. With HOME=/home/u the result is
// /home/u/.local/share/penwick; with HOME unset or empty it starts from /tmp.
std::string defaultHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : "/tmp") + "/.local/share";
  }
  return base + "/penwick";
}

// Library itself appears as a parent of the two Library entries. Library/Caches isn't in the list,
// so it comes into being only through URLForDirectory with `create`.
const char* const kFolders[] = {"Documents", "Library/Preferences", "Library/Application Support", "tmp"};

// An empty home means no directory has been chosen yet. While prepared is false, containerHome
// tries again to make the folders on its next call.
struct Container {
  std::string home;
  bool prepared = false;
};

Container& container() {
  static Container c;
  return c;
}

// makeDirs stands to the left of && so that the remaining folders are still attempted after one
// has failed.
bool prepare(Container& c) {
  bool ok = makeDirs(c.home);
  for (const char* f : kFolders) ok = makeDirs(c.home + "/" + f) && ok;
  c.prepared = ok;
  return ok;
}

// Makes the path absolute against the current directory and strips trailing slashes: "data/" under
// /srv becomes "/srv/data", and "" becomes "/srv". A lone "/" is kept, and "." or ".." parts are
// not resolved.
std::string normalise(std::string_view dir) {
  std::string s(dir);
  if (s.empty() || s.front() != '/') {
    char buf[4096];
    std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
    s = cwd + "/" + s;
  }
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Paths are relative to the container. A value without a case gives nullopt, which
// URLsForDirectory turns into an empty list.
std::optional<std::string> folderFor(NSSearchPathDirectory d) {
  switch (d) {
    case NSDocumentDirectory: return std::string("Documents");
    case NSLibraryDirectory: return std::string("Library");
    case NSCachesDirectory: return std::string("Library/Caches");
    case NSApplicationSupportDirectory: return std::string("Library/Application Support");
  }
  return std::nullopt;
}

// ---- text decoding --------------------------------------------------------

bool startsWith(const std::vector<std::uint8_t>& b, std::initializer_list<std::uint8_t> prefix) {
  // Keeps the indexing below in range, and lets callers subtract the mark's length from the size
  // without wrapping below zero.
  if (b.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (std::uint8_t p : prefix)
    if (b[i++] != p) return false;
  return true;
}

std::optional<NSString> fromUTF8Strict(const std::uint8_t* p, std::size_t n) {
  // ICU takes lengths as int32_t, so a larger input is refused before the casts below.
  if (n > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  int32_t len = 0;
  // The first pass has no buffer and only measures the UTF-16 length. U_BUFFER_OVERFLOW_ERROR is
  // therefore the normal outcome here, while malformed UTF-8 gives a different failure.
  u_strFromUTF8(nullptr, 0, &len, reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  NSString out(static_cast<std::size_t>(len), u'\0');
  // ICU functions return at once when given a failing status, so the overflow from the first pass
  // has to be cleared. The buffer fits exactly; the missing terminator is only a warning to ICU,
  // which U_FAILURE lets through.
  status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), len, &len, reinterpret_cast<const char*>(p),
                static_cast<int32_t>(n), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

std::optional<NSString> fromUTF16(const std::uint8_t* p, std::size_t n, bool bigEndian) {
  // An odd byte count can't be whole code units. Surrogates are not checked for pairing, so a lone
  // one passes through into the string.
  if (n % 2) return std::nullopt;
  NSString out(n / 2, u'\0');
  for (std::size_t i = 0; i < n / 2; ++i) {
    const std::uint8_t a = p[2 * i], b = p[2 * i + 1];
    // Bytes 20 AC become 0x20AC in big-endian order and 0xAC20 in little-endian order, whatever
    // the host's own order is.
    out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return out;
}

std::optional<NSString> fromUTF32(const std::uint8_t* p, std::size_t n, bool bigEndian) {
  if (n % 4) return std::nullopt;
  NSString out;
  out.reserve(n / 4);
  for (std::size_t i = 0; i < n; i += 4) {
    std::uint32_t c =
        bigEndian
            ? (std::uint32_t(p[i]) << 24 | std::uint32_t(p[i + 1]) << 16 | std::uint32_t(p[i + 2]) << 8 | p[i + 3])
            : (std::uint32_t(p[i + 3]) << 24 | std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 1]) << 8 | p[i]);
    // Values past the end of Unicode and surrogate code points are not valid UTF-32, and one of
    // them fails the whole text.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c >= 0x10000) {
      // Splits into a surrogate pair. For 0x1F600 the remainder is 0xF600: its top bits 0x3D give
      // 0xD83D and its low ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::vector<std::uint8_t> encode(const NSString& text, NSStringEncoding encoding) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](char16_t u, bool be) {
    if (be)
      out.insert(out.end(), {std::uint8_t(u >> 8), std::uint8_t(u & 0xFF)});
    else
      out.insert(out.end(), {std::uint8_t(u & 0xFF), std::uint8_t(u >> 8)});
  };
  auto put32 = [&](std::uint32_t c, bool be) {
    std::uint8_t b[4] = {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
    if (be)
      out.insert(out.end(), b, b + 4);
    else
      out.insert(out.end(), {b[3], b[2], b[1], b[0]});
  };
  switch (encoding) {
    case NSUTF16StringEncoding:
    case NSUTF16BigEndianStringEncoding:
    case NSUTF16LittleEndianStringEncoding: {
      // The BOM form writes little-endian, as the platform's hardware does.
      const bool be = encoding == NSUTF16BigEndianStringEncoding;
      if (encoding == NSUTF16StringEncoding) put16(0xFEFF, false);
      // Code units are written as they stand, so a lone surrogate survives here, unlike in the
      // UTF-32 branch.
      for (char16_t u : text) put16(u, be);
      return out;
    }
    case NSUTF32StringEncoding:
    case NSUTF32BigEndianStringEncoding:
    case NSUTF32LittleEndianStringEncoding: {
      const bool be = encoding == NSUTF32BigEndianStringEncoding;
      if (encoding == NSUTF32StringEncoding) put32(0xFEFF, false);
      for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // Joins a valid pair and skips its second half: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. The size test comes before the look at the next unit, so a high
        // surrogate at the very end falls to the branch below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
          ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
          // A lone surrogate becomes the replacement character; written as it is, fromUTF32 would
          // refuse the whole file on reading it back.
          c = 0xFFFD;
        }
        put32(c, be);
      }
      return out;
    }
    // NSUTF8StringEncoding ends up here, and no byte-order mark is added.
    default: {
      const std::string utf8 = pw::toUTF8(text);
      return {utf8.begin(), utf8.end()};
    }
  }
}

}  // namespace

// ---- NSFileManager ----------------------------------------------------------

NSFileManager& NSFileManager::defaultManager() {
  static NSFileManager m;
  return m;
}

std::vector<NSURL> NSFileManager::URLsForDirectory(NSSearchPathDirectory directory,
                                                   NSSearchPathDomainMask domain) const {
  auto folder = folderFor(directory);
  // The domain is tested as a bit mask, so other bits may be set beside the user one. The list
  // holds one URL at most.
  if (!folder || !(domain & NSUserDomainMask)) return {};
  return {NSURL::fileURLWithPath(pw::containerHome() + "/" + *folder, true)};
}

std::optional<NSURL> NSFileManager::URLForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domain,
                                                    const NSURL*, bool create, NSError* error) const {
  auto urls = URLsForDirectory(directory, domain);
  if (urls.empty()) {
    fail(error, NSError(NSCocoaErrorDomain, NSFileNoSuchFileError));
    return std::nullopt;
  }
  // containerHome has already tried to make the standard folders, so this matters mainly for
  // Library/Caches or a folder deleted since.
  if (create && !makeDirs(urls.front().path())) {
    fail(error, pw::fileerrors::writeError(errno, urls.front()));
    return std::nullopt;
  }
  return urls.front();
}

bool NSFileManager::fileExistsAtPath(std::string_view path) const { return fileExistsAtPath(path, nullptr); }

bool NSFileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) const {
  struct stat st {};
  // stat follows links, so a link whose target is gone counts as not existing. *isDirectory is
  // left untouched when the result is false.
  if (::stat(std::string(path).c_str(), &st) != 0) return false;
  if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return true;
}

std::optional<std::vector<NSURL>> NSFileManager::contentsOfDirectoryAtURL(const NSURL& url,
                                                                          const std::vector<NSURLResourceKey>&,
                                                                          NSDirectoryEnumerationOptions options,
                                                                          NSError* error) const {
  const std::string path = url.path();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) {
    fail(error, pw::fileerrors::folderReadError(errno, url));
    return std::nullopt;
  }
  // The folder's URL with its trailing "/", so entries are built below it.
  const NSURL base = NSURL::fileURLWithPath(path, true);
  std::vector<NSURL> out;
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // This is the only option looked at. The listing covers one level and never descends, so the
    // option about subdirectories has nothing to change.
    if ((options & NSDirectoryEnumerationSkipsHiddenFiles) && name.front() == '.') continue;
    bool isDir = e->d_type == DT_DIR;
    // Some file systems don't report an entry's type, and a link's type says nothing about its
    // target, so both need a stat. A link to a folder is listed as a folder; a dangling link is
    // still listed, as a non-folder.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      isDir = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back(base.URLByAppendingPathComponent(name, isDir));
  }
  ::closedir(dir);
  return out;
}

std::optional<NSURLResourceValues> NSFileManager::resourceValuesForURL(const NSURL& url,
                                                                       const std::vector<NSURLResourceKey>&,
                                                                       NSError* error) const {
  struct statx stx {};
  const std::string path = url.path();
  // statx is used because plain stat has no birth time. The flags are 0, so a link is followed and
  // its target described.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) {
    fail(error, pw::fileerrors::readError(errno, url));
    return std::nullopt;
  }
  NSURLResourceValues v;
  v.name = url.lastPathComponent();
  const bool isDir = S_ISDIR(stx.stx_mode);
  v.isDirectory = isDir;
  if (S_ISREG(stx.stx_mode)) v.totalFileSize = stx.stx_size;
  auto toDate = [](const statx_timestamp& t) {
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9);
  };
  // stx_mask says which fields the file system really filled in. Without the test, a missing birth
  // time would show up as a date in 1970.
  if (stx.stx_mask & STATX_BTIME) v.creationDate = toDate(stx.stx_btime);
  if (stx.stx_mask & STATX_MTIME) v.contentModificationDate = toDate(stx.stx_mtime);
  return v;
}

bool NSFileManager::moveItemAtURL(const NSURL& source, const NSURL& destination, NSError* error) const {
  using pw::fileerrors::transferError;
  const std::string from = source.path();
  const std::string to = destination.path();
  struct stat st {};
  // lstat looks at the link itself, so even a dangling link can be moved. st is used again below
  // to tell folders from the rest.
  if (::lstat(from.c_str(), &st) != 0) return fail(error, transferError(errno, source, destination, "Move"));

  // The kernel checks the target and renames in one step, so an existing target gives EEXIST and
  // nothing changes.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
    // The file system refuses the no-replace flag. A hard link never
    // replaces either, so link + unlink keeps the rule for files. Folders
    // can't be linked: check the target, then rename (the gap between the
    // two is the one place another process could slip in).
    struct stat target {};
    // lstat makes a dangling link at the target count as something existing.
    if (::lstat(to.c_str(), &target) == 0) return fail(error, transferError(EEXIST, source, destination, "Move"));
    if (!S_ISDIR(st.st_mode) && ::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  }
  return fail(error, transferError(err, source, destination, "Move"));
}

bool NSFileManager::removeItemAtURL(const NSURL& url, NSError* error) const {
  const std::string path = url.path();
  struct stat st {};
  // lstat keeps a link to a folder out of the tree walk: it is unlinked like a file and its target
  // stays.
  if (::lstat(path.c_str(), &st) != 0) return fail(error, pw::fileerrors::removeError(errno, url));
  if (!S_ISDIR(st.st_mode)) {
    if (::unlink(path.c_str()) != 0) return fail(error, pw::fileerrors::removeError(errno, url));
    return true;
  }
  // Children first; links are removed, never followed.
  static thread_local int firstError;
  // nftw's callback has no argument for user data, so the lambda can't capture and reports through
  // this static. It is per thread so that removals on different threads don't mix, and it keeps
  // its value between calls, hence the reset.
  firstError = 0;
  auto visit = [](const char* p, const struct stat* s, int type, struct FTW*) -> int {
    (void)s;
    // FTW_DEPTH makes nftw report a folder as FTW_DP after its contents, when rmdir can succeed.
    int r = (type == FTW_DP) ? ::rmdir(p) : ::unlink(p);
    if (r != 0 && !firstError) firstError = errno;
    // Returning 0 keeps the walk going after a failure, so the rest is still removed. A parent
    // then fails too because it isn't empty, but firstError keeps the original cause.
    return 0;
  };
  // 32 limits how many directories nftw holds open at once, not how deep the tree may be.
  if (::nftw(path.c_str(), visit, 32, FTW_DEPTH | FTW_PHYS) != 0 && !firstError) firstError = errno;
  if (firstError) return fail(error, pw::fileerrors::removeError(firstError, url));
  return true;
}

bool NSFileManager::createDirectoryAtURL(const NSURL& url, bool withIntermediateDirectories, NSError* error) const {
  const std::string path = url.path();
  if (withIntermediateDirectories) {
    // An existing folder counts as success here, whereas the plain mkdir below reports it as an
    // error.
    if (!makeDirs(path)) return fail(error, pw::fileerrors::writeError(errno, url));
    return true;
  }
  if (::mkdir(path.c_str(), 0777) != 0) return fail(error, pw::fileerrors::writeError(errno, url));
  return true;
}

std::optional<NSData> NSFileManager::contentsAtPath(std::string_view path) const {
  return NSData::dataWithContentsOfURL(NSURL::fileURLWithPath(path, false));
}

// ---- text files -------------------------------------------------------------

namespace pw {

std::optional<NSString> decodeText(const std::vector<std::uint8_t>& b, NSStringEncoding* usedEncoding) {
  const std::uint8_t* p = b.data();
  const std::size_t n = b.size();
  // *usedEncoding is written only when decoding succeeded; on failure the caller's value stays as
  // it was.
  auto found = [&](NSStringEncoding e, std::optional<NSString> s) {
    if (s && usedEncoding) *usedEncoding = e;
    return s;
  };
  // UTF-32 LE's mark begins with UTF-16 LE's, so it is tested first.
  if (startsWith(b, {0x00, 0x00, 0xFE, 0xFF})) return found(NSUTF32StringEncoding, fromUTF32(p + 4, n - 4, true));
  if (startsWith(b, {0xFF, 0xFE, 0x00, 0x00})) return found(NSUTF32StringEncoding, fromUTF32(p + 4, n - 4, false));
  // A matching mark settles the choice, and there is no fallback. FF FE 41, for example, leaves
  // one byte after the mark, which is odd for UTF-16, so the result is nullopt.
  if (startsWith(b, {0xEF, 0xBB, 0xBF})) return found(NSUTF8StringEncoding, fromUTF8Strict(p + 3, n - 3));
  if (startsWith(b, {0xFE, 0xFF})) return found(NSUTF16StringEncoding, fromUTF16(p + 2, n - 2, true));
  if (startsWith(b, {0xFF, 0xFE})) return found(NSUTF16StringEncoding, fromUTF16(p + 2, n - 2, false));
  return found(NSUTF8StringEncoding, fromUTF8Strict(p, n));
}

std::optional<NSString> decodeText(const std::vector<std::uint8_t>& b, NSStringEncoding encoding) {
  const std::uint8_t* p = b.data();
  const std::size_t n = b.size();
  switch (encoding) {
    case NSUTF8StringEncoding:
      // The mark is dropped, so the text doesn't begin with U+FEFF.
      if (startsWith(b, {0xEF, 0xBB, 0xBF})) return fromUTF8Strict(p + 3, n - 3);
      return fromUTF8Strict(p, n);
    case NSASCIIStringEncoding: {
      NSString out;
      for (std::uint8_t c : b) {
        if (c >= 0x80) return std::nullopt;
        out += static_cast<char16_t>(c);
      }
      return out;
    }
    case NSUTF16StringEncoding:
      // Without a mark, big-endian.
      if (startsWith(b, {0xFF, 0xFE})) return fromUTF16(p + 2, n - 2, false);
      if (startsWith(b, {0xFE, 0xFF})) return fromUTF16(p + 2, n - 2, true);
      return fromUTF16(p, n, true);
    // The encodings with a fixed byte order don't look for a mark; one in the bytes stays in the
    // text as U+FEFF.
    case NSUTF16BigEndianStringEncoding: return fromUTF16(p, n, true);
    case NSUTF16LittleEndianStringEncoding: return fromUTF16(p, n, false);
    case NSUTF32StringEncoding:
      if (startsWith(b, {0xFF, 0xFE, 0x00, 0x00})) return fromUTF32(p + 4, n - 4, false);
      if (startsWith(b, {0x00, 0x00, 0xFE, 0xFF})) return fromUTF32(p + 4, n - 4, true);
      return fromUTF32(p, n, true);
    case NSUTF32BigEndianStringEncoding: return fromUTF32(p, n, true);
    case NSUTF32LittleEndianStringEncoding: return fromUTF32(p, n, false);
  }
  return std::nullopt;
}

std::optional<NSString> stringWithContentsOfURL(const NSURL& url, NSStringEncoding* usedEncoding, NSError* error) {
  // The read gets `error` itself, so only a decoding failure has to be reported here.
  auto data = NSData::dataWithContentsOfURL(url, error);
  if (!data) return std::nullopt;
  auto text = decodeText(data->bytes(), usedEncoding);
  if (!text) fail(error, fileerrors::encodingError(url, NSFileReadUnknownStringEncodingError, 0));
  return text;
}

std::optional<NSString> stringWithContentsOfURL(const NSURL& url, NSStringEncoding encoding, NSError* error) {
  auto data = NSData::dataWithContentsOfURL(url, error);
  if (!data) return std::nullopt;
  auto text = decodeText(data->bytes(), encoding);
  if (!text)
    fail(error,
         fileerrors::encodingError(url, NSFileReadInapplicableStringEncodingError, static_cast<NSInteger>(encoding)));
  return text;
}

bool writeStringToURL(const NSString& text, const NSURL& url, bool atomically, NSStringEncoding encoding,
                      NSError* error) {
  return NSData(encode(text, encoding)).writeToURL(url, atomically, error);
}

// ---- leftovers of atomic writes -------------------------------------------------

namespace {

// Wall-clock time, because it is compared with file modification times.
struct timespec realNow() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// Taken when the platform is loaded, as the process starts.
const struct timespec processStart = realNow();

// Seconds decide first, then nanoseconds. Equal times are not "before", so a file stamped exactly
// at process start is kept.
bool before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::size_t removeStaleWriteTemporaries(const NSURL& folder) {
  DIR* dir = ::opendir(folder.path().c_str());
  if (!dir) return 0;
  // Later calls go through this descriptor, so they act on the folder that was opened even if its
  // path changes meanwhile. closedir also closes it and so must come last.
  const int dfd = ::dirfd(dir);
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    if (!isAtomicWriteTemporaryName(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        before(st.st_mtim, processStart)) {
      // Names are collected first and unlinked after the loop, since deleting entries during
      // readdir can make the listing unreliable.
      stale.push_back(e->d_name);
    }
  }
  std::size_t removed = 0;
  for (const std::string& name : stale) {
    if (::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// ---- container ----------------------------------------------------------------

bool setContainerHome(std::string_view directory) {
  Container& c = container();
  // The new home stays in place even if prepare fails, and containerHome will then retry with it.
  c.home = normalise(directory);
  return prepare(c);
}

const std::string& containerHome() {
  Container& c = container();
  if (c.home.empty()) c.home = defaultHome();
  // The result isn't checked: the path is returned even if folders couldn't be made, and the
  // failure surfaces in the later file call. The returned reference is to the shared string, so a
  // later setContainerHome changes what it shows.
  if (!c.prepared) prepare(c);
  return c.home;
}

std::string temporaryDirectory() { return containerHome() + "/tmp/"; }

}  // namespace pw
