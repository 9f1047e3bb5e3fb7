/*
 * Holds an error as a domain, a code and an ordered list of keyed values, and turns it into text.
 * knownText() is the common source: a description among the values comes first, then the POSIX or
 * Cocoa wording for the code, else empty text. localizedDescription() puts a general sentence in
 * place of missing text, while description() prints "(null)" and lists the values, nested errors
 * included. The helpers look values up by key and type, and treat one of an unexpected type as
 * absent.
 */
#include "platform/Foundation/NSError.h"

#include <cstdio>
#include <cstring>

namespace {

const char* kLeft = "\u201C";   // “
const char* kRight = "\u201D";  // ”

std::string quoted(const std::string& name) { return kLeft + name + kRight; }

// Trailing slashes are cut first, so "/a/b/" gives "b"; "/" stays "/", and a name without a slash
// is returned whole.
std::string lastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || path == "/" ? path : path.substr(slash + 1);
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare name such as "a" gives ".", the current folder.
std::string parentPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The pointer leads into the error's own values, so it is good only while that error lives
// unchanged.
const std::string* stringValue(const NSError& e, std::string_view key) {
  const NSErrorValue* v = e.valueForKey(key);
  return v ? std::get_if<std::string>(v) : nullptr;
}

// The variant may be one string or a list, of which only the first entry counts; an empty list
// gives no variant.
std::string variant(const NSError& e) {
  const NSErrorValue* v = e.valueForKey(NSUserStringVariantErrorKey);
  if (!v) return {};
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* list = std::get_if<std::vector<std::string>>(v); list && !list->empty()) return list->front();
  return {};
}

// The path the error is about: NSFilePath, else the source of a move/copy,
// else the URL's path.
std::string subjectPath(const NSError& e) {
  if (auto* s = stringValue(e, NSFilePathErrorKey)) return *s;
  if (auto* s = stringValue(e, NSSourceFilePathErrorKey)) return *s;
  if (const NSErrorValue* v = e.valueForKey(NSURLErrorKey))
    if (auto* u = std::get_if<NSURL>(v)) return u->path();
  return {};
}

// An unlisted code gives empty text, and cocoaText() then words the error without an encoding
// name.
std::string encodingName(NSInteger encoding) {
  switch (encoding) {
    case 1: return "Western (ASCII)";
    case 4: return "Unicode (UTF-8)";
    case 10: return "Unicode (UTF-16)";
    case 0x90000100: return "Unicode (UTF-16BE)";
    case 0x94000100: return "Unicode (UTF-16LE)";
    case 0x8c000100: return "Unicode (UTF-32)";
    case 0x98000100: return "Unicode (UTF-32BE)";
    case 0x9c000100: return "Unicode (UTF-32LE)";
    default: return {};
  }
}

std::string posixText(NSInteger code) {
  // The bounds keep zero and negative codes out of the lookup and make the cast to int lossless.
  // strerrordesc_np returns null for a number it does not know, which ends in the same fallback
  // text.
  if (code > 0 && code < 4096)
    if (const char* d = ::strerrordesc_np(static_cast<int>(code))) return d;
  return "Unknown error " + std::to_string(code);
}

