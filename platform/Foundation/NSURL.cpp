/*
 * Keeps a URL as one percent-encoded string and works out its parts from that on demand. The path
 * accessors and the editing methods cut the string into prefix, path and suffix; an edit changes
 * only the path and joins the three again, so a query or fragment survives it. A file URL is built
 * by making the path absolute and then encoding it, and decoding happens only when a path or
 * component is handed out. Some methods ask the file system whether a path is a directory, so
 * their result can depend on what is on disk at that moment.
 */
#include "platform/Foundation/NSURL.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>

namespace {

struct Parts {
  std::string prefix;  // "scheme:" plus "//authority" when present
  std::string path;    // still percent-encoded
  std::string suffix;  // "?query#fragment"
};

Parts split(const std::string& s) {
  Parts p;
  std::size_t i = 0;
  const std::size_t colon = s.find(':');
  const std::size_t firstDelim = s.find_first_of("/?#");
  if (colon != std::string::npos && (firstDelim == std::string::npos || colon < firstDelim)) i = colon + 1;
  // compare accepts a start equal to the length, so a string that ends at its colon is fine here
  // and gets an empty path.
  if (s.compare(i, 2, "//") == 0) {
    std::size_t end = s.find_first_of("/?#", i + 2);
    i = end == std::string::npos ? s.size() : end;
  }
  p.prefix = s.substr(0, i);
  std::size_t q = s.find_first_of("?#", i);
  if (q == std::string::npos) q = s.size();
  p.path = s.substr(i, q - i);
  p.suffix = s.substr(q);
  return p;
}

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Characters a URL path keeps as they are; everything else becomes %XX of
// its UTF-8 bytes.
bool isPathAllowed(unsigned char c) {
  // isalnum follows the C locale and may accept high bytes, so they are ruled out first and
  // non-ASCII text is encoded under any locale.
  if (c >= 0x80) return false;
  if (isUnreserved(c)) return true;
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
    case '/': return true;
    default: return false;
  }
}

std::string encodePath(std::string_view raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : raw) {
    if (isPathAllowed(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // c is unsigned, so both indexes stay within 0 to 15: a space, 0x20, becomes "%20". '%' is
      // not among the kept characters, so the raw text "50%" becomes "50%25", and text that is
      // already encoded would be encoded twice.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' without two hex digits after it is copied as it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool isDirectoryOnDisk(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolutePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  std::string cwd;
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf)) cwd = buf;
  // When getcwd fails, cwd is empty and the path is taken from the root. The result therefore has
  // at least a '/', which lets callers use back() without a check. "." and ".." are not resolved.
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + std::string(path);
}