// The Cocoa file errors' texts, as the platform words them (curly quotes,
// ’ for the apostrophe). They name files by their last path component.
std::string cocoaText(const NSError& e) {
  // Codes whose text names no file are handled first, because the path check below gives up on an
  // error that has no path.
  switch (e.code()) {
    case NSCoderReadCorruptError:
    case NSPropertyListReadCorruptError:
      return "The data couldn\u2019t be read because it isn\u2019t in the correct format.";
    case NSCoderValueNotFoundError: return "The data couldn\u2019t be read because it is missing.";
    case NSCoderInvalidValueError:
      return "The data couldn\u2019t be written because it isn\u2019t in the correct format.";
    case 2048:  // formatting error: a value that doesn't parse (a pattern, say)
      if (auto* v = stringValue(e, "NSInvalidValue")) return "The value " + quoted(*v) + " is invalid.";
      break;
    default: break;
  }
  const std::string path = subjectPath(e);
  if (path.empty()) return {};
  const std::string name = quoted(lastComponent(path));
  const std::string var = variant(e);
  std::string destFolder;
  // The text names the folder that holds the destination, not the destination itself:
  // "/x/Docs/a.txt" gives “Docs”.
  if (auto* d = stringValue(e, NSDestinationFilePathErrorKey)) destFolder = quoted(lastComponent(parentPath(*d)));
  // "moved" also stands for an absent or unknown variant, so a case must test the variant before
  // it uses the verb, as those below do.
  const char* verb = var == "Copy" ? "copied" : var == "Link" ? "linked" : "moved";

  switch (e.code()) {
    case NSFileNoSuchFileError:
      // Either the source or the destination's folder may be what is missing, so both are named.
      // Without a destination path the shorter texts below apply.
      if ((var == "Move" || var == "Copy" || var == "Link") && !destFolder.empty())
        return name + " couldn\u2019t be " + verb + " to " + destFolder +
               " because either the former doesn\u2019t exist, or the folder containing the latter "
               "doesn\u2019t exist.";
      if (var == "Remove") return name + " couldn\u2019t be removed.";
      if (var == "Folder") return "The folder " + name + " doesn\u2019t exist.";
      return "The file " + name + " doesn\u2019t exist.";
    case NSFileWriteFileExistsError:
      if ((var == "Move" || var == "Copy" || var == "Link") && !destFolder.empty())
        return name + " couldn\u2019t be " + verb + " to " + destFolder +
               " because an item with the same name already exists.";
      // For "/x/Docs/a.txt" this names “a.txt” and “Docs”; for a bare file name the folder is
      // shown as “.”.
      return "The file " + name + " couldn\u2019t be saved in the folder " + quoted(lastComponent(parentPath(path))) +
             " because a file with the same name already exists.";
    case NSFileReadNoSuchFileError:
      if (var == "Folder") return "The folder " + name + " doesn\u2019t exist.";
      return "The file " + name + " couldn\u2019t be opened because there is no such file.";
    case NSFileReadNoPermissionError:
      return "The file " + name + " couldn\u2019t be opened because you don\u2019t have permission to view it.";
    case NSFileReadUnknownError: return "The file " + name + " couldn\u2019t be opened.";
    case NSFileReadCorruptFileError:
      return "The file " + name + " couldn\u2019t be opened because it isn\u2019t in the correct format.";
    case NSFileReadInapplicableStringEncodingError: {
      const NSErrorValue* v = e.valueForKey(NSStringEncodingErrorKey);
      const NSInteger* enc = v ? std::get_if<NSInteger>(v) : nullptr;
      const std::string encName = enc ? encodingName(*enc) : std::string();
      // An encoding that is absent, not an integer or not in the table leaves the name empty and
      // gets the general wording below.
      if (!encName.empty()) return "The file " + name + " couldn\u2019t be opened using text encoding " + encName + ".";
      return "The file " + name + " couldn\u2019t be opened using the specified text encoding.";
    }
    case NSFileReadUnknownStringEncodingError:
      return "The file " + name +
             " couldn\u2019t be opened because the text encoding of its contents can\u2019t be determined.";
    case NSFileWriteNoPermissionError:
      if (var == "Remove")
        return name + " couldn\u2019t be removed because you don\u2019t have permission to access it.";
      // Without a destination, the item itself is named as the thing that may not be accessed.
      if (var == "Move" || var == "Copy")
        return name + " couldn\u2019t be " + verb + " because you don\u2019t have permission to access " +
               (destFolder.empty() ? name : destFolder) + ".";
      return "You don\u2019t have permission to save the file " + name + " in the folder " +
             quoted(lastComponent(parentPath(path))) + ".";
    case NSFileWriteUnknownError:
      if ((var == "Move" || var == "Copy") && !destFolder.empty())
        return name + " couldn\u2019t be " + verb + " to " + destFolder + ".";
      if (var == "Remove") return name + " couldn\u2019t be removed.";
      return "The file " + name + " couldn\u2019t be saved.";
    case NSFileWriteOutOfSpaceError:
      return "The file " + name + " couldn\u2019t be saved because there isn\u2019t enough space.";
    case NSFileWriteVolumeReadOnlyError:
      return "The file " + name + " couldn\u2019t be saved because the volume is read only.";
    default: return {};
  }
}

std::string describeValue(const NSErrorValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* n = std::get_if<NSInteger>(&v)) return std::to_string(*n);
  if (auto* u = std::get_if<NSURL>(&v)) return u->absoluteString();
  if (auto* list = std::get_if<std::vector<std::string>>(&v)) {
    // Entries stand on lines of their own, indented by four spaces, with a comma after each but
    // the last. An empty list still gives two lines, "(" and ")".
    std::string out = "(\n";
    for (std::size_t i = 0; i < list->size(); ++i) {
      out += "    " + (*list)[i];
      out += i + 1 < list->size() ? ",\n" : "\n";
    }
    return out + ")";
  }
  // Whatever is none of the four types above must be a nested error; std::get throws for any
  // other, so a new value type needs its own branch before this line.
  const auto& err = std::get<std::shared_ptr<const NSError>>(v);
  if (!err) return "(null)";
  char addr[32];
  std::snprintf(addr, sizeof addr, "%p", static_cast<const void*>(err.get()));
  // The nested description may print further nested errors in turn. The address can change from
  // run to run, so this text is no basis for comparing errors.
  return std::string(addr) + " {" + err->description() + "}";
}

bool sameValue(const NSErrorValue& a, const NSErrorValue& b) {
  // Values of different types are unequal; this check also ensures that the std::get on b below
  // finds the type it asks for.
  if (a.index() != b.index()) return false;
  if (auto* ea = std::get_if<std::shared_ptr<const NSError>>(&a)) {
    const auto& eb = std::get<std::shared_ptr<const NSError>>(b);
    // Two null pointers are equal and a null never equals an error. Nested errors are then
    // compared by content, since == on the shared pointers would compare addresses only.
    if (!*ea || !eb) return !*ea && !eb;
    return **ea == *eb;
  }
  return a == b;
}

}  // namespace

NSError::NSError(std::string domain, NSInteger code, std::vector<NSErrorEntry> userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

NSError NSError::posix(int code) { return NSError(NSPOSIXErrorDomain, code); }

const NSErrorValue* NSError::valueForKey(std::string_view key) const {
  // The first entry with the key is the one found. A later duplicate stays hidden here, though
  // description() prints it and operator== compares it.
  for (const auto& e : userInfo_)
    if (e.key == key) return &e.value;
  return nullptr;
}

const NSError* NSError::underlyingError() const {
  const NSErrorValue* v = valueForKey(NSUnderlyingErrorKey);
  if (!v) return nullptr;
  auto* p = std::get_if<std::shared_ptr<const NSError>>(v);
  // The result still belongs to this error's values, so callers must not keep it longer than the
  // error; an empty shared pointer gives nullptr too.
  return p ? p->get() : nullptr;
}

std::string NSError::knownText() const {
  if (auto* s = stringValue(*this, NSLocalizedDescriptionKey)) return *s;
  if (domain_ == NSPOSIXErrorDomain) return posixText(code_);
  if (domain_ == NSCocoaErrorDomain) return cocoaText(*this);
  return {};
}

std::string NSError::localizedDescription() const {
  // A given description is returned as it stands, even when empty, and never gives way to the
  // general sentence.
  if (stringValue(*this, NSLocalizedDescriptionKey)) return knownText();
  // Code 2 reads "The operation couldn’t be completed. No such file or directory" here, while
  // description() prints only the second sentence.
  if (domain_ == NSPOSIXErrorDomain) return "The operation couldn\u2019t be completed. " + posixText(code_);
  std::string text = knownText();
  if (!text.empty()) return text;
  return "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string NSError::description() const {
  std::string text = knownText();
  std::string out = "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" +
                    (text.empty() ? std::string("(null)") : text) + "\"";
  if (!userInfo_.empty()) {
    out += " UserInfo={";
    for (std::size_t i = 0; i < userInfo_.size(); ++i) {
      if (i) out += ", ";
      out += userInfo_[i].key + "=" + describeValue(userInfo_[i].value);
    }
    out += "}";
  }
  return out;
}

bool NSError::operator==(const NSError& other) const {
  if (domain_ != other.domain_ || code_ != other.code_ || userInfo_.size() != other.userInfo_.size()) return false;
  // Entries are compared by position, so the same keys and values in another order make the errors
  // unequal.
  for (std::size_t i = 0; i < userInfo_.size(); ++i)
    if (userInfo_[i].key != other.userInfo_[i].key || !sameValue(userInfo_[i].value, other.userInfo_[i].value))
      return false;
  return true;
}