// The last component of an encoded path, without a trailing slash.
std::size_t lastComponentStart(const std::string& path) {
  std::size_t end = path.size();
  if (end > 1 && path.back() == '/') --end;
  // The search starts below end so that a trailing slash is passed over: in "/a/b/" end is 4, the
  // slash found is at 2 and the result is 3. A path with no slash starts its component at 0.
  std::size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

NSURL NSURL::fileURLWithPath(std::string_view path) {
  std::string abs = absolutePath(path);
  const bool dir = abs.back() == '/' || isDirectoryOnDisk(abs);
  return fileURLWithPath(abs, dir);
}

NSURL NSURL::fileURLWithPath(std::string_view path, bool isDirectory) {
  std::string abs = absolutePath(path);
  // A false isDirectory only means that no slash is added; one already in the path stays.
  if (isDirectory && abs.back() != '/') abs += '/';
  return NSURL("file://" + encodePath(abs));
}

NSURL NSURL::fileURLWithPath(const NSString& path) { return fileURLWithPath(pw::toUTF8(path)); }

std::optional<NSURL> NSURL::URLWithString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The scheme, when there is one, starts with a letter.
  const std::size_t colon = text.find(':');
  const std::size_t firstDelim = text.find_first_of("/?#");
  if (colon != std::string_view::npos && (firstDelim == std::string_view::npos || colon < firstDelim)) {
    if (colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      if (hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return std::nullopt;
      i += 2;
      continue;
    }
    // Brackets are let through for IPv6 hosts. Spaces and non-ASCII bytes are refused rather than
    // encoded, because the text is stored exactly as given.
    if (isPathAllowed(c) || c == '?' || c == '#' || c == '[' || c == ']') continue;
    return std::nullopt;
  }
  return NSURL(std::string(text));
}

std::optional<NSURL> NSURL::URLWithString(const NSString& text) { return URLWithString(pw::toUTF8(text)); }

std::string NSURL::scheme() const {
  const std::size_t colon = string_.find(':');
  const std::size_t firstDelim = string_.find_first_of("/?#");
  if (colon == std::string::npos || (firstDelim != std::string::npos && firstDelim < colon)) return {};
  return string_.substr(0, colon);
}

bool NSURL::isFileURL() const {
  std::string s = scheme();
  // Schemes compare without regard to case and scheme() returns the text as written, so "FILE:"
  // has to be lowered first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "file";
}

std::string NSURL::path() const {
  std::string p = decode(split(string_).path);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

bool NSURL::hasDirectoryPath() const {
  const std::string p = split(string_).path;
  return !p.empty() && p.back() == '/';
}

std::string NSURL::lastPathComponent() const {
  const std::string p = split(string_).path;
  // Nothing follows the root's slash, so the general path below would give an empty component.
  if (p == "/") return "/";
  std::size_t start = lastComponentStart(p);
  std::size_t end = p.size();
  if (end > start && p.back() == '/') --end;
  // The component is cut out before decoding, so an encoded slash, "%2F", stays inside it instead
  // of splitting it.
  return decode(std::string_view(p).substr(start, end - start));
}

std::string NSURL::pathExtension() const {
  const std::string last = lastPathComponent();
  const std::size_t dot = last.rfind('.');
  // "a.tar.gz" gives "gz", while ".profile" and "a." have no extension.
  if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return {};
  return last.substr(dot + 1);
}

NSURL NSURL::URLByAppendingPathComponent(std::string_view component, bool isDirectory) const {
  Parts p = split(string_);
  if (p.path.empty() || p.path.back() != '/') p.path += '/';
  std::string_view c = component;
  while (!c.empty() && c.front() == '/') c.remove_prefix(1);
  p.path += encodePath(c);
  if (isDirectory && (p.path.empty() || p.path.back() != '/')) p.path += '/';
  return NSURL(p.prefix + p.path + p.suffix);
}

NSURL NSURL::URLByAppendingPathComponent(std::string_view component) const {
  NSURL plain = URLByAppendingPathComponent(component, false);
  // The URL is first built without the slash because the disk check needs its decoded path; if
  // that is a directory, it is built again with one.
  if (plain.isFileURL() && !plain.hasDirectoryPath() && isDirectoryOnDisk(plain.path()))
    return URLByAppendingPathComponent(component, true);
  return plain;
}

NSURL NSURL::URLByAppendingPathComponent(const NSString& component) const {
  // The temporary UTF-8 string lives until the end of this expression, so the view stays valid for
  // the whole call.
  return URLByAppendingPathComponent(std::string_view(pw::toUTF8(component)));
}

NSURL NSURL::URLByDeletingLastPathComponent() const {
  Parts p = split(string_);
  if (p.path.empty() || p.path == "/") return *this;
  // The slash before the component stays, so the result names a directory: "/a/b/" becomes "/a/"
  // and "/a" becomes "/". A relative "a" leaves nothing and becomes "./" below.
  p.path.erase(lastComponentStart(p.path));
  if (p.path.empty()) p.path = "./";
  return NSURL(p.prefix + p.path + p.suffix);
}

NSURL NSURL::URLByDeletingPathExtension() const {
  const std::string ext = pathExtension();
  if (ext.empty()) return *this;
  Parts p = split(string_);
  // A directory's slash is taken off while the extension is cut and then put back: "/a.b/" becomes
  // "/a/".
  const bool slash = p.path.size() > 1 && p.path.back() == '/';
  if (slash) p.path.pop_back();
  const std::size_t dot = p.path.rfind('.');
  p.path.erase(dot);
  if (slash) p.path += '/';
  return NSURL(p.prefix + p.path + p.suffix);
}
